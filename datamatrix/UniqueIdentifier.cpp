/*
 * Checks a CAGE code, part number and serial against the identifier's length and character rules,
 * and builds the Format 06 envelope from them. IdentifierData runs CheckCageAndPart first, then
 * the serial checks, so the first problem in that order is the one reported. Characters are tested
 * byte by byte, so lowercase letters and any non-ASCII byte count as foreign.
 */
#include "datamatrix/UniqueIdentifier.h"

#include <algorithm>

namespace serial_engraver::datamatrix {
namespace {

bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The identifier's characters: capital letters, digits, dashes and slashes.
bool IsIdentifierCharacter(char c) { return IsLetterOrDigit(c) || c == '-' || c == '/'; }

// The first character of text that an identifier cannot hold, as text; empty for none.
std::string FirstForeign(std::string_view text) {
  const auto found = std::find_if_not(text.begin(), text.end(), IsIdentifierCharacter);
  // Only the first offender is reported: for "P n/" it is the space.
  return found == text.end() ? std::string() : std::string(1, *found);
}

}  // namespace

std::variant<std::monostate, IdentifierError> CheckCageAndPart(std::string_view cage,
                                                               std::string_view part) {
  if (cage.size() != kCageLength || !std::all_of(cage.begin(), cage.end(), IsLetterOrDigit)) {
    return IdentifierError{IdentifierProblem::CageNotFiveCharacters, {}};
  }
  if (part.empty()) {
    return IdentifierError{IdentifierProblem::PartEmpty, {}};
  }
  if (part.size() > kMaxPartLength) {
    return IdentifierError{IdentifierProblem::PartTooLong, {}};
  }
  if (std::string foreign = FirstForeign(part); !foreign.empty()) {
    return IdentifierError{IdentifierProblem::PartCharacter, std::move(foreign)};
  }
  return std::monostate{};
}

std::variant<std::string, IdentifierError> IdentifierData(std::string_view cage,
                                                          std::string_view part,
                                                          std::string_view serial) {
  auto checked = CheckCageAndPart(cage, part);
  if (auto* error = std::get_if<IdentifierError>(&checked)) {
    return std::move(*error);
  }
  // There is no lower bound: an empty serial passes and its group is a bare "S".
  if (serial.size() > kMaxSerialLength) {
    return IdentifierError{IdentifierProblem::SerialTooLong, {}};
  }
  if (std::string foreign = FirstForeign(serial); !foreign.empty()) {
    return IdentifierError{IdentifierProblem::SerialCharacter, std::move(foreign)};
  }
  // For CAGE 1ABC2, part PN-7 and serial 42, the data is [)> RS 06 GS 17V1ABC2 GS 1PPN-7 GS S42 RS
  // EOT.
  std::string data = "[)>";
  data += kRecordSeparator;
  data += "06";
  data += kGroupSeparator;
  data += "17V";
  data += cage;
  data += kGroupSeparator;
  data += "1P";
  data += part;
  data += kGroupSeparator;
  data += 'S';
  data += serial;
  data += kRecordSeparator;
  data += kEndOfTransmission;
  return data;
}

std::string ConcatenatedIdentifier(std::string_view cage, std::string_view part,
                                   std::string_view serial) {
  // Nothing is checked here: the parts are joined as given, so 1ABC2, PN-7 and 42 give
  // D1ABC2PN-742.
  return "D" + std::string(cage) + std::string(part) + std::string(serial);
}

}  // namespace serial_engraver::datamatrix
