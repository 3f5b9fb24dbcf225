// The file layer under the log's SQLite connections: the system's own, except
// that a write-ahead file that is already there is opened as an existing file.
//
// SQLite opens the write-ahead file with "create" every time, and syncs the
// folder once in every process that opens a file that way, in case the file is
// new: a second sync for each logged job although the file is kept between runs.
// A kept file was made, written and synced by an earlier writer (whose first sync
// synced the folder too), so its name is already on the disk. A file that is
// missing or still empty (a reader made it and never synced) is opened as
// SQLite opens it, folder sync and all.
#pragma once

namespace serial_engraver::joblog {

// The name to open the log's connections with (registered on the first call), or
// nothing (the system's layer) if it could not be registered.
[[nodiscard]] const char* LogFileLayerName();

}  // namespace serial_engraver::joblog
