/*
 * Builds a QSettings on an INI file under the writable generic configuration folder, resolved anew
 * on each call.
 */
#include "ui/StoredSettings.h"

#include <QStandardPaths>
#include <QString>

namespace serial_engraver {

QSettings StoredSettings() {
  return QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/serial-engraver/settings.ini"),
                   QSettings::IniFormat);
}

}  // namespace serial_engraver
