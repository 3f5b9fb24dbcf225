// A shared library this program loads when a run first needs it, not when it
// starts: a run that does not use it pays nothing for it. This program's calls
// to such a library go through stand-ins of the same names (SqliteLibrary.cpp,
// DigestLibrary.cpp, ServerLibrary.cpp) that load it on their first use and
// find each of its functions once.
#pragma once

#include <bit>
#include <optional>
#include <string>

namespace serial_engraver::joblog {

class OnDemandLibrary {
 public:
  // Loads `file` now; `what` names it for the operator ("the SQLite library").
  // Loaded local: its names stay its own and meet none of this program's.
  OnDemandLibrary(const char* file, const char* what);

  [[nodiscard]] bool loaded() const { return handle_ != nullptr; }
  // Nothing when it was loaded; otherwise why not, naming the file: "the SQLite
  // library libsqlite3.so.0 could not be loaded (...)".
  [[nodiscard]] std::optional<std::string> Problem() const {
    return loaded() ? std::nullopt : std::optional<std::string>(problem_);
  }

  // The library's own function of that name; null when the library is not there.
  template <typename Function>
  [[nodiscard]] Function Find(const char* name) const {
    return std::bit_cast<Function>(Symbol(name));
  }

 private:
  [[nodiscard]] void* Symbol(const char* name) const;

  void* handle_ = nullptr;
  std::string problem_;
};

}  // namespace serial_engraver::joblog

// The body of a stand-in: the library's function of the same name, found once,
// called with the arguments; `fallback` when the library is not there. `library`
// is the call that gives the OnDemandLibrary.
#define SERIAL_ENGRAVER_FORWARD(library, name, fallback, ...)                       \
  static const auto real = (library).Find<decltype(&::name)>(#name); /* NOLINT */ \
  if (real != nullptr) {                                                             \
    return real(__VA_ARGS__);                                                        \
  }                                                                                  \
  return fallback
