// Where the window records jobs: the usual log file, another file, or a shared
// registry on a PostgreSQL server. Kept between runs in the user's configuration
// folder (serial-engraver/settings.ini); nothing kept means the usual file.
#pragma once

#include <filesystem>
#include <string>

namespace serial_engraver {

// Why a location the operator gave is not taken.
enum class LogLocationProblem {
  None,
  EmptyPath,
  RelativePath,        // a file's place would follow the working folder
  ServerInFileField,   // a server's address given as a file
  Folder,              // an existing folder, not a file
  NotServerAddress,    // not postgresql:// or postgres://
  UnreadableAddress,   // libpq cannot read it
  HoldsPassword,       // it would be kept in clear in the settings file
  NoDatabase,          // it names no database ("postgresql://db.shop.lan/")
};

// The checks a file path must pass before it is kept.
[[nodiscard]] LogLocationProblem CheckLogFile(const std::filesystem::path& file);

// The checks a server's address must pass before it is kept: one libpq can read,
// without a password of its own (the password file or PGPASSWORD gives it).
[[nodiscard]] LogLocationProblem CheckLogServer(const std::string& uri);

// The kept location; empty when none is kept (the usual file). A kept value is
// used as it stands, also one this program would not keep now: jobs are never
// quietly recorded somewhere other than where the operator said.
[[nodiscard]] std::filesystem::path LoadJobLogLocation();

// Keeps `location`; an empty one forgets it (back to the usual file). A server
// address that holds a password is never written, whoever asks: false, and the
// kept location stays as it was.
[[nodiscard]] bool SaveJobLogLocation(const std::filesystem::path& location);

}  // namespace serial_engraver
