// File > Fixture..., File > Data Matrix..., File > Marking Rules... and the job's
// date in File > Serial Format...: each choice reaches the file START writes,
// a bad entry keeps OK disabled with the problem said, and each is remembered
// across a restart (for its unit), except the date, which starts at today.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <sstream>
#include <string>
#include <variant>

#include "MainWindowFixture.h"
#include "generator/JobOptions.h"
#include "generator/PrepareCode.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "serial/CalendarDate.h"
#include "ui/ObjectNames.h"
#include "ui/SlotDrawing.h"

namespace serial_engraver {

namespace names = object_names;
using testing_support::Named;
using testing_support::TakeProblems;

namespace {

// What the generator writes for these entries, as START would write them.
QByteArray ExpectedProgram(const JobSettings& settings) {
  // Prepares the settings along the same path START takes. If PrepareJob does not return a
  // PreparedJob, or PrepareCode returns a true result, the function returns a marker, so the
  // comparison fails with a readable value instead of throwing.
  PrepareResult prepared = PrepareJob(settings);
  auto* job = std::get_if<PreparedJob>(&prepared);
  if (job == nullptr || PrepareCode(settings, *job)) {
    return QByteArray("<not prepared>");
  }
  std::ostringstream out;
  WriteProgram(out, *job);
  const std::string text = out.str();
  // The bytes are copied by text.size(), so the whole string is kept even if it holds a zero byte.
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Which dialog a row sets, by its File menu item and its object name.
struct DialogNames {
  const char* item;
  const char* dialog;
  // This is the object name of the dialog's red problem label, which
  // aBadEntryKeepsOkDisabledAndSaysWhy reads.
  const char* problem;
};

DialogNames DialogOf(const QString& which) {
  if (which == QLatin1String("fixture")) {
    return {names::kFixtureItem, names::kFixtureDialog, names::kFixtureProblem};
  }
  if (which == QLatin1String("code")) {
    return {names::kDataMatrixItem, names::kDataMatrixDialog, names::kDataMatrixProblem};
  }
  if (which == QLatin1String("rules")) {
    return {names::kMarkingRulesItem, names::kMarkingRulesDialog, names::kMarkingRulesProblem};
  }
  // Any key other than fixture, code or rules falls through to the Serial Format dialog, so
  // "format" and any mistyped key both land here.
  return {names::kSerialFormatItem, names::kSerialFormatDialog, names::kSerialFormatProblem};
}

}  // namespace

class JobLayoutOptionsTest : public QObject, private testing_support::MainWindowFixture {
  Q_OBJECT

 private slots:
  // Every test function and data row gets its own window; the fixture is inherited privately, so
  // its window_, home_ and helpers are used only inside this class.
  void init() { QVERIFY(openWindow()); }
  void cleanup() { closeWindow(); }

  void eachChoiceReachesTheWrittenFile_data();
  void eachChoiceReachesTheWrittenFile();
  void aBadEntryKeepsOkDisabledAndSaysWhy_data();
  void aBadEntryKeepsOkDisabledAndSaysWhy();
  void theDataMatrixDialogShowsTheFirstPlatesData_data();
  void theDataMatrixDialogShowsTheFirstPlatesData();
  void startRefusesAJobThatBreaksTheMarkingRules_data();
  void startRefusesAJobThatBreaksTheMarkingRules();
  void eachChoiceIsRememberedAcrossARestartButTheDate();
  void theFixtureAndTheCodeAreKeptForEachUnit();
  void theFixtureDrawingNumbersTheSlotsAndMarksTheEmptyOnes();
  void everyDialogFitsTheScreen_data();
  void everyDialogFitsTheScreen();

 private:
  QAction* action(const char* name) const { return child<QAction>(name); }
  QLabel* statusLine() const { return child<QLabel>(names::kJobLogLocationShown); }
  QString output() const { return window_->outputLocation().file_path; }
  void chooseController(const char* name) {
    // Triggers the Controller menu item named by the prefix plus the short name, for example
    // "linuxcnc".
    action(qPrintable(QLatin1String(names::kControllerItemPrefix) + QLatin1String(name)))
        ->trigger();
  }

  QDialog* openDialog(const QString& which) {
    const DialogNames dialog = DialogOf(which);
    action(dialog.item)->trigger();
    auto* open = child<QDialog>(dialog.dialog);
    // Returns nullptr when the item creates no dialog with that object name or the dialog is never
    // exposed; callers turn that into a failure with QVERIFY.
    return open != nullptr && QTest::qWaitForWindowExposed(open) ? open : nullptr;
  }
  // Sets the dialog's entries from "Name=value" steps, in order, as the operator
  // would: a choice or a box named with "on" is clicked (or "off" cleared), a
  // number box takes its number, a list its item's index, an entry its text (typed
  // over what it held) and a date entry its YYYY-MM-DD. "<home>" is the home folder.
  void fill(QDialog* dialog, const QStringList& steps) const {
    for (const QString& step : steps) {
      // The name is the text before the first '=', and the value is everything after it, so a
      // value may itself contain '='.
      const QString name = step.section(QLatin1Char('='), 0, 0);
      QString value = step.section(QLatin1Char('='), 1);
      value.replace(QStringLiteral("<home>"), home_->path());
      // The widget is found by object name anywhere under the dialog; a missing name fails and
      // prints the name.
      QWidget* widget = dialog->findChild<QWidget*>(name);
      QVERIFY2(widget != nullptr, qPrintable(name));
      if (auto* box = qobject_cast<QAbstractButton*>(widget)) {
        if (box->isChecked() != (value == QLatin1String("on"))) {
          // The button is clicked only when its state differs from the wanted one, and the click
          // lands 6 pixels from the left edge, halfway down, rather than at the centre of a
          // possibly wide button.
          QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        }
        // Confirms the click took; a disabled button, for example, fails here.
        QCOMPARE(box->isChecked(), value == QLatin1String("on"));
      } else if (auto* number = qobject_cast<QSpinBox*>(widget)) {
        // toInt gives 0 for text that is not a number.
        number->setValue(value.toInt());
      } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        list->setCurrentIndex(value.toInt());
      } else if (auto* date = qobject_cast<QDateEdit*>(widget)) {
        // Qt::ISODate reads YYYY-MM-DD, for example 2027-01-01.
        date->setDate(QDate::fromString(value, Qt::ISODate));
      } else if (auto* entry = qobject_cast<QLineEdit*>(widget)) {
        // Select-all plus Delete empties the entry through key events before the new text is
        // typed; the comparison catches keystrokes that a validator or input mask turned away.
        entry->selectAll();
        QTest::keyClick(entry, Qt::Key_Delete);
        QTest::keyClicks(entry, value);
        QCOMPARE(entry->text(), value);
      }
    }
  }
  void choose(const QString& which, const QStringList& steps) {
    QDialog* dialog = openDialog(which);
    // A failed QVERIFY here returns only from this helper: the test is marked failed, but its
    // caller carries on.
    QVERIFY(dialog);
    fill(dialog, steps);
    QVERIFY2(pressOk(dialog), qPrintable(which + QStringLiteral(" refused its entries")));
  }
  void writeHomeFile(const QString& name, const QByteArray& bytes) const {
    // Opening with WriteOnly truncates any earlier content, and the QFile closes when it goes out
    // of scope, so the bytes are written before a dialog reads the file.
    QFile file(home_->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
};

void JobLayoutOptionsTest::eachChoiceReachesTheWrittenFile_data() {
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QByteArray>("slotList");  // written to <home>/slots.csv first
  QTest::addColumn<QByteArray>("line");      // a line the file must hold
  // A 2x1 grid has two slots, so the two plates 5 and 6 go into one load: "slots 1-2 get 5 to 6".
  const QStringList grid{"FixtureGrid=on", "FixtureColumns=2", "FixtureRows=1", "FixturePitchX=1.5",
                         "FixturePitchY=0"};
  QTest::newRow("a 2x1 grid: one load of two parts")
      << "fixture" << grid << QByteArray()
      << QByteArray("(MSG, Load 2 blanks: slots 1-2 get 5 to 6)");
  // Four slots minus the skipped slot 2 leaves slots 1, 3 and 4; two plates take the first two of
  // those, slots 1 and 3.
  QTest::newRow("a 2x2 snake, slot 2 left empty")
      << "fixture"
      << QStringList{"FixtureGrid=on",   "FixtureColumns=2", "FixtureRows=2", "FixturePitchX=1.5",
                     "FixturePitchY=-1", "FixtureOrder=2",   "FixtureSkips=2"}
      << QByteArray() << QByteArray("(MSG, Load 2 blanks: slots 1, 3 get 5 to 6)");
  // The expected line shows that the "X,Y" first line is not counted: the two positions make slots
  // 1-2.
  QTest::newRow("a list of positions")
      << "fixture" << QStringList{"FixtureList=on", "FixtureListFile=<home>/slots.csv"}
      << QByteArray("X,Y\n0,0\n2.5,-1\n")
      << QByteArray("(MSG, Load 2 blanks: slots 1-2 get 5 to 6)");
  QTest::newRow("work offsets G54 and G59.1")
      << "fixture"
      << QStringList{"FixtureOffsets=on", "FixtureOffset_G54=on", "FixtureOffset_G59.1=on"}
      << QByteArray() << QByteArray("G59.1");
  QTest::newRow("a Data Matrix: the drill cycle")
      << "code" << QStringList{"DataMatrixOn=on"} << QByteArray() << QByteArray("G80");
  QTest::newRow("a Data Matrix of a unique identifier, left of the text")
      << "code"
      << QStringList{"DataMatrixOn=on", "DataMatrixIdentifier=on", "DataMatrixCage=0CVA5",
                     "DataMatrixPart=PN-1234", "DataMatrixPlace=1"}
      << QByteArray() << QByteArray("G80");
  // 1 January 2027 falls in week 53 of the week-based year 2026, so {YY}{WW}-{N} makes plate 5
  // read 2653-5.
  QTest::newRow("the job's date: week 53 of 2026 on 1 January 2027")
      << "format" << QStringList{"SerialFormatTemplate={YY}{WW}-{N}", "SerialFormatDate=2027-01-01"}
      << QByteArray() << QByteArray("(MSG, Load plate 1 of 2: 2653-5, then press cycle start)");
}

void JobLayoutOptionsTest::eachChoiceReachesTheWrittenFile() {
  QFETCH(QString, dialog);
  QFETCH(QStringList, steps);
  QFETCH(QByteArray, slotList);
  QFETCH(QByteArray, line);
  if (!slotList.isEmpty()) {
    // The slot list is written before the dialog opens, so the path typed in a step already names
    // an existing file.
    writeHomeFile(QStringLiteral("slots.csv"), slotList);
  }
  chooseController("linuxcnc");
  choose(dialog, steps);
  pressStart(QStringLiteral("5"), QStringLiteral("2"));
  QCOMPARE(TakeProblems(), QStringList());

  const QByteArray written = readAll(output());
  // Splitting on '\n' and using contains matches whole lines only, so "G80" must stand on a line
  // of its own; on failure the whole file is printed.
  QVERIFY2(written.split('\n').contains(line), written.constData());
  // Byte for byte what the generator writes for the same entries.
  JobSettings job;
  job.controller = ControllerProfile::LinuxCnc;
  // Mirrors the window, which starts "linuxcnc" with that profile's default Z direction.
  ApplyZDirection(job, DefaultZDirectionFor(job.controller));
  job.starting_number = "5";
  job.plate_count = "2";
  // Returns the value of the first step with the given name, or an empty string when no step has
  // it.
  const auto given = [&steps](const char* name) {
    for (const QString& step : steps) {
      if (step.section(QLatin1Char('='), 0, 0) == QLatin1String(name)) {
        return step.section(QLatin1Char('='), 1).toStdString();
      }
    }
    return std::string();
  };
  if (dialog == QLatin1String("fixture")) {
    FixtureEntries& fixture = job.fixture;
    if (!given("FixtureGrid").empty()) {
      fixture.kind = FixtureKind::Grid;
      fixture.columns = std::stoi(given("FixtureColumns"));
      fixture.rows = std::stoi(given("FixtureRows"));
      fixture.pitch_x = given("FixturePitchX");
      fixture.pitch_y = given("FixturePitchY");
      // Presence alone decides here: any FixtureOrder step makes the order Snake, and any
      // FixtureSkips step makes the skip list {2}, which matches the one row that sets them.
      fixture.order = given("FixtureOrder").empty() ? SlotOrder::Rows : SlotOrder::Snake;
      fixture.skips = given("FixtureSkips").empty() ? std::vector<int>{} : std::vector<int>{2};
    } else if (!given("FixtureList").empty()) {
      fixture.kind = FixtureKind::List;
      // The settings carry the text of the slot list itself, not the path to it.
      fixture.slot_list = slotList.toStdString();
    } else {
      // A fixture row with neither a grid nor a list is the offsets row, whose two ticked offsets
      // are G54 and G59.1.
      fixture.kind = FixtureKind::Offsets;
      fixture.offsets = {"G54", "G59.1"};
    }
  } else if (dialog == QLatin1String("code")) {
    job.code.enabled = true;
    job.code.cage = given("DataMatrixCage");
    job.code.part = given("DataMatrixPart");
    // The row that sets DataMatrixPlace=1 is the one its name calls left of the text; without that
    // step the place is Right.
    job.code.place = given("DataMatrixPlace").empty() ? CodePlace::Right : CodePlace::Left;
  } else {
    job.serial_format = given("SerialFormatTemplate");
    // The date step's YYYY-MM-DD text is passed through as typed.
    job.job_date = given("SerialFormatDate");
  }
  QCOMPARE(written, ExpectedProgram(job));
}

void JobLayoutOptionsTest::aBadEntryKeepsOkDisabledAndSaysWhy_data() {
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<QStringList>("before");  // "dialog:Name=value" choices taken first
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QByteArray>("slotList");
  QTest::addColumn<QString>("problem");  // the start of the red label's text
  const QStringList grid{"FixtureGrid=on", "FixtureColumns=2", "FixtureRows=1"};
  // A comma in "1,5" is not accepted as a decimal point, so the dialog's own parse refuses the
  // pitch.
  QTest::newRow("a pitch that is no number")
      << "fixture" << QStringList() << grid + QStringList{"FixturePitchX=1,5", "FixturePitchY=0"}
      << QByteArray() << "The pitches must be";
  // A pitch of .1 parses as a number, but the job's spacing check finds the two slots too close.
  QTest::newRow("slots closer than the text (the job's own check)")
      << "fixture" << QStringList() << grid + QStringList{"FixturePitchX=.1", "FixturePitchY=0"}
      << QByteArray() << "Slots 1 and 2 are too close";
  QTest::newRow("a skip outside the grid")
      << "fixture" << QStringList()
      << grid + QStringList{"FixturePitchX=1.5", "FixturePitchY=0", "FixtureSkips=5"}
      << QByteArray() << "Slot 5 is to be skipped, but the fixture has 2 slots";
  QTest::newRow("every slot skipped")
      << "fixture" << QStringList()
      << grid + QStringList{"FixturePitchX=1.5", "FixturePitchY=0", "FixtureSkips=1, 2"}
      << QByteArray() << "Every slot of the fixture is skipped";
  // A clearance of .01 lies below the safe Z, which the problem text names.
  QTest::newRow("a clearance below the safe Z")
      << "fixture" << QStringList()
      << grid + QStringList{"FixturePitchX=1.5", "FixturePitchY=0", "FixtureClearance=.01"}
      << QByteArray() << "The clearance .01 is below the safe Z";
  QTest::newRow("a list line that is not X,Y")
      << "fixture" << QStringList()
      << QStringList{"FixtureList=on", "FixtureListFile=<home>/slots.csv"}
      << QByteArray("0,0\n1;2\n") << "Line 2 of the list of slots, \"1;2\", is not X,Y";
  // The expected text is only the home path placeholder followed by the message; the test replaces
  // the placeholder with the real path.
  QTest::newRow("a list that is not there")
      << "fixture" << QStringList()
      << QStringList{"FixtureList=on", "FixtureListFile=<home>/missing.csv"} << QByteArray()
      << "" + QString() + "<home>/missing.csv cannot be read";
  QTest::newRow("no work offset ticked")
      << "fixture" << QStringList() << QStringList{"FixtureOffsets=on"} << QByteArray()
      << "Tick the work offsets";
  // With the Data Matrix already on, the .3 pitch that would hold the texts alone is refused, and
  // the message goes on to say what each part needs.
  QTest::newRow("a grid too close for the Data Matrix beside each text")
      << "fixture" << QStringList{"code:DataMatrixOn=on"}
      << grid + QStringList{"FixturePitchX=.3", "FixturePitchY=0"} << QByteArray()
      << "Slots 1 and 2 are too close: each part needs";
  QTest::newRow("a module the V bit cannot mark")
      << "code" << QStringList() << QStringList{"DataMatrixOn=on", "DataMatrixModule=.0001"}
      << QByteArray()
      << "The tool cannot mill dots of 60% to 105% of the module 0.0001 in: the smallest module "
         "that works is ";
  // The quoted range follows from the .015 diameter: .015/1.05 ≈ 0.0143 up to .015/0.6 = 0.025 are
  // the modules for which a .015 dot is 60% to 105% of the module, so .050 lies outside it.
  QTest::newRow("a module a flat end mill cannot mark")
      << "code" << QStringList()
      << QStringList{"DataMatrixOn=on", "DataMatrixTool=2", "DataMatrixDiameter=.015",
                     "DataMatrixModule=.050"}
      << QByteArray()
      << "The tool cannot mill dots of 60% to 105% of the module 0.05 in: modules from 0.0143 to "
         "0.025 work.";
  QTest::newRow("a flat end mill without a diameter")
      << "code" << QStringList() << QStringList{"DataMatrixOn=on", "DataMatrixTool=2"}
      << QByteArray() << "Type the flat end mill's diameter";
  QTest::newRow("a template with an unknown field")
      << "code" << QStringList()
      << QStringList{"DataMatrixOn=on", "DataMatrixTemplate=on", "DataMatrixTemplateEntry=PN-{X}"}
      << QByteArray() << "The template has the field {X}";
  QTest::newRow("a CAGE code of three characters")
      << "code" << QStringList()
      << QStringList{"DataMatrixOn=on", "DataMatrixIdentifier=on", "DataMatrixCage=ABC",
                     "DataMatrixPart=PN-1"}
      << QByteArray() << "The CAGE code must be five capital letters";
  // The grid has room for the texts alone, not for the codes beside them.
  QTest::newRow("a code that does not fit the grid's slots")
      << "code"
      << QStringList{"fixture:FixtureGrid=on", "fixture:FixtureColumns=2", "fixture:FixtureRows=1",
                     "fixture:FixturePitchX=.3", "fixture:FixturePitchY=0"}
      << QStringList{"DataMatrixOn=on"} << QByteArray() << "Slots 1 and 2 are too close";
}

void JobLayoutOptionsTest::aBadEntryKeepsOkDisabledAndSaysWhy() {
  QFETCH(QString, dialog);
  QFETCH(QStringList, before);
  QFETCH(QStringList, steps);
  QFETCH(QByteArray, slotList);
  QFETCH(QString, problem);
  // The placeholder is swapped for the real home path, as fill does for entries.
  problem.replace(QStringLiteral("<home>"), home_->path());
  if (!slotList.isEmpty()) {
    writeHomeFile(QStringLiteral("slots.csv"), slotList);
  }
  // Each "before" step names its dialog ahead of the ':', but all of them are applied in the
  // dialog named by the first step, so one row's "before" steps must share a dialog.
  if (!before.isEmpty()) {
    QStringList earlier;
    for (const QString& step : before) {
      earlier << step.section(QLatin1Char(':'), 1);
    }
    choose(before.front().section(QLatin1Char(':'), 0, 0), earlier);
  }
  // Captured so the final check can show that the refused dialog changed nothing on the window.
  const QString shownBefore = statusLine()->text();
  QDialog* open = openDialog(dialog);
  QVERIFY(open);
  fill(open, steps);
  auto* label = Named<QLabel>(open, DialogOf(dialog).problem);
  QVERIFY(label->isVisible());
  QVERIFY2(label->text().startsWith(problem), qPrintable(label->text()));
  // OK must be disabled, and pressOk must also report that the dialog did not accept.
  QVERIFY(!okOf(open)->isEnabled());
  QVERIFY(!pressOk(open));
  open->reject();
  // Nothing was taken.
  QCOMPARE(statusLine()->text(), shownBefore);
}

void JobLayoutOptionsTest::theDataMatrixDialogShowsTheFirstPlatesData_data() {
  QTest::addColumn<QString>("first");
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QString>("example");
  QTest::newRow("the text") << "42" << QStringList{"DataMatrixOn=on"}
                            << "The first plate (42) carries 42.";
  QTest::newRow("a template") << "42"
                              << QStringList{"DataMatrixOn=on", "DataMatrixTemplate=on",
                                             "DataMatrixTemplateEntry=PN 7/{TEXT}"}
                              << "The first plate (42) carries PN 7/42.";
  QTest::newRow("a unique identifier")
      << "42"
      << QStringList{"DataMatrixOn=on", "DataMatrixIdentifier=on", "DataMatrixCage=0CVA5",
                     "DataMatrixPart=PN-1234"}
      << "The first plate (42) carries [)><RS>06<GS>17V0CVA5<GS>1PPN-1234<GS>S42<RS><EOT>.";
  QTest::newRow("no starting number yet")
      << "" << QStringList{"DataMatrixOn=on"}
      << "Number 1 (1) carries 1. Type a Starting Number to see this job's.";
}

void JobLayoutOptionsTest::theDataMatrixDialogShowsTheFirstPlatesData() {
  QFETCH(QString, first);
  QFETCH(QStringList, steps);
  QFETCH(QString, example);
  // An empty first number types nothing, leaving the field empty for the "no starting number" row.
  QTest::keyClicks(startingNumber(), first);
  QDialog* open = openDialog(QStringLiteral("code"));
  QVERIFY(open);
  fill(open, steps);
  QCOMPARE(Named<QLabel>(open, names::kDataMatrixExample)->text(), example);
  // The example is shown while the entries are valid, so OK stays enabled.
  QVERIFY(okOf(open)->isEnabled());
  open->reject();
}

void JobLayoutOptionsTest::startRefusesAJobThatBreaksTheMarkingRules_data() {
  QTest::addColumn<QString>("rules");
  QTest::addColumn<QString>("refusal");  // empty: the job is written
  QTest::newRow("none") << "MarkingRules_none" << QString();
  // The default depth, .002, is shallower than the firearms rule's .003.
  QTest::newRow("ATF: the default depth is too shallow")
      << "MarkingRules_atf"
      << "The job breaks the ATF marking rules: their limit is .003 in (0.08 mm), and this job "
         "has 0.002 in.\n\nNothing was written.";
  QTest::newRow("MIL-STD-130: .124 high text passes") << "MarkingRules_mil130" << QString();
}

void JobLayoutOptionsTest::startRefusesAJobThatBreaksTheMarkingRules() {
  QFETCH(QString, rules);
  QFETCH(QString, refusal);
  // Each row sets one rule-set button by its object name.
  choose(QStringLiteral("rules"), {rules + QStringLiteral("=on")});
  pressStart(QStringLiteral("5"), QStringLiteral("2"));
  // A refusal must be the only problem reported and must leave no file at the output path; with no
  // refusal there must be no problems and the file must exist.
  QCOMPARE(TakeProblems(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
  QCOMPARE(QFile::exists(output()), refusal.isEmpty());
}

void JobLayoutOptionsTest::eachChoiceIsRememberedAcrossARestartButTheDate() {
  // Nothing is shown at first.
  QVERIFY(!statusLine()->isVisible());
  chooseController("linuxcnc");
  choose(QStringLiteral("fixture"),
         {"FixtureOffsets=on", "FixtureOffset_G55=on", "FixtureOffset_G56=on", "FixtureSkips=2",
          "FixtureClearance=.5"});
  choose(QStringLiteral("code"),
         {"DataMatrixOn=on", "DataMatrixModule=.015", "DataMatrixTool=1", "DataMatrixPlace=3"});
  choose(QStringLiteral("rules"), {"MarkingRules_mil130=on"});
  choose(QStringLiteral("format"), {"SerialFormatDate=2027-01-01"});
  // The date is not part of this tooltip; it has its own label, which is checked next.
  const QString shown = QStringLiteral(
      "Fixture: G55, G56; slot 2 left empty\nData Matrix: module .015 in, V 60\u00b0, "
      "below\nMarking Rules: MIL-STD-130");
  QCOMPARE(statusLine()->toolTip(), shown);
  QCOMPARE(child<QLabel>(names::kSerialFormatShown)->text(), QStringLiteral("Dated 2027-01-01"));

  restartWindow();
  QCOMPARE(statusLine()->toolTip(), shown);
  // The line is hidden in a new window, so being visible here shows that the choices were read
  // back.
  QVERIFY(statusLine()->isVisible());
  // The dialogs open with what was kept.
  QDialog* fixture = openDialog(QStringLiteral("fixture"));
  QVERIFY(fixture);
  QVERIFY(Named<QRadioButton>(fixture, names::kFixtureOffsets)->isChecked());
  QVERIFY(Named<QCheckBox>(fixture, "FixtureOffset_G56")->isChecked());
  // G54 was never ticked and must stay cleared.
  QVERIFY(!Named<QCheckBox>(fixture, "FixtureOffset_G54")->isChecked());
  QCOMPARE(Named<QLineEdit>(fixture, names::kFixtureSkips)->text(), QStringLiteral("2"));
  QCOMPARE(Named<QLineEdit>(fixture, names::kFixtureClearance)->text(), QStringLiteral(".5"));
  fixture->reject();
  QDialog* code = openDialog(QStringLiteral("code"));
  QVERIFY(code);
  QVERIFY(Named<QCheckBox>(code, names::kDataMatrixOn)->isChecked());
  QCOMPARE(Named<QLineEdit>(code, names::kDataMatrixModule)->text(), QStringLiteral(".015"));
  QCOMPARE(Named<QComboBox>(code, names::kDataMatrixTool)->currentIndex(), 1);
  code->reject();
  QDialog* rules = openDialog(QStringLiteral("rules"));
  QVERIFY(rules);
  QVERIFY(Named<QRadioButton>(rules, "MarkingRules_mil130")->isChecked());
  // The firearms set's limits are shown in the rules dialog even while another set is chosen.
  QVERIFY(Named<QLabel>(rules, "MarkingRulesLimits_atf")
              ->text()
              .startsWith(QStringLiteral("text at least 1/16 in (1.6 mm) high")));
  rules->reject();
  // The date is not kept: the window starts dated today.
  QVERIFY(!child<QLabel>(names::kSerialFormatShown)->isVisible());
  QDialog* format = openDialog(QStringLiteral("format"));
  QVERIFY(format);
  const CalendarDate today = TodayLocal();
  // The dialog must open at the local date that TodayLocal reports, compared field by field.
  QCOMPARE(Named<QDateEdit>(format, names::kSerialFormatDate)->date(),
           QDate(today.year, today.month, today.day));
  format->reject();
}

// A pitch typed in inches is never read as millimetres.
void JobLayoutOptionsTest::theFixtureAndTheCodeAreKeptForEachUnit() {
  choose(QStringLiteral("fixture"), {"FixtureGrid=on", "FixtureColumns=3", "FixtureRows=2",
                                     "FixturePitchX=1.5", "FixturePitchY=-1"});
  const QString inches = QStringLiteral("Fixture: 3x2 grid, pitch 1.5, -1 in, rows");
  QCOMPARE(statusLine()->toolTip(), inches);
  auto* units = child<QComboBox>(names::kUnits);
  // setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick, so the
  // signal is emitted by hand to act as one.
  const auto chooseUnits = [units](int index) {
    units->setCurrentIndex(index);
    emit units->activated(index);
  };
  chooseUnits(1);  // mm
  // The fixture was set in inches, so in millimetres nothing is set and the status line hides.
  QVERIFY(!statusLine()->isVisible());
  choose(QStringLiteral("code"), {"DataMatrixOn=on"});
  // The code chosen in millimetres gets a summary of its own, in mm.
  QCOMPARE(statusLine()->toolTip(),
           QStringLiteral("Data Matrix: module 0.5 mm, V 90\u00b0, right"));
  chooseUnits(0);  // inch
  // Back in inches, only the inch fixture is summarized; the code chosen in millimetres does not
  // carry over.
  QCOMPARE(statusLine()->toolTip(), inches);
  restartWindow();
  QCOMPARE(statusLine()->toolTip(), inches);
}

void JobLayoutOptionsTest::theFixtureDrawingNumbersTheSlotsAndMarksTheEmptyOnes() {
  QDialog* open = openDialog(QStringLiteral("fixture"));
  QVERIFY(open);
  fill(open, {"FixtureGrid=on", "FixtureColumns=3", "FixtureRows=2", "FixturePitchX=1.5",
              "FixturePitchY=-1", "FixtureOrder=2", "FixtureSkips=3"});
  auto* drawing = open->findChild<SlotDrawing*>(names::kFixtureDrawing);
  QVERIFY(drawing);
  QVERIFY(drawing->fixture());
  const Fixture& fixture = *drawing->fixture();
  // A 3x2 grid has six places.
  QCOMPARE(fixture.places.size(), std::size_t{6});
  // A snake: row 2 comes back from the right, so slot 4 sits under slot 3.
  QCOMPARE(fixture.places[3].x, 3.0);
  // Index 3 is slot 4: in a snake, row 2 starts under the last column, so x = 2 × 1.5 = 3.0, and y
  // is one pitch of -1 down.
  QCOMPARE(fixture.places[3].y, -1.0);
  // filled holds zero-based place indexes; skipping slot 3 removes index 2, leaving {0, 1, 3, 4,
  // 5}.
  QCOMPARE(fixture.filled, (std::vector<int>{0, 1, 3, 4, 5}));
  open->reject();
}

void JobLayoutOptionsTest::everyDialogFitsTheScreen_data() {
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<QStringList>("steps");  // the dialog at its largest
  // A pitch of .1 brings up the too-close problem text, which makes the dialog as large as it
  // gets.
  QTest::newRow("fixture") << "fixture"
                           << QStringList{"FixtureGrid=on", "FixturePitchX=.1", "FixturePitchY=0"};
  QTest::newRow("data matrix") << "code"
                               << QStringList{"DataMatrixOn=on", "DataMatrixModule=.0001"};
  QTest::newRow("marking rules") << "rules" << QStringList();
  QTest::newRow("serial format") << "format" << QStringList();
}

// Run again on a 1600x1000 screen at 200% (see CMakeLists.txt): every dialog, with
// its problem said, opens within the 800x500 that is left, its words whole.
void JobLayoutOptionsTest::everyDialogFitsTheScreen() {
  QFETCH(QString, dialog);
  QFETCH(QStringList, steps);
  QDialog* open = openDialog(dialog);
  QVERIFY(open);
  fill(open, steps);
  // Lets the dialog lay itself out again after the entries change, so its size is measured as
  // shown.
  QCoreApplication::processEvents();
  // The available geometry leaves out space taken by the desktop's own panels.
  const QRect screen = open->screen()->availableGeometry();
  QVERIFY2(open->width() <= screen.width() && open->height() <= screen.height(),
           qPrintable(QStringLiteral("%1x%2 on %3x%4")
                          .arg(open->width())
                          .arg(open->height())
                          .arg(screen.width())
                          .arg(screen.height())));
  for (const QLabel* words : open->findChildren<QLabel*>()) {
    if (words->isVisible() && words->wordWrap()) {
      // heightForWidth gives the height a wrapped label needs at its current width; any label
      // shorter than that has lines cut off.
      QVERIFY2(words->height() >= words->heightForWidth(words->width()), qPrintable(words->text()));
    }
  }
  open->reject();
}

}  // namespace serial_engraver

QTEST_MAIN(serial_engraver::JobLayoutOptionsTest)
#include "JobLayoutOptionsTest.moc"
