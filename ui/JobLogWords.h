// The window's words for the job log: why it could not be used, and one logged job
// for a message. One table, through tr().
#pragma once

#include <QString>
#include <filesystem>

#include "joblog/JobRecord.h"
#include "joblog/LogError.h"

namespace serial_engraver {

// What is wrong with the log at `log` and what the operator can do about it, in
// plain sentences: "The job log /home/x/.local/share/serial-engraver/jobs.sqlite is
// damaged, so it was left as it is. Move it aside to start a new log, or restore it
// from a backup." SQLite's or the system's detail is left out (see WarnLogDetail).
// How the window names a log: its file, or "on the server user@host:5432/db"
// for a registry on a server (never with the password its address may hold).
[[nodiscard]] QString LogDisplayName(const std::filesystem::path& log);

[[nodiscard]] QString LogProblemText(const joblog::LogError& error,
                                     const std::filesystem::path& log);

// The same for the log at its usual place (joblog::DefaultLogPath), without the
// last full stop, for a caller that puts it after its own words and ends the
// sentence itself; the detail goes to standard error.
[[nodiscard]] QString LogProblemText(const joblog::LogError& error);

// Writes the problem's technical detail (the file and SQLite's or the system's
// message) to standard error, where a support request can find it.
void WarnLogDetail(const joblog::LogError& error);

// One logged job for a message: "1001 to 1010, 2026-05-04T13:02:11Z, /jobs/plates.gc".
[[nodiscard]] QString JobLine(const joblog::JobRecord& record);

}  // namespace serial_engraver
