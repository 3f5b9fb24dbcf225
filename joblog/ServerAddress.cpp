#include "joblog/ServerAddress.h"

#include <libpq-fe.h>

#include <algorithm>
#include <memory>
#include <vector>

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

// Replaces every occurrence of secret in text by stand_in.
void ReplaceAll(std::string& text, std::string_view secret, std::string_view stand_in) {
  if (secret.empty()) {
    return;
  }
  for (std::size_t at = text.find(secret); at != std::string::npos;
       at = text.find(secret, at + stand_in.size())) {
    text.replace(at, secret.size(), stand_in);
  }
}

// The password pieces of a URI as written, whether or not libpq can read it:
// "user:password@" before the host, and the value of every "password=" option.
std::vector<std::string> WrittenPasswords(std::string_view uri) {
  std::vector<std::string> found;
  const std::size_t scheme = uri.find("://");
  if (scheme != std::string_view::npos) {
    const std::string_view rest = uri.substr(scheme + 3);
    const std::size_t at = rest.rfind('@', rest.find_first_of("/?"));
    const std::size_t colon = rest.find(':');
    if (at != std::string_view::npos && colon < at) {
      found.emplace_back(rest.substr(colon + 1, at - colon - 1));
    }
  }
  for (std::size_t at = uri.find("password="); at != std::string_view::npos;
       at = uri.find("password=", at + 1)) {
    const std::size_t from = at + std::string_view("password=").size();
    found.emplace_back(uri.substr(from, uri.find_first_of("& ", from) - from));
  }
  return found;
}

}  // namespace

std::string WithoutSecrets(std::string message, std::string_view uri) {
  ReplaceAll(message, uri, Describe(uri));
  const std::string text(uri);
  char* error = nullptr;
  std::unique_ptr<PQconninfoOption, OptionsFree> parsed(PQconninfoParse(text.c_str(), &error));
  PQfreemem(error);
  std::vector<std::string> passwords = WrittenPasswords(uri);
  if (parsed) {
    passwords.push_back(ValueOf(parsed.get(), "password"));
  }
  // The longest first, so that a password holding another is taken out whole.
  std::sort(passwords.begin(), passwords.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& password : passwords) {
    ReplaceAll(message, password, "(password)");
  }
  return message;
}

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
