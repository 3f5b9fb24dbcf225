// The window's words for a file it cannot write: why (a sentence naming the path or
// its folder) and which remedy helps, another folder or another file name.
#pragma once

#include <QString>

#include "rules/OutputTarget.h"

namespace serial_engraver {

// One sentence, ending in a full stop, naming path (or its folder) and what is wrong.
[[nodiscard]] QString TargetProblemText(TargetProblem problem, const QString& path);

// True when choosing another folder helps; false when another file name does.
[[nodiscard]] bool AnotherFolderHelps(TargetProblem problem);

}  // namespace serial_engraver
