// Reads a command line into a request, checking every value by the option table's
// rules and the options against each other.
#pragma once

#include <span>
#include <string_view>

#include "cli/CommandRequest.h"

namespace serial_engraver {

// args is the command line without the program name. Throws Refusal naming the
// first problem: an unknown option, a value missing, refused or given twice, an
// option a job needs left out, or options that cannot go together. With --help or
// --version nothing else is checked.
[[nodiscard]] CommandRequest ParseCommandLine(std::span<const std::string_view> args);

}  // namespace serial_engraver
