/*
 * Picks the read-me address from a non-blank build setting, else the installed page, else the
 * source-tree page, and returns the website setting as text.
 */
#include "ui/HelpLinks.h"

#include <QDir>
#include <QFileInfo>

#include "ui/HelpSettings.h"

namespace serial_engraver {

QUrl ReadMeAddress(const QString& applicationDir) {
  const QString setting = QString::fromUtf8(kReadMeAddressSetting).trimmed();
  if (!setting.isEmpty()) {
    return QUrl::fromUserInput(setting);
  }
  // The page is looked for one folder above applicationDir, and cleanPath removes the ".." from
  // the resulting URL.
  const QString installed =
      QDir(applicationDir)
          .absoluteFilePath(QStringLiteral("../") + QString::fromUtf8(kInstalledReadMePage));
  if (QFileInfo(installed).isFile()) {
    return QUrl::fromLocalFile(QDir::cleanPath(installed));
  }
  return QUrl::fromLocalFile(QString::fromUtf8(kSourceReadMePage));
}

QString WebsiteAddress() { return QString::fromUtf8(kWebsiteAddress); }

}  // namespace serial_engraver
