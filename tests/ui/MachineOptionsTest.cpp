// The Units choice, File > Spindle... and File > Load Position... in the window:
// each remembered across a restart and shown, locked while a written file waits
// for the reset, refused in its dialog as the command line refuses it, and
// reaching the job that START writes and the preview draws.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "MainWindowFixture.h"
#include "generator/JobOptions.h"
#include "ui/ObjectNames.h"
#include "ui/PreviewWindow.h"
#include "ui/QtText.h"
#include "ui/SelectionList.h"

namespace serial_engraver {

namespace names = object_names;
using testing_support::Named;

// Drives the Units and Retract lists and the Spindle and Load Position dialogs through the real
// window. The fixture gives each test slot, and each data row, a new window in a new home folder,
// so what one slot stores never reaches the next.
class MachineOptionsTest : public QObject, private testing_support::MainWindowFixture {
  Q_OBJECT

 private slots:
  // Runs before every test slot and before every data row of a data-driven slot. A window that
  // never appears fails that slot before it touches a widget.
  void init() { QVERIFY(openWindow()); }
  // Drops the window and the home folder, so settings written by this slot are gone before the
  // next one opens.
  void cleanup() { closeWindow(); }

  // Each _data slot fills a table, and Qt Test runs the slot of the same name once per row, with
  // init and cleanup around each run.
  void eachOptionIsOffAtFirstAndRememberedAcrossARestart_data();
  void eachOptionIsOffAtFirstAndRememberedAcrossARestart();
  void theLoadPositionIsKeptForEachUnit();
  void theUnitsListsCaptionsAndDefaultsFollowTheUnit_data();
  void theUnitsListsCaptionsAndDefaultsFollowTheUnit();
  void pickingTheSameUnitKeepsTheEntries();
  void startInMillimetresWritesAMillimetreProgram();
  void dialogsRefuseWhatTheCommandLineRefuses_data();
  void dialogsRefuseWhatTheCommandLineRefuses();
  void theSpindleDialogSaysTheStandardProfileWritesNoSpindleWords();
  void everyOptionIsLockedWhileAWrittenFileWaits();
  void startWritesTheRetractChosen();
  void startWritesTheSpindleAndTheLoadPosition();
  void theStandardProfileWritesNoSpindleWordsAndSaysSo();
  void thePreviewTakesEveryOptionAndNamesIt();

 private:
  // The widgets are looked up by object name on each call, because restartWindow replaces the
  // window and any pointer kept across a restart would dangle.
  QComboBox* units() const { return child<QComboBox>(names::kUnits); }
  QComboBox* retract() const { return child<QComboBox>(names::kRetract); }
  QAction* action(const char* name) const { return child<QAction>(name); }
  QLabel* shown(const char* name) const { return child<QLabel>(name); }
  // The path START writes to, taken from the window's current output location rather than a fixed
  // name.
  QString output() const { return window_->outputLocation().file_path; }


  // Controller menu items are named by the shared prefix followed by the profile name, so
  // chooseController("grbl") triggers the item named prefix + "grbl".
  void chooseController(const char* name) {
    action(qPrintable(QLatin1String(names::kControllerItemPrefix) + QLatin1String(name)))
        ->trigger();
  }
  void chooseUnits(const QString& name) { choose(units(), name); }
  void chooseRetract(const QString& name) { choose(retract(), name); }
  // Picks an item the way the operator does, not through setCurrentIndex, so the path from the
  // list's popup to the window's handlers is exercised.
  static void choose(QComboBox* list, const QString& name) {
    list->setFocus();
    const int index = list->findText(name);
    // A missing item fails the test and leaves this helper at once. The caller keeps running, but
    // the slot is already marked failed.
    QVERIFY(index >= 0);
    // As the operator picks it: the list opened, the item clicked.
    list->showPopup();
    // Home makes the count of Down presses independent of the current item. For an item at index 2
    // the keys are Home, Down, Down, Return.
    QTest::keyClick(list->view(), Qt::Key_Home);
    for (int row = 0; row < index; ++row) {
      QTest::keyClick(list->view(), Qt::Key_Down);
    }
    QTest::keyClick(list->view(), Qt::Key_Return);
    // Proves the keys landed on the intended item, since a miscounted row would pick a
    // neighbouring one silently.
    QCOMPARE(list->currentText(), name);
  }
  // Opens the dialog from its menu item and types the texts into its entries.
  QDialog* openDialog(const char* item, const char* dialogName,
                      const std::vector<std::pair<const char*, QString>>& texts) {
    // The dialog is created or shown by the menu item. It is then found by object name among the
    // window's children.
    action(item)->trigger();
    auto* dialog = child<QDialog>(dialogName);
    // Returns null when the dialog does not exist or never shows, and every caller QVERIFYs it.
    if (dialog == nullptr || !QTest::qWaitForWindowExposed(dialog)) {
      return nullptr;
    }
    // Each entry's old text is selected first, so typing replaces it instead of appending to it.
    for (const auto& [name, text] : texts) {
      auto* field = Named<QLineEdit>(dialog, name);
      field->selectAll();
      // An empty text would type nothing and leave the old text selected, so Delete is sent
      // instead to clear the entry.
      if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
      } else {
        QTest::keyClicks(field, text);
      }
    }
    return dialog;
  }

  // Goes through the dialog and its OK button, the operator's path, so the dialog's own checks run
  // on the texts.
  void setSpindle(const QString& rpm, const QString& dwell) {
    QDialog* dialog = openDialog(names::kSpindleItem, names::kSpindleDialog,
                                 {{names::kSpindleSpeed, rpm}, {names::kDwellSeconds, dwell}});
    QVERIFY(dialog);
    // pressOk is false while the dialog stays open, which means it refused the entries.
    QVERIFY2(pressOk(dialog), "the spindle dialog refused its entries");
  }
  // Takes X, Y and Z as texts in the current unit. The window keeps a separate position per unit,
  // as theLoadPositionIsKeptForEachUnit shows.
  void setLoadPosition(const QString& x, const QString& y, const QString& z) {
    QDialog* dialog = openDialog(
        names::kLoadPositionItem, names::kLoadPositionDialog,
        {{names::kLoadPositionX, x}, {names::kLoadPositionY, y}, {names::kLoadPositionZ, z}});
    QVERIFY(dialog);
    QVERIFY2(pressOk(dialog), "the load position dialog refused its entries");
  }
  // The texts of a list's items, in order.
  QStringList itemsOf(const char* name) const {
    QStringList texts;
    // Reads every row, not only the selected one, so the whole offered list can be compared with
    // the unit's table.
    auto* list = child<QListWidget>(name);
    for (int row = 0; row < list->count(); ++row) {
      texts << list->item(row)->text();
    }
    return texts;
  }
  // Turns the generator's string_view tables into QStrings in the same order, so they compare
  // directly with itemsOf.
  static QStringList Texts(std::span<const std::string_view> items) {
    QStringList texts;
    for (const std::string_view item : items) {
      texts << FromStd(item);
    }
    return texts;
  }


};

void MachineOptionsTest::eachOptionIsOffAtFirstAndRememberedAcrossARestart_data() {
  // The switch below reads option 2 through its default case.
  QTest::addColumn<int>("option");  // 0 units, 1 spindle, 2 load position, 3 retract
  QTest::addColumn<QString>("shownLabel");
  QTest::addColumn<QString>("shownText");
  // An empty label column means the choice is read back from a combo box instead of a shown line.
  QTest::newRow("units") << 0 << QString() << QStringLiteral("mm");
  QTest::newRow("spindle") << 1 << QString::fromLatin1(names::kSpindleShown)
                           << QStringLiteral("Spindle: 12000 RPM, dwell 1.5 s");
  QTest::newRow("load position") << 2 << QString::fromLatin1(names::kLoadPositionShown)
                                 << QStringLiteral("Load Position: X-4 Y2.5 Z1 in");
  // The retract is also read from its combo box, as the check lambda chooses by option == 3.
  QTest::newRow("retract") << 3 << QString() << QStringLiteral("safe Z");
}

void MachineOptionsTest::eachOptionIsOffAtFirstAndRememberedAcrossARestart() {
  QFETCH(int, option);
  QFETCH(QString, shownLabel);
  QFETCH(QString, shownText);
  // Off at first: inches, and no line for the spindle or the load position.
  QCOMPARE(units()->currentText(), QStringLiteral("inch"));
  QCOMPARE(retract()->currentText(), QStringLiteral("top"));
  QVERIFY(!shown(names::kSpindleShown)->isVisible());
  QVERIFY(!shown(names::kLoadPositionShown)->isVisible());

  // A profile other than the standard one is chosen first, because under the standard profile the
  // spindle line shows a hand-fitting note instead of the RPM text checked below.
  chooseController("grbl");
  switch (option) {
    case 0:
      chooseUnits(QStringLiteral("mm"));
      break;
    case 1:
      setSpindle(QStringLiteral("12000"), QStringLiteral("1.5"));
      break;
    case 3:
      chooseRetract(QStringLiteral("safe Z"));
      break;
    default:
      setLoadPosition(QStringLiteral("-4"), QStringLiteral("2.5"), QStringLiteral("1"));
      break;
  }
  // The same check runs before and after the restart. The second pass can only succeed if the
  // choice was stored in the home folder and read back by the new window.
  const auto check = [&] {
    if (shownLabel.isEmpty()) {
      QCOMPARE((option == 3 ? retract() : units())->currentText(), shownText);
    } else {
      QLabel* label = shown(qPrintable(shownLabel));
      QVERIFY(label->isVisible());
      QCOMPARE(label->text(), shownText);
    }
  };
  check();
  // restartWindow keeps the home folder, so the stored settings survive while the widgets are all
  // new.
  restartWindow();
  check();
  // Beyond the shown line, the reopened dialog must carry the stored texts, so a second OK does
  // not overwrite them with blanks.
  if (option == 1) {
    // The dialog opens with what was remembered.
    action(names::kSpindleItem)->trigger();
    auto* dialog = child<QDialog>(names::kSpindleDialog);
    QVERIFY(dialog);
    QCOMPARE(Named<QLineEdit>(dialog, names::kSpindleSpeed)->text(), QStringLiteral("12000"));
    QCOMPARE(Named<QLineEdit>(dialog, names::kDwellSeconds)->text(), QStringLiteral("1.5"));
    // Closes without taking the entries, so nothing changes the stored spindle.
    dialog->reject();
  }
}

// A position typed in inches is never read as millimetres: each unit has its own.
void MachineOptionsTest::theLoadPositionIsKeptForEachUnit() {
  setLoadPosition(QStringLiteral("-4"), QStringLiteral("2.5"), QStringLiteral("1"));
  // Switching to millimetres hides the line, because no millimetre position has been entered yet
  // and the inch one is not carried over.
  chooseUnits(QStringLiteral("mm"));
  QVERIFY(!shown(names::kLoadPositionShown)->isVisible());
  setLoadPosition(QStringLiteral("-100"), QStringLiteral("60"), QStringLiteral("25"));
  QCOMPARE(shown(names::kLoadPositionShown)->text(),
           QStringLiteral("Load Position: X-100 Y60 Z25 mm"));
  // Back in inches, the inch position returns unchanged: X-4 Y2.5 Z1, not the millimetre values.
  chooseUnits(QStringLiteral("inch"));
  QCOMPARE(shown(names::kLoadPositionShown)->text(),
           QStringLiteral("Load Position: X-4 Y2.5 Z1 in"));
  // Emptied, it is off again.
  QDialog* dialog = openDialog(names::kLoadPositionItem, names::kLoadPositionDialog, {});
  QVERIFY(dialog);
  QTest::mouseClick(Named<QPushButton>(dialog, names::kLoadPositionNone), Qt::LeftButton);
  QVERIFY(pressOk(dialog));
  QVERIFY(!shown(names::kLoadPositionShown)->isVisible());
  // The restart proves that the cleared position was stored, not only hidden.
  restartWindow();
  QVERIFY(!shown(names::kLoadPositionShown)->isVisible());
}

void MachineOptionsTest::theUnitsListsCaptionsAndDefaultsFollowTheUnit_data() {
  // Units are picked in this order starting from the inch default. "back to inches" goes to
  // millimetres and then returns.
  QTest::addColumn<QStringList>("picked");  // in order, from inches
  QTest::addColumn<bool>("millimetres");    // the unit the window ends in
  QTest::newRow("millimetres") << QStringList{"mm"} << true;
  QTest::newRow("back to inches") << QStringList{"mm", "inch"} << false;
}

void MachineOptionsTest::theUnitsListsCaptionsAndDefaultsFollowTheUnit() {
  QFETCH(QStringList, picked);
  QFETCH(bool, millimetres);
  // The unit the window must end in decides every expected list, default and caption below.
  const Units unit = millimetres ? Units::Millimetre : Units::Inch;
  const UnitDefaults& defaults = DefaultsFor(unit);
  // A starting number makes START depend only on the refilled lists, checked after the switch.
  QTest::keyClicks(startingNumber(), QStringLiteral("5"));
  // Entries of the unit left behind, which must not be carried over.
  txtheight()->selectAll();
  QTest::keyClicks(txtheight(), QStringLiteral(".5"));
  selectInList(child<QListWidget>(names::kDepth), QStringLiteral(".015"));
  for (const QString& name : picked) {
    chooseUnits(name);
  }
  const auto check = [&] {
    // The three lists must offer exactly the unit's items, in the generator's order.
    QCOMPARE(itemsOf(names::kDepth), Texts(DepthItems(unit)));
    QCOMPARE(itemsOf(names::kSafeZ), Texts(SafeZItems(unit)));
    QCOMPARE(itemsOf(names::kFeedRate), Texts(FeedRateItems(unit)));
    const QString length = millimetres ? QStringLiteral("(mm)") : QStringLiteral("(in.)");
    QCOMPARE(child<QLabel>("Label4")->text(), QStringLiteral("Text Height ") + length);
    QCOMPARE(child<QLabel>("Label5")->text(), QStringLiteral("Engraving Depth ") + length);
    QCOMPARE(child<QLabel>("Label9")->text(), QStringLiteral("Safe Z Travel Distance ") + length);
    QCOMPARE(child<QLabel>("Label7")->text(), millimetres ? QStringLiteral("Feedrate (mm/min)")
                                                          : QStringLiteral("Feedrate (in./min.)"));
    // After a unit change each entry holds the unit's default, whatever was typed before.
    QCOMPARE(txtheight()->text(), FromStd(defaults.text_height));
    QCOMPARE(child<SelectionList>(names::kDepth)->selectedText(), FromStd(defaults.depth));
    QCOMPARE(child<SelectionList>(names::kSafeZ)->selectedText(), FromStd(defaults.safe_z));
    QCOMPARE(child<SelectionList>(names::kFeedRate)->selectedText(), FromStd(defaults.feed_rate));
    // In millimetres each caption is whole, its right edge still beside its entry;
    // in inches each is back in the box the form draws.
    const std::pair<const char*, QRect> boxes[] = {{"Label4", {112, 192, 113, 25}},
                                                   {"Label5", {64, 224, 161, 25}},
                                                   {"Label9", {32, 256, 193, 25}},
                                                   {"Label7", {80, 288, 145, 25}}};
    for (const auto& [caption, box] : boxes) {
      auto* label = child<QLabel>(caption);
      // Millimetre captions may be wider, so they may grow leftwards. Their text must fit the
      // contents rect, and the right edge must stay where it was.
      if (millimetres) {
        QVERIFY2(label->contentsRect().width() >=
                     label->fontMetrics().horizontalAdvance(label->text()),
                 caption);
        QCOMPARE(label->geometry().right(), box.right());
      } else {
        // In inches the geometry must match the rectangle that
        // controlsSitWhereTheOperatorExpectsThem checks for the same label.
        QCOMPARE(label->geometry(), box);
      }
    }
  };
  check();
  // The lists were filled again under the typed starting number: START is ready.
  QVERIFY(child<QPushButton>(names::kStart)->isEnabled());
  QCOMPARE(child<QPushButton>(names::kStart)->text(), QStringLiteral("START"));
  // The next run opens in the unit, with its lists and captions.
  restartWindow();
  check();
}

void MachineOptionsTest::pickingTheSameUnitKeepsTheEntries() {
  txtheight()->selectAll();
  QTest::keyClicks(txtheight(), QStringLiteral(".5"));
  selectInList(child<QListWidget>(names::kDepth), QStringLiteral(".015"));
  // Inch is already chosen, so picking it again must not reset the entries to the defaults.
  chooseUnits(QStringLiteral("inch"));
  QCOMPARE(txtheight()->text(), QStringLiteral(".5"));
  QCOMPARE(child<SelectionList>(names::kDepth)->selectedText(), QStringLiteral(".015"));
}

void MachineOptionsTest::startInMillimetresWritesAMillimetreProgram() {
  // A profile other than the standard one.
  chooseController("linuxcnc");
  chooseUnits(QStringLiteral("mm"));
  pressStart(QStringLiteral("7"));
  // An empty problem list means no warning box was raised by START.
  QCOMPARE(testing_support::TakeProblems(), QStringList());
  const QByteArray program = readAll(output());
  // G21 is the standard G-code word for millimetre mode, and G20 for inches. The program must
  // select only the first.
  QVERIFY2(program.contains("G21"), program.constData());
  QVERIFY2(!program.contains("G20"), program.constData());
  // The millimetre feed rate, as the list offers it.
  QVERIFY2(program.contains("F250"), program.constData());
}

// The rows mirror the command line's rules, and each row gives a fragment of the message the
// dialog must show.
void MachineOptionsTest::dialogsRefuseWhatTheCommandLineRefuses_data() {
  QTest::addColumn<bool>("spindle");       // else the load position
  QTest::addColumn<QStringList>("texts");  // speed, dwell; or X, Y, Z
  QTest::addColumn<QString>("says");
  const QString speed = QStringLiteral("whole number of RPM from 1 to 99999");
  // The speed must be a whole number from 1 to 99999. Zero, 100000 and a unit suffix each fall
  // outside it.
  QTest::newRow("speed 0") << true << QStringList{"0", "2"} << speed;
  QTest::newRow("speed above 99999") << true << QStringList{"100000", "2"} << speed;
  QTest::newRow("speed with a unit") << true << QStringList{"12k", "2"} << speed;
  const QString dwell = QStringLiteral("number of seconds from 0 to 60, such as 2 or 1.5");
  // The dwell must be a number from 0 to 60 seconds. 60.5, a second full stop, empty and negative
  // texts are each refused.
  QTest::newRow("dwell above a minute") << true << QStringList{"9000", "60.5"} << dwell;
  QTest::newRow("dwell with two full stops") << true << QStringList{"9000", "1.2."} << dwell;
  QTest::newRow("dwell empty") << true << QStringList{"9000", ""} << dwell;
  QTest::newRow("dwell negative") << true << QStringList{"9000", "-1"} << dwell;
  QTest::newRow("only X and Y") << false << QStringList{"1", "2", ""}
                                << QStringLiteral("Give X, Y and Z");
  QTest::newRow("X with a plus sign")
      << false << QStringList{"+1", "2", "1"} << QStringLiteral("X and Y must be plain numbers");
  QTest::newRow("negative Z") << false << QStringList{"1", "2", "-1"}
                              << QStringLiteral("height above the work");
  // .04 lies below the .050 default safe Z of the inch lists, so the position would put the tool
  // under the travel height.
  QTest::newRow("Z below the safe Z") << false << QStringList{"1", "2", ".04"}
                                      << QStringLiteral("The load position is below the safe Z");
}

void MachineOptionsTest::dialogsRefuseWhatTheCommandLineRefuses() {
  QFETCH(bool, spindle);
  QFETCH(QStringList, texts);
  QFETCH(QString, says);
  chooseController("linuxcnc");
  QDialog* dialog =
      spindle ? openDialog(names::kSpindleItem, names::kSpindleDialog,
                           {{names::kSpindleSpeed, texts[0]}, {names::kDwellSeconds, texts[1]}})
              : openDialog(names::kLoadPositionItem, names::kLoadPositionDialog,
                           {{names::kLoadPositionX, texts[0]},
                            {names::kLoadPositionY, texts[1]},
                            {names::kLoadPositionZ, texts[2]}});
  QVERIFY(dialog);
  // The dialog must stay open after OK, which is what pressOk reports as false.
  QVERIFY2(!pressOk(dialog), "the dialog took what it must refuse");
  auto* problem =
      Named<QLabel>(dialog, spindle ? names::kSpindleProblem : names::kLoadPositionProblem);
  QVERIFY(problem->isVisible());
  // The failure message prints the label's actual text, so a mismatch shows what was said instead.
  QVERIFY2(problem->text().contains(says), qPrintable(problem->text()));
  dialog->reject();
  // The dialog object is still reachable here. Its OK button must already have been disabled by
  // the refused entries.
  QVERIFY2(!okOf(dialog)->isEnabled(), "OK can be pressed while the entries cannot be taken");
  // Nothing was taken.
  QVERIFY(!shown(names::kSpindleShown)->isVisible());
  QVERIFY(!shown(names::kLoadPositionShown)->isVisible());
  // After a restart nothing refused may appear either, which proves nothing was stored.
  restartWindow();
  QVERIFY(!shown(names::kSpindleShown)->isVisible());
  QVERIFY(!shown(names::kLoadPositionShown)->isVisible());
}

void MachineOptionsTest::theSpindleDialogSaysTheStandardProfileWritesNoSpindleWords() {
  // The note lives in the spindle dialog of every profile but is shown only under the standard
  // profile. Its wording is checked even while it is hidden.
  for (const char* profile : {"standard", "linuxcnc", "grbl"}) {
    chooseController(profile);
    action(names::kSpindleItem)->trigger();
    auto* dialog = child<QDialog>(names::kSpindleDialog);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto* note = Named<QLabel>(dialog, names::kSpindleStandardNote);
    QCOMPARE(note->isVisible(), QLatin1String(profile) == QLatin1String("standard"));
    QVERIFY2(note->text().contains(QStringLiteral("writes no spindle words")),
             qPrintable(note->text()));
    dialog->reject();
    // Pending deletions are processed so that the next round's lookup by name meets only the newly
    // opened dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void MachineOptionsTest::everyOptionIsLockedWhileAWrittenFileWaits() {
  // The fixture's check: all four are usable before START, none while the written file waits for
  // the reset, and all again after it. Starting number 1 is used.
  checkLockedWhileTheFileWaits(
      {names::kUnits, names::kRetract, names::kSpindleItem, names::kLoadPositionItem},
      QStringLiteral("1"));
}

// The rise to the top of Z travel by default; the safe Z alone for a machine
// without homing, as the command line's --retract safe.
void MachineOptionsTest::startWritesTheRetractChosen() {
  // The reset wait is cut to 10 ms, so pressReset does not sit through the two seconds.
  shortenResetWait();
  chooseController("linuxcnc");
  pressStart(QStringLiteral("7"));
  QCOMPARE(testing_support::TakeProblems(), QStringList());
  // With the default "top" retract, Z rises in machine coordinates (G53) before the move to X0 Y0.
  QVERIFY2(readAll(output()).contains("\nG90 G53 G0 Z0\nG90 G0 X0 Y0 F10\n"),
           readAll(output()).constData());
  pressReset();
  chooseRetract(QStringLiteral("safe Z"));
  // The first job engraved 7 to 16 with the default count of 10.
  pressStart(QStringLiteral("100"));  // past the first job's plates: no repeat to agree to
  QCOMPARE(testing_support::TakeProblems(), QStringList());
  const QByteArray program = readAll(output());
  QVERIFY2(program.contains("(100)"), program.constData());
  // With "safe Z" chosen, no machine-coordinate move may remain.
  QVERIFY2(!program.contains("G53"), program.constData());
  // LinuxCNC's convention: into the work is -Z, the safe Z +.050.
  QVERIFY2(program.contains("\nG90 G0 Z+.050 F10\nG90 G0 X0 Y0\n"), program.constData());
}

void MachineOptionsTest::startWritesTheSpindleAndTheLoadPosition() {
  chooseController("grbl");
  // Spindle and load position are both set before START, so one program must carry both.
  setSpindle(QStringLiteral("12000"), QStringLiteral("1.5"));
  setLoadPosition(QStringLiteral("-4"), QStringLiteral("2.5"), QStringLiteral("1"));
  pressStart(QStringLiteral("7"));
  const QByteArray program = readAll(output());
  // M3 S starts the spindle at the given speed, G4 P dwells the given seconds, and M5 stops the
  // spindle, all standard G-code words.
  QVERIFY2(program.contains("M3 S12000"), program.constData());
  QVERIFY2(program.contains("G4 P1.5"), program.constData());
  QVERIFY2(program.contains("M5"), program.constData());
  // The load position appears as an X and Y move to the typed values.
  QVERIFY2(program.contains("X-4 Y2.5"), program.constData());
}

void MachineOptionsTest::theStandardProfileWritesNoSpindleWordsAndSaysSo() {
  // The default profile is the standard one ("M98 sub-programs"), so the entries are taken but no
  // spindle words are written.
  setSpindle(QStringLiteral("12000"), QStringLiteral("2"));
  // The preview's words for the same note, and whole on its line.
  QLabel* strip = shown(names::kSpindleShown);
  QCOMPARE(strip->text(), QStringLiteral("Spindle: by hand for M98 sub-programs"));
  // The note must fit the label's contents rect in the label's own font, not be cut at its end.
  QVERIFY2(strip->fontMetrics().horizontalAdvance(strip->text()) <= strip->contentsRect().width(),
           qPrintable(strip->text()));
  pressStart(QStringLiteral("7"));
  const QByteArray program = readAll(output());
  QVERIFY(!program.isEmpty());
  // Neither a spindle start with speed nor a dwell may reach the program under this profile.
  QVERIFY2(!program.contains("M3 S") && !program.contains("G4 P"), program.constData());
  // Kept for the profiles that write it.
  chooseController("linuxcnc");
  QCOMPARE(shown(names::kSpindleShown)->text(), QStringLiteral("Spindle: 12000 RPM, dwell 2 s"));
}

void MachineOptionsTest::thePreviewTakesEveryOptionAndNamesIt() {
  chooseController("linuxcnc");
  // A starting number gives the preview a plate to draw and describe.
  QTest::keyClicks(startingNumber(), QStringLiteral("5"));
  action(names::kPreviewItem)->trigger();
  PreviewWindow* preview = window_->previewWindow();
  QVERIFY(preview);
  QVERIFY(QTest::qWaitForWindowExposed(preview));
  auto* caption = Named<QLabel>(preview, "PlateInfo");
  // The preview fills its caption after it is shown, so the test waits for it.
  QTRY_VERIFY(!caption->text().isEmpty());
  // With every option at its default the caption is one line. The options below each add a line.
  QVERIFY2(!caption->text().contains(QLatin1Char('\n')), qPrintable(caption->text()));

  chooseUnits(QStringLiteral("mm"));
  setSpindle(QStringLiteral("9000"), QStringLiteral("2"));
  setLoadPosition(QStringLiteral("-100"), QStringLiteral("60"), QStringLiteral("25"));
  // A polling wait, because the preview takes each change after the window passes it on.
  QTRY_VERIFY2(caption->text().endsWith(QStringLiteral(
                   "\nunits: mm\nspindle: 9000 RPM, dwell 2 s\nload position: X-100 Y60 Z25 mm")),
               qPrintable(caption->text()));
  // The entries the preview last drew with. The park fields carry the load position.
  const JobSettings& entries = preview->shownEntries();
  QCOMPARE(entries.units, Units::Millimetre);
  QCOMPARE(entries.spindle_rpm, std::string("9000"));
  QCOMPARE(entries.dwell_seconds, std::string("2"));
  QCOMPARE(entries.park_x, std::string("-100"));
  QCOMPARE(entries.park_y, std::string("60"));
  QCOMPARE(entries.park_z, std::string("25"));
}

}  // namespace serial_engraver

// Expands to a main function that creates the application and runs every test slot of the class.
QTEST_MAIN(serial_engraver::MachineOptionsTest)
#include "MachineOptionsTest.moc"
