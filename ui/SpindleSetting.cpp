/*
 * Reads and writes the spindle choice in the stored settings under two keys, passing each stored
 * text through the command line's checks as it is loaded.
 */
#include "ui/SpindleSetting.h"

#include <QString>

#include "generator/JobDefaults.h"
#include "rules/MachineOptionRules.h"
#include "ui/QtText.h"
#include "ui/StoredSettings.h"

namespace serial_engraver {
namespace {

constexpr const char* kSpeedKey = "spindle/rpm";
constexpr const char* kDwellKey = "spindle/dwell";

}  // namespace

SpindleChoice LoadSpindle() {
  const QSettings settings = StoredSettings();
  const std::string rpm = settings.value(QLatin1String(kSpeedKey)).toString().toStdString();
  const std::string dwell = settings.value(QLatin1String(kDwellKey)).toString().toStdString();
  // The speed falls back to an empty text, which is off, while the dwell falls back to
  // kDefaultDwell rather than to empty.
  return {SpindleSpeedValue(rpm).value_or(std::string()),
          DwellSecondsValue(dwell).value_or(std::string(kDefaultDwell))};
}

void SaveSpindle(const SpindleChoice& spindle) {
  QSettings settings = StoredSettings();
  settings.setValue(QLatin1String(kSpeedKey), FromStd(spindle.rpm));
  settings.setValue(QLatin1String(kDwellKey), FromStd(spindle.dwell));
}

}  // namespace serial_engraver
