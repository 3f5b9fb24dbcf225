#include "ui/JobLogWords.h"

#include <QCoreApplication>

#include "joblog/JobDescription.h"
#include "ui/QtText.h"

namespace serial_engraver {
namespace {

QString Reason(joblog::LogProblem problem) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("JobLog", text); };
  using joblog::LogProblem;
  switch (problem) {
    case LogProblem::NoLocation:
      return tr("there is no home folder to keep the job log in");
    case LogProblem::FolderNotMade:
      return tr("its folder could not be made");
    case LogProblem::CannotOpen:
      return tr("the log file could not be opened");
    case LogProblem::Corrupt:
      return tr("the log file is damaged or is not a job log (it was left as it is)");
    case LogProblem::NotAJobLog:
      return tr("the log file is a database of another program (it was left as it is)");
    case LogProblem::NewerVersion:
      return tr("the log was written by a newer version of this program");
    case LogProblem::Busy:
      return tr("another program kept the log locked");
    case LogProblem::Cancelled:
      return tr("you stopped waiting for the log");
    case LogProblem::DiskFull:
      return tr("the disk is full");
    case LogProblem::ReadOnly:
      return tr("the log file cannot be written");
    case LogProblem::Failed:
      break;
  }
  return tr("the log could not be used");
}

}  // namespace

QString LogProblemText(const joblog::LogError& error) {
  return QStringLiteral("%1 (%2)").arg(Reason(error.problem), FromStd(error.detail));
}

QString JobLine(const joblog::JobRecord& record) {
  return QCoreApplication::translate("JobLog", "%1, %2, %3")
      .arg(FromStd(joblog::RangeText(record)), FromStd(record.time), FromStd(record.output_path));
}

}  // namespace serial_engraver
