// The unique item identifier of a military part, as its Data Matrix carries it:
// serialization within the part number (construct 2) in the ISO/IEC 15434
// Format 06 envelope, with the ANSI MH10.8.2 data identifiers 17V (CAGE code),
// 1P (part number) and S (serial number):
//   [)> RS 06 GS 17V<CAGE> GS 1P<part> GS S<serial> RS EOT
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace serial_engraver::datamatrix {

// The envelope's separators.
inline constexpr char kRecordSeparator = '\x1e';
inline constexpr char kGroupSeparator = '\x1d';
inline constexpr char kEndOfTransmission = '\x04';

// A CAGE code has exactly this many characters.
inline constexpr std::size_t kCageLength = 5;
// The longest part number and serial number an identifier may carry.
inline constexpr std::size_t kMaxPartLength = 32;
inline constexpr std::size_t kMaxSerialLength = 30;

enum class IdentifierProblem {
  CageNotFiveCharacters,  // the CAGE code is not five letters A-Z and digits
  PartEmpty,              // no part number
  PartTooLong,            // more than kMaxPartLength characters
  PartCharacter,          // a character other than A-Z, 0-9, '-' and '/': `what` is it
  SerialTooLong,          // more than kMaxSerialLength characters
  SerialCharacter,        // the engraved text has such a character: `what` is it
};

struct IdentifierError {
  IdentifierProblem problem = IdentifierProblem::PartEmpty;
  std::string what;  // the offending character, for the *Character problems
};

// The Format 06 data of the identifier, or why the parts cannot make one.
[[nodiscard]] std::variant<std::string, IdentifierError> IdentifierData(std::string_view cage,
                                                                       std::string_view part,
                                                                       std::string_view serial);

// The check of the CAGE code and part number alone (the serial comes with each part).
[[nodiscard]] std::variant<std::monostate, IdentifierError> CheckCageAndPart(
    std::string_view cage, std::string_view part);

// The identifier as the registry derives it: the issuing agency code of a CAGE
// code, "D", then CAGE code, part number and serial, run together.
[[nodiscard]] std::string ConcatenatedIdentifier(std::string_view cage, std::string_view part,
                                                 std::string_view serial);

}  // namespace serial_engraver::datamatrix
