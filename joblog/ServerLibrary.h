// The PostgreSQL client library (libpq and the libraries it brings: Kerberos,
// LDAP, GnuTLS, ...) is loaded when a server is first named, not when the
// program starts: a job with a file log, or one that only prints its version,
// never loads it. This program's calls to libpq go through stand-ins of the
// same names that load it on their first use.
#pragma once

#include <optional>
#include <string>

namespace serial_engraver::joblog {

// The file the client library is loaded from.
inline constexpr const char* kServerLibraryFile = "libpq.so.5";

// Loads the client library if it is not loaded yet. Nothing when it is loaded;
// otherwise why it could not be, naming the file: "the PostgreSQL client
// library libpq.so.5 could not be loaded (...)".
[[nodiscard]] std::optional<std::string> ServerLibraryProblem();

// True when the client library is in this process (for tests).
[[nodiscard]] bool ServerLibraryLoaded();

}  // namespace serial_engraver::joblog
