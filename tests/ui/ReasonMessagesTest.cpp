// The window's one table of reasons: every value the toolkit-free code can give
// has its own message, worded as the operator reads it, with the limits' numbers
// taken from their constants.
#include <QSet>
#include <QTest>

#include "generator/JobLimits.h"
#include "preview/PlatePreview.h"
#include "joblog/LogError.h"
#include "ui/JobLogWords.h"
#include "ui/ReasonMessages.h"

namespace serial_engraver {

using preview::NoDrawing;
using preview::NoDrawingReason;

// Qt Test runs each private slot as one test function; each slot ending in _data fills the table
// that its namesake reads row by row with QFETCH.
class ReasonMessagesTest : public QObject {
  Q_OBJECT

 private slots:
  void eachReasonHasItsMessage_data();
  void eachReasonHasItsMessage();
  void noTwoReasonsShareAMessage();
  void eachSerialListProblemHasItsOwnWordsAndItsLine();
  void eachProblemHasItsOwnAdvice();
  void eachLogProblemIsOnePlainSentenceWithWhatToDo_data();
  void eachLogProblemIsOnePlainSentenceWithWhatToDo();

 private:
  // Every NotReady value is listed here by hand: noTwoReasonsShareAMessage checks only the values
  // in this array, so a reason left out of it is never compared with the others.
  static constexpr NotReady kAllNotReady[] = {
      NotReady::StartingNumberInvalid, NotReady::StartingNumberMissing, NotReady::CountInvalid,
      NotReady::CountMissing,          NotReady::HeightInvalid,         NotReady::HeightMissing,
      NotReady::DepthMissing,          NotReady::FeedRateMissing,       NotReady::SafeZMissing,
      NotReady::FileNameMissing};
  // The JobProblem values are listed by hand for the same check; the array's length is part of the
  // expected count of distinct messages.
  static constexpr JobProblem kAllProblems[] = {
      JobProblem::PlateCountTooLarge, JobProblem::PlateNumberTooLong,
      JobProblem::TextHeightTooLarge, JobProblem::NumberWiderThanDigits,
      JobProblem::TextHeightTooSmall};
};

// Each row pairs the message the code produced ("shown") with the wording the operator must read
// ("expected"); eachReasonHasItsMessage compares the two.
void ReasonMessagesTest::eachReasonHasItsMessage_data() {
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("expected");
  // Each not-ready reason gives two rows with one text: the preview's NoDrawingMessage and START's
  // NotReadyMessage. The preview and START therefore can never word the same reason differently.
  const auto notReady = [](const char* name, NotReady reason, const char* text) {
    QTest::newRow(name) << NoDrawingMessage(NoDrawingReason::Because(reason), Units::Inch)
                        << QString(text);
    // addRow formats the tag printf-style, so the second row gets its own tag, such as "no count,
    // as START's reason".
    QTest::addRow("%s, as START's reason", name) << NotReadyMessage(reason) << QString(text);
  };
  notReady("starting number with a letter", NotReady::StartingNumberInvalid,
           "The Starting Number takes the digits 0 to 9 only.");
  notReady("no starting number", NotReady::StartingNumberMissing,
           "Type a Starting Number to see its plate.");
  notReady("count with a letter", NotReady::CountInvalid,
           "The Number of Items to Engrave takes the digits 0 to 9 only.");
  notReady("no count", NotReady::CountMissing, "Type the Number of Items to Engrave.");
  notReady("height with a comma", NotReady::HeightInvalid,
           "The Text Height takes digits and one decimal point only, such as .124.");
  notReady("no height", NotReady::HeightMissing, "Type a Text Height, such as .124.");
  notReady("no depth", NotReady::DepthMissing, "Select an Engraving Depth.");
  notReady("no feed rate", NotReady::FeedRateMissing, "Select a Feedrate.");
  notReady("no safe Z", NotReady::SafeZMissing, "Select a Safe Z Travel Distance.");
  notReady("no file name", NotReady::FileNameMissing,
           "Type an output file name under File > Save As.");

  // The preview's text for a job problem is START's text with "START would refuse this job. " in
  // front. Units default to inches, so only the millimetre rows pass a unit.
  const auto problem = [](const char* name, JobProblem value, const QString& text,
                          Units units = Units::Inch) {
    QTest::newRow(name) << JobProblemMessage(value, units) << QString(text);
    QTest::addRow("%s, in the preview", name)
        << NoDrawingMessage(NoDrawingReason::Because(value), units)
        << QStringLiteral("START would refuse this job. ") + text;
  };
  // The plate limit is written out in the expected text, so a change to the limit must be made
  // here as well.
  problem("too many plates", JobProblem::PlateCountTooLarge,
          "The number of items to engrave is too large: one program can hold 0 to 32766 plates.");
  problem("a plate number of 16 digits", JobProblem::PlateNumberTooLong,
          "The last plate number would have 16 or more digits: plate numbers must stay below "
          "1000000000000000 "
          "(at most 15 digits).");
  problem("a huge text height", JobProblem::TextHeightTooLarge,
          "The text height is too large: the digit height and the centring moves must stay below "
          "1000000000000000 inches.");
  // A millimetre job's lengths are written in millimetres: its limit is named in them.
  problem("a huge text height in a millimetre job", JobProblem::TextHeightTooLarge,
          "The text height is too large: the digit height and the centring moves must stay below "
          "1000000000000000 millimetres.",
          Units::Millimetre);
  // The smallest height is named in the job's unit.
  problem("a text height below the smallest", JobProblem::TextHeightTooSmall,
          "The text height is below the smallest, .040 inches: a smaller height is refused, "
          "never raised.");
  // The smallest height is written differently per unit (.040 inches, 1.0 millimetres), so the
  // message formats the limit in the job's unit rather than converting one fixed string.
  problem("a text height below the smallest in a millimetre job", JobProblem::TextHeightTooSmall,
          "The text height is below the smallest, 1.0 millimetres: a smaller height is refused, "
          "never raised.",
          Units::Millimetre);
  // The allowed widths come from their constants, so the row follows them.
  problem("a number wider than the fixed digits", JobProblem::NumberWiderThanDigits,
          QStringLiteral("A plate number has more digits than the fixed number of digits: numbers "
                         "are padded with zeros to a width of %1 to %2 digits, never cut.")
              .arg(kMinFixedDigits)
              .arg(kMaxFixedDigits));

  // Reasons made with NoDrawingReason::Of are not refusals by START, so their messages carry no
  // "START would refuse" prefix.
  QTest::newRow("no plates")
      << NoDrawingMessage(NoDrawingReason::Of(NoDrawing::NoPlates), Units::Inch)
      << "The Number of Items to Engrave is 0: the program engraves no plate.";
  QTest::newRow("no plate block") << NoDrawingMessage(NoDrawingReason::Of(NoDrawing::NoPlateBlock),
                                                      Units::Inch)
                                  << "The program for this plate has no plate block to draw.";
  // A NotDrawn reason carries the drawer's own text, which is appended unchanged after "could not
  // be drawn: ".
  QTest::newRow("not drawn")
      << NoDrawingMessage(NoDrawingReason::NotDrawn("line 7: G7 is unknown"), Units::Inch)
      << "The program for this plate could not be drawn: line 7: G7 is unknown";
  // A default reason ({}) means the plate was drawn, and its message is an empty QString.
  QTest::newRow("a drawing") << NoDrawingMessage({}, Units::Inch) << QString();
}

// Runs once per row of the _data table; on a mismatch QCOMPARE prints both strings under the row's
// tag.
void ReasonMessagesTest::eachReasonHasItsMessage() {
  QFETCH(QString, shown);
  QFETCH(QString, expected);
  QCOMPARE(shown, expected);
}

// A QSet drops duplicates, so its size equals the number of reasons only if every message is
// distinct: 10 not-ready reasons plus 5 problems must give 15 entries. Problems are worded in
// inches only here.
void ReasonMessagesTest::noTwoReasonsShareAMessage() {
  QSet<QString> messages;
  for (const NotReady reason : kAllNotReady) {
    messages.insert(NotReadyMessage(reason));
  }
  for (const JobProblem problem : kAllProblems) {
    messages.insert(JobProblemMessage(problem, Units::Inch));
  }
  // std::size returns size_t while QSet::size returns qsizetype; the cast lets QCOMPARE compare
  // values of one type.
  QCOMPARE(messages.size(),
           static_cast<qsizetype>(std::size(kAllNotReady) + std::size(kAllProblems)));
}

// The loop walks the enum by integer from 0 to MissingField. It relies on the values running
// without gaps from 0, with MissingField as the last one.
void ReasonMessagesTest::eachSerialListProblemHasItsOwnWordsAndItsLine() {
  QSet<QString> messages;
  const auto last = static_cast<int>(SerialListProblem::MissingField);
  for (int i = 0; i <= last; ++i) {
    // Every field is filled, so whatever a problem's message reads is present. Each message must
    // begin with the line number and the file.
    SerialListError error;
    error.problem = static_cast<SerialListProblem>(i);
    error.line = 7;
    error.other_line = 2;
    error.what = "!";
    error.columns = {"id", "sn"};
    const QString said = SerialListProblemMessage(error, QStringLiteral("/jobs/list.csv"));
    QVERIFY2(said.startsWith(QStringLiteral("line 7 of /jobs/list.csv: ")), qPrintable(said));
    messages.insert(said);
  }
  // last + 1 distinct messages means no two serial-list problems share their wording.
  QCOMPARE(messages.size(), last + 1);
  // A problem about the whole list, built with the default line, names only the file, with no
  // "line N of" in front.
  SerialListError whole;
  whole.problem = SerialListProblem::NoTexts;
  QCOMPARE(SerialListProblemMessage(whole, QStringLiteral("/jobs/list.csv")),
           QStringLiteral("/jobs/list.csv: the list holds no serial"));
}

// Each piece of advice names the window control or menu item the operator must change, worded
// exactly as the window shows it.
void ReasonMessagesTest::eachProblemHasItsOwnAdvice() {
  QCOMPARE(JobProblemAdvice(JobProblem::PlateCountTooLarge),
           QStringLiteral("Enter at most 32766 in Number of Items to Engrave; write the rest in a "
                          "second program."));
  QCOMPARE(JobProblemAdvice(JobProblem::PlateNumberTooLong),
           QStringLiteral("Enter a smaller Starting Number or Number of Items to Engrave."));
  QCOMPARE(JobProblemAdvice(JobProblem::TextHeightTooLarge),
           QStringLiteral("Enter a smaller Text Height."));
  QCOMPARE(JobProblemAdvice(JobProblem::NumberWiderThanDigits),
           QStringLiteral("Choose more digits in File > Fixed Number of Digits..., or a smaller "
                          "Starting Number."));
}

// The problem travels as an int and is cast back in the test, so joblog::LogProblem need not be
// registered as a meta-type for the table.
void ReasonMessagesTest::eachLogProblemIsOnePlainSentenceWithWhatToDo_data() {
  QTest::addColumn<QString>("log");
  QTest::addColumn<int>("problem");
  QTest::addColumn<QString>("expected");
  // Every row uses one path, so the rows differ only by problem. The folder some messages name is
  // that path's directory.
  const auto row = [](const char* name, joblog::LogProblem problem, const char* text) {
    QTest::newRow(name) << QStringLiteral("/data/serial-engraver/jobs.sqlite")
                        << static_cast<int>(problem) << QString::fromUtf8(text);
  };
  using joblog::LogProblem;
  row("folder not made", LogProblem::FolderNotMade,
      "The job log /data/serial-engraver/jobs.sqlite could not be made, because its folder "
      "/data/serial-engraver could not be made. Check that you may make folders there.");
  row("cannot open", LogProblem::CannotOpen,
      "The job log /data/serial-engraver/jobs.sqlite could not be opened. Check that it is a "
      "file that you may read and write.");
  row("damaged", LogProblem::Corrupt,
      "The job log /data/serial-engraver/jobs.sqlite is damaged, so it was left as it is. Move "
      "it aside to start a new log, or restore it from a backup.");
  row("another program's database", LogProblem::NotAJobLog,
      "The job log /data/serial-engraver/jobs.sqlite is not a job log (an empty file or a "
      "database of another program), so it was left as it is. Move it aside to start a new log.");
  row("newer version", LogProblem::NewerVersion,
      "The job log /data/serial-engraver/jobs.sqlite was written by a newer version of this "
      "program, so it was left as it is. Use that version, or move the log aside to start a "
      "new one.");
  row("locked", LogProblem::Busy,
      "The job log /data/serial-engraver/jobs.sqlite is kept locked by another program. Let "
      "that program finish, then try again.");
  row("disk full", LogProblem::DiskFull,
      "The job log /data/serial-engraver/jobs.sqlite could not be written, because the disk is "
      "full. Free some space on the disk, then try again.");
  row("read only", LogProblem::ReadOnly,
      "The job log /data/serial-engraver/jobs.sqlite cannot be written. Check that you may "
      "write to the file and to its folder /data/serial-engraver.");
  row("any other failure", LogProblem::Failed,
      "The job log /data/serial-engraver/jobs.sqlite could not be used. Try again; if it keeps "
      "failing, move the log aside to start a new one.");
  // An empty path drops the name from the sentence: "The job log is damaged..." instead of "The
  // job log /data/... is damaged...".
  QTest::newRow("no log file known")
      << QString() << static_cast<int>(LogProblem::Corrupt)
      << QStringLiteral("The job log is damaged, so it was left as it is. Move it aside to "
                        "start a new log, or restore it from a backup.");
}

void ReasonMessagesTest::eachLogProblemIsOnePlainSentenceWithWhatToDo() {
  QFETCH(QString, log);
  QFETCH(int, problem);
  QFETCH(QString, expected);
  // SQLite's own words stay out of the window's message.
  const joblog::LogError error{
      static_cast<joblog::LogProblem>(problem),
      log.toStdString() + ": *** in database main *** Page 21: btreeInitPage() returns error "
                          "code 11"};
  // The path is passed apart from the error. The expected text contains none of the error's
  // detail, so the sentence is built from the problem kind and this path.
  QCOMPARE(LogProblemText(error, log.toStdString()), expected);
}

}  // namespace serial_engraver

// QTEST_MAIN supplies main(), which creates the application object and runs the private slots in
// the order they are declared. The .moc include supplies the meta-object code that Q_OBJECT needs
// in a .cpp file.
QTEST_MAIN(serial_engraver::ReasonMessagesTest)
#include "ReasonMessagesTest.moc"
