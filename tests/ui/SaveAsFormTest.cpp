// The output location dialog: the home folder as the default, opening folders and
// drives, the file name cleaned as it is typed or pasted, hiding and re-creation,
// and folders that cannot be read.
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "WindowTestSupport.h"
#include "rules/PathRules.h"
#include "ui/DirectoryList.h"
#include "ui/MainWindow.h"
#include "ui/SaveAsForm.h"

namespace serial_engraver {

using testing_support::FreshHome;
using testing_support::Named;
using testing_support::TakeProblems;

// Every test runs against a new MainWindow whose HOME is a temporary folder. The dialog is always
// reached through the window, which makes it again if it was closed.
class SaveAsFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void startsHiddenInTheHomeFolder();
  void controlsSitWhereTheOperatorExpectsThem_data();
  void controlsSitWhereTheOperatorExpectsThem();
  void openingASubfolderChangesOnlyTheFolder();
  void longFoldersAreShortenedInTheCaption_data();
  void longFoldersAreShortenedInTheCaption();
  void typedForbiddenCharactersDisappear_data();
  void typedForbiddenCharactersDisappear();
  void forbiddenCharacterTypedMidNameKeepsTheCursorInPlace();
  void pastedNameIsCleanedInOneStep();
  void emptiedNameNamesNoFile();
  void doneHidesAndKeepsEverything();
  void closedDialogComesBackWithTheLastNameAndFolder();
  void startWritesWhereTheDirectoryLabelSays();
  void choosingADriveOpensItsRoot();
  void homeFolderWithSpacesOpensExactly();
  void unreadableFolderKeepsThePreviousOne();
  void unreadableDriveKeepsThePreviousFolder();
  void missingHomeFolderFallsBackToAReadableDrive();
  void userVolumes_data();
  void userVolumes();
  void drivesAlwaysOfferTheRoot_data();
  void drivesAlwaysOfferTheRoot();

 private:
  // An empty homeSubfolder leaves FreshHome's own folder as the home folder. A name such as "home"
  // makes the home folder a separate folder that a test can delete.
  void makeWindow(const QString& homeSubfolder = QString());
  // Because form() goes through saveAsFormRemadeIfClosed, every helper below also makes a new
  // dialog after close(). That is why reading a control after closing yields a new form rather
  // than a dangling one.
  SaveAsForm* form() const { return window_->saveAsFormRemadeIfClosed(); }
  template <class T>
  T* control(const char* name) const {
    // Named finds a child by object name, so the controls are looked up by the names the form
    // gives them, not by their type or position.
    return Named<T>(form(), name);
  }
  QLineEdit* fileName() const { return control<QLineEdit>("FileName1"); }
  DirectoryList* dir() const { return control<DirectoryList>("Dir1"); }
  QComboBox* drive() const { return control<QComboBox>("Drive1"); }
  // SaveTo and Directory belong to the main window, not the dialog, so they can still be read
  // while the dialog is hidden or discarded.
  QString saveTo() const { return Named<QLabel>(window_.get(), "SaveTo")->text(); }
  QString directoryCaption() const { return Named<QLabel>(window_.get(), "Directory")->text(); }
  QString directoryTip() const { return Named<QLabel>(window_.get(), "Directory")->toolTip(); }
  // outputLocation is the window's record of the folder and file path that START writes to.
  const OutputLocation& location() const { return window_->outputLocation(); }

  // The action is triggered as the menu would trigger it. The wait for exposure and the layout are
  // needed because the mouse clicks below aim at item rectangles, which are only valid once the
  // list is shown and laid out.
  void showForm() {
    Named<QAction>(window_.get(), "actionSaveAs")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(form()));
    dir()->doItemsLayout();  // lay out the freshly listed entries before clicking them
  }
  // Double-clicks the entry of `folder` in the directory list, as the operator opens it.
  void openFolder(const QString& folder) {
    showForm();
    // Entries are matched on entryPath, the full path stored with each entry, so an ancestor of
    // the open folder can be picked by its path too.
    for (int i = 0; i < dir()->count(); ++i) {
      QListWidgetItem* entry = dir()->item(i);
      if (DirectoryList::entryPath(entry) == folder) {
        dir()->scrollToItem(entry);
        // The press of a double-click, then the double-click itself.
        const QPoint centre = dir()->visualItemRect(entry).center();
        QTest::mouseClick(dir()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(dir()->viewport(), Qt::LeftButton, {}, centre);
        return;
      }
    }
    // Reached only when no entry has that path; QFAIL marks the test failed and returns from this
    // helper.
    QFAIL(qPrintable(QStringLiteral("no entry for %1 in the directory list").arg(folder)));
  }
  // Returns the index whose item data (the drive's root path) equals root, or -1 when the selector
  // does not offer that root.
  int driveIndexOf(const QString& root) const {
    for (int i = 0; i < drive()->count(); ++i) {
      if (drive()->itemData(i).toString() == root) {
        return i;
      }
    }
    return -1;
  }
  // The folder, as every place that shows or uses it should describe it.
  void verifyChosenFolder(const QString& folder, const QString& name) {
    QCOMPARE(dir()->path(), folder);
    QCOMPARE(location().folder, folder);
    QCOMPARE(location().file_path,
             QString::fromStdString(ComposeOutputPath(folder.toStdString(), name.toStdString())));
    QCOMPARE(directoryCaption(), QString::fromStdString(AbbreviatePath(folder.toStdString())));
    QCOMPARE(directoryTip(), folder);
    QCOMPARE(fileName()->text(), name);
    QCOMPARE(saveTo(), name);
  }

  // Members are destroyed in reverse order of declaration, so window_ goes before home_, as in
  // makeWindow and cleanup. The window therefore never outlives its home folder.
  std::unique_ptr<FreshHome> home_;
  std::unique_ptr<MainWindow> window_;
};

// The old window is destroyed before the old home, and the new window is made only after
// FreshHome, so the new window reads the new HOME when it is built.
void SaveAsFormTest::makeWindow(const QString& homeSubfolder) {
  window_.reset();
  home_.reset();  // gives back the real HOME before the next temporary one takes it
  home_ = std::make_unique<FreshHome>(homeSubfolder);
  QVERIFY(home_->isValid());
  window_ = std::make_unique<MainWindow>();
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void SaveAsFormTest::init() { makeWindow(); }

// TakeProblems empties the reported problems, so nothing from one test reaches the next. Tests
// that expect no problems check for that themselves.
void SaveAsFormTest::cleanup() {
  TakeProblems();
  window_.reset();
  home_.reset();
}

// The form exists from the start but stays hidden. Drive entry 0 is the home folder, and its
// caption may add text after the path, so only its start is checked.
void SaveAsFormTest::startsHiddenInTheHomeFolder() {
  QVERIFY(!form()->isVisible());
  QCOMPARE(form()->windowTitle(), QStringLiteral("File Save As"));
  QCOMPARE(drive()->currentIndex(), 0);
  QCOMPARE(drive()->itemData(0).toString(), home_->path());
  QVERIFY2(drive()->itemText(0).startsWith(home_->path()), qPrintable(drive()->itemText(0)));
  verifyChosenFolder(home_->path(), QStringLiteral("Engraving_M2.GC"));
  QCOMPARE(location().file_path, home_->filePath(QStringLiteral("Engraving_M2.GC")));
  QVERIFY(TakeProblems().isEmpty());
}

// Each rect is x, y, width and height in the dialog's coordinates. The list and the combo box have
// no "text" property, so their caption reads as an empty string.
void SaveAsFormTest::controlsSitWhereTheOperatorExpectsThem_data() {
  QTest::addColumn<QRect>("place");
  QTest::addColumn<QString>("caption");
  QTest::newRow("Drive1") << QRect(8, 8, 297, 21) << "";
  QTest::newRow("Dir1") << QRect(8, 32, 297, 96) << "";
  QTest::newRow("Label8") << QRect(8, 136, 49, 17) << "File Name";
  QTest::newRow("FileName1") << QRect(64, 136, 241, 19) << "Engraving_M2.GC";
  QTest::newRow("Command1") << QRect(8, 168, 297, 33) << "DONE";
}

void SaveAsFormTest::controlsSitWhereTheOperatorExpectsThem() {
  QFETCH(QRect, place);
  QFETCH(QString, caption);
  QCOMPARE(form()->size(), QSize(312, 208));
  // The row's tag is the control's object name, so each row looks up its own widget.
  auto* widget = control<QWidget>(QTest::currentDataTag());
  QVERIFY(widget);
  QCOMPARE(widget->geometry(), place);
  QCOMPARE(widget->property("text").toString(), caption);
}

// The nested "week 12" folder has a space in its name, and it must open as one entry with its name
// whole.
void SaveAsFormTest::openingASubfolderChangesOnlyTheFolder() {
  const QString jobs = home_->filePath(QStringLiteral("jobs"));
  QVERIFY(QDir().mkdir(jobs));
  QVERIFY(QDir().mkdir(home_->filePath(QStringLiteral("jobs/week 12"))));
  openFolder(jobs);
  verifyChosenFolder(jobs, QStringLiteral("Engraving_M2.GC"));
  QCOMPARE(location().file_path,
           jobs + QStringLiteral("/Engraving_M2.GC"));  // one separator

  openFolder(jobs + QStringLiteral("/week 12"));
  verifyChosenFolder(jobs + QStringLiteral("/week 12"), QStringLiteral("Engraving_M2.GC"));
  openFolder(home_->path());  // back up through the folder's ancestors
  verifyChosenFolder(home_->path(), QStringLiteral("Engraving_M2.GC"));
  QVERIFY(TakeProblems().isEmpty());
}

// Paths of up to 50 characters are shown whole. Longer ones keep 23 characters, then "....", then
// 23 more, which is 50 in all.
void SaveAsFormTest::longFoldersAreShortenedInTheCaption_data() {
  QTest::addColumn<int>("length");
  QTest::addColumn<int>("shownLength");
  QTest::newRow("50 characters, shown whole") << 50 << 50;
  QTest::newRow("51 characters") << 51 << 50;
  QTest::newRow("200 characters") << 200 << 50;
}

void SaveAsFormTest::longFoldersAreShortenedInTheCaption() {
  QFETCH(int, length);
  QFETCH(int, shownLength);
  // The home path and one separator are taken off the target length. For example, a 30-character
  // home and a length of 51 give a 20-character folder name. A home path that is too long for this
  // skips the row.
  const qsizetype nameLength = length - home_->path().size() - 1;
  if (nameLength < 1) {
    QSKIP("the temporary home folder's path is too long for this length");
  }
  const QString folder = home_->filePath(QString(nameLength, QLatin1Char('d')));
  QCOMPARE(folder.size(), length);
  QVERIFY(QDir().mkdir(folder));
  openFolder(folder);
  QCOMPARE(directoryTip(), folder);
  QCOMPARE(directoryCaption().size(), shownLength);
  if (length > 50) {
    QCOMPARE(directoryCaption(), folder.left(23) + QStringLiteral("....") + folder.right(23));
  } else {
    QCOMPARE(directoryCaption(), folder);
  }
}

void SaveAsFormTest::typedForbiddenCharactersDisappear_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("kept");
  QTest::newRow("slash") << "plate/7.GC"
                         << "plate7.GC";
  QTest::newRow("backslash and colon") << "c:\\job.GC"
                                       << "cjob.GC";
  QTest::newRow("wildcards") << "job*?.GC"
                             << "job.GC";
  QTest::newRow("quotes and angles") << "\"job\"<1>.GC"
                                     << "job1.GC";
  QTest::newRow("bar") << "a|b"
                       << "ab";
  QTest::newRow("all nine only") << "/\\:*?\"<>|"
                                 << "";
  QTest::newRow("everything else stays") << "Plate #5 (a) & b.nc"
                                         << "Plate #5 (a) & b.nc";
}

void SaveAsFormTest::typedForbiddenCharactersDisappear() {
  QFETCH(QString, typed);
  QFETCH(QString, kept);
  // The field starts with the default name, so it is cleared before typing.
  fileName()->clear();
  QTest::keyClicks(fileName(), typed);
  verifyChosenFolder(home_->path(), kept);
  // The cursor ends right after the kept text, so dropped characters never leave it past the end.
  QCOMPARE(fileName()->cursorPosition(), kept.size());
}

void SaveAsFormTest::forbiddenCharacterTypedMidNameKeepsTheCursorInPlace() {
  // The '*' is dropped where it is typed, so '2' lands at position 9 and the cursor moves on to
  // 10.
  fileName()->setCursorPosition(9);  // after "Engraving"
  QTest::keyClicks(fileName(), QStringLiteral("*2"));
  QCOMPARE(fileName()->text(), QStringLiteral("Engraving2_M2.GC"));
  QCOMPARE(fileName()->cursorPosition(), 10);
  QCOMPARE(saveTo(), QStringLiteral("Engraving2_M2.GC"));
}

void SaveAsFormTest::pastedNameIsCleanedInOneStep() {
  // The text is read back first, because a platform without a clipboard would paste nothing and
  // fail for that reason alone.
  QGuiApplication::clipboard()->setText(QStringLiteral("lot:7/plates*?.GC"));
  if (QGuiApplication::clipboard()->text() != QStringLiteral("lot:7/plates*?.GC")) {
    QSKIP("this platform has no clipboard");
  }
  fileName()->clear();
  // The spies are made after clear(), so the clearing change is not counted.
  QSignalSpy changes(fileName(), &QLineEdit::textChanged);
  QSignalSpy shown(form(), &SaveAsForm::fileNameShown);
  fileName()->paste();
  // The pasted text and, nested inside its run, the cleaned one; SaveTo never
  // shows anything but the cleaned name.
  QCOMPARE(changes.size(), 2);
  QVERIFY(!shown.isEmpty());
  for (const QList<QVariant>& name : shown) {
    QCOMPARE(name.at(0).toString(), QStringLiteral("lot7plates.GC"));
  }
  verifyChosenFolder(home_->path(), QStringLiteral("lot7plates.GC"));
}

// With an empty name, ComposeOutputPath gives the folder with a trailing separator.
void SaveAsFormTest::emptiedNameNamesNoFile() {
  fileName()->selectAll();
  QTest::keyClick(fileName(), Qt::Key_Delete);
  QCOMPARE(saveTo(), QString());
  QCOMPARE(location().file_path, home_->path() + QLatin1Char('/'));
}

// DONE only hides the dialog: the QPointer stays set, and form() returns the same object with the
// folder and name kept.
void SaveAsFormTest::doneHidesAndKeepsEverything() {
  const QString jobs = home_->filePath(QStringLiteral("jobs"));
  QVERIFY(QDir().mkdir(jobs));
  openFolder(jobs);
  fileName()->setText(QStringLiteral("lot 7.GC"));
  QPointer<SaveAsForm> shown = form();
  QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
  QVERIFY(!shown->isVisible());
  showForm();
  QCOMPARE(form(), shown.data());
  verifyChosenFolder(jobs, QStringLiteral("lot 7.GC"));
}

void SaveAsFormTest::closedDialogComesBackWithTheLastNameAndFolder() {
  const QString jobs = home_->filePath(QStringLiteral("jobs"));
  QVERIFY(QDir().mkdir(jobs));
  openFolder(jobs);
  fileName()->setText(QStringLiteral("lot7.GC"));
  QPointer<SaveAsForm> closed = form();
  closed->close();  // from its title bar
  // close() on this dialog deletes it later; sending the posted DeferredDelete events runs that
  // deletion now, so the QPointer can be checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY2(closed.isNull(), "closing the dialog discards it");
  // Until it is made again, START would still write where the labels say.
  QCOMPARE(location().file_path, jobs + QStringLiteral("/lot7.GC"));
  QCOMPARE(directoryTip(), jobs);
  QCOMPARE(saveTo(), QStringLiteral("lot7.GC"));

  // The readiness step reads the file name, which makes the dialog again: in the
  // folder chosen before, so that Directory keeps showing where START writes.
  QTest::keyClicks(Named<QLineEdit>(window_.get(), "StartingNumber"), QStringLiteral("1"));
  QVERIFY(!form()->isVisible());
  verifyChosenFolder(jobs, QStringLiteral("lot7.GC"));
  QCOMPARE(drive()->currentIndex(), 0);  // the home folder's drive holds it

  // A chosen folder that is gone by then gives way to the home folder.
  closed = form();
  closed->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The chosen folder is removed while no dialog exists, so the next remake finds it gone.
  QVERIFY(QDir(jobs).removeRecursively());
  QTest::keyClicks(Named<QLineEdit>(window_.get(), "StartingNumber"), QStringLiteral("2"));
  verifyChosenFolder(home_->path(), QStringLiteral("lot7.GC"));
}

// Choose a folder, close the dialog from its title bar, press START: the program
// goes to the folder Directory shows, and Directory still shows it afterwards.
void SaveAsFormTest::startWritesWhereTheDirectoryLabelSays() {
  // A Starting Number is typed first, so START is not held back for lack of one.
  QTest::keyClicks(Named<QLineEdit>(window_.get(), "StartingNumber"), QStringLiteral("1"));
  const QString jobs = home_->filePath(QStringLiteral("jobs"));
  QVERIFY(QDir().mkdir(jobs));
  openFolder(jobs);
  form()->close();  // from its title bar
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(directoryTip(), jobs);
  QTest::mouseClick(Named<QPushButton>(window_.get(), "Command1"), Qt::LeftButton);
  // An empty list means START reported nothing while writing.
  QCOMPARE(TakeProblems(), QStringList());
  QVERIFY(QFileInfo(jobs + QStringLiteral("/Engraving_M2.GC")).isFile());
  QVERIFY(!QFileInfo::exists(home_->filePath(QStringLiteral("Engraving_M2.GC"))));
  QCOMPARE(directoryTip(), jobs);
  QCOMPARE(location().file_path, jobs + QStringLiteral("/Engraving_M2.GC"));
}

void SaveAsFormTest::choosingADriveOpensItsRoot() {
  const int root = driveIndexOf(QStringLiteral("/"));
  // Index 0 is always the home folder, so the root must come after it.
  QVERIFY2(root > 0, "the root file system is offered after the home folder");
  const QString jobs = home_->filePath(QStringLiteral("jobs"));
  QVERIFY(QDir().mkdir(jobs));
  openFolder(jobs);

  drive()->setCurrentIndex(root);
  verifyChosenFolder(QStringLiteral("/"), QStringLiteral("Engraving_M2.GC"));
  // Composing the root "/" with a name gives "//Engraving_M2.GC", and this pins
  // ComposeOutputPath's result as it is.
  QCOMPARE(location().file_path, QStringLiteral("//Engraving_M2.GC"));

  drive()->setCurrentIndex(
      0);  // the home drive's root is the home folder, not the folder last used
  verifyChosenFolder(home_->path(), QStringLiteral("Engraving_M2.GC"));
  QVERIFY(TakeProblems().isEmpty());
}

void SaveAsFormTest::homeFolderWithSpacesOpensExactly() {
  // A home path with spaces and square brackets must be matched to its drive entry character for
  // character.
  makeWindow(QStringLiteral("my home [work] folder"));
  QVERIFY(home_->path().endsWith(QStringLiteral("/my home [work] folder")));
  verifyChosenFolder(home_->path(), QStringLiteral("Engraving_M2.GC"));
  drive()->setCurrentIndex(driveIndexOf(QStringLiteral("/")));
  drive()->setCurrentIndex(0);
  verifyChosenFolder(home_->path(), QStringLiteral("Engraving_M2.GC"));
  QVERIFY(TakeProblems().isEmpty());
}

void SaveAsFormTest::unreadableFolderKeepsThePreviousOne() {
  const QString gone = home_->filePath(QStringLiteral("gone"));
  QVERIFY(QDir().mkdir(gone));
  // The form lists "gone" while it still exists, so its entry is there to click after the folder
  // is removed.
  showForm();  // lists "gone"
  QVERIFY(QDir(gone).removeRecursively());

  openFolder(gone);
  const QStringList problems = TakeProblems();
  // Exactly one problem is reported: it names the missing folder and says the home folder stays
  // chosen.
  QCOMPARE(problems.size(), 1);
  QVERIFY2(problems.first().contains(gone) &&
               problems.first().contains(QStringLiteral("does not exist")) &&
               problems.first().contains(home_->path() + QStringLiteral("\" stays chosen")),
           qPrintable(problems.first()));
  verifyChosenFolder(home_->path(), QStringLiteral("Engraving_M2.GC"));
}

void SaveAsFormTest::unreadableDriveKeepsThePreviousFolder() {
  // The "home" subfolder gives a home that can be deleted apart from the temporary folder.
  makeWindow(QStringLiteral("home"));
  const int root = driveIndexOf(QStringLiteral("/"));
  QVERIFY(root > 0);
  // The selector moves to the root first, so choosing entry 0 again after the home is deleted is a
  // real change.
  drive()->setCurrentIndex(root);
  QVERIFY(QDir(home_->path()).removeRecursively());

  drive()->setCurrentIndex(0);
  const QStringList problems = TakeProblems();
  QCOMPARE(problems.size(), 1);
  QVERIFY2(problems.first().contains(home_->path()) &&
               problems.first().contains(QStringLiteral("does not exist")),
           qPrintable(problems.first()));
  // The selector falls back to the root it was on, and the root stays the chosen folder.
  QCOMPARE(drive()->currentIndex(), root);
  verifyChosenFolder(QStringLiteral("/"), QStringLiteral("Engraving_M2.GC"));
}

void SaveAsFormTest::missingHomeFolderFallsBackToAReadableDrive() {
  window_.reset();
  home_.reset();
  home_ = std::make_unique<FreshHome>(QStringLiteral("home"));
  QVERIFY(QDir(home_->path()).removeRecursively());
  // The window is built after its home is gone, so the single problem comes from the constructor.
  // The window is never shown, which the checks below do not need.
  window_ = std::make_unique<MainWindow>();
  const QStringList problems = TakeProblems();
  QCOMPARE(problems.size(), 1);
  QVERIFY2(problems.first().contains(home_->path()) &&
               problems.first().contains(QStringLiteral("does not exist")),
           qPrintable(problems.first()));
  QVERIFY(!dir()->path().isEmpty());
  // The fallback folder is the root of the drive the selector shows.
  QCOMPARE(drive()->itemData(drive()->currentIndex()).toString(), dir()->path());
  verifyChosenFolder(dir()->path(), QStringLiteral("Engraving_M2.GC"));
}

// The rows show ArrangeDrives putting the home first, then "/" even when no volume reports it,
// then the other volumes. A home equal to a volume appears once.
void SaveAsFormTest::drivesAlwaysOfferTheRoot_data() {
  QTest::addColumn<QString>("home");
  QTest::addColumn<QStringList>("volumes");  // roots of the mounted user volumes
  QTest::addColumn<QStringList>("offered");  // roots in the drive selector, in order
  QTest::newRow("root mounted") << "/home/op" << QStringList{"/media/op/USB", "/"}
                                << QStringList{"/home/op", "/", "/media/op/USB"};
  // A chroot or a container: "/" is no mount point, and no volume may be found at all.
  QTest::newRow("no volume at all") << "/home/op" << QStringList{} << QStringList{"/home/op", "/"};
  QTest::newRow("only a stick") << "/root" << QStringList{"/mnt/stick"}
                                << QStringList{"/root", "/", "/mnt/stick"};
  QTest::newRow("home is the root") << "/" << QStringList{"/"} << QStringList{"/"};
  QTest::newRow("home is a volume")
      << "/mnt/home" << QStringList{"/mnt/home"} << QStringList{"/mnt/home", "/"};
}

void SaveAsFormTest::drivesAlwaysOfferTheRoot() {
  QFETCH(QString, home);
  QFETCH(QStringList, volumes);
  QFETCH(QStringList, offered);
  QList<DriveEntry> entries;
  for (const QString& root : volumes) {
    // Both members of the entry are set to the root path.
    entries.append({root, root});
  }
  QStringList roots;
  for (const DriveEntry& drive : ArrangeDrives(home, entries)) {
    roots << drive.root;
  }
  QCOMPARE(roots, offered);
}

// IsUserVolume decides from the root path and the file-system type together: ext4 is offered at
// "/" but not at /boot or /media, and tmpfs under /mnt is not offered.
void SaveAsFormTest::userVolumes_data() {
  QTest::addColumn<QString>("root");
  QTest::addColumn<QByteArray>("type");
  QTest::addColumn<bool>("offered");
  QTest::newRow("root") << "/" << QByteArray("ext4") << true;
  QTest::newRow("root on an overlay") << "/" << QByteArray("overlay") << true;
  QTest::newRow("usb stick") << "/media/op/USB STICK" << QByteArray("vfat") << true;
  QTest::newRow("usb stick, udisks") << "/run/media/op/CARD" << QByteArray("exfat") << true;
  QTest::newRow("network share") << "/mnt/shop" << QByteArray("cifs") << true;
  QTest::newRow("kernel") << "/proc" << QByteArray("proc") << false;
  QTest::newRow("control groups") << "/sys/fs/cgroup" << QByteArray("cgroup2") << false;
  QTest::newRow("memory under /mnt") << "/mnt/scratch" << QByteArray("tmpfs") << false;
  QTest::newRow("system folder") << "/boot" << QByteArray("ext4") << false;
  QTest::newRow("media folder itself") << "/media" << QByteArray("ext4") << false;
}

void SaveAsFormTest::userVolumes() {
  QFETCH(QString, root);
  QFETCH(QByteArray, type);
  QFETCH(bool, offered);
  QCOMPARE(IsUserVolume(root, type), offered);
}

}  // namespace serial_engraver

// QTEST_MAIN supplies main(), which creates the application object and runs the private slots in
// order, with init before and cleanup after each one.
QTEST_MAIN(serial_engraver::SaveAsFormTest)
#include "SaveAsFormTest.moc"
