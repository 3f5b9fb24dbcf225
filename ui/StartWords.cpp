/*
 * Turns the job pipeline's outcomes into the texts StartCycle shows. RefusalText picks a message
 * for each kind of refusal, RepeatQuestion and RepeatedSerialsText describe serials engraved
 * before, and WriteFailedText, WriteFailureReason and WrittenNotes describe what a write left
 * behind. Long lists of jobs or ranges are cut at ten, with a count of the rest. All texts are
 * translated in StartCycle's context.
 */
#include "ui/StartWords.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstring>

#include "joblog/JobDescription.h"
#include "ui/FileTarget.h"
#include "ui/JobLogWords.h"
#include "ui/QtText.h"
#include "ui/ReasonMessages.h"

namespace serial_engraver {
namespace {

// The "StartCycle" context lets these texts share translations with StartCycle's own tr() calls.
QString Tr(const char* text) { return QCoreApplication::translate("StartCycle", text); }

// An operator reads a few jobs and ranges; a long list would hide the question
// and its buttons below the screen. The Job Log names them all.
constexpr std::size_t kJobsNamed = 10;
constexpr std::size_t kRangesNamed = 10;

QString NativePath(const std::filesystem::path& path) {
  // cleanPath removes "." and ".." parts and doubled separators before the separators are made
  // native.
  return QDir::toNativeSeparators(QDir::cleanPath(QFile::decodeName(path.c_str())));
}

QString RangeText(const joblog::SerialRange& range, const job::RepeatedSerials& repeated) {
  const QString first = FromStd(repeated.Text(range.first));
  if (range.first == range.last) {
    return first;
  }
  const QString last = FromStd(repeated.Text(range.last));
  // A range of two neighbours reads "X and Y", a longer one "X to Z"; a range of one is just its
  // first text.
  return (range.last == range.first + 1 ? Tr("%1 and %2") : Tr("%1 to %2")).arg(first, last);
}

QString EarlierJobLine(const joblog::JobRecord& record) {
  return Tr("%1, %2, %3")
      .arg(FromStd(joblog::RangeText(record)), LocalTimeText(record.time),
           FromStd(record.output_path));
}

}  // namespace

QString RefusalText(const job::Refused& refused, const std::filesystem::path& log, Units units) {
  // Each kind of refusal is tried in turn; the final return takes whatever is left as a
  // NoDrawingReason.
  if (const auto* problem = std::get_if<JobProblem>(&refused.reason)) {
    return Tr("%1\n\n%2 Nothing was written.")
        .arg(JobProblemMessage(*problem, units), JobProblemAdvice(*problem));
  }
  if (const auto* target = std::get_if<job::TargetRefusal>(&refused.reason)) {
    const QString remedy =
        AnotherFolderHelps(target->problem)
            ? Tr("Choose another folder in File > Save As, then press START again.")
            : Tr("Type another file name in File > Save As, then press START again.");
    return Tr("%1\n\n%2 Nothing was written.")
        .arg(TargetProblemText(target->problem, NativePath(target->path)), remedy);
  }
  if (const auto* problem = std::get_if<FixtureProblem>(&refused.reason)) {
    return Tr("%1\n\nNothing was written.").arg(FixtureProblemMessage(*problem, units));
  }
  if (std::holds_alternative<job::Cancelled>(refused.reason)) {
    return Tr("You stopped waiting for the job log. Nothing was written.");
  }
  if (const auto* problem = std::get_if<joblog::LogError>(&refused.reason)) {
    WarnLogDetail(*problem);
    return Tr("The numbers could not be checked against earlier jobs, so nothing was written.\n\n"
              "%1")
        .arg(LogProblemText(*problem, log));
  }
  if (const auto* taken = std::get_if<job::Taken>(&refused.reason)) {
    QStringList jobs;
    // At most kJobsNamed earlier jobs are named here, with no line counting the rest, unlike
    // RepeatQuestion.
    for (std::size_t i = 0; i < taken->repeated.earlier.size() && i < kJobsNamed; ++i) {
      jobs << EarlierJobLine(taken->repeated.earlier[i]);
    }
    return Tr("The numbers %1 were taken by another job while this one was being checked:\n\n"
              "%2\n\nNothing was written. Press START to check the job again.")
        .arg(RepeatedSerialsText(taken->repeated), jobs.join(QLatin1Char('\n')));
  }
  if (const auto* breach = std::get_if<RuleBreach>(&refused.reason)) {
    const RuleLimitRow& row = *breach->row;
    // An identifier length limit is counted in characters; every other limit is a length given in
    // both inches and millimetres, while the job's value is shown in its own units.
    const bool characters = row.limit == RuleLimit::IdentifierLength;
    const QString limit = characters ? Tr("%1 characters").arg(FromStd(row.inch_text))
                                     : Tr("%1 in (%2 mm)").arg(FromStd(row.inch_text),
                                                              FromStd(row.mm_text));
    const QString value = characters ? Tr("%1 characters").arg(breach->value)
                                     : Tr("%1 %2").arg(breach->value).arg(FromStd(UnitSymbol(units)));
    return Tr("The job breaks the %1 marking rules: their limit is %2, and this job has %3.\n\n"
              "Nothing was written.")
        .arg(FromStd(RulesTitle(row.rules)), limit, value);
  }
  if (const auto* problem = std::get_if<CodeProblem>(&refused.reason)) {
    // A module out of reach names the module and the smallest that works; any other code problem
    // names the plate's text.
    return problem->kind == CodeProblemKind::ModuleOutOfReach
               ? Tr("The tool cannot mill dots of 60% to 105% of the Data Matrix module %1: the "
                    "smallest module that works is %2.\n\nNothing was written.")
                     .arg(FromStd(problem->module), FromStd(problem->smallest))
               : Tr("The Data Matrix of the plate engraved %1 cannot be made.\n\nNothing was "
                    "written.")
                     .arg(FromStd(problem->text));
  }
  return Tr("%1\n\nNothing was written.")
      .arg(NoDrawingMessage(std::get<preview::NoDrawingReason>(refused.reason), units));
}

QString RepeatedSerialsText(const job::RepeatedSerials& repeated) {
  QStringList ranges;
  for (std::size_t i = 0; i < repeated.ranges.size() && i < kRangesNamed; ++i) {
    ranges << RangeText(repeated.ranges[i], repeated);
  }
  // For example 12 ranges read as the first ten joined by commas, then "and 2 more (see the Job
  // Log)".
  if (const std::size_t all = repeated.ranges.size(); all > kRangesNamed) {
    return Tr("%1 and %2 more (see the Job Log)")
        .arg(ranges.join(QStringLiteral(", ")))
        .arg(all - kRangesNamed);
  }
  // A single range stands alone; no ranges give an empty text.
  if (ranges.size() <= 1) {
    return ranges.join(QString());
  }
  // Three ranges A, B and C read "A, B and C".
  const QString last = ranges.takeLast();
  return Tr("%1 and %2").arg(ranges.join(QStringLiteral(", ")), last);
}

QString RepeatQuestion(const job::RepeatedSerials& repeated) {
  QStringList jobs;
  for (std::size_t i = 0; i < repeated.earlier.size() && i < kJobsNamed; ++i) {
    jobs << EarlierJobLine(repeated.earlier[i]);
  }
  // For example 13 earlier jobs give ten lines and "and 3 more jobs"; 11 give "and 1 more job".
  if (const std::size_t more = repeated.earlier.size(); more > kJobsNamed) {
    jobs << (more - kJobsNamed == 1 ? Tr("and 1 more job")
                                    : Tr("and %1 more jobs").arg(more - kJobsNamed));
  }
  // A single repeated serial gets the singular wording, any other count the plural.
  const QString question = repeated.count() == 1
                               ? Tr("The number %1 was engraved before, by:\n\n%2\n\n"
                                    "Engrave this number again?")
                               : Tr("The numbers %1 were engraved before, by:\n\n%2\n\n"
                                    "Engrave these numbers again?");
  return question.arg(RepeatedSerialsText(repeated), jobs.join(QLatin1Char('\n')));
}

QString LocalTimeText(const std::string& utc) {
  // A time that is not ISO 8601 is shown exactly as stored.
  QDateTime time = QDateTime::fromString(FromStd(utc), Qt::ISODate);
  if (!time.isValid()) {
    return FromStd(utc);
  }
  // The "t" in the format adds the local time zone's name.
  return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t"));
}

QString WriteFailureReason(const WriteFailure& failure) {
  QString reason;
  if (failure.target) {
    reason = TargetProblemText(*failure.target, NativePath(failure.path));
  } else if (failure.system_error != 0) {
    reason = QString::fromLocal8Bit(std::strerror(failure.system_error));
  } else {
    reason = Tr("the content could not be written");
  }
  // The reason is set inside sentences that put their own full stop after it, so one it already
  // ends with is dropped to avoid "..".
  if (reason.endsWith(QLatin1Char('.'))) {
    reason.chop(1);
  }
  return reason;
}

QString WriteFailedText(const job::WriteFailed& failed) {
  const WriteFailure& failure = failed.failure;
  // A target problem's text already names the path, so the path is not repeated.
  if (failure.target) {
    return Tr("%1.\n\nNothing was written, and an earlier file of that name is unchanged. Check "
              "the folder, then press START again.")
        .arg(WriteFailureReason(failure));
  }
  return Tr("Could not write \"%1\": %2.\n\n"
            "Nothing was written, and an earlier file of that name is unchanged. Check the folder "
            "and the free space on the drive, then press START again.")
      .arg(NativePath(failure.path), WriteFailureReason(failure));
}

std::optional<QString> WrittenNotes(const job::JobRequest& request,
                                    const job::WriteOutcome& outcome) {
  const auto* written = std::get_if<job::Written>(&outcome);
  const auto* failed = std::get_if<job::WriteFailed>(&outcome);
  // The outcome must be Written or WriteFailed here: failed is dereferenced when it is not
  // Written.
  const std::optional<joblog::LogError>& notRecorded =
      written != nullptr ? written->not_recorded : failed->not_recorded;
  // replaced marks a new file put in place whose folder could not be flushed; system_error gives
  // the reason.
  const bool notDurable = failed != nullptr && failed->failure.replaced;
  if (!notDurable && !notRecorded) {
    return std::nullopt;
  }
  const QString file = NativePath(request.program->file);
  QStringList notes;
  if (notDurable) {
    notes << Tr("The program was written to \"%1\", but its folder could not be flushed to disk "
                "(%2), so the new file may be lost if the power fails.")
                 .arg(file, QString::fromLocal8Bit(std::strerror(failed->failure.system_error)));
  } else {
    notes << Tr("The program was written to \"%1\", but the job log could not mark it written: "
                "it stays reserved there, its numbers taken.")
                 .arg(file);
  }
  if (notRecorded) {
    WarnLogDetail(*notRecorded);
    notes << LogProblemText(*notRecorded, request.log.value_or(std::filesystem::path()));
  }
  // The notes are joined by spaces into one paragraph for a single message box.
  return notes.join(QLatin1Char(' '));
}

}  // namespace serial_engraver
