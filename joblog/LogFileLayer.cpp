#include "joblog/LogFileLayer.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace serial_engraver::joblog {
namespace {

// Opens name through the system's layer (the layer's pAppData); a write-ahead
// file that exists and holds frames is opened without "create".
int OpenFile(sqlite3_vfs* layer, sqlite3_filename name, sqlite3_file* file, int flags,
             int* out_flags) {
  auto* system = static_cast<sqlite3_vfs*>(layer->pAppData);
  const int wal_to_create = SQLITE_OPEN_WAL | SQLITE_OPEN_CREATE;
  struct stat status {};
  if (name != nullptr && (flags & wal_to_create) == wal_to_create && ::stat(name, &status) == 0 &&
      S_ISREG(status.st_mode) && status.st_size > 0) {
    if (system->xOpen(system, name, file, flags & ~SQLITE_OPEN_CREATE, out_flags) == SQLITE_OK) {
      return SQLITE_OK;
    }
    // Removed in between (by a program that does not keep it): made again below.
  }
  return system->xOpen(system, name, file, flags, out_flags);
}

sqlite3_vfs* Register() {
  sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
  if (system == nullptr) {
    return nullptr;
  }
  // Registered once and never freed: SQLite keeps the pointer for the process.
  static sqlite3_vfs layer = *system;
  layer.zName = "serial-engraver-log";
  layer.pAppData = system;
  layer.xOpen = OpenFile;
  layer.pNext = nullptr;
  return sqlite3_vfs_register(&layer, 0) == SQLITE_OK ? &layer : nullptr;
}

}  // namespace

const char* LogFileLayerName() {
  static sqlite3_vfs* const layer = Register();
  return layer != nullptr ? layer->zName : nullptr;
}

}  // namespace serial_engraver::joblog
