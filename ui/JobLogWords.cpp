/*
 * Turns the job log's problems and records into translated text for the window. A private switch
 * picks, for each LogProblem, sentences marked for translation under the "JobLog" context.
 * LogProblemText then translates them and fills in the log's display name and, where a sentence
 * asks for it, its folder. LogDisplayName shows a file as its native path and a registry on a
 * server through joblog::Describe. The one-argument LogProblemText also writes the technical
 * detail to the warning output and drops the last full stop, and JobLine formats one record as its
 * range, time and output path.
 */
#include "ui/JobLogWords.h"

#include <QCoreApplication>
#include <QDir>
#include <QtGlobal>

#include "joblog/JobDescription.h"
#include "joblog/LogLocation.h"
#include "joblog/ServerAddress.h"
#include "ui/QtText.h"

namespace serial_engraver {
namespace {

// Looks the text up in the same "JobLog" context that QT_TRANSLATE_NOOP marks the sentences with,
// so the marked text and the lookup match; with no translation loaded, Qt gives the text back
// unchanged.
QString Translate(const char* text) { return QCoreApplication::translate("JobLog", text); }

// What is wrong and what to do, with %1 for the log's name ("The job log /x/jobs.sqlite")
// and %2 for its folder.
const char* ProblemSentences(joblog::LogProblem problem) {
  using joblog::LogProblem;
  // Every listed case returns its own sentences except Failed, which breaks out to the general
  // sentence at the end; a value the switch does not list ends there too.
  switch (problem) {
    case LogProblem::NoLocation:
      // QT_TRANSLATE_NOOP only marks the text for extraction and yields the same untranslated
      // pointer; the translation happens later, when LogProblemText passes it to Translate.
      return QT_TRANSLATE_NOOP("JobLog",
                               "The job log has no place: there is no home folder to keep it in. "
                               "Set HOME, or start the program as a user with a home folder.");
    case LogProblem::FolderNotMade:
      return QT_TRANSLATE_NOOP("JobLog",
                               "%1 could not be made, because its folder %2 could not be made. "
                               "Check that you may make folders there.");
    case LogProblem::CannotOpen:
      return QT_TRANSLATE_NOOP("JobLog",
                               "%1 could not be opened. Check that it is a file that you may "
                               "read and write.");
    case LogProblem::Corrupt:
      return QT_TRANSLATE_NOOP("JobLog",
                               "%1 is damaged, so it was left as it is. Move it aside to start a "
                               "new log, or restore it from a backup.");
    case LogProblem::NotAJobLog:
      return QT_TRANSLATE_NOOP("JobLog",
                               "%1 is not a job log (an empty file or a database of another "
                               "program), so it was left as it is. Move it aside to start a new "
                               "log.");
    case LogProblem::HardLinked:
      return QT_TRANSLATE_NOOP("JobLog",
                               "%1 has more than one name (a hard link), so it was left as it is. "
                               "Each name would keep its newest jobs apart (SQLite keeps one "
                               "write-ahead file per name) and hand their numbers out again. "
                               "Remove the other names, so that the log has one.");
    case LogProblem::Missing:
      return QT_TRANSLATE_NOOP("JobLog",
                               "%1 does not exist, and nothing was made. Choose File > Job Log "
                               "Location... to name the right one, or to make a new, empty job "
                               "log there.");
    case LogProblem::NoSuchJob:
      return QT_TRANSLATE_NOOP("JobLog", "%1 has no such job.");
    case LogProblem::NewerVersion:
      return QT_TRANSLATE_NOOP("JobLog",
                               "%1 was written by a newer version of this program, so it was "
                               "left as it is. Use that version, or move the log aside to start "
                               "a new one.");
    case LogProblem::Busy:
      return QT_TRANSLATE_NOOP("JobLog",
                               "%1 is kept locked by another program. Let that program finish, "
                               "then try again.");
    case LogProblem::Cancelled:
      return QT_TRANSLATE_NOOP("JobLog",
                               "%1 was kept locked by another program, and you stopped waiting "
                               "for it.");
    case LogProblem::DiskFull:
      return QT_TRANSLATE_NOOP("JobLog",
                               "%1 could not be written, because the disk is full. Free some "
                               "space on the disk, then try again.");
    case LogProblem::ReadOnly:
      return QT_TRANSLATE_NOOP("JobLog",
                               "%1 cannot be written. Check that you may write to the file and "
                               "to its folder %2.");
    case LogProblem::UnreadableAddress:
      return QT_TRANSLATE_NOOP("JobLog",
                               "The job log's server address cannot be read. Give it as "
                               "postgresql://user@host/database in File > Job Log Location....");
    case LogProblem::NoDatabase:
      return QT_TRANSLATE_NOOP("JobLog",
                               "%1 names no database. Give the address as "
                               "postgresql://user@host/database in File > Job Log Location....");
    case LogProblem::ServerUnreachable:
      return QT_TRANSLATE_NOOP("JobLog",
                               "%1 could not be reached. Check the server's address and that the "
                               "server is running, then try again.");
    case LogProblem::ServerRefused:
      return QT_TRANSLATE_NOOP("JobLog",
                               "%1 refused this user. Check the user name, the password (in the "
                               "password file or PGPASSWORD) and the user's rights on the "
                               "server.");
    case LogProblem::NoRegistry:
      return QT_TRANSLATE_NOOP("JobLog",
                               "%1 has no registry tables yet, and this user may not make them. "
                               "Have the server's administrator run registry.sql (it comes with "
                               "this program's documents), then try again.");
    case LogProblem::Failed:
      break;
  }
  return QT_TRANSLATE_NOOP("JobLog",
                           "%1 could not be used. Try again; if it keeps failing, move the log "
                           "aside to start a new one.");
}

}  // namespace

// A registry address is told apart by joblog::IsServerAddress on the path's own text; anything
// else is shown as a file path, and on Windows "C:/logs/jobs.sqlite" becomes
// "C:\logs\jobs.sqlite".
QString LogDisplayName(const std::filesystem::path& log) {
  if (joblog::IsServerAddress(log.native())) {
    // Never the address as given: it may hold a password.
    return Translate("on the server %1").arg(FromStd(joblog::Describe(log.native())));
  }
  return QDir::toNativeSeparators(FromStd(log.string()));
}

QString LogProblemText(const joblog::LogError& error, const std::filesystem::path& log) {
  const QString file = LogDisplayName(log);
  const QString folder = QDir::toNativeSeparators(FromStd(log.parent_path().string()));
  // An empty display name gives "The job log" on its own rather than "The job log " followed by
  // nothing.
  const QString name =
      file.isEmpty() ? Translate("The job log") : Translate("The job log %1").arg(file);
  // For Corrupt and the file /x/jobs.sqlite, this gives "%1 is damaged, ...", which becomes "The
  // job log /x/jobs.sqlite is damaged, so it was left as it is. ..."
  QString text = Translate(ProblemSentences(error.problem));
  // Only the sentences that name the folder have a %2.
  return text.contains(QLatin1String("%2")) ? text.arg(name, folder) : text.arg(name);
}

QString LogProblemText(const joblog::LogError& error) {
  // The detail goes out first and separately, because the sentences returned here never carry it.
  WarnLogDetail(error);
  QString text = LogProblemText(error, joblog::DefaultLogPath());
  // Only one character is removed: "...from a backup." ends at "backup", while "...Job Log
  // Location...." keeps three of its four dots, so the caller's own words can follow.
  if (text.endsWith(QLatin1Char('.'))) {
    text.chop(1);
  }
  return text;
}

void WarnLogDetail(const joblog::LogError& error) {
  // This goes through Qt's message handler, which by default writes to standard error. The detail
  // is an argument and never the format, so a % inside it is printed as it stands.
  qWarning("job log: %s: %s", joblog::ProblemName(error.problem), error.detail.c_str());
}

QString JobLine(const joblog::JobRecord& record) {
  // The three-argument arg fills %1, %2 and %3 in one pass, so a % in the time or the output path
  // is not taken for a marker, and a translation may reorder the three.
  return Translate("%1, %2, %3")
      .arg(FromStd(joblog::RangeText(record)), FromStd(record.time), FromStd(record.output_path));
}

}  // namespace serial_engraver
