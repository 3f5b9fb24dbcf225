#include "ui/FixedDigitsSetting.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include "generator/JobLimits.h"

namespace serial_engraver {
namespace {

constexpr const char* kKey = "numbers/fixedDigits";

// Found again at every use, so that the folder follows HOME and XDG_CONFIG_HOME.
QSettings Stored() {
  return QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/serial-engraver/settings.ini"),
                   QSettings::IniFormat);
}

}  // namespace

int LoadFixedDigits() {
  const int digits = Stored().value(QString::fromLatin1(kKey), 0).toInt();
  return digits >= kMinFixedDigits && digits <= kMaxFixedDigits ? digits : 0;
}

void SaveFixedDigits(int digits) { Stored().setValue(QString::fromLatin1(kKey), digits); }

}  // namespace serial_engraver
