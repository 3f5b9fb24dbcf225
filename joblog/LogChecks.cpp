/*
 * Keeps two values in the log's log_checks table, one row per kind: the UTC time of the last full
 * check that found the log sound ("integrity") and the database file's stamp ("file").
 * FullCheckDayOld and FileWrittenByAnother compare them with now; KeepFullCheck writes both inside
 * the caller's transaction, and KeepFileStamp writes the stamp in a transaction of its own.
 */
#include "joblog/LogChecks.h"

#include <sys/stat.h>

#include <chrono>
#include <string_view>

#include "joblog/Connection.h"
#include "joblog/Statement.h"
#include "joblog/Workstation.h"

namespace serial_engraver::joblog {
namespace {

// How often the whole log is checked when nothing else asks for it.
constexpr std::chrono::hours kFullCheckInterval{24};

// The value log_checks keeps for kind, or nothing.
std::optional<std::string> Kept(sqlite3* db, int version, const char* kind,
                                const std::string& path) {
  // Tables older than version 3 keep nothing, so both readers then answer true and a full check
  // runs.
  if (version < 3) {
    return std::nullopt;  // no log_checks table yet
  }
  auto kept = Statement::Prepare(db, "SELECT checked_at FROM log_checks WHERE kind = ?1", path);
  if (!kept) {
    return std::nullopt;
  }
  kept->Bind(1, std::string_view(kind));
  std::optional<std::string> value;
  // A read that fails counts as nothing kept, the same as no row.
  if (kept->ForEachRow([&value](const Statement& row) { value = row.Text(0); })) {
    return std::nullopt;
  }
  return value;
}

std::optional<LogError> Keep(sqlite3* db, const char* kind, const std::string& value,
                             const std::string& path) {
  // Replaces an earlier value of the same kind, so each kind keeps one row.
  auto keep = Statement::Prepare(
      db,
      "INSERT INTO log_checks (kind, checked_at) VALUES (?1, ?2) "
      "ON CONFLICT(kind) DO UPDATE SET checked_at = excluded.checked_at",
      path);
  if (!keep) {
    return keep.error();
  }
  keep->Bind(1, std::string_view(kind));
  keep->Bind(2, std::string_view(value));
  return keep->Run();
}

}  // namespace

std::string FileStamp(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    return {};
  }
  return std::to_string(status.st_ino) + " " + std::to_string(status.st_size) + " " +
         std::to_string(status.st_ctim.tv_sec) + "." + std::to_string(status.st_ctim.tv_nsec);
}

bool FullCheckDayOld(sqlite3* db, int version, const std::string& path) {
  const std::optional<std::string> checked_at = Kept(db, version, "integrity", path);
  const std::string day_ago = IsoUtcTime(std::chrono::system_clock::now() - kFullCheckInterval);
  // Both times come from IsoUtcTime, so comparing their text compares the times: a check kept at
  // "2026-05-03T10:00:00Z" is older than a day-ago time of "2026-05-03T12:00:00Z".
  return !checked_at || *checked_at < day_ago;
}

bool FileWrittenByAnother(sqlite3* db, int version, const std::string& path) {
  const std::optional<std::string> kept = Kept(db, version, "file", path);
  const std::string now = FileStamp(path);
  // A stamp that cannot be read now counts as changed, so the whole log is checked.
  return !kept || now.empty() || *kept != now;
}

std::optional<LogError> KeepFullCheck(sqlite3* db, const JobChanges& seen,
                                      const std::string& path) {
  if (auto failed = Keep(db, "integrity", IsoUtcTime(std::chrono::system_clock::now()), path)) {
    return failed;
  }
  if (auto failed = Keep(db, "file", FileStamp(path), path)) {
    return failed;
  }
  return AgreeJobChanges(db, seen, path);
}

void KeepFileStamp(sqlite3* db, const std::string& path) {
  if (Execute(db, "BEGIN IMMEDIATE", path)) {
    return;
  }
  // A failed write or commit is rolled back rather than left open; the kept stamp then differs
  // from the file's, and the next job checks the whole log.
  if (Keep(db, "file", FileStamp(path), path) || Execute(db, "COMMIT", path)) {
    (void)Execute(db, "ROLLBACK", path);
  }
}

}  // namespace serial_engraver::joblog
