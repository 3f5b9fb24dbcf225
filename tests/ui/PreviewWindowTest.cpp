// The preview window driven through the operator's window: opened from the menu
// bar once, it follows every change of the settings (also while the reset button
// is shown), shows START's refusal instead of a drawing, lets the operator pick the
// plate, saves its picture, keeps up with typing, and closes with File > Exit. It
// opens within the screen, and its X0 Y0 label stays clear of the engraved strokes.
#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QScreen>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <sstream>
#include <vector>

#include "MainWindowFixture.h"
#include "WindowTestSupport.h"
#include "generator/JobLimits.h"
#include "generator/JobOptions.h"
#include "joblog/OpenRegistry.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "preview/LoadDrawing.h"
#include "preview/PlateLayout.h"
#include "preview/PlatePicture.h"
#include "preview/PlatePreview.h"
#include "ui/MainWindow.h"
#include "ui/PreviewWindow.h"
#include "ui/PreviewWords.h"
#include "ui/QtText.h"
#include "ui/ReasonMessages.h"

namespace serial_engraver {
namespace {

// The processor time the calling thread has used, in nanoseconds.
qint64 ThreadCpuNs() {
  timespec now{};
  // CLOCK_THREAD_CPUTIME_ID counts only the time this thread actually ran, so time spent waiting
  // for a processor is left out.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  // Seconds and nanoseconds are joined into one 64-bit count; for example, 2 s and 500 ns give
  // 2,000,000,500.
  return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

namespace {

using testing_support::Named;
using testing_support::TakeProblems;

// The drawing's geometry in a comparable form: every segment and rapid, rounded.
QStringList Geometry(const preview::PlatePreview& preview) {
  // Each coordinate is rounded to six decimals, so 0.1240000001 and 0.124 both read (0.124000,…),
  // and two drawings can be compared as text.
  const auto point = [](preview::Point2 p) {
    return QStringLiteral("(%1,%2)").arg(p.x, 0, 'f', 6).arg(p.y, 0, 'f', 6);
  };
  QStringList lines;
  for (const preview::Stroke& stroke : preview.drawing.strokes) {
    // One line per stroke, led by its depth, so a failed comparison points at the stroke that
    // differs.
    QString line = QStringLiteral("stroke z=%1:").arg(stroke.depth, 0, 'f', 6);
    for (const preview::Segment& segment : stroke.segments) {
      line += QStringLiteral(" %1 %2->%3")
                  .arg(static_cast<int>(segment.kind))
                  .arg(point(segment.from), point(segment.to));
      // Arcs also carry their centre, because two arcs with the same ends and kind can still bend
      // differently.
      if (preview::IsArc(segment)) {
        line += QStringLiteral(" c") + point(segment.centre);
      }
    }
    lines << line;
  }
  // Rapids follow all strokes in the list, so the order is fixed: strokes first, then rapids, each
  // in drawing order.
  for (const preview::Travel& rapid : preview.drawing.rapids) {
    lines << QStringLiteral("rapid ") + point(rapid.from) + QStringLiteral("->") + point(rapid.to);
  }
  return lines;
}

}  // namespace

// Each test runs between init's openWindow and cleanup's closeWindow, so a preview or typed entry
// from one test does not carry into the next.
class PreviewWindowTest : public QObject, private testing_support::MainWindowFixture {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void opensFromTheMenuBarOnceModelessAndResizable();
  void showsTheFirstPlateOfTheTypedNumber();
  // Each _data slot fills the rows that QTest runs the slot of the same name with.
  void followsEveryChangeOfTheSettings_data();
  void followsEveryChangeOfTheSettings();
  void showsTheRefusalForAnOutOfRangeJob_data();
  void showsTheRefusalForAnOutOfRangeJob();
  void showsTheWrittenJobWhileTheResetButtonIsShown();
  void plateSelectorPicksThePlateWithinTheCount();
  void typingMakesOneUpdateAndStaysQuick();
  void leavesTheProgramFileAndTheFieldsAlone();
  void savesThePictureAsSvgAndPng();
  void savePictureNeverReplacesAFileOfTheChosenJobLog();
  void exitClosesThePreview();
  void closedPreviewComesBackFresh();
  void opensWithinTheScreen();
  void zeroLabelStaysClearOfTheStrokes_data();
  void zeroLabelStaysClearOfTheStrokes();
  void drawsTheWholeFirstLoadOfAFixture_data();
  void drawsTheWholeFirstLoadOfAFixture();

 private:
  template <class T>
  T* inPreview(const char* name) const {
    // Looks up a named child of the preview window; preview() is null before openPreview, so this
    // is used only after it.
    return Named<T>(preview(), name);
  }
  // Null until the menu action has made the preview, and null again once a closed preview has been
  // deleted.
  PreviewWindow* preview() const { return window_->previewWindow(); }

  PreviewWindow* openPreview() {
    // The same action both creates the window and brings an existing one forward; the test on
    // opening checks that it returns the same pointer.
    child<QAction>("actionPreview")->trigger();
    PreviewWindow* shown = preview();
    if (shown != nullptr) {
      (void)QTest::qWaitForWindowExposed(shown);
    }
    return shown;
  }
  // Lets the event loop run the preview's pending update.
  static void settle() {
    QCoreApplication::processEvents();
    // A second pass runs work that the first pass queued, such as an update posted while the first
    // pass delivered the edit.
    QCoreApplication::processEvents();
  }
  void setCount(const QString& count) {
    // Selecting first makes the typed count replace the old one; otherwise typing "3" after "10"
    // would give "103".
    numberofPlates()->selectAll();
    QTest::keyClicks(numberofPlates(), count);
  }
  QString reasonShown() const {
    auto* reason = inPreview<QLabel>("PreviewReason");
    // A hidden reason label counts as no reason, so text left in it from an earlier refusal is not
    // reported.
    return reason->isVisible() ? reason->text() : QString();
  }
  bool drawingShown() const { return inPreview<QWidget>("PlateDrawing")->isVisible(); }
  // What the toolkit-free pipeline gives for these entries: the window must show the same.
  static preview::PreviewOutcome expected(const JobSettings& entries, int plate = 1) {
    // The same entries run through PreviewPlate with no widgets involved; the window must show
    // exactly this.
    return preview::PreviewPlate(entries, plate);
  }
  static JobSettings defaults(const std::string& start) {
    // Every field but the starting number keeps JobSettings' defaults; the comparisons rely on
    // these matching the window's untouched controls.
    JobSettings entries;
    entries.starting_number = start;
    return entries;
  }
  void verifyShows(const preview::PreviewOutcome& wanted) {
    // Settles first, so the comparison sees the update that the last edit posted.
    settle();
    const preview::PreviewOutcome& shown = preview()->outcome();
    // A drawing on one side and a refusal on the other fails here, before either branch compares
    // details.
    QCOMPARE(shown.preview.has_value(), wanted.preview.has_value());
    if (wanted.preview) {
      QVERIFY(drawingShown());
      QCOMPARE(inPreview<QLabel>("PlateInfo")->text(),
               PlateLineText(preview::CaptionOf(*wanted.preview)));
      // Compared as rounded text lines, so a mismatch names the stroke or rapid that differs.
      QCOMPARE(Geometry(*shown.preview), Geometry(*wanted.preview));
    } else {
      // Refusals are compared in inches, the units the window starts with.
      QCOMPARE(reasonShown(), NoDrawingMessage(wanted.reason, Units::Inch));
    }
  }
};

void PreviewWindowTest::init() { QVERIFY(openWindow()); }

void PreviewWindowTest::cleanup() { closeWindow(); }

void PreviewWindowTest::opensFromTheMenuBarOnceModelessAndResizable() {
  QVERIFY(preview() == nullptr);
  PreviewWindow* first = openPreview();
  QVERIFY(first != nullptr);
  QVERIFY(first->isVisible());
  QCOMPARE(first->objectName(), QStringLiteral("Preview"));
  QCOMPARE(first->windowTitle(), QStringLiteral("Serial Engraver - Preview"));
  QCOMPARE(first->windowModality(), Qt::NonModal);
  QVERIFY(first->isWindow());
  // Unequal minimum and maximum sizes mean the window can be resized.
  QVERIFY(first->minimumSize() != first->maximumSize());
  first->resize(900, 700);
  settle();
  // The size is read back after settling, so a layout that forced a different size would show
  // here.
  QCOMPARE(first->size(), QSize(900, 700));

  // Again: the same window comes forward, no second one.
  QCOMPARE(openPreview(), first);
  int previews = 0;
  // Counts top-level PreviewWindows, so a second window opened by the repeated trigger would make
  // this two.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    previews += qobject_cast<PreviewWindow*>(widget) != nullptr ? 1 : 0;
  }
  QCOMPARE(previews, 1);
  // The main window keeps its input: the preview does not block it.
  QTest::keyClicks(startingNumber(), QStringLiteral("5"));
  QCOMPARE(startingNumber()->text(), QStringLiteral("5"));
}

void PreviewWindowTest::showsTheFirstPlateOfTheTypedNumber() {
  openPreview();
  QVERIFY(preview());
  // An empty starting number gives the refusal that asks for one, not a drawing.
  verifyShows(expected(defaults("")));
  QVERIFY(reasonShown().contains(QStringLiteral("Type a Starting Number")));
  // Without a drawing there is nothing to save, so the save button is disabled.
  QVERIFY(!inPreview<QPushButton>("SavePicture")->isEnabled());

  QTest::keyClicks(startingNumber(), QStringLiteral("1234"));
  verifyShows(expected(defaults("1234")));
  // The default count of 10 shows in "Plate 1 of 10", and the plate number is the typed 1234
  // itself.
  QCOMPARE(inPreview<QLabel>("PlateInfo")->text(),
           QStringLiteral("Plate 1 of 10: 1234; width 0.124 in (X), height 0.434 in (Y); digit "
                          "height 0.124 in; for M98 sub-programs"));
  // With these defaults the four digits of 1234 give four strokes; the 99 case further down gives
  // three for "100".
  QCOMPARE(preview()->outcome().preview->drawing.strokes.size(), std::size_t{4});
  QCOMPARE(inPreview<QSpinBox>("PlateSelector")->value(), 1);
  // The selector's maximum follows the plate count.
  QCOMPARE(inPreview<QSpinBox>("PlateSelector")->maximum(), 10);
  QVERIFY(inPreview<QPushButton>("SavePicture")->isEnabled());
}

void PreviewWindowTest::followsEveryChangeOfTheSettings_data() {
  QTest::addColumn<QString>("change");
  for (const char* change : {"count", "height", "height below the minimum", "depth", "safe_z",
                             "feed_rate", "orientation", "z direction", "arc codes"}) {
    QTest::newRow(change) << QString::fromLatin1(change);
  }
}

void PreviewWindowTest::followsEveryChangeOfTheSettings() {
  QFETCH(QString, change);
  openPreview();
  QTest::keyClicks(startingNumber(), QStringLiteral("2468"));
  JobSettings entries = defaults("2468");
  verifyShows(expected(entries));
  // Taken before the change, so the later check proves the change made the preview work out its
  // drawing again.
  const int before = preview()->updateCount();

  // Each branch changes one control in the window and the same field in the expected entries, and
  // both must give the same drawing.
  if (change == QLatin1String("count")) {
    setCount(QStringLiteral("3"));
    entries.plate_count = "3";
  } else if (change == QLatin1String("height")) {
    txtheight()->selectAll();
    QTest::keyClicks(txtheight(), QStringLiteral(".5"));
    entries.text_height = ".5";
  } else if (change == QLatin1String("height below the minimum")) {
    // setText puts the whole value in at once; the expected outcome comes from PreviewPlate,
    // whether that is a drawing or a refusal.
    txtheight()->setText(QStringLiteral(".01"));
    entries.text_height = ".01";
  } else if (change == QLatin1String("depth")) {
    selectInList(child<QListWidget>("Depth"), QStringLiteral(".015"));
    entries.depth = ".015";
  } else if (change == QLatin1String("safe_z")) {
    selectInList(child<QListWidget>("Zsafe"), QStringLiteral(".500"));
    entries.safe_z = ".500";
  } else if (change == QLatin1String("feed_rate")) {
    selectInList(child<QListWidget>("Feedrate"), QStringLiteral("25"));
    entries.feed_rate = "25";
  } else if (change == QLatin1String("orientation")) {
    // The window's option 7 is paired here with orientation 7, as the ApplyOrientation call beside
    // it shows.
    clickOption(7);
    ApplyOrientation(entries, 7);
  } else if (change == QLatin1String("z direction")) {
    // Option 10 is paired with Z minus, as the ApplyZDirection call beside it shows.
    clickOption(10);
    ApplyZDirection(entries, ZDirection::Minus);
  } else if (change == QLatin1String("arc codes")) {
    QTest::mouseClick(child<QCheckBox>("FlipG2withG3Checkbox"), Qt::LeftButton, {}, QPoint(60, 10));
    ApplyArcCodes(entries, true);
  }
  verifyShows(expected(entries));
  QVERIFY2(preview()->updateCount() > before, "the preview was worked out again");
  // Joins every changed field into one line, so a mismatch shows all of them side by side.
  const auto describe = [](const JobSettings& e) {
    return FromStd(e.plate_count + " " + e.text_height + " " + e.depth + " " + e.safe_z + " " +
                   e.feed_rate + " orientation " + std::to_string(e.orientation) +
                   (e.zdirection == ZDirection::Plus ? " z plus" : " z minus") +
                   (e.arcs == ArcSense::Standard ? " arcs as is" : " arcs swapped"));
  };
  // Compares the entries the preview actually used, not just the drawing, so a field that changed
  // nothing visible is still checked.
  QCOMPARE(describe(preview()->shownEntries()), describe(entries));
}

void PreviewWindowTest::showsTheRefusalForAnOutOfRangeJob_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("count");
  QTest::addColumn<QString>("height");
  QTest::addColumn<int>("problem");
  // 32767 is one over the 32766 plates that the row's name allows.
  QTest::newRow("more than 32766 plates")
      << "1"
      << "32767"
      << ".124" << static_cast<int>(JobProblem::PlateCountTooLarge);
  // Fifteen nines with a count of 2: the second plate is 999999999999999 + 1 = 1000000000000000,
  // which has 16 digits.
  QTest::newRow("a plate number of 16 digits")
      << "999999999999999"
      << "2"
      << ".124" << static_cast<int>(JobProblem::PlateNumberTooLong);
  QTest::newRow("a huge text height")
      << "1"
      << "1"
      << "9000000000000000" << static_cast<int>(JobProblem::TextHeightTooLarge);
}

void PreviewWindowTest::showsTheRefusalForAnOutOfRangeJob() {
  QFETCH(QString, start);
  QFETCH(QString, count);
  QFETCH(QString, height);
  QFETCH(int, problem);
  openPreview();
  QTest::keyClicks(startingNumber(), start);
  setCount(count);
  // setText puts the whole number in at once.
  txtheight()->setText(height);
  settle();
  const QString message = JobProblemMessage(static_cast<JobProblem>(problem), Units::Inch);
  // Checked with contains, since the shown reason may hold more than the problem's own message.
  QVERIFY2(reasonShown().contains(message), qPrintable(reasonShown()));
  QVERIFY(!drawingShown());
  QCOMPARE(inPreview<QLabel>("PlateInfo")->text(), QString());
  QVERIFY(!inPreview<QPushButton>("SavePicture")->isEnabled());
  // With no drawing there is no plate to pick, so the selector is disabled too.
  QVERIFY(!inPreview<QSpinBox>("PlateSelector")->isEnabled());
  // START refuses it with the same message.
  QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
  const QStringList problems = TakeProblems();
  QCOMPARE(problems.size(), 1);
  QVERIFY(problems.first().contains(message));

  // Back in range: the drawing returns.
  setCount(QStringLiteral("1"));
  txtheight()->setText(QStringLiteral(".124"));
  settle();
  QVERIFY(drawingShown());
  QVERIFY(inPreview<QPushButton>("SavePicture")->isEnabled());
}

// While the reset button shows, the preview draws what the written file holds: the
// check box is locked with the entries, so no arc the file lacks is drawn.
void PreviewWindowTest::showsTheWrittenJobWhileTheResetButtonIsShown() {
  // Shortens the reset wait so the reset button becomes usable within QTRY's time limit.
  shortenResetWait();
  openPreview();
  QTest::keyClicks(startingNumber(), QStringLiteral("98"));
  QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
  QCOMPARE(TakeProblems(), QStringList());
  // START has written the job, so the reset button (Command2) is shown.
  QVERIFY(child<QPushButton>("Command2")->isVisible());
  JobSettings entries = defaults("98");
  verifyShows(expected(entries));

  // The click lands while the entries are locked, so the check box stays unchecked and the drawing
  // still matches the unchanged entries.
  QTest::mouseClick(child<QCheckBox>("FlipG2withG3Checkbox"), Qt::LeftButton, {}, QPoint(60, 10));
  QVERIFY(child<QPushButton>("Command2")->isVisible());
  QVERIFY(!child<QCheckBox>("FlipG2withG3Checkbox")->isChecked());
  verifyShows(expected(entries));

  // The reset empties the starting number: nothing to draw until the next one is typed.
  QTRY_VERIFY(child<QPushButton>("Command2")->isEnabled());
  QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
  settle();
  // The reset emptied the starting number, so the refusal that asks for one is back.
  QVERIFY(reasonShown().contains(QStringLiteral("Type a Starting Number")));
  QTest::keyClicks(startingNumber(), QStringLiteral("108"));
  entries.starting_number = "108";
  verifyShows(expected(entries));
}

void PreviewWindowTest::plateSelectorPicksThePlateWithinTheCount() {
  openPreview();
  QTest::keyClicks(startingNumber(), QStringLiteral("1234"));
  settle();
  auto* plate = inPreview<QSpinBox>("PlateSelector");
  // Plate 3 of a job starting at 1234 is 1236, as the caption check below confirms.
  plate->setValue(3);
  JobSettings entries = defaults("1234");
  verifyShows(expected(entries, 3));
  QVERIFY(
      inPreview<QLabel>("PlateInfo")->text().startsWith(QStringLiteral("Plate 3 of 10: 1236;")));

  // Lowering the count to 2 pulls the selector down from 3 to 2, so the plate shown becomes 1235.
  setCount(QStringLiteral("2"));
  entries.plate_count = "2";
  verifyShows(expected(entries, 2));
  QCOMPARE(plate->maximum(), 2);
  QCOMPARE(plate->value(), 2);
  QVERIFY(inPreview<QLabel>("PlateInfo")->text().startsWith(QStringLiteral("Plate 2 of 2: 1235;")));

  // 99 to 100: the second plate gains a digit.
  startingNumber()->setText(QStringLiteral("99"));
  settle();
  QCOMPARE(preview()->outcome().preview->plate_number, std::string("100"));
  QCOMPARE(preview()->outcome().preview->drawing.strokes.size(), std::size_t{3});
}

void PreviewWindowTest::typingMakesOneUpdateAndStaysQuick() {
  openPreview();
  settle();
  const int before = preview()->updateCount();
  // Keys that arrive before the event loop runs again make one update.
  QTest::keyClicks(startingNumber(), QStringLiteral("123456789012345"));
  settle();
  QCOMPARE(preview()->updateCount(), before + 1);
  QCOMPARE(preview()->outcome().preview->plate_number, std::string("123456789012345"));

  // One key at a time, each followed by the update and the repaint: well inside a
  // frame. Counted in the processor time of the window's thread, not by the wall
  // clock: on a busy machine the thread waits for a processor between keys, and a
  // wall clock would count the other programs' work as the preview's.
  startingNumber()->clear();
  settle();
  std::vector<qint64> costs;
  // A leading 9 makes every prefix a valid starting number, so each key leads to a drawing.
  for (const QChar digit : QStringLiteral("987654321012345")) {
    const qint64 keyStart = ThreadCpuNs();
    QTest::keyClick(startingNumber(), digit.toLatin1());
    settle();
    // repaint paints right away, so the painting cost falls inside the measured span.
    preview()->repaint();
    costs.push_back(ThreadCpuNs() - keyStart);
  }
  QCOMPARE(preview()->outcome().preview->plate_number, std::string("987654321012345"));
  std::sort(costs.begin(), costs.end());
  // After sorting, element 7 of the 15 is the median, so one slow key does not fail the test.
  const double medianMs = static_cast<double>(costs[costs.size() / 2]) / 1e6;
  qInfo("median key with preview update and repaint: %.3f ms of processor time", medianMs);
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizers' checks multiply the work
  // 16 ms is about one frame at 60 frames a second.
  QVERIFY2(medianMs < 16.0, qPrintable(QStringLiteral("%1 ms").arg(medianMs)));
#endif

  // Not shown, not worked out: a hidden preview waits until it is shown again.
  preview()->hide();
  const int hidden = preview()->updateCount();
  // Edits to a hidden preview leave its update count alone.
  startingNumber()->setText(QStringLiteral("9"));
  settle();
  QCOMPARE(preview()->updateCount(), hidden);
  preview()->show();
  // Showing the window again makes exactly one update for the edits it missed.
  QCOMPARE(preview()->updateCount(), hidden + 1);
  // "9" is a valid starting number, so the update gives a drawing and no reason.
  QCOMPARE(preview()->outcome().reason.kind, preview::NoDrawing::None);
  QVERIFY(preview()->outcome().preview.has_value());
}

void PreviewWindowTest::leavesTheProgramFileAndTheFieldsAlone() {
  openPreview();
  QTest::keyClicks(startingNumber(), QStringLiteral("0042"));
  setCount(QStringLiteral("3"));
  txtheight()->setText(QStringLiteral(".125"));
  // Option 4 is paired with orientation 4 in the job built further down.
  clickOption(4);
  settle();
  // The typed .125 appears as 0.124 in the preview's outcome.
  QCOMPARE(preview()->outcome().preview->digit_height, std::string("0.124"));
  // The preview rounded the height only in its own copy.
  QCOMPARE(txtheight()->text(), QStringLiteral(".125"));
  QCOMPARE(startingNumber()->text(), QStringLiteral("0042"));
  QCOMPARE(numberofPlates()->text(), QStringLiteral("3"));

  // START writes the program from the fields, after the preview has worked on its copy.
  QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
  QCOMPARE(TakeProblems(), QStringList());
  JobSettings job;
  job.starting_number = "0042";
  job.plate_count = "3";
  job.text_height = ".125";
  ApplyOrientation(job, 4);
  std::ostringstream program;
  // The same entries written by WriteProgram give the expected bytes; std::get throws if
  // PrepareJob returned anything but a PreparedJob.
  WriteProgram(program, std::get<PreparedJob>(PrepareJob(job)));
  QFile written(home_->filePath(QStringLiteral("Engraving_M2.GC")));
  QVERIFY(written.open(QIODevice::ReadOnly));
  QCOMPARE(written.readAll(), QByteArray::fromStdString(program.str()));
}

void PreviewWindowTest::savesThePictureAsSvgAndPng() {
  openPreview();
  QTest::keyClicks(startingNumber(), QStringLiteral("1234567890"));
  settle();
  // The saved pictures are sized from the drawing widget, so its size is taken as the reference.
  const QSize drawing = inPreview<QWidget>("PlateDrawing")->size();
  QString problem;

  const QString svgPath = home_->filePath(QStringLiteral("plate.svg"));
  QVERIFY2(preview()->savePicture(svgPath, &problem), qPrintable(problem));
  QFile svg(svgPath);
  QVERIFY(svg.open(QIODevice::ReadOnly));
  QXmlStreamReader reader(&svg);
  int cuts = 0;
  QString width;
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement) {
      if (reader.name() == QLatin1String("svg")) {
        width = reader.attributes().value(QLatin1String("width")).toString();
      }
      // Only paths with class "cut" are counted; with these defaults the ten digits give ten cuts.
      if (reader.name() == QLatin1String("path") &&
          reader.attributes().value(QLatin1String("class")) == QLatin1String("cut")) {
        ++cuts;
      }
    }
  }
  QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
  QCOMPARE(cuts, 10);
  // The SVG's width is the widget's width in pixels.
  QCOMPARE(width, QString::number(drawing.width()));

  const QString pngPath = home_->filePath(QStringLiteral("plate.PNG"));
  QVERIFY2(preview()->savePicture(pngPath, &problem), qPrintable(problem));
  const QImage image(pngPath);
  QVERIFY(!image.isNull());
  // The PNG is 20 rows taller than the drawing widget.
  QCOMPARE(image.size(), QSize(drawing.width(), drawing.height() + 20));
  // Drawn on white with black strokes.
  int black = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // A grey level below 64 counts as black ink.
      black += qGray(image.pixel(x, y)) < 64 ? 1 : 0;
    }
  }
  QVERIFY2(black > 500, qPrintable(QString::number(black)));
  // A pixel near the top-right corner is pure white, which shows the background is white.
  QCOMPARE(qGray(image.pixel(image.width() - 2, 2)), 255);

  // A folder that is not there: the reason, and nothing written.
  QVERIFY(!preview()->savePicture(home_->filePath(QStringLiteral("missing/plate.svg")), &problem));
  QVERIFY(problem.contains(QStringLiteral("missing")));
  // Hidden files are listed too, so a leftover temporary file from the failed save would show
  // here.
  QStringList entries = QDir(home_->path()).entryList(QDir::Files | QDir::Hidden);
  entries.sort();
  QCOMPARE(entries, (QStringList{"plate.PNG", "plate.svg"}));

  // A pipe stays a pipe: it is never replaced by the picture.
  const QString pipe = home_->filePath(QStringLiteral("pipe.svg"));
  // mkfifo makes a named pipe at the path the save will be given.
  QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  QVERIFY(!preview()->savePicture(pipe, &problem));
  QVERIFY2(problem.contains(QStringLiteral("not a regular file")), qPrintable(problem));
  // The path is still not a regular file, so the pipe was not replaced.
  QVERIFY(!QFileInfo(pipe).isFile());

  // Nothing to save without a drawing.
  startingNumber()->clear();
  settle();
  QVERIFY(!preview()->savePicture(svgPath, &problem));
  QVERIFY(problem.contains(QStringLiteral("Type a Starting Number")));
}

void PreviewWindowTest::savePictureNeverReplacesAFileOfTheChosenJobLog() {
  // The chosen log reached through a link: its files are beside the real one.
  QVERIFY(QDir(home_->path()).mkpath(QStringLiteral("shop")));
  const std::string real = QFile::encodeName(home_->filePath(QStringLiteral("shop/jobs.sqlite")))
                               .toStdString();
  {
    // Creates the log in shop/ if it is missing; made is released at the end of the block.
    auto made = joblog::OpenRegistry(real, joblog::Creation::IfMissing);
    QVERIFY(made);
  }
  const QString link = home_->filePath(QStringLiteral("jobs-link.sqlite"));
  // The job log is chosen through a symbolic link that sits beside the pictures, not beside the
  // database.
  QVERIFY(QFile::link(QString::fromStdString(real), link));
  window_->setJobLogLocation(QFile::encodeName(link).toStdString());
  QCOMPARE(window_->jobLogPath().string(), QFile::encodeName(link).toStdString());

  openPreview();
  QTest::keyClicks(startingNumber(), QStringLiteral("42"));
  settle();
  // SQLite keeps its -wal and -shm files beside the real database, so the targets are built from
  // the real path, not the link's.
  for (const char* suffix : {"-wal", "-shm"}) {
    const QString target = QString::fromStdString(real) + QLatin1String(suffix);
    // The file's bytes before the save, or empty when it does not exist.
    const QByteArray before = QFileInfo::exists(target) ? [&] {
      QFile file(target);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }() : QByteArray();
    QString problem;
    QVERIFY2(!preview()->savePicture(target, &problem), suffix);
    QVERIFY2(problem.contains(QStringLiteral("job log")), qPrintable(problem));
    QFile after(target);
    // Reads empty both for an absent file and for an empty one, so a refused save that made or
    // changed the file fails here.
    QCOMPARE(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), before);
  }
}

void PreviewWindowTest::exitClosesThePreview() {
  QPointer<QWidget> shown = openPreview();
  QVERIFY(shown && shown->isVisible());
  child<QAction>("actionExit")->trigger();
  // Runs the deletions queued with deleteLater, so the QPointer reads null once the preview is
  // destroyed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(shown.isNull());
  // Every top-level widget must be hidden after Exit, not just the two windows.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
  }
}

void PreviewWindowTest::closedPreviewComesBackFresh() {
  QPointer<PreviewWindow> first = openPreview();
  first->close();
  // Closing deletes the preview once queued deletions run, and preview() goes back to null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(first.isNull());
  QVERIFY(preview() == nullptr);
  // Typing with the preview closed is untouched by it.
  QTest::keyClicks(startingNumber(), QStringLiteral("77"));
  PreviewWindow* second = openPreview();
  QVERIFY(second != nullptr);
  verifyShows(expected(defaults("77")));
}

void PreviewWindowTest::opensWithinTheScreen() {
  QTest::keyClicks(startingNumber(), QStringLiteral("1234567890"));
  PreviewWindow* shown = openPreview();
  QVERIFY(shown != nullptr);
  // availableGeometry leaves out panels and docks, and frameGeometry includes the window frame.
  const QRect available = shown->screen()->availableGeometry();
  const QRect frame = shown->frameGeometry();
  QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1x%2 at %3,%4 on %5x%6")
                                                     .arg(frame.width())
                                                     .arg(frame.height())
                                                     .arg(frame.x())
                                                     .arg(frame.y())
                                                     .arg(available.width())
                                                     .arg(available.height())));
  // Beside the main window, not over its entries, where the screen has room for both.
  const QRect main = window_->frameGeometry();
  // Checked only when the screen fits both windows plus 16 pixels; for example, 1920 available
  // with a 700 main window and a 500 hint needs 1216, so it is checked.
  if (available.width() >= main.width() + shown->minimumSizeHint().width() + 16) {
    QVERIFY2(!frame.intersects(main),
             qPrintable(QStringLiteral("preview %1x%2 at %3,%4, window %5x%6 at %7,%8")
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(main.width())
                            .arg(main.height())
                            .arg(main.x())
                            .arg(main.y())));
  }
  // The caption line under the drawing is on the screen.
  const auto* caption = inPreview<QLabel>("PlateInfo");
  QVERIFY(!caption->text().isEmpty());
  // The caption's rectangle is mapped to screen coordinates before it is tested against the
  // available area.
  QVERIFY(available.contains(QRect(caption->mapToGlobal(QPoint(0, 0)), caption->size())));
}

void PreviewWindowTest::zeroLabelStaysClearOfTheStrokes_data() {
  QTest::addColumn<int>("orientation");
  QTest::addColumn<QString>("number");
  // A canvas too narrow for the legend: the label stands beside the mark.
  for (int orientation = 1; orientation <= 8; ++orientation) {
    QTest::addRow("orientation %d", orientation) << orientation << QStringLiteral("1234567890");
  }
  // A single digit is tested as well, so a short mark is covered too.
  QTest::newRow("one digit") << 1 << QStringLiteral("8");
}

void PreviewWindowTest::zeroLabelStaysClearOfTheStrokes() {
  QFETCH(int, orientation);
  QFETCH(QString, number);
  JobSettings entries = defaults(number.toStdString());
  ApplyOrientation(entries, orientation);
  const preview::PreviewOutcome outcome = preview::PreviewPlate(entries, 1);
  QVERIFY2(outcome.preview.has_value(), qPrintable(NoDrawingMessage(outcome.reason, Units::Inch)));
  const preview::PlateLayout layout =
      preview::LayOutPlate(outcome.preview->drawing, 360, 420, false);
  QVERIFY(!layout.has_legend);
  const preview::PlatePicture picture = preview::DrawPicture(*outcome.preview, layout);

  // The label's box as the window paints it, in its font.
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  // Uses the same font and pixel size as the window, so the box matches the painted label.
  font.setPixelSize(static_cast<int>(preview::style::kFontPixels));
  const QFontMetricsF metrics(font);
  QRectF label;
  for (const preview::Primitive& primitive : picture.primitives) {
    const auto* text = std::get_if<preview::Label>(&primitive.shape);
    if (primitive.part == preview::Part::ZeroMark && text != nullptr) {
      // The box starts at the baseline minus the ascent, because the label's point is its
      // baseline; if several zero-mark labels exist, the last one is kept.
      label = QRectF(text->at.x, text->at.y - metrics.ascent(),
                     metrics.horizontalAdvance(PictureLabelText(text->words)), metrics.height());
    }
  }
  QVERIFY(!label.isEmpty());
  // Half the engraved line width widens each segment's box, so the stroke's ink is counted and not
  // just its centre line.
  const double pen = preview::style::kEngravedWidth / 2.0;
  for (const preview::Stroke& stroke : outcome.preview->drawing.strokes) {
    for (const preview::Segment& segment : stroke.segments) {
      const preview::Box box = preview::BoundsOf(segment);
      // The top-left pixel comes from max_y because pixel rows grow downward while plate Y grows
      // upward.
      const preview::PixelPoint topLeft = layout.ToPixels({box.min_x, box.max_y});
      const preview::PixelPoint bottomRight = layout.ToPixels({box.max_x, box.min_y});
      const QRectF cut = QRectF(QPointF(topLeft.x, topLeft.y), QPointF(bottomRight.x, bottomRight.y))
                             .adjusted(-pen, -pen, pen, pen);
      QVERIFY2(!cut.intersects(label),
               qPrintable(QStringLiteral("line %1 crosses the X0 Y0 label").arg(segment.line)));
    }
  }
}

namespace {

JobSettings FixtureJob(FixtureKind kind) {
  // Eight plates from 123 for LinuxCNC, formatted as SN-{N} with six digits; only the fixture part
  // changes between kinds.
  JobSettings entries;
  entries.starting_number = "123";
  entries.plate_count = "8";
  entries.controller = ControllerProfile::LinuxCnc;
  entries.serial_format = "SN-{N}";
  entries.digits = 6;
  entries.fixture.kind = kind;
  if (kind == FixtureKind::Grid) {
    // Three columns by two rows with slot 3 skipped.
    entries.fixture.columns = 3;
    entries.fixture.rows = 2;
    entries.fixture.pitch_x = ".75";
    // A negative pitch_y steps the rows the opposite way from a positive one.
    entries.fixture.pitch_y = "-1.75";
    entries.fixture.skips = {3};
  } else if (kind == FixtureKind::List) {
    // A header line X,Y, then three slots.
    entries.fixture.slot_list = "X,Y\n0,0\n1,.5\n2,0\n";
  } else {
    // Three work offsets, one per slot.
    entries.fixture.offsets = {"G54", "G55", "G59.1"};
  }
  return entries;
}

}  // namespace

void PreviewWindowTest::drawsTheWholeFirstLoadOfAFixture_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("code");
  QTest::newRow("grid with a skip") << static_cast<int>(FixtureKind::Grid) << false;
  QTest::newRow("grid with a skip and a code") << static_cast<int>(FixtureKind::Grid) << true;
  QTest::newRow("slot list") << static_cast<int>(FixtureKind::List) << false;
  QTest::newRow("work offsets") << static_cast<int>(FixtureKind::Offsets) << false;
}

// The window shows the load the toolkit-free preview gives, its caption line
// first, and the saved picture has every slot's outline at its place.
void PreviewWindowTest::drawsTheWholeFirstLoadOfAFixture() {
  QFETCH(int, kind);
  QFETCH(bool, code);
  JobSettings entries = FixtureJob(static_cast<FixtureKind>(kind));
  entries.code.enabled = code;
  // A preview standing alone, fed by a function that returns the entries, with no main window
  // behind it.
  PreviewWindow window([&entries] { return entries; });
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  settle();
  const preview::LoadPreviewOutcome wanted = preview::PreviewFirstLoad(entries);
  // The toolkit-free result must itself be a picture, or the comparison below would mean nothing.
  QVERIFY2(wanted.picture.has_value(), qPrintable(NoDrawingMessage(wanted.reason, Units::Inch)));
  QVERIFY(window.load().has_value());
  QCOMPARE(window.load()->caption, wanted.picture->caption);
  QCOMPARE(window.load()->places.size(), wanted.picture->places.size());
  const QString info = Named<QLabel>(&window, "PlateInfo")->text();
  QVERIFY2(info.startsWith(LoadCaptionText(wanted.picture->caption) + QLatin1Char('\n')),
           qPrintable(info));

  const QString pngPath = home_->filePath(QStringLiteral("load.png"));
  QString problem;
  QVERIFY2(window.savePicture(pngPath, &problem), qPrintable(problem));
  const QImage image(pngPath);
  QVERIFY(!image.isNull());
  const preview::PlateLayout layout =
      preview::LayOutLoad(*wanted.picture, image.width(), image.height(), true);
  // Near an outline's edge midpoints a pixel of its ink, blended with the white
  // around it as a thin line is: bluish for a slot, reddish for a skipped one.
  const auto inkNear = [&image](preview::PixelPoint at, bool skipped) {
    // Searches the 3×3 pixels around the rounded point, which allows for a line that falls between
    // pixels.
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const QColor seen = image.pixelColor(static_cast<int>(std::lround(at.x)) + dx,
                                             static_cast<int>(std::lround(at.y)) + dy);
        const bool bluish = seen.blue() > seen.red() + 20;
        // The reddish test needs a wider margin (40) than the bluish one (20).
        const bool reddish = seen.red() > seen.blue() + 40;
        if (skipped ? reddish : bluish) {
          return true;
        }
      }
    }
    return false;
  };
  for (const preview::SlotPicture& slot : wanted.picture->places) {
    const preview::Box& box = slot.outline;
    const double middle_y = (box.min_y + box.max_y) / 2.0;
    const double middle_x = (box.min_x + box.max_x) / 2.0;
    // The four edge midpoints of the slot's outline; each must show ink of the slot's colour.
    for (const preview::Point2 edge : {preview::Point2{box.min_x, middle_y},
                                       preview::Point2{box.max_x, middle_y},
                                       preview::Point2{middle_x, box.min_y},
                                       preview::Point2{middle_x, box.max_y}}) {
      QVERIFY2(inkNear(layout.ToPixels(edge), slot.skipped),
               qPrintable(QStringLiteral("slot %1's outline is not at its place").arg(slot.number)));
    }
    if (slot.skipped) {  // crossed through its centre
      // A skipped slot must also show red ink at its centre, where it is crossed through.
      QVERIFY(inkNear(layout.ToPixels(slot.centre), true));
    }
  }
}

}  // namespace serial_engraver

QTEST_MAIN(serial_engraver::PreviewWindowTest)
#include "PreviewWindowTest.moc"
