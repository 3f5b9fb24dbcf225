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
    case preview::MarkName::Rapid:
      break;
  }
  return tr("rapid");
}

struct Worder {
  QString operator()(preview::MarkName name) const { return MarkText(name); }
  QString operator()(const preview::ScaleLength& length) const {
    //: The scale bar's length in inches, such as 0.1 in.
    return tr("%1 in").arg(FromStd(length.inches));
  }
  QString operator()(const preview::PlateCaption& caption) const {
    return PlateCaptionText(caption);
  }
};

}  // namespace

QString PlateCaptionText(const preview::PlateCaption& c) {
  // Numbers as the preview gives them, locale-free, substituted in one pass.
  const QString plate = QString::number(c.plate);
  const QString count = QString::number(c.plate_count);
  const QString number = FromStd(c.plate_number);
  const QString width = FromStd(c.width);
  const QString height = FromStd(c.height);
  const QString digitHeight = FromStd(c.digit_height);
  const QString profile = ControllerName(c.controller);
  QString text;
  if (c.digits > 0) {
    text = tr("Plate %1 of %2: %3; width %4 in (X), height %5 in (Y); digit height %6 in; "
              "%7 digits fixed; for %8")
        .arg(plate, count, number, width, height, digitHeight, QString::number(c.digits), profile);
  } else {
    text = tr("Plate %1 of %2: %3; width %4 in (X), height %5 in (Y); digit height %6 in; for %7")
      .arg(plate, count, number, width, height, digitHeight, profile);
  }
  if (IsUnusualZDirection(c.controller, c.zdirection)) {
    //: After the caption when Z goes against the profile's convention: "+Z", "LinuxCNC".
    text += tr("; into the work: %1, unusual for %2").arg(FromStd(ZSignText(c.zdirection)), profile);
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
      lines += tr("spindle: by hand (%1 writes no spindle words)")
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

QString PictureLabelText(const preview::Words& words) { return std::visit(Worder{}, words); }

}  // namespace serial_engraver
