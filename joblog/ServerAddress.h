// A job log on a PostgreSQL server, named by a connection URI in libpq's own
// syntax (postgresql://user@host:port/database?options). The URI may hold a
// password: it is handed to libpq and to nothing else. Everything this program
// says about the server (messages, records, the CSV) goes through Describe,
// which names the server without it.
#pragma once

#include <string>
#include <string_view>

namespace serial_engraver::joblog {

// True when text is a PostgreSQL connection URI ("postgresql://" or
// "postgres://", as libpq reads them) rather than a file path.
[[nodiscard]] bool IsServerAddress(std::string_view text);

// "user@host:port/database" for a URI, with the parts libpq would take from its
// environment (PGHOST, PGUSER, ...) filled in as libpq fills them, and
// "[local socket]" for the host when libpq would use its Unix socket; never the
// password, nor any other option's value. A URI libpq cannot read gives
// "an unreadable server address", without repeating it.
[[nodiscard]] std::string Describe(std::string_view uri);

// True when libpq can read the URI (its syntax and option names), whether or
// not a server answers at that address.
[[nodiscard]] bool IsReadableAddress(std::string_view uri);

// True when the URI names its database (".../serials"): one that names none
// ("postgresql://", "postgresql://db.shop.lan/") would leave libpq to take the
// user's name for it.
[[nodiscard]] bool NamesDatabase(std::string_view uri);

// True when the URI itself holds a password (user:password@ or ?password=):
// such an address is used, never kept.
[[nodiscard]] bool HoldsPassword(std::string_view uri);

// message (libpq's words about a connection to uri) with the URI and any
// password it holds taken out: the URI becomes Describe's name for it, a
// password "(password)". A URI libpq cannot read is looked at as written.
[[nodiscard]] std::string WithoutSecrets(std::string message, std::string_view uri);

}  // namespace serial_engraver::joblog
