#include "ui/PreviewWords.h"

#include <QCoreApplication>
#include <variant>

#include "generator/ControllerProfile.h"
#include "ui/ControllerChoice.h"
#include "ui/QtText.h"
#include "ui/UnitsSetting.h"

namespace serial_engraver {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("PreviewWords", text); }

QString MarkText(preview::MarkName name) {
  switch (name) {
    case preview::MarkName::PlusX:
      return tr("+X");
    case preview::MarkName::PlusY:
      return tr("+Y");
    case preview::MarkName::Origin:
      return tr("X0 Y0");
    case preview::MarkName::Engraved:
      return tr("engraved");
    case preview::MarkName::RetractToTop:
      return tr("retract: top of Z travel");
    case preview::MarkName::RetractToSafeZ:
      return tr("retract: safe Z only");
    case preview::MarkName::RetractClassic:
      return tr("no retract: X, Y and Z together (classic)");
    case preview::MarkName::Rapid:
      break;
  }
  return tr("rapid");
}

struct Worder {
  QString operator()(preview::MarkName name) const { return MarkText(name); }
  QString operator()(const preview::ScaleLength& length) const {
    //: The scale bar's length in the job's unit, such as 0.1 in or 2 mm.
    return tr("%1 %2").arg(FromStd(length.inches), UnitsSymbol(length.units));
  }
  QString operator()(const preview::PlateCaption& caption) const {
    return PlateCaptionText(caption);
  }
  QString operator()(const preview::SlotName& name) const { return SlotNameText(name); }
  QString operator()(const preview::LoadCaption& caption) const {
    return LoadCaptionText(caption);
  }
};

QString OrderText(SlotOrder order) {
  switch (order) {
    case SlotOrder::Columns:
      //: A grid's order: along Y first, column after column.
      return tr("columns");
    case SlotOrder::Snake:
      //: A grid's order: row after row, every other row back.
      return tr("snake");
    case SlotOrder::Rows:
      break;
  }
  //: A grid's order: along X first, row after row.
  return tr("rows");
}

QString LayoutText(const preview::LoadCaption& c) {
  switch (c.kind) {
    case FixtureKind::Grid:
      //: A grid of %1 columns and %2 rows, and its order: "grid 3x2, rows".
      return tr("grid %1x%2, %3")
          .arg(QString::number(c.columns), QString::number(c.rows), OrderText(c.order));
    case FixtureKind::List:
      return tr("slot list of %1").arg(c.slot_count);
    case FixtureKind::Offsets:
      return c.slot_count == 1 ? tr("1 work offset") : tr("%1 work offsets").arg(c.slot_count);
    case FixtureKind::Single:
      break;
  }
  return tr("one part");
}

}  // namespace

QString PlateLineText(const preview::PlateCaption& c) {
  // Numbers as the preview gives them, locale-free, substituted in one pass.
  const QString plate = QString::number(c.plate);
  const QString count = QString::number(c.plate_count);
  const QString number = FromStd(c.plate_number);
  const QString width = FromStd(c.width);
  const QString height = FromStd(c.height);
  const QString digitHeight = FromStd(c.digit_height);
  const QString profile = ControllerName(c.controller);
  const QString unit = UnitsSymbol(c.units);
  QString text;
  if (c.digits > 0) {
    //: %4 %5 %6 are lengths, %9 their unit: "in" or "mm".
    text = tr("Plate %1 of %2: %3; width %4 %9 (X), height %5 %9 (Y); digit height %6 %9; "
              "%7 digits fixed; for %8")
               .arg(plate, count, number, width, height, digitHeight, QString::number(c.digits),
                    profile, unit);
  } else {
    //: %4 %5 %6 are lengths, %8 their unit: "in" or "mm".
    text = tr("Plate %1 of %2: %3; width %4 %8 (X), height %5 %8 (Y); digit height %6 %8; "
              "for %7")
               .arg(plate, count, number, width, height, digitHeight, profile, unit);
  }
  if (IsUnusualZDirection(c.controller, c.zdirection)) {
    //: After the caption when Z goes against the profile's convention: "+Z", "LinuxCNC".
    text += tr("; into the work: %1, unusual for %2").arg(FromStd(ZSignText(c.zdirection)), profile);
  }
  return text;
}

QString PlateCaptionText(const preview::PlateCaption& c) {
  // What is not the default is said; an inch job without spindle or load position
  // reads as its plate line alone.
  QString text = PlateLineText(c);
  if (c.units == Units::Millimetre) {
    text += tr("; in millimetres (G21)");
  }
  if (c.classic) {
    text += tr("; classic file: no retract before X0 Y0, plunges at rapid");
  } else if (c.retract == Retract::SafeZ) {
    text += tr("; retract to the safe Z only");
  }
  if (!c.spindle_rpm.empty()) {
    text +=
        tr("; spindle %1 RPM, dwell %2 s").arg(FromStd(c.spindle_rpm), FromStd(c.dwell_seconds));
  }
  if (!c.park_z.empty()) {
    text += tr("; load position X%1 Y%2 Z%3 %4")
                .arg(FromStd(c.park_x), FromStd(c.park_y), FromStd(c.park_z), UnitsSymbol(c.units));
  }
  return text;
}

QString MachineOptionLines(const JobSettings& settings) {
  QString lines;
  if (settings.units != kDefaultUnits) {
    //: Under the caption when the job's lengths are not in inches: "mm".
    lines += QLatin1Char('\n') + tr("units: %1").arg(UnitsName(settings.units));
  }
  if (!settings.spindle_rpm.empty()) {
    lines += QLatin1Char('\n');
    if (settings.controller == ControllerProfile::Standard) {
      //: The standard profile's name: "M98 sub-programs".
      // The strip under the lists says it in the same words.
      lines += tr("spindle: by hand for %1")
                   .arg(ControllerName(settings.controller));
    } else {
      lines += tr("spindle: %1 RPM, dwell %2 s")
                   .arg(FromStd(settings.spindle_rpm), FromStd(settings.dwell_seconds));
    }
  }
  if (!settings.park_z.empty()) {
    lines += QLatin1Char('\n') + tr("load position: X%1 Y%2 Z%3 %4")
                                      .arg(FromStd(settings.park_x), FromStd(settings.park_y),
                                           FromStd(settings.park_z), UnitsSymbol(settings.units));
  }
  return lines;
}

QString LoadCaptionText(const preview::LoadCaption& c) {
  QString text = LayoutText(c);
  if (c.skipped > 0) {
    text += tr(", %1 skipped").arg(c.skipped);
  }
  text += tr("; load 1 of %1").arg(c.loads);
  if (!c.code_size.empty()) {
    //: The first part's code: its size in modules, the module's side and its data.
    text += tr("; Data Matrix %1, module %2, data %3")
                .arg(FromStd(c.code_size), FromStd(c.code_module), FromStd(c.code_data));
  }
  return text;
}

QString SlotNameText(const preview::SlotName& name) {
  if (name.offset.empty()) {
    return QString::number(name.number);
  }
  //: A slot's number and its work offset: "2: G55".
  return tr("%1: %2").arg(QString::number(name.number), FromStd(name.offset));
}

QString PictureLabelText(const preview::Words& words) { return std::visit(Worder{}, words); }

}  // namespace serial_engraver
