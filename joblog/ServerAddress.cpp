#include "joblog/ServerAddress.h"

#include <libpq-fe.h>

#include <memory>

namespace serial_engraver::joblog {
namespace {

struct OptionsFree {
  void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

// The value libpq would use for keyword: the URI's own, else its default (the
// environment's, then the compiled-in one); empty when there is none.
std::string ValueOf(const PQconninfoOption* options, std::string_view keyword) {
  for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    if (keyword == option->keyword) {
      if (option->val != nullptr && *option->val != '\0') {
        return option->val;
      }
      return {};
    }
  }
  return {};
}

}  // namespace

bool IsReadableAddress(std::string_view uri) {
  const std::string text(uri);
  char* error = nullptr;
  std::unique_ptr<PQconninfoOption, OptionsFree> parsed(PQconninfoParse(text.c_str(), &error));
  PQfreemem(error);
  return parsed != nullptr;
}

bool HoldsPassword(std::string_view uri) {
  const std::string text(uri);
  char* error = nullptr;
  std::unique_ptr<PQconninfoOption, OptionsFree> parsed(PQconninfoParse(text.c_str(), &error));
  PQfreemem(error);
  // An address libpq cannot read may hold one too: it is not kept either.
  return !parsed || !ValueOf(parsed.get(), "password").empty();
}

bool NamesDatabase(std::string_view uri) {
  const std::string text(uri);
  char* error = nullptr;
  std::unique_ptr<PQconninfoOption, OptionsFree> parsed(PQconninfoParse(text.c_str(), &error));
  PQfreemem(error);
  return parsed && !ValueOf(parsed.get(), "dbname").empty();
}

bool IsServerAddress(std::string_view text) {
  return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

std::string Describe(std::string_view uri) {
  const std::string text(uri);
  char* error = nullptr;
  std::unique_ptr<PQconninfoOption, OptionsFree> parsed(PQconninfoParse(text.c_str(), &error));
  // The parser's message may quote the URI, password and all: it is not repeated.
  PQfreemem(error);
  if (!parsed) {
    return "an unreadable server address";
  }
  // Fill in what the URI leaves to the environment, as connecting would.
  std::unique_ptr<PQconninfoOption, OptionsFree> defaults(PQconndefaults());
  auto value = [&](std::string_view keyword) {
    std::string own = ValueOf(parsed.get(), keyword);
    if (own.empty() && defaults) {
      own = ValueOf(defaults.get(), keyword);
    }
    return own;
  };
  std::string host = value("host");
  if (host.empty()) {
    host = value("hostaddr");
  }
  if (host.empty()) {
    host = "[local socket]";  // no host: libpq connects through its Unix socket
  }
  std::string described;
  if (const std::string user = value("user"); !user.empty()) {
    described += user + "@";
  }
  described += host;
  if (const std::string port = value("port"); !port.empty()) {
    described += ":" + port;
  }
  if (const std::string database = value("dbname"); !database.empty()) {
    described += "/" + database;
  }
  return described;
}

}  // namespace serial_engraver::joblog
