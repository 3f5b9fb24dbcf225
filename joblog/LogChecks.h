// When the whole job log is checked, and what is kept of a check that found it
// sound. A full check reads every page and index entry, so it is not run on
// every open of a large log: it runs when the last one is a day old, when
// another program has changed the guard's rows (joblog/JobChanges.h), and when
// the database file was written other than by this program.
//
// This program writes the database file itself only in its checkpoints (the
// write-ahead file takes every record), and keeps the file's stamp after each:
// its inode, size and change time, which no program can set back. Any other
// write to the file (a byte changed in an index page by an editor, a tool's
// checkpoint) changes the stamp, and the next job finds it.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

#include "joblog/JobChanges.h"
#include "joblog/LogError.h"

namespace serial_engraver::joblog {

// The database file's stamp as it stands: "inode size ctime"; empty when it
// cannot be read.
[[nodiscard]] std::string FileStamp(const std::string& path);

// True when the log's last full check, kept in the log, is missing or a day old.
[[nodiscard]] bool FullCheckDayOld(sqlite3* db, int version, const std::string& path);

// True when the file's stamp is not the one this program kept (or none was).
[[nodiscard]] bool FileWrittenByAnother(sqlite3* db, int version, const std::string& path);

// After a full check found the log sound, inside the caller's write
// transaction: keeps its time and the file's stamp, and takes the changes
// `seen` before it as agreed.
[[nodiscard]] std::optional<LogError> KeepFullCheck(sqlite3* db, const JobChanges& seen,
                                                    const std::string& path);

// After this program's own checkpoint: keeps the file's new stamp in a
// transaction of its own. Not kept when that fails: the next job checks the
// whole log, which is only slower.
void KeepFileStamp(sqlite3* db, const std::string& path);

}  // namespace serial_engraver::joblog
