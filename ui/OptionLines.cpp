/*
 * Builds the short summary lines the main window shows for the job's options, each from
 * JobSettings alone or with the list file or the usual log path. An empty QString means the option
 * is at its usual value and the window hides that line. Every word goes through the "MainWindow"
 * translation context, so these free functions share that window's translations.
 */
#include "ui/OptionLines.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "rules/MarkingRules.h"
#include "serial/SerialFormat.h"
#include "ui/ControllerChoice.h"
#include "ui/JobLogWords.h"
#include "ui/QtText.h"
#include "ui/UnitsSetting.h"

namespace serial_engraver {
namespace {

// A local tr because these are free functions with no QObject context of their own.
QString tr(const char* text) { return QCoreApplication::translate("MainWindow", text); }

}  // namespace

QString ControllerLine(const JobSettings& job) {
  return tr("Controller: %1").arg(ControllerName(job.controller));
}

QString FixedDigitsLine(const JobSettings& job, bool listed) {
  // A list supplies the serials whole, so the width setting says nothing and its line is hidden.
  if (listed) {
    return {};
  }
  return job.digits == 0 ? tr("Fixed Number of Digits: Off")
                         : tr("Fixed Number of Digits: %1").arg(job.digits);
}

QString SerialFormatLine(const JobSettings& job, bool listed) {
  const bool dated = !job.job_date.empty();
  // The default format alone shows nothing, or only "Dated %1" when the job has its own date; any
  // other format is named, with the date after it when there is one.
  if (listed || job.serial_format == kDefaultSerialFormat) {
    return dated ? tr("Dated %1").arg(FromStd(job.job_date)) : QString();
  }
  return dated ? tr("Serial Format: %1, dated %2")
                     .arg(FromStd(job.serial_format), FromStd(job.job_date))
               : tr("Serial Format: %1").arg(FromStd(job.serial_format));
}

QString SpindleLine(const JobSettings& job) {
  if (job.spindle_rpm.empty()) {
    return {};
  }
  // The speed is still set here, but the line names the controller instead of a speed.
  if (job.controller == ControllerProfile::Standard) {
    // Kept for when another profile is chosen, but not written: the operator must
    // not expect the program to start the spindle. The preview's words for it:
    // one note, said one way.
    return tr("Spindle: by hand for %1").arg(ControllerName(job.controller));
  }
  return tr("Spindle: %1 RPM, dwell %2 s")
      .arg(FromStd(job.spindle_rpm), FromStd(job.dwell_seconds));
}

QString LoadPositionLine(const JobSettings& job) {
  // Only park_z decides: with it empty the line is hidden whatever X and Y hold.
  if (job.park_z.empty()) {
    return {};
  }
  return tr("Load Position: X%1 Y%2 Z%3 %4")
      .arg(FromStd(job.park_x), FromStd(job.park_y), FromStd(job.park_z), UnitsSymbol(job.units));
}

QString FixtureLine(const JobSettings& job, const QString& slotFile) {
  const FixtureEntries& fixture = job.fixture;
  QString line;
  switch (fixture.kind) {
    case FixtureKind::Single:
      return {};
    case FixtureKind::Grid: {
      // Indexed by the order's enum value, so this array must keep the enum's order: rows,
      // columns, snake.
      const QString orders[] = {tr("rows"), tr("columns"), tr("snake")};
      // Columns come first: 3 columns and 2 rows read "3x2 grid", then both pitches and the unit
      // symbol.
      line = tr("Fixture: %1x%2 grid, pitch %3, %4 %5, %6")
                 .arg(fixture.columns)
                 .arg(fixture.rows)
                 .arg(FromStd(fixture.pitch_x), FromStd(fixture.pitch_y), UnitsSymbol(job.units),
                      orders[static_cast<int>(fixture.order)]);
      break;
    }
    case FixtureKind::List:
      // Only the file's name is shown, not its folder.
      line = tr("Fixture: positions from %1").arg(QFileInfo(slotFile).fileName());
      break;
    case FixtureKind::Offsets: {
      QStringList words;
      for (const std::string& word : fixture.offsets) {
        words << FromStd(word);
      }
      line = tr("Fixture: %1").arg(words.join(QStringLiteral(", ")));
      break;
    }
  }
  // Skipped slots follow any layout but Single, which has already returned; {4} reads "; slot 4
  // left empty" and {2, 5} reads "; slots 2, 5 left empty".
  if (!fixture.skips.empty()) {
    QStringList skips;
    for (const int slot : fixture.skips) {
      skips << QString::number(slot);
    }
    line += skips.size() == 1 ? tr("; slot %1 left empty").arg(skips.front())
                              : tr("; slots %1 left empty").arg(skips.join(QStringLiteral(", ")));
  }
  return line;
}

QString DataMatrixLine(const JobSettings& job) {
  const CodeSettings& code = job.code;
  if (!code.enabled) {
    return {};
  }
  // A typed module wins; otherwise the millimetre default applies under millimetres and
  // kDefaultCodeModule under any other unit.
  const std::string_view module = !code.module.empty()             ? std::string_view(code.module)
                                  : job.units == Units::Millimetre ? kDefaultCodeModuleMm
                                                                   : kDefaultCodeModule;
  QString tool;
  switch (code.tool) {
    case CodeTool::V90:
      tool = tr("V 90\u00b0");
      break;
    case CodeTool::V60:
      tool = tr("V 60\u00b0");
      break;
    case CodeTool::Flat:
      // A flat tool names its diameter as typed, with no unit of its own.
      tool = tr("flat %1").arg(FromStd(code.flat_diameter));
      break;
  }
  return tr("Data Matrix: module %1 %2, %3, %4")
      .arg(FromStd(module), UnitsSymbol(job.units), tool,
           FromStd(kCodePlaceNames[static_cast<std::size_t>(code.place)]));
}

QString MarkingRulesLine(const JobSettings& job) {
  if (job.rules == MarkingRules::None) {
    return {};
  }
  return tr("Marking Rules: %1").arg(FromStd(RulesTitle(job.rules)));
}

QString JobLogLine(const std::filesystem::path& log, const std::filesystem::path& usual) {
  // The paths are compared as written, element by element, so another spelling of the usual file
  // still shows the line.
  if (log == usual) {
    return {};
  }
  return tr("Job log: %1").arg(LogDisplayName(log));
}

}  // namespace serial_engraver
