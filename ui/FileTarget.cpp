#include "ui/FileTarget.h"

#include <QFileInfo>

namespace serial_engraver {

bool IsSpecialFile(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && !info.isFile() && !info.isDir();
}

}  // namespace serial_engraver
