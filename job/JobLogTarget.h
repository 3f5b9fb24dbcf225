// Whether a file about to be written is the job log or one of the files SQLite
// keeps beside it: writing there would replace the record of every job, so no
// program, picture or export may go there, also through a link.
#pragma once

#include <filesystem>

namespace serial_engraver::job {

// True when target, links followed, is the log, its write-ahead file (-wal), its
// shared-memory file (-shm) or its rollback journal (-journal).
[[nodiscard]] bool IsJobLogFile(const std::filesystem::path& target,
                                const std::filesystem::path& log);

}  // namespace serial_engraver::job
