// The Data Matrix milled beside each plate's text, as the operator asks for it:
// what it carries, how large its modules are, the tool that mills its dots and
// where it sits. Off by default: a job without a code writes what it always did.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace serial_engraver {

// The tool that mills the dots: a V bit of 90 or 60 degrees, whose dot widens
// with its depth, or a flat end mill, whose dot is its own diameter.
enum class CodeTool { V90, V60, Flat };

// Where the code sits, seen as the text is read: after it, before it, over it or
// under it. The text and the code together are centred on the plate.
enum class CodePlace { Right, Left, Above, Below };

inline constexpr std::array<std::string_view, 4> kCodePlaceNames{"right", "left", "above",
                                                                 "below"};  // CodePlace's order

// The module a code has unless the operator gives another, in the job's unit:
// .020 in, within every rule's limits, milled by the default V bit .008 deep.
inline constexpr std::string_view kDefaultCodeModule = ".020";
inline constexpr std::string_view kDefaultCodeModuleMm = "0.5";

struct CodeSettings {
  bool enabled = false;  // --code datamatrix
  // What the code carries: a template of literal characters, the serial format's
  // fields and {TEXT} (the plate's engraved text); empty for the text alone.
  std::string data;
  // The unique identifier (construct 2) instead of data: CAGE code and part
  // number, with the engraved text as the serial. Both empty for none.
  std::string cage;
  std::string part;
  int rows = 0;        // 0: the smallest square that holds each plate's data
  std::string module;  // in the job's unit, as typed; empty for the default
  CodeTool tool = CodeTool::V90;
  std::string flat_diameter;  // CodeTool::Flat only: in the job's unit, as typed
  CodePlace place = CodePlace::Right;

  [[nodiscard]] bool HasIdentifier() const { return !cage.empty(); }
};

// The marking rules a job is checked against before anything is written: none,
// the firearms rule (text height and depth) or MIL-STD-130 (text height, code
// modules, symbol size, identifier length).
enum class MarkingRules { None, Atf, Mil130 };

inline constexpr std::array<std::string_view, 2> kMarkingRuleNames{"atf", "mil130"};  // Atf, Mil130

}  // namespace serial_engraver
