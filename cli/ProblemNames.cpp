/*
 * Maps each refusal and failure enum the command line reports to a fixed name spelled as its
 * enumerator, for --result json to print beside the English sentence. Every function is a switch
 * that returns a string literal for each enumerator, so the returned string_view points at static
 * storage and stays valid for the whole run. A value outside the listed enumerators, such as an
 * integer cast into the enum, falls out of the switch and gets a fallback name, usually the enum
 * type's own ("JobProblem", "FixtureFault"), so a caller always receives some name. NoDrawingName
 * alone reads a struct, and it defers to the other tables.
 */
#include "cli/ProblemNames.h"

namespace serial_engraver {

// Each case returns its enumerator's spelling; the return after the switch is reached only by a
// value that is none of the eight enumerators.
std::string_view JobProblemName(JobProblem problem) {
  switch (problem) {
    case JobProblem::PlateCountTooLarge:
      return "PlateCountTooLarge";
    case JobProblem::PlateNumberTooLong:
      return "PlateNumberTooLong";
    case JobProblem::TextHeightTooLarge:
      return "TextHeightTooLarge";
    case JobProblem::TextHeightTooSmall:
      return "TextHeightTooSmall";
    case JobProblem::NumberWiderThanDigits:
      return "NumberWiderThanDigits";
    case JobProblem::ParkBelowSafeZ:
      return "ParkBelowSafeZ";
    case JobProblem::SerialTooLong:
      return "SerialTooLong";
    case JobProblem::CharacterNotEngravable:
      return "CharacterNotEngravable";
  }
  return "JobProblem";
}

// Eleven target problems, each named as spelled; "TargetProblem" marks any other value.
std::string_view TargetProblemName(TargetProblem problem) {
  switch (problem) {
    case TargetProblem::NoFileName:
      return "NoFileName";
    case TargetProblem::PathTooLong:
      return "PathTooLong";
    case TargetProblem::FolderMissing:
      return "FolderMissing";
    case TargetProblem::FolderIsAFile:
      return "FolderIsAFile";
    case TargetProblem::LinkLoop:
      return "LinkLoop";
    case TargetProblem::UnsafeLink:
      return "UnsafeLink";
    case TargetProblem::IsAFolder:
      return "IsAFolder";
    case TargetProblem::SpecialFile:
      return "SpecialFile";
    case TargetProblem::PermissionDenied:
      return "PermissionDenied";
    case TargetProblem::ReadOnlyFileSystem:
      return "ReadOnlyFileSystem";
    case TargetProblem::IsTheJobLog:
      return "IsTheJobLog";
  }
  return "TargetProblem";
}

std::string_view NotReadyName(NotReady reason) {
  switch (reason) {
    case NotReady::StartingNumberInvalid:
      return "StartingNumberInvalid";
    case NotReady::StartingNumberMissing:
      return "StartingNumberMissing";
    case NotReady::CountInvalid:
      return "CountInvalid";
    case NotReady::CountMissing:
      return "CountMissing";
    case NotReady::HeightInvalid:
      return "HeightInvalid";
    case NotReady::HeightMissing:
      return "HeightMissing";
    case NotReady::DepthMissing:
      return "DepthMissing";
    case NotReady::FeedRateMissing:
      return "FeedRateMissing";
    case NotReady::SafeZMissing:
      return "SafeZMissing";
    case NotReady::FileNameMissing:
      return "FileNameMissing";
  }
  return "NotReady";
}

std::string_view ImportRefusalName(job::ImportRefusal refusal) {
  switch (refusal) {
    case job::ImportRefusal::LogIsNotAServer:
      return "LogIsNotAServer";
    case job::ImportRefusal::SourceIsAServer:
      return "SourceIsAServer";
  }
  return "ImportRefusal";
}

std::string_view NoDrawingName(const preview::NoDrawingReason& reason) {
  using preview::NoDrawing;
  // Prefers the detail the reason carries over its kind: a NotReady kind holding
  // StartingNumberMissing is named "StartingNumberMissing", while one whose not_ready is empty is
  // named just "NotReady". None carries no detail and is named as such.
  switch (reason.kind) {
    case NoDrawing::None:
      return "None";
    case NoDrawing::NotReady:
      return reason.not_ready ? NotReadyName(*reason.not_ready) : "NotReady";
    case NoDrawing::JobRefused:
      return reason.problem ? JobProblemName(*reason.problem) : "JobRefused";
    case NoDrawing::NoPlates:
      return "NoPlates";
    case NoDrawing::NoPlateBlock:
      return "NoPlateBlock";
    case NoDrawing::NotDrawn:
      return "NotDrawn";
    case NoDrawing::FixtureRefused:
      // Only the fixture's fault is named; its slot numbers and measured room stay in the English
      // words.
      return reason.fixture ? FixtureFaultName(reason.fixture->fault) : "FixtureRefused";
  }
  return "NoDrawing";
}

std::string_view FixtureFaultName(FixtureFault fault) {
  switch (fault) {
    case FixtureFault::SlotsOverlap:
      return "SlotsOverlap";
    case FixtureFault::SlotListEmpty:
      return "SlotListEmpty";
    case FixtureFault::SlotLineMalformed:
      return "SlotLineMalformed";
    case FixtureFault::SlotTooFar:
      return "SlotTooFar";
    case FixtureFault::TooManySlots:
      return "TooManySlots";
    case FixtureFault::SkipOutsideLayout:
      return "SkipOutsideLayout";
    case FixtureFault::EverySlotSkipped:
      return "EverySlotSkipped";
    case FixtureFault::OffsetUnknown:
      return "OffsetUnknown";
    case FixtureFault::OffsetNotOnProfile:
      return "OffsetNotOnProfile";
    case FixtureFault::OffsetTwice:
      return "OffsetTwice";
    case FixtureFault::ClearanceBelowSafeZ:
      return "ClearanceBelowSafeZ";
  }
  return "FixtureFault";
}

std::string_view CodeProblemName(CodeProblemKind kind) {
  switch (kind) {
    case CodeProblemKind::ModuleOutOfReach:
      return "ModuleOutOfReach";
    case CodeProblemKind::Identifier:
      return "Identifier";
    case CodeProblemKind::Encoding:
      return "Encoding";
  }
  return "CodeProblem";
}

std::string_view RuleLimitName(RuleLimit limit) {
  switch (limit) {
    case RuleLimit::TextHeight:
      return "TextHeight";
    case RuleLimit::Depth:
      return "Depth";
    case RuleLimit::ModuleSmallest:
      return "ModuleSmallest";
    case RuleLimit::ModuleLargest:
      return "ModuleLargest";
    case RuleLimit::SymbolSize:
      return "SymbolSize";
    case RuleLimit::IdentifierLength:
      return "IdentifierLength";
  }
  // Unlike the other tables, an out-of-range value gets "RuleBreach" here rather than the type's
  // name, RuleLimit.
  return "RuleBreach";
}

}  // namespace serial_engraver
