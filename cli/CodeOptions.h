// The command line's options of the Data Matrix beside the text and of the
// marking rules: their rows of the option table, and the checks that tie them
// to each other and to the rest of the job.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "cli/CommandRequest.h"
#include "cli/OptionTable.h"

namespace serial_engraver {

// The rows, in the order --help lists them.
[[nodiscard]] std::vector<OptionSpec> CodeOptionRows();

// The table with the rows put in before --log.
[[nodiscard]] std::vector<OptionSpec> WithCodeOptions(std::vector<OptionSpec> options);

// Throws Refusal for a code option without --code, --code-data with --code-uii,
// or --code with --classic. names are the options given.
void CheckCodeOptions(std::span<const std::string_view> names, const CommandRequest& request);

}  // namespace serial_engraver
