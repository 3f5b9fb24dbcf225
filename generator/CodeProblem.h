// Why a job's Data Matrix cannot be milled, before anything is written. Each
// front end words these values in its own table.
#pragma once

#include <string>

#include "datamatrix/EncodeDataMatrix.h"
#include "datamatrix/UniqueIdentifier.h"

namespace serial_engraver {

// The share of its module a dot must cover for a reader to grade it.
inline constexpr int kLeastDotPercent = 60;
inline constexpr int kMostDotPercent = 105;
// The share the dots are milled to.
inline constexpr int kDotPercent = 80;

enum class CodeProblemKind {
  ModuleOutOfReach,  // the tool cannot mill dots of 60-105% of the module
  Identifier,        // a plate's text cannot be an identifier's serial
  Encoding,          // a plate's data could not be encoded (libzint missing, too long, ...)
};

struct CodeProblem {
  CodeProblemKind kind = CodeProblemKind::Encoding;
  // ModuleOutOfReach: the module given, the dot the tool would make, and the
  // modules that work, as texts in the job's unit; largest is empty when any
  // larger module works.
  std::string module;
  std::string diameter;
  std::string smallest;
  std::string largest;
  // Identifier and Encoding: the plate's text, and what went wrong.
  std::string text;
  datamatrix::IdentifierError identifier;
  datamatrix::EncodeError encoding;
};

}  // namespace serial_engraver
