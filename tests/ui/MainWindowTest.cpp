// The operator window driven through its real widgets: its controls, the field
// rules and the look of START, the START / timer / reset cycle, refused and failed
// writes, the menus and the pictures.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QComboBox>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <cerrno>
#include <cstdlib>
#include <clocale>
#include <csignal>
#include <cstring>
#include <functional>
#include <locale>
#include <memory>
#include <sstream>
#include <tuple>

#include "MainWindowFixture.h"
#include "Version.h"
#include "WindowTestSupport.h"
#include "generator/JobOptions.h"
#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"
#include "ui/HelpLinks.h"
#include "ui/Illustrations.h"
#include "ui/MainWindow.h"
#include "ui/ObjectNames.h"
#include "ui/PreviewWindow.h"

namespace serial_engraver {
namespace {

namespace names = object_names;

using testing_support::Named;
using testing_support::TakeProblems;

// The format startLook produces: the caption in quotes, enabled or disabled, and the button
// colour's name.
const QString kReady = QStringLiteral("\"START\" enabled green");
// No caption, disabled, and the style's normal button face.
const QString kNotReady = QStringLiteral("\"\" disabled button-face");
// The exact reset caption, spaces included, compared as text in several tests.
const QString kResetCaption = QStringLiteral("File Saved:      Press for Reset");

// What the generator writes for a job, after the height rules START applies.
QByteArray ExpectedProgram(const JobSettings& settings) {
  // The generator is run directly on the same settings. The window's file must match these bytes
  // exactly.
  std::ostringstream out;
  // std::get throws std::bad_variant_access when PrepareJob yields anything other than a
  // PreparedJob, so a refused job cannot pass as an expected program.
  WriteProgram(out, std::get<PreparedJob>(PrepareJob(settings)));
  const std::string text = out.str();
  // Copies the bytes as they are. Line endings and encoding are not touched.
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A failed open fails the test and leaves this helper. The file is closed when the QFile is
  // destroyed.
  QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
  file.write(bytes);
}

// Pure red and pure green get names. The widget's palette default gets normalName. Any other
// colour comes back as its name() text, such as "#rrggbb".
QString ColourName(const QColor& colour, const QColor& normal, const char* normalName) {
  if (colour == QColor(255, 0, 0)) {
    return QStringLiteral("red");
  }
  if (colour == QColor(0, 255, 0)) {
    return QStringLiteral("green");
  }
  return colour == normal ? QString::fromLatin1(normalName) : colour.name();
}

// Catches what Help > Read Me hands to the desktop.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  // Every URL handed over, in order. readMeOpensTheShippedPage expects exactly one.
  QList<QUrl> opened;

 public slots:
  // A slot, because QDesktopServices::setUrlHandler calls the handler by the method name "open".
  void open(const QUrl& url) { opened << url; }
};

}  // namespace

// Declared early because RefusalScene's functions take a MainWindowTest reference.
class MainWindowTest;

// What one row of the refused-START table sets up: `arrange` runs first and gives
// the folder or file the message must name (empty for none); `beforeStart` runs
// just before START is pressed, `check` after the refusal (else the earlier program
// at the default output must be unchanged).
struct RefusalScene {
  // Returns the path the refusal message must name. A text that cannot appear in the message makes
  // the fragment check fail when the set-up itself failed.
  std::function<QString(MainWindowTest&)> arrange;
  std::function<void(MainWindowTest&)> beforeStart;
  std::function<void(MainWindowTest&)> check;
};

}  // namespace serial_engraver

// Lets RefusalScene travel in a Qt Test data column. The macro must appear outside any namespace,
// hence the closed namespace above.
Q_DECLARE_METATYPE(serial_engraver::RefusalScene)

namespace serial_engraver {

// Tests the main window through its widgets, menus and files in a fresh home folder. Most slots
// type, click and press START as the operator does, then read what was written.
class MainWindowTest : public QObject, private testing_support::MainWindowFixture {
  Q_OBJECT

 private slots:
  // Runs once, before any window is opened.
  void initTestCase();
  void init();
  void cleanup();

  void startsReadyForEditing();
  void controlsSitWhereTheOperatorExpectsThem_data();
  void controlsSitWhereTheOperatorExpectsThem();
  void windowIsFixedWithMenusInPlaceOfTitleBarButtons();
  void everyNameOfTheWindowNamesOneOfItsObjects();
  void menusAndTheDigitsDialogOfferMnemonics();
  void controllerAndFixedWidthAreShownAboveTheEntries();
  void previewFollowsTheFixedWidthAtOnce();
  void nextNumberHintShowsAtStartUpForTheJobsOfTheFixedWidth_data();
  void nextNumberHintShowsAtStartUpForTheJobsOfTheFixedWidth();
  void sharpAndUncutAtThisDisplayScaling();

  void startingNumberAcceptsDigitsOnly_data();
  void startingNumberAcceptsDigitsOnly();
  void deletingTheBadCharacterMakesStartReady();
  void plateCountAcceptsDigitsOnly_data();
  void plateCountAcceptsDigitsOnly();
  void textHeightRule_data();
  void textHeightRule();
  void doubleFullStopBecomesOneInANestedRun();
  void typedFullStopsCollapse_data();
  void typedFullStopsCollapse();
  void startFollowsTheFileNameOnlyAtTheNextFieldChange();
  void listsKeepTheirSelection();
  void scrollingAListSelectsTheItemItBringsIntoView_data();
  void scrollingAListSelectsTheItemItBringsIntoView();
  void aFocusedListLooksFocused_data();
  void aFocusedListLooksFocused();
  void tabIntoAnOptionGroupLandsOnTheCheckedButton_data();
  void tabIntoAnOptionGroupLandsOnTheCheckedButton();

  void optionShowsItsPictureAtOnce_data();
  void optionShowsItsPictureAtOnce();
  void illustrationsAreDistinctLineDrawings();

  void startWritesWhatTheGeneratorWrites_data();
  void startWritesWhatTheGeneratorWrites();
  void wholeCycle();
  void everyInputIsLockedUntilTheResetAndTheCheckBoxAppliesNextTime();
  void textHeightKeepsWhatWasTypedUnlessStartChangedIt_data();
  void textHeightKeepsWhatWasTypedUnlessStartChangedIt();
  void nothingRunsStartUnderTheResetButton_data();
  void nothingRunsStartUnderTheResetButton();
  void lockedEntriesAllTurnGrey();
  void startReplacesTheFileALinkNamesAndKeepsItsOwner();

  void refusedStartLeavesTheWindowEditing_data();
  void refusedStartLeavesTheWindowEditing();
  void failedWriteOnAFullDiskKeepsTheOldFile();

  void saveAsShowsTheDialogWithoutBlocking();
  void aboutBoxShowsItsTextsAndComesBackAfterClosing();
  void readMeOpensTheShippedPage();
  void readMeAddressPrefersTheInstalledPage();
  void minimizeMinimizes();
  void exitClosesEveryWindow();

 private:
  // START and the reset button are separate buttons sharing one rectangle. The reset button is
  // shown over START while a written file waits.
  QPushButton* start() const { return child<QPushButton>(names::kStart); }
  QPushButton* reset() const { return child<QPushButton>(names::kReset); }
  QListWidget* list(const QString& name) const { return child<QListWidget>(qPrintable(name)); }
  QString shownText(const char* label) const { return child<QLabel>(label)->text(); }
  QAction* action(const char* name) const { return child<QAction>(name); }
  // Always fetched through this call, never kept, because the window may replace the Save As form.
  SaveAsForm* form() const { return window_->saveAsFormRemadeIfClosed(); }

  // Builds, for example, "\"START\" enabled green". Colours are compared with the application
  // palette, so the default face reads as "button-face".
  QString startLook() const {
    QPushButton* button = start();
    return QStringLiteral("\"%1\" %2 %3")
        .arg(button->text(),
             button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
             ColourName(button->palette().color(QPalette::Button),
                        QApplication::palette(button).color(QPalette::Button), "button-face"));
  }
  // Reads the entry's Base colour: "red" for a refused text, "normal" for the palette default.
  QString fieldLook(QLineEdit* field) const {
    return ColourName(field->palette().color(QPalette::Base),
                      QApplication::palette(field).color(QPalette::Base), "normal");
  }
  static void typeInto(QWidget* widget, const QString& text) { QTest::keyClicks(widget, text); }
  // The disabled ones among nine inputs, in this fixed order. wholeCycle expects all nine, in this
  // order, while the file waits.
  QStringList lockedInputs() const {
    QStringList locked;
    for (const char* name :
         {names::kStartingNumber, names::kPlateCount, names::kTextHeight, names::kDepth,
          names::kSafeZ, names::kFeedRate, names::kOrientationFrame, names::kZDirectionFrame,
          names::kFlipArcs}) {
      if (!child<QWidget>(name)->isEnabled()) {
        locked << QString::fromLatin1(name);
      }
    }
    return locked;
  }
  // What the operator can still change while the written job waits for the reset:
  // the enabled inputs of the client area and the enabled menu items, START and
  // the reset button aside.
  QStringList unlockedInputs() const {
    QStringList open;
    for (QWidget* input : window_->centralWidget()->findChildren<QWidget*>()) {
      // Only widgets that take input count. Labels and frames are left out.
      const bool takesInput = qobject_cast<QLineEdit*>(input) != nullptr ||
                              qobject_cast<QAbstractButton*>(input) != nullptr ||
                              qobject_cast<QAbstractItemView*>(input) != nullptr ||
                              qobject_cast<QComboBox*>(input) != nullptr;
      // Unnamed widgets are skipped, such as the parts Qt creates inside compound widgets.
      if (takesInput && input != start() && input != reset() && input->isEnabled() &&
          !input->objectName().isEmpty()) {
        open << input->objectName();
      }
    }
    // Every action under the menu bar, at any depth.
    for (QAction* item : window_->menuBar()->findChildren<QAction*>()) {
      const QMenu* menu = qobject_cast<QMenu*>(item->parent());
      // An item whose menu is disabled cannot be reached, so it does not count even when it is
      // itself enabled.
      const bool reachable = menu == nullptr || menu->menuAction()->isEnabled();
      if (item->isEnabled() && reachable && !item->objectName().isEmpty() &&
          item->menu() == nullptr) {
        open << item->objectName();
      }
    }
    // Sorted, so comparisons do not depend on the order of creation.
    open.sort();
    return open;
  }
  QStringList homeEntries() const {
    // Hidden entries are included, so a leftover temporary or dot file would show up.
    return QDir(home_->path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  // The window's default output: Engraving_M2.GC in the home folder.
  QString defaultOutput() const { return home_->filePath(QStringLiteral("Engraving_M2.GC")); }
  [[nodiscard]] QString chooseNewFolder(const QString& name);
  // File > Fixed Number of Digits..., the width picked and OK pressed, as the operator does.
  void chooseFixedDigits(const QString& width);

  // Focus can only be shown and taken in the active window, and the focus and Tab tests depend on
  // it.
  void activate() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }
};

void MainWindowTest::chooseFixedDigits(const QString& width) {
  action(names::kFixedDigitsItem)->trigger();
  QPointer<QDialog> dialog = child<QDialog>(names::kFixedDigitsDialog);
  QVERIFY(dialog);
  QVERIFY(QTest::qWaitForWindowExposed(dialog));
  auto* widths = Named<QComboBox>(dialog, names::kFixedDigitsWidth);
  // findText gives -1 for a width that is not offered, which leaves the list empty so the
  // comparison fails.
  widths->setCurrentIndex(widths->findText(width));
  QCOMPARE(widths->currentText(), width);
  QPushButton* ok = nullptr;
  // OK is found by its caption, mnemonic included. The dialog's other button must not match.
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (button->text() == QStringLiteral("&OK")) {
      ok = button;
    }
  }
  QVERIFY(ok);
  QTest::mouseClick(ok, Qt::LeftButton);
  // Processes pending deletions, so a dialog discarded on close is actually deleted before the
  // check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY2(dialog.isNull(), "the dialog is discarded once closed");
}

void MainWindowTest::initTestCase() {
  // Set by a run under a decimal-comma locale. Without it the tests keep the C locale for C++
  // streams.
  if (!qEnvironmentVariableIsEmpty("EXPECT_DECIMAL_COMMA")) {
    // QApplication took the locale from the environment; make C++ streams follow it too.
    const char* point = std::localeconv()->decimal_point;
    // Fails the whole run when the locale is missing, instead of letting every comparison pass
    // under the wrong one.
    QVERIFY2(point != nullptr && std::strcmp(point, ",") == 0,
             "the decimal-comma locale is not in effect: install de_DE.UTF-8 (locale-gen)");
    // Streams made after this line, such as the one in ExpectedProgram, format by the
    // environment's locale.
    std::locale::global(std::locale(""));
  }
}

void MainWindowTest::init() { QVERIFY(openWindow()); }

void MainWindowTest::cleanup() { closeWindow(); }

void MainWindowTest::startsReadyForEditing() {
  QCOMPARE(startingNumber()->text(), QString());
  QCOMPARE(numberofPlates()->text(), QStringLiteral("10"));
  QCOMPARE(txtheight()->text(), QStringLiteral(".124"));
  // Each tuple holds a list's object name, its default selection and the generator's table of
  // items.
  for (auto [name, selected, items] :
       {std::tuple{"Depth", ".002", std::vector(kDepthItems.begin(), kDepthItems.end())},
        std::tuple{"Zsafe", ".050", std::vector(kSafeZItems.begin(), kSafeZItems.end())},
        std::tuple{"Feedrate", "10", std::vector(kFeedRateItems.begin(), kFeedRateItems.end())}}) {
    auto* list = child<QListWidget>(name);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) {
      shown << list->item(i)->text();
    }
    QStringList expected;
    for (const std::string_view item : items) {
      // The generator's tables are UTF-8 string_views, converted with their length since they need
      // not end in a null.
      expected << QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
    }
    QCOMPARE(shown, expected);
    // Exactly one item is selected, and it is the default.
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().first()->text(), QString::fromLatin1(selected));
  }
  QVERIFY(child<QRadioButton>("Option2")->isChecked());
  QVERIFY(child<QRadioButton>("Option9")->isChecked());
  // Pictures are compared as images, pixel for pixel, with freshly drawn illustrations.
  QVERIFY(child<QLabel>("xypicture")->pixmap().toImage() == OrientationIllustration(2).toImage());
  QVERIFY(child<QLabel>("zpicture")->pixmap().toImage() ==
          ZIllustration(ZDirection::Plus).toImage());
  QVERIFY(child<QLabel>("Picture1")->pixmap().toImage() == XYZeroIllustration().toImage());
  QVERIFY(!child<QCheckBox>("FlipG2withG3Checkbox")->isChecked());

  QCOMPARE(child<QLabel>("SaveTo")->text(), QStringLiteral("Engraving_M2.GC"));
  // Both the label and its tooltip show the full home folder path.
  QCOMPARE(child<QLabel>("Directory")->text(), home_->path());
  QCOMPARE(child<QLabel>("Directory")->toolTip(), home_->path());
  QCOMPARE(window_->outputLocation().folder, home_->path());
  QCOMPARE(window_->outputLocation().file_path, defaultOutput());
  QVERIFY2(!form()->isVisible(), "the output location dialog starts hidden");

  // Not ready, because the starting number is empty.
  QCOMPARE(startLook(), kNotReady);
  QVERIFY(!reset()->isVisible());
  QCOMPARE(reset()->text(), kResetCaption);
  QCOMPARE(window_->focusWidget(), startingNumber());
  auto* timer = child<QTimer>("Timer1");
  // The two-second wait before the reset, and it is not yet running.
  QCOMPARE(timer->interval(), 2000);
  QVERIFY(!timer->isActive());
  QVERIFY(lockedInputs().isEmpty());
  QCOMPARE(fieldLook(txtheight()), QStringLiteral("normal"));
  // Opening the window writes nothing into the home folder.
  QVERIFY(homeEntries().isEmpty());
}

// The data tag is the widget's object name, so each row names the widget it checks.
void MainWindowTest::controlsSitWhereTheOperatorExpectsThem_data() {
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QRect>("place");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("toolTip");
  // Rows with 0 skip the font check.
  QTest::addColumn<int>("pixels");  // font size at 96 dpi; 0 where the window's own font applies
  QTest::addColumn<bool>("bold");

  const QString numbers = QStringLiteral("(numbers only)");
  const QString height = QStringLiteral("(.040 or more)");
  // One row per widget. Bold defaults to false.
  const auto row = [](const char* name, const char* parent, QRect place, const QString& caption,
                      const QString& tip, int pixels, bool bold = false) {
    QTest::newRow(name) << QString::fromLatin1(parent) << place << caption << tip << pixels << bold;
  };
  row("Label10", "client", {8, 8, 73, 17}, "Directory:", "", 16);
  // <home> stands for the fresh home folder's path, substituted in the test, since the path
  // differs on every run.
  row("Directory", "client", {96, 8, 425, 25}, "<home>", "<home>", 16);
  row("Label8", "client", {0, 40, 81, 25}, "File Name:", "", 16);
  row("SaveTo", "client", {96, 40, 201, 25}, "Engraving_M2.GC", "", 16);
  row("Controller", "client", {96, 72, 201, 17}, "Controller: M98 sub-programs",
      "Chosen in the Controller menu", 0);
  row("FixedDigits", "client", {96, 90, 201, 17}, "Fixed Number of Digits: Off",
      "Chosen in File > Fixed Number of Digits", 0);
  row("Label1", "client", {16, 120, 121, 25}, "Starting Number", numbers, 16);
  row("StartingNumber", "client", {144, 120, 153, 26}, "", numbers, 16);
  row("Label2", "client", {16, 160, 209, 25}, "Number of Items to Engrave", numbers, 16);
  row("NumberofPlates", "client", {232, 160, 65, 24}, "10", numbers, 16);
  row("Label4", "client", {112, 192, 113, 25}, "Text Height (in.)", height, 16);
  row("Txtheight", "client", {232, 192, 65, 24}, ".124", height, 16);
  row("Label5", "client", {64, 224, 161, 25}, "Engraving Depth (in.)", "", 16);
  row("Depth", "client", {232, 224, 65, 24}, "", "", 16);
  row("Label9", "client", {32, 256, 193, 25}, "Safe Z Travel Distance (in.)", "", 16);
  row("Zsafe", "client", {232, 256, 65, 24}, "", "", 16);
  row("Label7", "client", {80, 288, 145, 25}, "Feedrate (in./min.)", "", 16);
  row("Feedrate", "client", {232, 288, 65, 24}, "", "", 16);
  // START and the reset button share a rectangle.
  row("Command1", "client", {8, 376, 289, 49}, "", "", 16, true);
  row("Command2", "client", {8, 376, 289, 49}, kResetCaption, "", 16, true);
  row("Frame1", "client", {312, 40, 209, 161}, "X Y Selection", "", 0);
  row("FlipG2withG3Checkbox", "client", {416, 56, 97, 33}, "Check to Invert G2  <------->  G3", "",
      0);
  row("Frame2", "client", {312, 208, 209, 105}, "Z Selection", "", 0);
  row("Frame3", "client", {312, 320, 209, 105}, "X Y Zero", "", 0);
  const char* captions[] = {"x+   y+", "x+   y -", "x -   y+", "x -   y -",
                            "y+   x+", "y+   x -", "y -   x+", "y -   x -"};
  for (int n = 1; n <= 8; ++n) {
    const QByteArray name = QStringLiteral("Option%1").arg(n).toLatin1();
    // The eight options stack 16 pixels apart: Option1 at y 24, Option8 at y 136.
    row(name.constData(), "Frame1", {8, 24 + 16 * (n - 1), 57, 13},
        QString::fromLatin1(captions[n - 1]), "", 0);
  }
  row("xypicture", "Frame1", {72, 56, 129, 81}, "", "", 0);
  row("Option9", "Frame2", {8, 40, 33, 13}, "z+", "", 13);
  row("Option10", "Frame2", {8, 56, 33, 13}, "z -", "", 13);
  row("zpicture", "Frame2", {48, 16, 153, 81}, "", "", 0);
  row("Picture1", "Frame3", {48, 16, 153, 81}, "", "", 0);
}

void MainWindowTest::controlsSitWhereTheOperatorExpectsThem() {
  QFETCH(QString, parent);
  QFETCH(QRect, place);
  QFETCH(QString, caption);
  QFETCH(QString, toolTip);
  QFETCH(int, pixels);
  QFETCH(bool, bold);
  // The path is only known inside the test, so the placeholder is replaced here.
  caption.replace(QStringLiteral("<home>"), home_->path());
  toolTip.replace(QStringLiteral("<home>"), home_->path());

  // The data tag doubles as the object name.
  auto* widget = child<QWidget>(QTest::currentDataTag());
  QVERIFY2(widget, QTest::currentDataTag());
  QCOMPARE(widget->parentWidget()->objectName(), parent);
  QCOMPARE(widget->geometry(), place);
  const auto* frame = qobject_cast<QGroupBox*>(widget);
  // Frames are compared by title, and everything else by its "text" property. A widget without one
  // reads as an empty string.
  QCOMPARE(frame != nullptr ? frame->title() : widget->property("text").toString(), caption);
  QCOMPARE(widget->toolTip(), toolTip);
  // Only widgets with their own pixel font are checked for size and weight.
  if (pixels != 0) {
    QCOMPARE(widget->font().pixelSize(), pixels);
    QCOMPARE(widget->font().bold(), bold);
  }
}

// Run again under QT_SCALE_FACTOR 1.25, 1.5 and 2 (see CMakeLists.txt): the window
// must look as it does at 100%.
void MainWindowTest::sharpAndUncutAtThisDisplayScaling() {
  // Each one-row list shows exactly its selected item: no sliver of the next below it.
  for (const char* name : {"Depth", "Zsafe", "Feedrate"}) {
    // Depth, Zsafe and Feedrate are one-row lists, so the selected item must fill the viewport
    // exactly.
    auto* list = child<QListWidget>(name);
    QListWidgetItem* selected = list->currentItem();
    QVERIFY2(selected != nullptr, name);
    QCOMPARE(list->visualItemRect(selected), list->viewport()->rect());
    const int row = list->row(selected);
    for (const int other : {row - 1, row + 1}) {
      // The first and last items have only one neighbour to check.
      if (other >= 0 && other < list->count()) {
        QVERIFY2(!list->visualItemRect(list->item(other)).intersects(list->viewport()->rect()),
                 name);
      }
    }
  }
  // Every option button lies inside its frame, below the frame's title.
  for (int n = 1; n <= 10; ++n) {
    auto* option = child<QRadioButton>(QStringLiteral("Option%1").arg(n).toLatin1().constData());
    // The option must fit inside the frame's contents rect.
    const QRect inside = option->parentWidget()->contentsRect();
    QVERIFY2(inside.contains(option->geometry()), qPrintable(option->objectName()));
  }
  // The illustrations are drawn at the screen's device pixel ratio, not enlarged.
  const qreal ratio = window_->devicePixelRatio();
  for (const char* name : {"xypicture", "zpicture", "Picture1"}) {
    const QPixmap picture = child<QLabel>(name)->pixmap();
    QCOMPARE(picture.devicePixelRatio(), ratio);
    // The same 150 by 75 size that illustrationsAreDistinctLineDrawings checks, whatever the
    // ratio.
    QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(150, 75));
  }
}

void MainWindowTest::windowIsFixedWithMenusInPlaceOfTitleBarButtons() {
  QCOMPARE(window_->windowTitle(), QStringLiteral("Serial Engraver"));
  QWidget* client = window_->centralWidget();
  // The client area's size is fixed, and it starts right below the menu bar.
  QCOMPARE(client->size(), QSize(526, 443));
  QCOMPARE(client->geometry().top(), window_->menuBar()->geometry().bottom() + 1);
  // A minimum equal to the maximum keeps the window from being resized.
  QCOMPARE(window_->minimumSize(), window_->maximumSize());
  const Qt::WindowFlags flags = window_->windowFlags();
  // CustomizeWindowHint with only the title hint gives a title bar without buttons. Minimize and
  // Exit are offered in the menus instead.
  QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
  QVERIFY(flags.testFlag(Qt::WindowTitleHint));
  for (const Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                      Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint}) {
    QVERIFY2(!flags.testFlag(button), "the title bar has no buttons and no system menu");
  }
  // The reset button lies exactly over START, above it.
  QCOMPARE(reset()->geometry(), start()->geometry());
  const QObjectList& siblings = client->children();
  // Siblings stack in child order, later ones on top, so the higher index puts the reset button
  // over START.
  QVERIFY(siblings.indexOf(reset()) > siblings.indexOf(start()));

  QStringList bar;
  for (QAction* item : window_->menuBar()->actions()) {
    // " >" marks entries that open a submenu.
    bar << item->text() + (item->menu() != nullptr ? QStringLiteral(" >") : QString());
  }
  QCOMPARE(bar, (QStringList{"&File >", "&Minimize", "&Preview", "&Controller >", "&Help >"}));
  const auto items = [](QAction* menu) {
    QStringList texts;
    for (QAction* item : menu->menu()->actions()) {
      texts << item->text();
    }
    return texts;
  };
  // The File menu is the first bar entry, and its items are checked in order with their mnemonics.
  QCOMPARE(
      items(window_->menuBar()->actions().at(0)),
      (QStringList{"&Save As", "&Job Log...", "Job Log Lo&cation...", "&Fixed Number of Digits...",
                   "Serial F&ormat...", "S&pindle...", "&Load Position...", "F&ixture...",
                   "&Data Matrix...", "&Marking Rules...", "Serials from a Lis&t...", "E&xit"}));
  QCOMPARE(items(window_->menuBar()->actions().at(4)), (QStringList{"&Read Me", "&About"}));
}

// The names the tests and the operators' scripts use are the ones the window gives.
void MainWindowTest::everyNameOfTheWindowNamesOneOfItsObjects() {
  QCOMPARE(window_->objectName(), QLatin1String(names::kMainWindow));
  QStringList missing;
  // Collects every name without a child object, so one failure lists all the missing names.
  const auto find = [&](const char* name) {
    if (child<QObject>(name) == nullptr) {
      missing << QLatin1String(name);
    }
  };
  for (const char* name :
       {names::kClient, names::kDirectory, names::kFileName, names::kControllerShown,
        names::kFixedDigitsShown, names::kStartingNumber, names::kPlateCount, names::kTextHeight,
        names::kDepth, names::kSafeZ, names::kFeedRate, names::kStart, names::kReset,
        names::kResetTimer, names::kOrientationFrame, names::kZDirectionFrame, names::kZeroFrame,
        names::kOrientationPicture, names::kZPicture, names::kZeroPicture, names::kFlipArcs,
        names::kSaveAsItem, names::kJobLogItem, names::kFixedDigitsItem, names::kExitItem,
        names::kMinimizeItem, names::kPreviewItem, names::kControllerMenu, names::kReadMeItem,
        names::kAboutItem}) {
    find(name);
  }
  for (const char* name : names::kOrientationOptions) {
    find(name);
  }
  for (const char* name : names::kZOptions) {
    find(name);
  }
  // One Controller item per known profile, named by the shared prefix and the profile name.
  for (const ProfileName& row : kProfileNames) {
    find(qPrintable(QLatin1String(names::kControllerItemPrefix) +
                    QString::fromLatin1(row.name.data(), static_cast<qsizetype>(row.name.size()))));
  }
  QCOMPARE(missing, QStringList());
}

// Every menu entry and item and every button of the digits dialog can be reached
// with Alt and a letter, and no two entries of one menu share a letter.
void MainWindowTest::menusAndTheDigitsDialogOfferMnemonics() {
  QStringList problems;
  const auto check = [&problems](const QString& where, const QStringList& texts) {
    QStringList keys;
    for (const QString& text : texts) {
      // QKeySequence::mnemonic gives the Alt key for the letter after "&", so "&File" gives Alt+F.
      // Text without "&" gives an empty sequence.
      const QString key = QKeySequence::mnemonic(text).toString();
      if (key.isEmpty()) {
        problems << where + QStringLiteral(": no mnemonic in \"") + text + QLatin1Char('"');
      } else if (keys.contains(key)) {
        problems << where + QStringLiteral(": ") + key + QStringLiteral(" twice");
      }
      keys << key;
    }
  };
  const auto textsOf = [](const QList<QAction*>& items) {
    QStringList texts;
    for (QAction* item : items) {
      // Separators carry no text and take no key.
      if (!item->isSeparator()) {
        texts << item->text();
      }
    }
    return texts;
  };
  check(QStringLiteral("menu bar"), textsOf(window_->menuBar()->actions()));
  // Each submenu is checked separately. The same letter may appear in different menus.
  for (QAction* entry : window_->menuBar()->actions()) {
    if (entry->menu() != nullptr) {
      check(entry->text(), textsOf(entry->menu()->actions()));
    }
  }

  action(names::kFixedDigitsItem)->trigger();
  auto* dialog = child<QDialog>(names::kFixedDigitsDialog);
  QVERIFY(dialog);
  QVERIFY(QTest::qWaitForWindowExposed(dialog));
  QStringList buttons;
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    buttons << button->text();
  }
  // Exactly two push buttons are expected, and both need distinct mnemonics.
  QCOMPARE(buttons.size(), 2);
  check(QStringLiteral("Fixed Number of Digits dialog"), buttons);
  dialog->reject();
  QCOMPARE(problems, QStringList());
}

// What the program is written for, remembered from the last run, is in view
// before START: the Controller menu's choice and the fixed width.
void MainWindowTest::controllerAndFixedWidthAreShownAboveTheEntries() {
  QCOMPARE(shownText(names::kControllerShown), QStringLiteral("Controller: M98 sub-programs"));
  QCOMPARE(shownText(names::kFixedDigitsShown), QStringLiteral("Fixed Number of Digits: Off"));

  // Triggers the Controller item for GRBL, which the shown line must then name.
  action(qPrintable(QLatin1String(names::kControllerItemPrefix) + QStringLiteral("grbl")))
      ->trigger();
  chooseFixedDigits(QStringLiteral("6"));
  QCOMPARE(shownText(names::kControllerShown), QStringLiteral("Controller: GRBL"));
  QCOMPARE(shownText(names::kFixedDigitsShown), QStringLiteral("Fixed Number of Digits: 6"));

  // Both choices are stored, so a new window shows them before any entry is typed.
  restartWindow();
  // The width also reaches the window's own state, not only its label.
  QCOMPARE(window_->fixedDigits(), 6);
  QCOMPARE(shownText(names::kControllerShown), QStringLiteral("Controller: GRBL"));
  QCOMPARE(shownText(names::kFixedDigitsShown), QStringLiteral("Fixed Number of Digits: 6"));

  chooseFixedDigits(QStringLiteral("Off"));
  QCOMPARE(shownText(names::kFixedDigitsShown), QStringLiteral("Fixed Number of Digits: Off"));
}

// An open preview draws the numbers at the fixed width as soon as it is chosen.
void MainWindowTest::previewFollowsTheFixedWidthAtOnce() {
  action(names::kPreviewItem)->trigger();
  PreviewWindow* preview = window_->previewWindow();
  QVERIFY(preview);
  QVERIFY(QTest::qWaitForWindowExposed(preview));
  typeInto(startingNumber(), QStringLiteral("42"));
  // The preview takes entries after a delay, so the test waits until it draws "42".
  QTRY_COMPARE(preview->shownEntries().starting_number, std::string("42"));
  auto* caption = Named<QLabel>(preview, "PlateInfo");

  // Each tuple holds the dialog's caption, the width it sets and the number as drawn. "6" pads 42
  // to 000042, and "Off" leaves 42 as is.
  for (const auto& [width, digits, number] :
       {std::tuple{"6", 6, "000042"}, std::tuple{"4", 4, "0042"}, std::tuple{"Off", 0, "42"}}) {
    // Exactly one redraw per choice must follow, no more.
    const int before = preview->updateCount();
    chooseFixedDigits(QString::fromLatin1(width));
    QTRY_COMPARE(preview->shownEntries().digits, digits);
    QVERIFY2(caption->text().contains(QStringLiteral(": %1;").arg(QLatin1String(number))),
             qPrintable(caption->text()));
    QCOMPARE(preview->updateCount(), before + 1);
  }
}

void MainWindowTest::nextNumberHintShowsAtStartUpForTheJobsOfTheFixedWidth_data() {
  QTest::addColumn<int>("digitsAtStartUp");
  QTest::addColumn<QString>("hintAtStartUp");
  QTest::addColumn<QString>("widthChosen");
  QTest::addColumn<QString>("hintThen");
  // 000042 is another text than 42: a width no job has engraved has no hint.
  QTest::newRow("off, then 6 digits") << 0 << "next: 42"
                                      << "6"
                                      << "";
  QTest::newRow("6 digits, then off") << 6 << "next: 000042"
                                      << "Off"
                                      << "";
  // At 15 digits, 42 becomes 000000000000042. No job was logged at 2 digits, so that width has no
  // hint.
  QTest::newRow("15 digits, then 2 (the number is wider)")
      << 15 << "next: 000000000000042"
      << "2"
      << "";
}

// The hint in the empty Starting Number entry: the number after the last logged
// job of the same format and width, as it would be engraved, from the moment the
// window opens.
void MainWindowTest::nextNumberHintShowsAtStartUpForTheJobsOfTheFixedWidth() {
  QFETCH(int, digitsAtStartUp);
  QFETCH(QString, hintAtStartUp);
  QFETCH(QString, widthChosen);
  QFETCH(QString, hintThen);
  // No job has been logged yet, so the entry shows no hint.
  QCOMPARE(startingNumber()->placeholderText(), QString());  // nothing logged yet
  // The width is set directly, not through the dialog, so it is in effect when START is pressed.
  window_->setFixedDigits(digitsAtStartUp);
  // With the default count of 10, START engraves 32 to 41.
  typeInto(startingNumber(), QStringLiteral("32"));  // 32 to 41
  QTest::mouseClick(start(), Qt::LeftButton);
  QCOMPARE(TakeProblems(), QStringList());

  // The job log lives in the home folder, so a new window reads it at once.
  restartWindow();
  QCOMPARE(startingNumber()->text(), QString());
  // The hint may be filled after the window opens, so the test waits for it.
  QTRY_COMPARE(startingNumber()->placeholderText(), hintAtStartUp);
  chooseFixedDigits(widthChosen);
  QTRY_COMPARE(startingNumber()->placeholderText(), hintThen);
}

void MainWindowTest::startingNumberAcceptsDigitsOnly_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("look");
  QTest::addColumn<QString>("start");
  // Empty is not wrong, so the entry keeps its normal colour, but START cannot be offered without
  // a number.
  QTest::newRow("nothing yet") << ""
                               << "normal" << kNotReady;
  // Leading zeros are digits, and they are accepted as typed.
  QTest::newRow("leading zeros") << "0042"
                                 << "normal" << kReady;
  // Each row below contains a character other than a digit: the entry turns red and START is not
  // offered.
  QTest::newRow("letter") << "12a"
                          << "red" << kNotReady;
  QTest::newRow("minus sign") << "-5"
                              << "red" << kNotReady;
  QTest::newRow("leading space") << " 1"
                                 << "red" << kNotReady;
  QTest::newRow("decimal point") << "1.5"
                                 << "red" << kNotReady;
  QTest::newRow("thousands separator") << "1,000"
                                       << "red" << kNotReady;
}

void MainWindowTest::startingNumberAcceptsDigitsOnly() {
  QFETCH(QString, typed);
  QFETCH(QString, look);
  QFETCH(QString, start);
  typeInto(startingNumber(), typed);
  QCOMPARE(startingNumber()->text(), typed);  // never corrected, only coloured
  QCOMPARE(fieldLook(startingNumber()), look);
  QCOMPARE(startLook(), start);
}

void MainWindowTest::deletingTheBadCharacterMakesStartReady() {
  typeInto(startingNumber(), QStringLiteral("12a"));
  QCOMPARE(startLook(), kNotReady);
  // Removing the letter leaves "12", which is all digits.
  QTest::keyClick(startingNumber(), Qt::Key_Backspace);
  QCOMPARE(fieldLook(startingNumber()), QStringLiteral("normal"));
  QCOMPARE(startLook(), kReady);
  typeInto(startingNumber(), QStringLiteral("3"));  // one more digit keeps START ready
  QCOMPARE(startLook(), kReady);
}

void MainWindowTest::plateCountAcceptsDigitsOnly_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("look");
  QTest::addColumn<QString>("start");
  // Zero plates still count as ready.
  QTest::newRow("zero plates") << "0"
                               << "normal" << kReady;
  QTest::newRow("twelve") << "12"
                          << "normal" << kReady;
  QTest::newRow("twelve and a letter") << "12x"
                                       << "red" << kNotReady;
  // An emptied count looks normal but keeps START back.
  QTest::newRow("emptied") << ""
                           << "normal" << kNotReady;
}

void MainWindowTest::plateCountAcceptsDigitsOnly() {
  QFETCH(QString, typed);
  QFETCH(QString, look);
  QFETCH(QString, start);
  // A valid starting number, so START depends only on the count.
  typeInto(startingNumber(), QStringLiteral("5"));
  numberofPlates()->selectAll();
  // The default "10" is removed first, since typing appends at the cursor.
  QTest::keyClick(numberofPlates(), Qt::Key_Delete);
  typeInto(numberofPlates(), typed);
  QCOMPARE(fieldLook(numberofPlates()), look);
  QCOMPARE(startLook(), start);
}

void MainWindowTest::textHeightRule_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("look");
  QTest::addColumn<QString>("start");
  // Valid texts are their own data tags.
  const auto valid = [](const char* text) { QTest::newRow(text) << text << "normal" << kReady; };
  const auto invalid = [](const char* tag, const char* text) {
    QTest::newRow(tag) << text << "red" << kNotReady;
  };
  // Full stops after the digits are accepted, including a second point with no digit after it, as
  // in "1.2." and "12..".
  for (const char* text : {".124", "0.124", "1", "1.", ".5", "1.2.", "12..", "..."}) {
    valid(text);
  }
  // A digit after the second point is refused.
  invalid("digit after the second point", "1.2.3");
  invalid("digit after two points", "1..2");
  invalid("comma", "0,125");
  invalid("exponent", "1e-3");
  invalid("leading space", " .1");
  invalid("minus sign", "-.1");
  // A lone point is not refused, but it is no height either, so START stays back.
  QTest::newRow("a single point") << "."
                                  << "normal" << kNotReady;
  QTest::newRow("emptied") << ""
                           << "normal" << kNotReady;
}

void MainWindowTest::textHeightRule() {
  QFETCH(QString, text);
  QFETCH(QString, look);
  QFETCH(QString, start);
  typeInto(startingNumber(), QStringLiteral("7"));
  // setText sets the whole text in one change, unlike the typed entry in typedFullStopsCollapse.
  txtheight()->setText(text);
  // The text as set must stay, except where the window changes it, as in the nested run below.
  QCOMPARE(txtheight()->text(), text);
  QCOMPARE(fieldLook(txtheight()), look);
  QCOMPARE(startLook(), start);
}

void MainWindowTest::doubleFullStopBecomesOneInANestedRun() {
  typeInto(startingNumber(), QStringLiteral("7"));
  // The spy is connected after the window's own handler, so it hears each change only after that
  // handler has run.
  QSignalSpy changes(txtheight(), &QLineEdit::textChanged);
  txtheight()->setText(QStringLiteral(".."));
  // The run for ".." sets "." and the run for "." completes inside it, so this
  // spy, connected after the window, hears "." before "..".
  QCOMPARE(changes.size(), 2);
  QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("."));
  QCOMPARE(changes.at(1).at(0).toString(), QStringLiteral(".."));
  // What remains is the single point the inner run set: normal colour, but START not ready.
  QCOMPARE(txtheight()->text(), QStringLiteral("."));
  QCOMPARE(fieldLook(txtheight()), QStringLiteral("normal"));
  QCOMPARE(startLook(), kNotReady);
}

void MainWindowTest::typedFullStopsCollapse_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("start");
  QTest::newRow("two points") << ".."
                              << "." << kNotReady;
  QTest::newRow("three points") << "..."
                                << "." << kNotReady;
  // After a digit the points stay as typed, and "12.." is ready.
  QTest::newRow("digit and two points") << "12.."
                                        << "12.." << kReady;
  QTest::newRow("point and digits") << ".25"
                                    << ".25" << kReady;
}

void MainWindowTest::typedFullStopsCollapse() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  QFETCH(QString, start);
  typeInto(startingNumber(), QStringLiteral("7"));
  // The default .124 is removed first, so only the typed keys make the text.
  txtheight()->selectAll();
  QTest::keyClick(txtheight(), Qt::Key_Delete);
  typeInto(txtheight(), typed);
  QCOMPARE(txtheight()->text(), shown);
  QCOMPARE(startLook(), start);
}

void MainWindowTest::startFollowsTheFileNameOnlyAtTheNextFieldChange() {
  // The Save As form's name entry, which the form holds whether or not it is shown.
  auto* fileName = Named<QLineEdit>(form(), "FileName1");
  typeInto(startingNumber(), QStringLiteral("5"));
  QCOMPARE(startLook(), kReady);
  // Clearing the name does not re-check START, so START stays offered.
  fileName->clear();
  QCOMPARE(startLook(), kReady);  // the dialog does not re-evaluate START
  // A change to a field does re-check START, now with no name, so it is withdrawn.
  typeInto(startingNumber(), QStringLiteral("6"));
  QCOMPARE(startLook(), kNotReady);
  // Typing a name into the form does not re-check START either.
  typeInto(fileName, QStringLiteral("next.GC"));
  QCOMPARE(startLook(), kNotReady);
  // A digit appended to the height is a field change, so START is re-checked with the new name.
  typeInto(txtheight(), QStringLiteral("5"));
  QCOMPARE(startLook(), kReady);
}

void MainWindowTest::listsKeepTheirSelection() {
  auto* depth = child<QListWidget>("Depth");
  QListWidgetItem* selected = depth->selectedItems().value(0);
  QVERIFY(selected);
  // In a plain single-selection list a Ctrl-click on the selected item clears the selection. Here
  // the item must stay selected.
  QTest::mouseClick(depth->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    depth->visualItemRect(selected).center());
  QCOMPARE(depth->selectedItems().size(), 1);
  QCOMPARE(depth->selectedItems().first()->text(), QStringLiteral(".002"));
  // The arrow key moves the one selection to the next item.
  QTest::keyClick(depth, Qt::Key_Down);
  QCOMPARE(depth->selectedItems().size(), 1);
  QCOMPARE(depth->selectedItems().first()->text(), QStringLiteral(".003"));
}

void MainWindowTest::scrollingAListSelectsTheItemItBringsIntoView_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("gesture");
  QTest::addColumn<QString>("shown");
  // From the .002 default, the down arrow brings .003 into view and the up arrow .001.
  QTest::newRow("depth, the down arrow") << names::kDepth << "down arrow" << ".003";
  QTest::newRow("depth, the up arrow") << names::kDepth << "up arrow" << ".001";
  QTest::newRow("safe Z, the down arrow") << names::kSafeZ << "down arrow" << ".075";
  // From the default feed rate of 10, one wheel notch down gives 11 and up gives 9.
  QTest::newRow("feed rate, the wheel down") << names::kFeedRate << "wheel down" << "11";
  QTest::newRow("feed rate, the wheel up") << names::kFeedRate << "wheel up" << "9";
}

// The value in view is the value START uses: scrolling a one-row list selects the
// item it brings into view.
void MainWindowTest::scrollingAListSelectsTheItemItBringsIntoView() {
  QFETCH(QString, name);
  QFETCH(QString, gesture);
  QFETCH(QString, shown);
  QListWidget* scrolled = list(name);
  QScrollBar* bar = scrolled->verticalScrollBar();
  if (gesture.endsWith(QLatin1String("arrow"))) {
    // A click 3 pixels above the bar's bottom edge hits the down arrow, and one 2 pixels below its
    // top edge hits the up arrow.
    const int y = gesture.startsWith(QLatin1String("down")) ? bar->height() - 3 : 2;
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, y));
  } else {
    // Wheel scrolling is set to one line per notch so one notch moves exactly one item. The old
    // value is restored afterwards.
    const int lines = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(1);
    const QPoint centre = scrolled->viewport()->rect().center();
    // 120 is one notch of angle delta, and negative means toward the user, that is, down.
    QWheelEvent wheel(centre, scrolled->viewport()->mapToGlobal(centre), QPoint(),
                      QPoint(0, gesture.endsWith(QLatin1String("down")) ? -120 : 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent straight to the viewport, where a list widget takes wheel events.
    QApplication::sendEvent(scrolled->viewport(), &wheel);
    QApplication::setWheelScrollLines(lines);
  }
  QCOMPARE(scrolled->selectedItems().size(), 1);
  QListWidgetItem* selected = scrolled->selectedItems().first();
  QCOMPARE(selected->text(), shown);
  // The newly selected item fills the view, leaving no half-scrolled row.
  QCOMPARE(scrolled->visualItemRect(selected), scrolled->viewport()->rect());

  // START must write the value in view, so the program is compared with a job that differs from
  // the defaults only in that value.
  typeInto(startingNumber(), QStringLiteral("5"));
  QTest::mouseClick(start(), Qt::LeftButton);
  QCOMPARE(TakeProblems(), QStringList());
  JobSettings job;
  job.starting_number = "5";
  (name == QLatin1String(names::kDepth)   ? job.depth
   : name == QLatin1String(names::kSafeZ) ? job.safe_z
                                          : job.feed_rate) = shown.toStdString();
  QCOMPARE(readAll(defaultOutput()), ExpectedProgram(job));
}

void MainWindowTest::aFocusedListLooksFocused_data() {
  QTest::addColumn<QString>("name");
  for (const char* name : {names::kDepth, names::kSafeZ, names::kFeedRate}) {
    QTest::newRow(name) << QString::fromLatin1(name);
  }
}

// A one-row list's item fills its view, highlighted: the keyboard's place must
// still be seen on it.
void MainWindowTest::aFocusedListLooksFocused() {
  QFETCH(QString, name);
  // hasFocus is only true in the active window.
  activate();
  QListWidget* focused = list(name);
  // The image without focus is taken first, so the difference isolates the focus mark.
  startingNumber()->setFocus(Qt::TabFocusReason);
  const QImage without = focused->grab().toImage();
  focused->setFocus(Qt::TabFocusReason);
  QVERIFY(focused->hasFocus());
  const QImage with = focused->grab().toImage();
  QCOMPARE(with.size(), without.size());
  // Only pixels whose grey level changed by more than 64 are counted, which ignores slight colour
  // shifts.
  int marked = 0;  // pixels that plainly changed
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      marked += std::abs(qGray(with.pixel(x, y)) - qGray(without.pixel(x, y))) > 64 ? 1 : 0;
    }
  }
  // A dotted frame around the item: at least a fifth of its outline.
  const QSize item = focused->viewport()->size() * focused->devicePixelRatio();
  // For a 60 by 20 viewport at ratio 1, at least (60 + 20) * 2 / 5 = 32 pixels must change.
  QVERIFY2(marked >= (item.width() + item.height()) * 2 / 5,
           qPrintable(QStringLiteral("%1 pixels changed").arg(marked)));
}

void MainWindowTest::tabIntoAnOptionGroupLandsOnTheCheckedButton_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<bool>("backwards");
  // A button clicked before tabbing moves the checked button away from the default.
  QTest::addColumn<int>("chosen");  // clicked first; 0 for the defaults
  QTest::addColumn<QString>("lands");
  // Tab from the last list enters X Y Selection on its checked button, Option2 by default.
  QTest::newRow("into X Y Selection") << names::kFeedRate << false << 0 << "Option2";
  // The arc check box follows the orientation buttons, so Shift+Tab from it enters the group from
  // behind.
  QTest::newRow("back into X Y Selection") << names::kFlipArcs << true << 0 << "Option2";
  QTest::newRow("into X Y Selection after a choice")
      << names::kFeedRate << false << 7 << "Option7";
  QTest::newRow("into Z Selection") << names::kFlipArcs << false << 0 << "Option9";
  // The Units choice, above the entries, comes first in the window.
  QTest::newRow("back into Z Selection") << names::kUnits << true << 0 << "Option9";
  QTest::newRow("back into Z Selection after a choice")
      << names::kUnits << true << 10 << "Option10";
}

void MainWindowTest::tabIntoAnOptionGroupLandsOnTheCheckedButton() {
  QFETCH(QString, from);
  QFETCH(bool, backwards);
  QFETCH(int, chosen);
  QFETCH(QString, lands);
  activate();
  if (chosen != 0) {
    clickOption(chosen);
  }
  auto* start = child<QWidget>(qPrintable(from));
  // The starting widget is focused directly, so only the one Tab key under test moves focus.
  start->setFocus(Qt::OtherFocusReason);
  QVERIFY(start->hasFocus());
  // Backtab is sent with Shift held, as the keyboard sends it.
  QTest::keyClick(start, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                  backwards ? Qt::ShiftModifier : Qt::NoModifier);
  QVERIFY(QApplication::focusWidget() != nullptr);
  QCOMPARE(QApplication::focusWidget()->objectName(), lands);
}

void MainWindowTest::optionShowsItsPictureAtOnce_data() {
  QTest::addColumn<int>("option");
  QTest::addColumn<QString>("picture");
  QTest::addColumn<QImage>("shown");
  for (int n = 1; n <= 8; ++n) {
    // Each of the eight orientations must show its own drawing in xypicture.
    QTest::addRow("Option%d", n) << n << "xypicture" << OrientationIllustration(n).toImage();
  }
  // Option9 is the default, so only Option10 changes the Z picture. Going back to Option9 is
  // checked in the test.
  QTest::newRow("Option10") << 10 << "zpicture" << ZIllustration(ZDirection::Minus).toImage();
}

void MainWindowTest::optionShowsItsPictureAtOnce() {
  QFETCH(int, option);
  QFETCH(QString, picture);
  QFETCH(QImage, shown);
  // Option2 is already checked, and clicking it would change nothing, so the test moves away
  // first.
  if (option == 2) {
    clickOption(7);  // away from the default first
  }
  clickOption(option);
  QVERIFY(child<QLabel>(qPrintable(picture))->pixmap().toImage() == shown);
  if (option == 10) {
    clickOption(9);
    // Back on Option9, the plus drawing returns.
    QVERIFY(child<QLabel>("zpicture")->pixmap().toImage() ==
            ZIllustration(ZDirection::Plus).toImage());
  }
}

void MainWindowTest::illustrationsAreDistinctLineDrawings() {
  QList<QImage> pictures;
  for (int n = 1; n <= 8; ++n) {
    pictures << OrientationIllustration(n).toImage();
  }
  pictures << ZIllustration(ZDirection::Plus).toImage()
           << ZIllustration(ZDirection::Minus).toImage() << XYZeroIllustration().toImage();
  // Every picture is checked, and each one is compared with all earlier ones.
  for (qsizetype i = 0; i < pictures.size(); ++i) {
    const QImage& picture = pictures.at(i);
    QCOMPARE(picture.size(), QSize(150, 75));
    int black = 0;
    int white = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const int grey = qGray(picture.pixel(x, y));
        // Grey below 64 counts as line and above 240 as background. Values in between count as
        // neither.
        black += grey < 64 ? 1 : 0;
        white += grey > 240 ? 1 : 0;
      }
    }
    QVERIFY2(black > 150, qPrintable(QStringLiteral("picture %1 has almost no lines").arg(i)));
    // At 150 by 75 that means more than 7875 of the 11250 pixels are white.
    QVERIFY2(white > picture.width() * picture.height() * 7 / 10,
             qPrintable(QStringLiteral("picture %1 is not drawn on white").arg(i)));
    for (qsizetype j = 0; j < i; ++j) {
      QVERIFY2(pictures.at(j) != picture,
               qPrintable(QStringLiteral("pictures %1 and %2 are alike").arg(j).arg(i)));
    }
  }
}

void MainWindowTest::startWritesWhatTheGeneratorWrites_data() {
  QTest::addColumn<QString>("startingNumber");
  QTest::addColumn<QString>("count");
  QTest::addColumn<QString>("height");
  QTest::addColumn<QString>("depth");
  QTest::addColumn<QString>("safe_z");
  QTest::addColumn<QString>("feed_rate");
  QTest::addColumn<int>("orientation");
  QTest::addColumn<bool>("zMinus");
  QTest::addColumn<bool>("arcsSwapped");
  // The height shown after START, which START may round or tidy.
  QTest::addColumn<QString>("heightShown");
  QTest::newRow("defaults across 99 to 100") << "98"
                                             << "3"
                                             << ".124"
                                             << ".002"
                                             << ".050"
                                             << "10" << 2 << false << false << ".124";
  // .25 is rounded to 0.248, as textHeightKeepsWhatWasTypedUnlessStartChangedIt describes.
  QTest::newRow("every other choice") << "1234"
                                      << "2"
                                      << ".25"
                                      << ".020"
                                      << "1.000"
                                      << ".5" << 7 << true << true << "0.248";
  QTest::newRow("the smallest height") << "5"
                                            << "1"
                                            << ".04"
                                            << ".001"
                                            << ".025"
                                            << "30" << 5 << false << false << ".04";
  // The trailing points are dropped and a leading zero is added: .04... is shown as 0.04.
  QTest::newRow("full stops after the digits") << "0042"
                                    << "2"
                                    << ".04..."
                                    << ".010"
                                    << ".100"
                                    << "1" << 4 << true << false << "0.04";
  QTest::newRow("second full stop") << "7"
                                    << "1"
                                    << "1.2."
                                    << ".005"
                                    << ".500"
                                    << "15" << 8 << false << true << "1.2";
  QTest::newRow("zero plates") << "1"
                               << "0"
                               << ".124"
                               << ".002"
                               << ".050"
                               << "10" << 1 << false << false << ".124";
}

void MainWindowTest::startWritesWhatTheGeneratorWrites() {
  QFETCH(QString, startingNumber);
  QFETCH(QString, count);
  QFETCH(QString, height);
  QFETCH(QString, depth);
  QFETCH(QString, safe_z);
  QFETCH(QString, feed_rate);
  QFETCH(int, orientation);
  QFETCH(bool, zMinus);
  QFETCH(bool, arcsSwapped);
  QFETCH(QString, heightShown);

  // this-> is needed because the QFETCH local of the same name hides the accessor.
  typeInto(this->startingNumber(), startingNumber);
  // The selected default count is replaced by the typed one.
  numberofPlates()->selectAll();
  typeInto(numberofPlates(), count);
  // The height is set whole, so the texts with several points arrive unchanged.
  txtheight()->setText(height);
  selectInList(child<QListWidget>("Depth"), depth);
  selectInList(child<QListWidget>("Zsafe"), safe_z);
  selectInList(child<QListWidget>("Feedrate"), feed_rate);
  clickOption(orientation);
  clickOption(zMinus ? 10 : 9);
  // The box starts unchecked, so one click swaps the arc codes.
  if (arcsSwapped) {
    QTest::mouseClick(child<QCheckBox>("FlipG2withG3Checkbox"), Qt::LeftButton);
  }
  QCOMPARE(startLook(), kReady);

  QTest::mouseClick(start(), Qt::LeftButton);
  QCOMPARE(TakeProblems(), QStringList());

  // The expected job is built from the same texts, not from what the window shows after START.
  JobSettings job;
  job.starting_number = startingNumber.toStdString();
  job.plate_count = count.toStdString();
  job.text_height = height.toStdString();
  job.depth = depth.toStdString();
  job.safe_z = safe_z.toStdString();
  job.feed_rate = feed_rate.toStdString();
  // The helpers set the job fields that the option number, the Z direction and the arc swap stand
  // for.
  ApplyOrientation(job, orientation);
  ApplyZDirection(job, zMinus ? ZDirection::Minus : ZDirection::Plus);
  ApplyArcCodes(job, arcsSwapped);
  QCOMPARE(readAll(defaultOutput()), ExpectedProgram(job));
  QCOMPARE(txtheight()->text(), heightShown);
  // Only the program is left in the home folder, with no temporary file beside it.
  QCOMPARE(homeEntries(), QStringList{"Engraving_M2.GC"});
}

void MainWindowTest::wholeCycle() {
  // The focus checks after the reset need the active window.
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  // With a count of 3, the job engraves 98 to 100.
  typeInto(startingNumber(), QStringLiteral("98"));
  numberofPlates()->selectAll();
  typeInto(numberofPlates(), QStringLiteral("3"));
  clickOption(6);
  QCOMPARE(startLook(), kReady);

  // Measures the wait from the START click.
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(start(), Qt::LeftButton);
  QCOMPARE(TakeProblems(), QStringList());

  JobSettings job;
  job.starting_number = "98";
  job.plate_count = "3";
  ApplyOrientation(job, 6);
  QCOMPARE(readAll(defaultOutput()), ExpectedProgram(job));

  // Written, waiting: inputs locked, the red reset button over START, disabled.
  QCOMPARE(lockedInputs(), (QStringList{"StartingNumber", "NumberofPlates", "Txtheight", "Depth",
                                        "Zsafe", "Feedrate", "Frame1", "Frame2",
                                        "FlipG2withG3Checkbox"}));
  QVERIFY(reset()->isVisible());
  QVERIFY(!reset()->isEnabled());
  QCOMPARE(reset()->text(), kResetCaption);
  // Pure red, the same value ColourName calls "red".
  QCOMPARE(reset()->palette().color(QPalette::Button), QColor(255, 0, 0));
  QCOMPARE(startLook(), kReady);  // beneath the reset button, as the last readiness step left it
  QCOMPARE(txtheight()->text(), QStringLiteral(".124"));  // as typed: the height engraved
  // Exit, Minimize, Read Me and About do not change the job, so they stay usable.
  for (const char* item : {"actionExit", "actionMinimize", "actionReadMe", "actionAbout"}) {
    QVERIFY2(action(item)->isEnabled(), item);
  }

  // The reset becomes available after two seconds, not before.
  QTRY_VERIFY_WITH_TIMEOUT(reset()->isEnabled(), 3000);
  // 2000 ms minus 100 ms of tolerance for timer precision.
  QVERIFY2(clock.elapsed() >= 1900, qPrintable(QStringLiteral("after %1 ms").arg(clock.elapsed())));
  // The wait ran once and stopped.
  QVERIFY(!child<QTimer>("Timer1")->isActive());
  QCOMPARE(reset()->text(), kResetCaption);

  QTest::mouseClick(reset(), Qt::LeftButton);
  QVERIFY(!reset()->isVisible());
  QVERIFY(lockedInputs().isEmpty());
  // Only the starting number is cleared and the count returns to 10. Height, option and list
  // choices are kept for the next run.
  QCOMPARE(startingNumber()->text(), QString());
  QVERIFY2(startingNumber()->hasFocus(), "the next starting number can be typed at once");
  QCOMPARE(numberofPlates()->text(), QStringLiteral("10"));
  QCOMPARE(startLook(), kNotReady);
  QCOMPARE(txtheight()->text(), QStringLiteral(".124"));
  QVERIFY(child<QRadioButton>("Option6")->isChecked());
  QCOMPARE(child<QListWidget>("Depth")->selectedItems().first()->text(), QStringLiteral(".002"));

  // The next run needs only a starting number.
  typeInto(startingNumber(), QStringLiteral("101"));
  QCOMPARE(startLook(), kReady);
  QTest::mouseClick(start(), Qt::LeftButton);
  QCOMPARE(TakeProblems(), QStringList());
  job.starting_number = "101";
  // The count reverted to its default of 10, so the second job engraves 101 to 110.
  job.plate_count = "10";
  QCOMPARE(readAll(defaultOutput()), ExpectedProgram(job));
}

// While the written job waits for the reset nothing it was written with can change:
// the check box would make the preview draw arcs the file does not have, and Save As
// would rename the file beside "File Saved" while the file on the disk keeps its name.
void MainWindowTest::everyInputIsLockedUntilTheResetAndTheCheckBoxAppliesNextTime() {
  shortenResetWait();  // the two seconds themselves are wholeCycle's
  // Taken while editing, so the same set can be expected back after the reset.
  const QStringList editing = unlockedInputs();
  // Shown before START, so the lock must also reach a form that is already open.
  form()->show();  // an open Save As dialog too
  QVERIFY(QTest::qWaitForWindowExposed(form()));
  typeInto(startingNumber(), QStringLiteral("1"));
  QTest::mouseClick(start(), Qt::LeftButton);
  QCOMPARE(TakeProblems(), QStringList());
  QVERIFY(reset()->isVisible());
  // Only what shows, opens a window or leaves stays.
  QCOMPARE(unlockedInputs(),
           (QStringList{"actionAbout", "actionExit", "actionJobLog", "actionMinimize",
                        "actionPreview", "actionReadMe"}));
  // A disabled form cannot change the name the written file is shown under.
  QVERIFY2(!form()->isEnabled(), "the open Save As dialog can still rename the file");
  auto* box = child<QCheckBox>("FlipG2withG3Checkbox");
  // The click lands on the caption, not the box. Clicking the caption also toggles a check box.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(60, 10));  // on the caption
  QVERIFY(!box->isChecked());
  pressReset();
  // The reset restores exactly what was usable before START.
  QCOMPARE(unlockedInputs(), editing);
  QVERIFY(form()->isEnabled());

  // The click that was ignored while locked now takes effect.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(60, 10));
  QVERIFY(box->isChecked());

  typeInto(startingNumber(), QStringLiteral("11"));  // after 1 to 10: no number engraved twice
  QTest::mouseClick(start(), Qt::LeftButton);
  JobSettings job;
  job.starting_number = "11";
  ApplyArcCodes(job, true);
  // The new setting reaches the next program, not the one already written.
  QCOMPARE(readAll(defaultOutput()), ExpectedProgram(job));
}

void MainWindowTest::textHeightKeepsWhatWasTypedUnlessStartChangedIt_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<double>("engraved");  // inches
  QTest::addColumn<bool>("kept");        // the box still says what was typed
  QTest::newRow("a height engraved as typed") << ".124" << 0.124 << true;
  QTest::newRow("with its leading zero") << "0.124" << 0.124 << true;
  // .25 is engraved at 0.248 and the box is changed to say so.
  QTest::newRow("rounded to a quarter height of three decimals") << ".25" << 0.248 << false;
}

void MainWindowTest::textHeightKeepsWhatWasTypedUnlessStartChangedIt() {
  QFETCH(QString, typed);
  QFETCH(double, engraved);
  QFETCH(bool, kept);
  txtheight()->selectAll();
  typeInto(txtheight(), typed);
  typeInto(startingNumber(), QStringLiteral("1"));
  QTest::mouseClick(start(), Qt::LeftButton);
  QCOMPARE(TakeProblems(), QStringList());
  QVERIFY(reset()->isVisible());
  // The text kept or changed, whichever the row expects.
  QCOMPARE(txtheight()->text() == typed, kept);
  QCOMPARE(txtheight()->text().toDouble(), engraved);
}

void MainWindowTest::nothingRunsStartUnderTheResetButton_data() {
  QTest::addColumn<int>("gesture");
  QTest::addColumn<bool>("tickMeanwhile");  // a click on the locked check box meanwhile
  // The enum order gives the 0 to 3 values the switch in the test uses.
  enum Gesture { Mouse, Space, Enter, Return };
  QTest::newRow("mouse") << int{Mouse} << false;
  QTest::newRow("space") << int{Space} << false;
  QTest::newRow("space after a check-box change") << int{Space} << true;
  QTest::newRow("enter") << int{Enter} << false;
  QTest::newRow("return after a check-box change") << int{Return} << true;
}

// After START the job is done: whatever reaches the START button beneath the reset
// button writes nothing and does not restart the wait; the keyboard goes to the
// reset button once it can be pressed.
void MainWindowTest::nothingRunsStartUnderTheResetButton() {
  QFETCH(int, gesture);
  QFETCH(bool, tickMeanwhile);
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  // A 500 ms wait, short enough to time inside the test.
  child<QTimer>("Timer1")->setInterval(500);
  typeInto(startingNumber(), QStringLiteral("5"));
  QTest::mouseClick(start(), Qt::LeftButton);
  QCOMPARE(TakeProblems(), QStringList());
  QVERIFY(reset()->isVisible());
  // START hands the keyboard away at once.
  QVERIFY2(!start()->hasFocus(), "the keyboard left START");
  // The program is overwritten with a marker, so any second write would show.
  const QByteArray marker("written once\r\n");
  WriteFile(defaultOutput(), marker);
  if (tickMeanwhile) {
    // A click on the locked box must not bring START back to life.
    QTest::mouseClick(child<QCheckBox>("FlipG2withG3Checkbox"), Qt::LeftButton, {}, QPoint(60, 10));
  }
  // 300 ms into the 500 ms wait. A restarted wait would end at 800 ms, beyond the 400 ms allowed
  // below.
  QTest::qWait(300);
  // Focus is forced back onto START, as a Tab could do, so the key gestures reach it.
  start()->setFocus();  // as a Tab could bring it back
  switch (gesture) {
    case 0:
      QTest::mouseClick(start(), Qt::LeftButton);
      break;
    case 1:
      QTest::keyClick(start(), Qt::Key_Space);
      break;
    case 2:
      QTest::keyClick(start(), Qt::Key_Enter);
      break;
    default:
      QTest::keyClick(start(), Qt::Key_Return);
      break;
  }
  // No gesture wrote anything: the marker is intact.
  QCOMPARE(readAll(defaultOutput()), marker);
  QCOMPARE(TakeProblems(), QStringList());
  // The wait was not restarted: the reset comes 500 ms after the one START.
  QTRY_VERIFY_WITH_TIMEOUT(reset()->isEnabled(), 400);
  QVERIFY2(reset()->hasFocus(), "the reset button takes the keyboard");
  // Space presses the focused reset button.
  QTest::keyClick(reset(), Qt::Key_Space);
  QVERIFY(!reset()->isVisible());
  QVERIFY(startingNumber()->hasFocus());
  // The reset itself writes nothing either.
  QCOMPARE(readAll(defaultOutput()), marker);
}

// Locked, the three typed entries look alike: the style's grey for a disabled entry.
void MainWindowTest::lockedEntriesAllTurnGrey() {
  // Shortened, although only the locked state is checked here.
  shortenResetWait();
  typeInto(startingNumber(), QStringLiteral("5"));
  QTest::mouseClick(start(), Qt::LeftButton);
  QVERIFY(reset()->isVisible());
  for (QLineEdit* field : {startingNumber(), numberofPlates(), txtheight()}) {
    QVERIFY2(!field->isEnabled(), qPrintable(field->objectName()));
    // Both the disabled and the active Base match the application palette, so no colour set by the
    // window remains on the entry.
    QCOMPARE(field->palette().color(QPalette::Disabled, QPalette::Base),
             QApplication::palette(field).color(QPalette::Disabled, QPalette::Base));
    QCOMPARE(field->palette().color(QPalette::Active, QPalette::Base),
             QApplication::palette(field).color(QPalette::Active, QPalette::Base));
  }
  // The two colours differ in this style, so the comparison above tells the states apart.
  QVERIFY(QApplication::palette().color(QPalette::Disabled, QPalette::Base) !=
          QApplication::palette().color(QPalette::Active, QPalette::Base));
}

// START follows a link to the file it names, also before that file exists (the
// link stays); an existing file keeps its owner and group (run as the superuser).
void MainWindowTest::startReplacesTheFileALinkNamesAndKeepsItsOwner() {
  QVERIFY(QDir().mkdir(home_->filePath(QStringLiteral("programs"))));
  // QFile::link takes the target first. The link at the default output points to
  // programs/today.GC, which does not exist yet.
  QVERIFY(QFile::link(QStringLiteral("programs/today.GC"), defaultOutput()));
  shortenResetWait();
  typeInto(startingNumber(), QStringLiteral("7"));
  QTest::mouseClick(start(), Qt::LeftButton);
  QCOMPARE(TakeProblems(), QStringList());
  const QString today = home_->filePath(QStringLiteral("programs/today.GC"));
  // START created the target through the link.
  QVERIFY(QFileInfo(today).isFile());
  // The link itself is still in place.
  QCOMPARE(QFileInfo(defaultOutput()).symLinkTarget(), today);

  // Giving the file to another user's id needs the superuser, so other runs skip the rest.
  if (::chown(QFile::encodeName(today).constData(), 65534, 65534) != 0) {
    QSKIP("giving a file to another user needs the superuser");
  }
  pressReset();
  typeInto(startingNumber(), QStringLiteral("8"));
  QTest::mouseClick(start(), Qt::LeftButton);
  QCOMPARE(TakeProblems(), QStringList());
  struct stat written {};
  QCOMPARE(::stat(QFile::encodeName(today).constData(), &written), 0);
  // The second START replaced the file but kept the owner and group it was given.
  QCOMPARE(written.st_uid, uid_t{65534});
  QCOMPARE(written.st_gid, gid_t{65534});
  // The file holds the new job, numbered 8.
  QVERIFY(readAll(today).contains(";8\r\n"));
}

// Rows put these bytes where the refused job would write, so an unchanged file shows nothing was
// written.
const QByteArray kEarlierProgram("an earlier program\r\n");

// Opens a new folder `name` of the home folder in File > Save As, as the operator
// does, so that START writes there; returns its path.
QString MainWindowTest::chooseNewFolder(const QString& name) {
  const QString folder = home_->filePath(name);
  // Returns empty when the folder cannot be made, so the row's message check fails.
  if (!QDir().mkdir(folder)) {
    return {};
  }
  action("actionSaveAs")->trigger();  // the dialog lists the new folder when shown
  // The Save As form's folder list.
  auto* dir = Named<DirectoryList>(form(), "Dir1");
  if (!QTest::qWaitForWindowExposed(form())) {
    return {};
  }
  // Items are laid out before their rectangles are read. Without this, visualItemRect can be empty
  // before the first paint.
  dir->doItemsLayout();
  for (int i = 0; i < dir->count(); ++i) {
    if (DirectoryList::entryPath(dir->item(i)) == folder) {
      const QPoint centre = dir->visualItemRect(dir->item(i)).center();
      // The click selects the entry and the double click opens it, as with the mouse.
      QTest::mouseClick(dir->viewport(), Qt::LeftButton, {}, centre);
      QTest::mouseDClick(dir->viewport(), Qt::LeftButton, {}, centre);
    }
  }
  // Empty unless the window now writes into the new folder.
  return window_->outputLocation().folder == folder ? folder : QString();
}

void MainWindowTest::refusedStartLeavesTheWindowEditing_data() {
  QTest::addColumn<QString>("startingNumber");
  QTest::addColumn<QString>("count");
  QTest::addColumn<RefusalScene>("scene");
  // <path> is replaced with what arrange returned.
  QTest::addColumn<QStringList>("message");  // fragments; <path> is the folder or file concerned
  // Each row sets the starting number, the count, the scene and the message fragments.
  const auto row = [](const char* name, const char* start, const char* count,
                      const RefusalScene& scene, QStringList message) {
    QTest::newRow(name) << start << count << scene << message;
  };
  // An earlier program at the default output: it must stay as it was.
  const RefusalScene earlierProgram{[](MainWindowTest& t) {
                                      // The earlier program stays at the default output for rows
                                      // that refuse before writing.
                                      WriteFile(t.defaultOutput(), kEarlierProgram);
                                      // An empty path, because these messages name no file.
                                      return QString();
                                    },
                                    nullptr, nullptr};

  // 32767 is one more than the largest count allowed.
  row("more than 32766 plates", "1", "32767", earlierProgram,
      {"32766", "Number of Items to Engrave"});
  // With a count of 2, the job would reach 999999999999999 + 1 = 1000000000000000, which has 16
  // digits.
  row("a plate number of 16 digits", "999999999999999", "2", earlierProgram,
      {"16 or more digits", "Starting Number"});
  // Never raised behind the operator's back: the smallest is named.
  row("a text height below the smallest", "1", "10",
      RefusalScene{earlierProgram.arrange,
                   [](MainWindowTest& t) { t.txtheight()->setText(QStringLiteral(".03")); },
                   nullptr},
      {"below the smallest, .040 inches", "Enter a larger Text Height"});
  // The name is cleared after START was offered, since the form does not re-check START.
  row("empty file name", "1", "10",
      RefusalScene{earlierProgram.arrange,
                   // After the last readiness step, so that START is still offered.
                   [](MainWindowTest& t) { Named<QLineEdit>(t.form(), "FileName1")->clear(); },
                   nullptr},
      {"No file name", "File > Save As"});
  row("missing folder", "1", "10",
      RefusalScene{[](MainWindowTest& t) {
                     const QString jobs = t.chooseNewFolder(QStringLiteral("jobs"));
                     // The folder is chosen and then removed, so the window points at a folder
                     // that is gone.
                     return !jobs.isEmpty() && QDir(jobs).removeRecursively()
                                ? jobs
                                : QStringLiteral("(no folder)");
                   },
                   nullptr, nullptr},
      {"<path>", "does not exist", "File > Save As"});
  row("name is a folder", "1", "10",
      RefusalScene{[](MainWindowTest& t) {
                     // A folder standing where the program file should go.
                     return QDir().mkdir(t.defaultOutput()) ? t.defaultOutput()
                                                            : QStringLiteral("(no folder)");
                   },
                   nullptr, nullptr},
      {"<path>", "is a folder", "File > Save As"});
  // Renaming the program over a pipe or a device would replace it with a plain file.
  row("name is a pipe", "1", "10",
      RefusalScene{[](MainWindowTest& t) {
                     // A named pipe at the output path.
                     return ::mkfifo(QFile::encodeName(t.defaultOutput()).constData(), 0600) == 0
                                ? t.defaultOutput()
                                : QStringLiteral("(no pipe)");
                   },
                   nullptr,
                   [](MainWindowTest& t) {
                     // The pipe must still be there and not a regular file.
                     QVERIFY2(!QFileInfo(t.defaultOutput()).isFile(),
                              "the pipe was replaced by a file");
                   }},
      {"<path>", "not a regular file", "File > Save As"});
  // The superuser ignores permissions, so this row would write.
  if (::geteuid() != 0) {  // permissions do not stop root
    row("read-only folder", "1", "10",
        RefusalScene{
            [](MainWindowTest& t) {
              const QString jobs = t.chooseNewFolder(QStringLiteral("jobs"));
              if (jobs.isEmpty()) {
                return QStringLiteral("(no folder)");
              }
              WriteFile(jobs + QStringLiteral("/Engraving_M2.GC"), kEarlierProgram);
              // Read and search only, for the owner: the folder cannot be written.
              QFile::setPermissions(jobs, QFile::ReadOwner | QFile::ExeOwner);
              return jobs;
            },
            nullptr,
            [](MainWindowTest& t) {
              const QString jobs = t.home_->filePath(QStringLiteral("jobs"));
              // Write permission is given back first, so the comparison can run and cleanup can
              // remove the folder.
              QFile::setPermissions(jobs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
              QCOMPARE(readAll(jobs + QStringLiteral("/Engraving_M2.GC")), kEarlierProgram);
            }},
        {"<path>", "cannot be written", "File > Save As"});
  }
  row("link loop", "1", "10",
      RefusalScene{[](MainWindowTest& t) {
                     // The two links point at each other, so following them never ends and the
                     // system reports too many levels.
                     QFile::link(QStringLiteral("loop.GC"), t.defaultOutput());
                     QFile::link(QStringLiteral("Engraving_M2.GC"),
                                 t.home_->filePath(QStringLiteral("loop.GC")));
                     return t.defaultOutput();
                   },
                   nullptr, nullptr},
      {"<path>", "too many levels of symbolic links", "File > Save As"});
  if (::geteuid() == 0) {  // only the superuser can give a link to another user
    row("another user's link in a shared folder", "1", "10",
        RefusalScene{
            [](MainWindowTest& t) {
              // The home folder made shared like /tmp, and a link someone else left in it.
              WriteFile(t.home_->filePath(QStringLiteral("theirs.GC")), kEarlierProgram);
              QFile::link(QStringLiteral("theirs.GC"), t.defaultOutput());
              // lchown changes the link itself, not its target. 01777 makes the folder
              // world-writable with the sticky bit, like /tmp.
              const bool given =
                  ::lchown(QFile::encodeName(t.defaultOutput()).constData(), 65534, 65534) == 0 &&
                  ::chmod(QFile::encodeName(t.home_->path()).constData(), 01777) == 0;
              return given ? t.defaultOutput() : QStringLiteral("(no link of another user)");
            },
            nullptr,
            [](MainWindowTest& t) {
              // The other user's file is untouched, and the home folder is given back 0700.
              QCOMPARE(readAll(t.home_->filePath(QStringLiteral("theirs.GC"))), kEarlierProgram);
              QCOMPARE(::chmod(QFile::encodeName(t.home_->path()).constData(), 0700), 0);
            }},
        {"<path>", "symbolic link in a shared folder", "File > Save As"});
  }
}

void MainWindowTest::refusedStartLeavesTheWindowEditing() {
  QFETCH(QString, startingNumber);
  QFETCH(QString, count);
  QFETCH(RefusalScene, scene);
  QFETCH(QStringList, message);

  // Arrange runs first, so the home snapshot already includes what it created.
  const QString concerned = scene.arrange(*this);
  const QStringList before = homeEntries();

  typeInto(this->startingNumber(), startingNumber);
  numberofPlates()->selectAll();
  typeInto(numberofPlates(), count);
  // START must be offered before beforeStart runs.
  QCOMPARE(startLook(), kReady);
  // beforeStart runs after the last readiness check, so START is still offered.
  if (scene.beforeStart) {
    scene.beforeStart(*this);
  }
  // The height as shown before START, which the refusal must leave alone.
  const QString height = txtheight()->text();
  QTest::mouseClick(start(), Qt::LeftButton);

  const QStringList problems = TakeProblems();
  // Exactly one warning per refused START.
  QCOMPARE(problems.size(), 1);
  // Taken by copy, so the placeholder can be replaced.
  for (QString fragment : message) {
    fragment.replace(QStringLiteral("<path>"), concerned);
    QVERIFY2(
        problems.first().contains(fragment),
        qPrintable(QStringLiteral("\"%1\" does not say \"%2\"").arg(problems.first(), fragment)));
  }
  // Every refusal says plainly that nothing was written.
  QVERIFY2(problems.first().contains(QStringLiteral("Nothing was written")),
           qPrintable(problems.first()));
  // Advice naming the starting number may appear at most once, in any case.
  QVERIFY2(problems.first().count(QStringLiteral("starting number"), Qt::CaseInsensitive) <= 1,
           qPrintable(QStringLiteral("the advice is given once: ") + problems.first()));

  // Straight back to editing, entries kept, nothing changed before the refusal.
  QVERIFY(lockedInputs().isEmpty());
  QVERIFY(!reset()->isVisible());
  QVERIFY(!child<QTimer>("Timer1")->isActive());
  QCOMPARE(startLook(), kReady);
  QCOMPARE(this->startingNumber()->text(), startingNumber);
  QCOMPARE(numberofPlates()->text(), count);
  QCOMPARE(txtheight()->text(), height);
  QCOMPARE(homeEntries(), before);
  // A row's own check replaces the default comparison with the earlier program.
  if (scene.check) {
    scene.check(*this);
  } else if (QFileInfo(defaultOutput()).isFile()) {
    QCOMPARE(readAll(defaultOutput()), kEarlierProgram);
  }
}

void MainWindowTest::failedWriteOnAFullDiskKeepsTheOldFile() {
  const QByteArray old("an earlier program\r\n");
  WriteFile(defaultOutput(), old);
  typeInto(startingNumber(), QStringLiteral("1"));
  QCOMPARE(startLook(), kReady);

  // A file size limit stands in for a full disk; it stops root as well.
  rlimit previous{};
  // The current limit is kept, so it can be restored.
  QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  // A 1024-byte soft limit on file size.
  small.rlim_cur = 1024;
  // By default, exceeding the limit delivers SIGXFSZ, which ends the process. Ignored, the write
  // fails with an error instead.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // START runs under the limit. Both the limit and the signal handler are restored right after.
  QTest::mouseClick(start(), Qt::LeftButton);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  // The job log's reservation meets the full disk before the program does: the
  // job is refused and nothing is written.
  const QStringList problems = TakeProblems();
  // One warning, as for the other refusals.
  QCOMPARE(problems.size(), 1);
  for (const QString& fragment : {QStringLiteral("nothing was written")}) {
    QVERIFY2(
        problems.first().contains(fragment),
        qPrintable(QStringLiteral("\"%1\" does not say \"%2\"").arg(problems.first(), fragment)));
  }
  // The old program is unchanged.
  QCOMPARE(readAll(defaultOutput()), old);
  QCOMPARE(homeEntries(), QStringList{"Engraving_M2.GC"});  // no temporary file left behind

  // Back to editing; the height as typed, the height START engraves.
  QVERIFY(lockedInputs().isEmpty());
  QVERIFY(!reset()->isVisible());
  QVERIFY(!child<QTimer>("Timer1")->isActive());
  QCOMPARE(startLook(), kReady);
  QCOMPARE(startingNumber()->text(), QStringLiteral("1"));
  // The height is still as typed.
  QCOMPARE(txtheight()->text(), QStringLiteral(".124"));

  // With room again, the same START writes the program.
  QTest::mouseClick(start(), Qt::LeftButton);
  QCOMPARE(TakeProblems(), QStringList());
  JobSettings job;
  job.starting_number = "1";
  // The expected job spells the height as 0.124. The comparison is of the written bytes.
  job.text_height = "0.124";
  QCOMPARE(readAll(defaultOutput()), ExpectedProgram(job));
}

void MainWindowTest::saveAsShowsTheDialogWithoutBlocking() {
  action("actionSaveAs")->trigger();
  SaveAsForm* shown = form();
  QVERIFY(QTest::qWaitForWindowExposed(shown));
  QCOMPARE(shown->windowTitle(), QStringLiteral("File Save As"));
  // Modeless: the main window keeps taking input while the form is open.
  QVERIFY(!shown->isModal());
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  typeInto(startingNumber(), QStringLiteral("12"));  // the main window stays usable
  QCOMPARE(startLook(), kReady);
}

void MainWindowTest::aboutBoxShowsItsTextsAndComesBackAfterClosing() {
  action("actionAbout")->trigger();
  // A QPointer turns null when the box is deleted.
  QPointer<QWidget> about = child<QWidget>("About");
  QVERIFY(about);
  QVERIFY(QTest::qWaitForWindowExposed(about));
  QCOMPARE(about->windowTitle(), QStringLiteral("About the Author"));
  // The box has a fixed size of 400 by 254.
  QCOMPARE(about->size(), QSize(400, 254));
  QCOMPARE(about->minimumSize(), about->maximumSize());
  QVERIFY(!about->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  // The version string as the build defines it.
  const QString revision =
      QString::fromUtf8(kVersion.data(), static_cast<qsizetype>(kVersion.size()));
  const std::pair<const char*, QString> texts[] = {
      {"Author", "Serial Engraver contributors"},
      {"Label2", "Revision:  " + revision},
      {"Label1", "Welcome to this program!  If you find it useful please consider a donation."},
      {"Email", "Website:"},
      {"Thanks", "Thanks in advance for any support offered!"},
      {"Text1", WebsiteAddress()}};
  for (const auto& [name, text] : texts) {
    auto* control = Named<QWidget>(about, name);
    QVERIFY2(control, name);
    // Each control is read through its "text" property, whatever its class.
    QCOMPARE(control->property("text").toString(), text);
  }
  auto* address = Named<QLineEdit>(about, "Text1");
  QVERIFY(address->isReadOnly());
  QVERIFY(!address->text().isEmpty());
  // Modeless: typing in the main window still works.
  typeInto(startingNumber(), QStringLiteral("3"));  // modeless
  QCOMPARE(startLook(), kReady);

  about->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Closing deletes the box.
  QVERIFY2(about.isNull(), "closing the About box discards it");
  action("actionAbout")->trigger();
  // A new box appears on the next request.
  QVERIFY(child<QWidget>("About"));
  QVERIFY(child<QWidget>("About")->isVisible());
}

void MainWindowTest::readMeOpensTheShippedPage() {
  UrlCatcher catcher;
  // Routes file and https URLs that QDesktopServices would open to the catcher's open slot.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
  action("actionReadMe")->trigger();
  // Unset right away, so no later test has its URLs caught.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  // Read Me opens exactly one URL.
  QCOMPARE(catcher.opened.size(), 1);
  const QUrl opened = catcher.opened.first();
  if (!opened.isLocalFile()) {
    QSKIP("this build points Read Me at a web address");
  }
  QVERIFY2(QFileInfo(opened.toLocalFile()).isFile(), qPrintable(opened.toString()));
  QCOMPARE(QFileInfo(opened.toLocalFile()).fileName(), QStringLiteral("readme.html"));
}

void MainWindowTest::readMeAddressPrefersTheInstalledPage() {
  // A temporary folder serves as an installation prefix with a bin folder.
  QTemporaryDir prefix;
  QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
  const QString bin = prefix.filePath(QStringLiteral("bin"));
  // Without share/doc under the prefix, the address is the page in the source tree.
  const QUrl sourcePage = ReadMeAddress(bin);
  if (!sourcePage.isLocalFile()) {
    QSKIP("this build points Read Me at a web address");
  }
  QVERIFY2(QFileInfo(sourcePage.toLocalFile()).isFile(),
           "without an installation, the source tree's page");

  QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/doc/serial-engraver")));
  const QString installed =
      prefix.filePath(QStringLiteral("share/doc/serial-engraver/readme.html"));
  WriteFile(installed, "<html></html>");
  // Once share/doc/serial-engraver/readme.html exists beside bin, it is preferred.
  QCOMPARE(ReadMeAddress(bin), QUrl::fromLocalFile(installed));
}

void MainWindowTest::minimizeMinimizes() {
  action("actionMinimize")->trigger();
  // Minimizing goes through the window system, so the test polls for it.
  QTRY_VERIFY(window_->isMinimized());
}

void MainWindowTest::exitClosesEveryWindow() {
  action("actionSaveAs")->trigger();
  action("actionAbout")->trigger();
  // QPointers tell whether Exit deleted the windows.
  QPointer<QWidget> dialog = form();
  QPointer<QWidget> about = child<QWidget>("About");
  QVERIFY(dialog && about && dialog->isVisible() && about->isVisible());

  action("actionExit")->trigger();
  // Processes pending deletions before the checks.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(dialog.isNull());
  QVERIFY(about.isNull());
  QVERIFY(!window_->isVisible());
  // No top-level window of the application is left visible.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
  }
}

}  // namespace serial_engraver

// Expands to a main function that creates the application and runs every test slot of the class.
QTEST_MAIN(serial_engraver::MainWindowTest)
#include "MainWindowTest.moc"
