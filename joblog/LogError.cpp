/*
 * Gives each LogProblem its enumerator's own spelling as text, for logs and tests.
 */
#include "joblog/LogError.h"

namespace serial_engraver::joblog {

const char* ProblemName(LogProblem problem) {
  switch (problem) {
    case LogProblem::NoLocation:
      return "NoLocation";
    case LogProblem::FolderNotMade:
      return "FolderNotMade";
    case LogProblem::CannotOpen:
      return "CannotOpen";
    case LogProblem::Corrupt:
      return "Corrupt";
    case LogProblem::NotAJobLog:
      return "NotAJobLog";
    case LogProblem::HardLinked:
      return "HardLinked";
    case LogProblem::Missing:
      return "Missing";
    case LogProblem::NoSuchJob:
      return "NoSuchJob";
    case LogProblem::NewerVersion:
      return "NewerVersion";
    case LogProblem::Busy:
      return "Busy";
    case LogProblem::Cancelled:
      return "Cancelled";
    case LogProblem::DiskFull:
      return "DiskFull";
    case LogProblem::ReadOnly:
      return "ReadOnly";
    case LogProblem::UnreadableAddress:
      return "UnreadableAddress";
    case LogProblem::NoDatabase:
      return "NoDatabase";
    case LogProblem::ServerUnreachable:
      return "ServerUnreachable";
    case LogProblem::ServerRefused:
      return "ServerRefused";
    case LogProblem::NoRegistry:
      return "NoRegistry";
    case LogProblem::Failed:
      return "Failed";
  }
  // Reached only by a value that matches none of the cases, such as an integer cast to LogProblem;
  // it is named like LogProblem::Failed.
  return "Failed";
}

}  // namespace serial_engraver::joblog
