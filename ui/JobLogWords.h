// The window's words for why the job log could not be used: one table, through tr().
#pragma once

#include <QString>

#include "joblog/JobRecord.h"
#include "joblog/LogError.h"

namespace serial_engraver {

// The reason, and the detail (file, SQLite's or the system's message) after it.
[[nodiscard]] QString LogProblemText(const joblog::LogError& error);

// One logged job for a message: "1001 to 1010, 2026-05-04T13:02:11Z, /jobs/plates.gc".
[[nodiscard]] QString JobLine(const joblog::JobRecord& record);

}  // namespace serial_engraver
