#include "ui/OptionLines.h"

#include <QCoreApplication>

#include "serial/SerialFormat.h"
#include "ui/ControllerChoice.h"
#include "ui/JobLogWords.h"
#include "ui/QtText.h"
#include "ui/UnitsSetting.h"

namespace serial_engraver {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("MainWindow", text); }

}  // namespace

QString ControllerLine(const JobSettings& job) {
  return tr("Controller: %1").arg(ControllerName(job.controller));
}

QString FixedDigitsLine(const JobSettings& job) {
  return job.digits == 0 ? tr("Fixed Number of Digits: Off")
                         : tr("Fixed Number of Digits: %1").arg(job.digits);
}

QString SerialFormatLine(const JobSettings& job) {
  if (job.serial_format == kDefaultSerialFormat) {
    return {};
  }
  return tr("Serial Format: %1").arg(FromStd(job.serial_format));
}

QString SpindleLine(const JobSettings& job) {
  if (job.spindle_rpm.empty()) {
    return {};
  }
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
  if (job.park_z.empty()) {
    return {};
  }
  return tr("Load Position: X%1 Y%2 Z%3 %4")
      .arg(FromStd(job.park_x), FromStd(job.park_y), FromStd(job.park_z), UnitsSymbol(job.units));
}

QString JobLogLine(const std::filesystem::path& log, const std::filesystem::path& usual) {
  if (log == usual) {
    return {};
  }
  return tr("Job log: %1").arg(LogDisplayName(log));
}

}  // namespace serial_engraver
