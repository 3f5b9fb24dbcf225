// Whether a file about to be written is the job log or one of the files SQLite
// keeps beside it: writing there would replace the record of every job, so no
// program, picture or export may go there, also through a link.
#pragma once

#include <filesystem>
#include <vector>

namespace serial_engraver::job {

// The names of the log's files as SQLite names them: the log with every link
// followed (in its folders too), then its write-ahead file (-wal), its
// shared-memory file (-shm) and its rollback journal (-journal) beside that
// file, then the same three beside the name as given when it differs.
[[nodiscard]] std::vector<std::filesystem::path> JobLogFiles(const std::filesystem::path& log);

// True when target is one of JobLogFiles(log): the same device and inode as one
// that exists, or, for a file not made yet, the same path once links are followed.
[[nodiscard]] bool IsJobLogFile(const std::filesystem::path& target,
                                const std::filesystem::path& log);

}  // namespace serial_engraver::job
