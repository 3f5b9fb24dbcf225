// The command line's words for a list of serials it cannot take: the line at
// fault and what is wrong with it ("line 7 of serials.csv: ..."), and the name
// --result json gives the problem.
#pragma once

#include <string>
#include <string_view>

#include "generator/SerialList.h"

namespace serial_engraver {

// list_name names the list as given ("serials.csv", or "standard input").
[[nodiscard]] std::string SerialListWords(const SerialListError& error,
                                          std::string_view list_name);

// The problem as its enum names it ("Repeated").
[[nodiscard]] std::string_view SerialListProblemName(SerialListProblem problem);

}  // namespace serial_engraver
