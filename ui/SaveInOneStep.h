// The window's one way to write a file: QSaveFile writes a temporary file beside
// the target and renames it over the target only when everything was written; the
// folder is then flushed to disk so that the rename survives a power failure.
// Used by START (the program) and by the preview's Save Picture.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <ostream>

namespace serial_engraver {

struct SaveResult {
  std::optional<QString> problem;  // the reason, in the window's words, when something failed
  bool replaced = false;           // the target holds the new content (even if a later step failed)
};

// Checks the target (as every writer does: see rules/OutputTarget.h), follows
// symbolic links to the file they name (the link stays), writes through write
// and puts the file in place. An existing file keeps its owner where the process
// may set it. Exceptions other than stream failures thrown by write give their
// message as the reason; nothing is changed then.
[[nodiscard]] SaveResult SaveInOneStep(const QString& path,
                                       const std::function<void(std::ostream&)>& write);

}  // namespace serial_engraver
