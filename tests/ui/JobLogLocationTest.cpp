// File > Job Log Location... in the window: the place is remembered across a
// restart and shown, an address with a password (or one libpq cannot read) and a
// file path that is no file are refused in the dialog and never kept, a place
// with no job log yet is taken only when a new one is made there on purpose, and
// START, the next-number hint and the Job Log window follow the place, also on a
// server.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <string>

#include "MainWindowFixture.h"
#include "joblog/LogLocation.h"
#include "joblog/OpenRegistry.h"
#include "tests/support/TestServer.h"
#include "ui/JobLogWindow.h"
#include "ui/ObjectNames.h"

namespace serial_engraver {

namespace names = object_names;
using testing_support::Named;

class JobLogLocationTest : public QObject, private testing_support::MainWindowFixture {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(openWindow()); }
  void cleanup() { closeWindow(); }

  void thePlaceIsRememberedAcrossARestartUntilTheUsualFileIsChosen_data();
  void thePlaceIsRememberedAcrossARestartUntilTheUsualFileIsChosen();
  void theDialogRefusesWhatCannotBeKept_data();
  void theDialogRefusesWhatCannotBeKept();
  void browseFillsThePathFromTheFileDialog();
  void aPlaceWithoutAJobLogIsTakenOnlyWhenOneIsMadeThere();
  void startRecordsOnTheServerAndTheWindowFollows();
  void aBrokenRegistryOnAServerIsNotOfferedToBeSetAside();

 private:
  QAction* item() const { return child<QAction>(names::kJobLogLocationItem); }
  QLabel* shown() const { return child<QLabel>(names::kJobLogLocationShown); }
  static QString settingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/serial-engraver/settings.ini");
  }

  static std::filesystem::path pathOf(const QString& text) {
    return std::filesystem::path(QFile::encodeName(text).toStdString());
  }


  QDialog* openDialog() {
    item()->trigger();
    auto* dialog = child<QDialog>(names::kJobLogLocationDialog);
    return dialog != nullptr && QTest::qWaitForWindowExposed(dialog) ? dialog : nullptr;
  }
  // Clicks the option (option: the object name of its button) and types text into
  // its entry, as the operator does.
  static void choose(QDialog* dialog, const char* option, const char* entry, const QString& text) {
    auto* button = Named<QRadioButton>(dialog, option);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    QVERIFY(button->isChecked());
    if (entry != nullptr) {
      auto* field = Named<QLineEdit>(dialog, entry);
      QVERIFY(field->isEnabled());
      field->selectAll();
      QTest::keyClick(field, Qt::Key_Delete);
      QTest::keyClicks(field, text);
    }
  }

  // The question asked when the place holds no job log yet, or null.
  static QMessageBox* newLogQuestion() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr &&
                   QApplication::activeModalWidget()->objectName() ==
                       QLatin1String(names::kMakeNewLogQuestion)
               ? qobject_cast<QMessageBox*>(QApplication::activeModalWidget())
               : nullptr;
  }
  // Answers the question with Yes (make the log) or No (keep the old place).
  static void answerNewLogQuestion(bool yes) {
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = newLogQuestion()) != nullptr);
    QCOMPARE(box->text(), QStringLiteral("Make a new, empty job log here?"));
    QTest::mouseClick(Named<QPushButton>(box, yes ? names::kMakeNewLog : names::kKeepLogLocation),
                      Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Chooses the place; one with no job log yet is made (Yes to the question).
  void setLocation(const char* option, const char* entry, const QString& text) {
    QDialog* dialog = openDialog();
    QVERIFY(dialog);
    choose(dialog, option, entry, text);
    QVERIFY2(pressOk(dialog), "the dialog refused the location");
    QCoreApplication::processEvents();
    if (newLogQuestion() != nullptr) {
      answerNewLogQuestion(true);
    }
  }

};

void JobLogLocationTest::thePlaceIsRememberedAcrossARestartUntilTheUsualFileIsChosen_data() {
  QTest::addColumn<bool>("server");
  QTest::addColumn<QString>("location");  // in a file's row, under the home folder
  QTest::addColumn<QString>("label");
  QTest::newRow("another file") << false << QStringLiteral("shop/jobs.sqlite")
                                << QStringLiteral("Job log: %1/shop/jobs.sqlite");
  QTest::newRow("a server")
      << true << QStringLiteral("postgresql://station@db.shop.lan/serials")
      << QStringLiteral("Job log: on the server station@db.shop.lan:5432/serials");
}

void JobLogLocationTest::thePlaceIsRememberedAcrossARestartUntilTheUsualFileIsChosen() {
  QFETCH(bool, server);
  QFETCH(QString, location);
  QFETCH(QString, label);
  if (!server) {
    location = home_->filePath(location);
    label = label.arg(home_->path());
  }
  QVERIFY2(!shown()->isVisible(), "the usual file is not shown");
  QCOMPARE(window_->jobLogPath(), joblog::DefaultLogPath());

  setLocation(server ? names::kLogOnServer : names::kLogOtherFile,
              server ? names::kLogServerAddress : names::kLogFilePath, location);
  QCOMPARE(window_->jobLogPath(), pathOf(location));
  QVERIFY(shown()->isVisible());
  QCOMPARE(shown()->toolTip(), label);

  restartWindow();
  QCOMPARE(window_->jobLogPath(), pathOf(location));
  QVERIFY(shown()->isVisible());
  QCOMPARE(shown()->toolTip(), label);
  // The dialog opens on the kept place.
  QDialog* dialog = openDialog();
  QVERIFY(dialog);
  QVERIFY(Named<QRadioButton>(dialog, server ? names::kLogOnServer : names::kLogOtherFile)
              ->isChecked());
  QCOMPARE(Named<QLineEdit>(dialog, server ? names::kLogServerAddress : names::kLogFilePath)->text(),
           location);
  choose(dialog, names::kLogUsualFile, nullptr, QString());
  QVERIFY(pressOk(dialog));
  QCOMPARE(window_->jobLogPath(), joblog::DefaultLogPath());
  QVERIFY(!shown()->isVisible());

  restartWindow();
  QCOMPARE(window_->jobLogPath(), joblog::DefaultLogPath());
  QVERIFY(!shown()->isVisible());
}

void JobLogLocationTest::theDialogRefusesWhatCannotBeKept_data() {
  QTest::addColumn<bool>("server");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("said");
  const QString password = QStringLiteral(
      "put it in your password file (~/.pgpass, or the file PGPASSFILE names) or in PGPASSWORD");
  QTest::newRow("a password in the address")
      << true << QStringLiteral("postgresql://station:s3cret-8472@db.shop.lan/serials")
      << password;
  QTest::newRow("a password as an option")
      << true << QStringLiteral("postgresql://station@db.shop.lan/serials?password=s3cret-8472")
      << password;
  QTest::newRow("an address libpq cannot read, with a password")
      << true << QStringLiteral("postgresql://station:s3cret-8472@db/serials?nosuchoption=1")
      << QStringLiteral("This server address cannot be read");
  QTest::newRow("an address libpq cannot read")
      << true << QStringLiteral("postgresql://[::1/serials")
      << QStringLiteral("This server address cannot be read");
  QTest::newRow("an address naming no database")
      << true << QStringLiteral("postgresql://station@db.shop.lan/")
      << QStringLiteral("This address names no database");
  QTest::newRow("no server address") << true << QStringLiteral("db.shop.lan/serials")
                                     << QStringLiteral("begins with postgresql://");
  QTest::newRow("no file") << false << QString() << QStringLiteral("Give the file");
  QTest::newRow("a file without its folder")
      << false << QStringLiteral("jobs.sqlite") << QStringLiteral("whole path of the file");
  QTest::newRow("a folder") << false << QStringLiteral("HOME") << QStringLiteral("is a folder");
  QTest::newRow("a server in the file's entry")
      << false << QStringLiteral("postgresql://station@db/serials")
      << QStringLiteral("server's address, not a file");
}

void JobLogLocationTest::theDialogRefusesWhatCannotBeKept() {
  QFETCH(bool, server);
  QFETCH(QString, text);
  QFETCH(QString, said);
  text.replace(QStringLiteral("HOME"), home_->path());
  // Something else kept first, so that the settings file is there to be read.
  setLocation(names::kLogOtherFile, names::kLogFilePath, home_->filePath(QStringLiteral("a.sqlite")));
  const std::filesystem::path before = window_->jobLogPath();

  QDialog* dialog = openDialog();
  QVERIFY(dialog);
  choose(dialog, server ? names::kLogOnServer : names::kLogOtherFile,
         server ? names::kLogServerAddress : names::kLogFilePath, text);
  QVERIFY2(!pressOk(dialog), "the dialog took what it must refuse");
  auto* problem = Named<QLabel>(dialog, names::kLogLocationProblem);
  QVERIFY(problem->isVisible());
  QVERIFY2(problem->text().contains(said), qPrintable(problem->text()));
  QVERIFY2(!okOf(dialog)->isEnabled(), "OK can be pressed while the entries cannot be taken");
  QVERIFY2(!problem->text().contains(QLatin1String("s3cret")), "the message repeats the password");
  QCOMPARE(window_->jobLogPath(), before);

  const QByteArray kept = readAll(settingsFile());
  QVERIFY2(kept.contains("a.sqlite"), "the settings file was not written");
  QVERIFY2(!kept.contains("s3cret"), kept.constData());
  if (server) {
    QVERIFY2(!kept.contains(text.toUtf8()), kept.constData());
  }
}

void JobLogLocationTest::browseFillsThePathFromTheFileDialog() {
  QDialog* dialog = openDialog();
  QVERIFY(dialog);
  choose(dialog, names::kLogOtherFile, nullptr, QString());
  QTest::mouseClick(Named<QPushButton>(dialog, names::kLogBrowse), Qt::LeftButton);
  auto* files = Named<QFileDialog>(dialog, names::kLogBrowseDialog);
  QVERIFY(files);
  QTRY_VERIFY(files->isVisible());
  // A file that is not there yet is taken once it is made there.
  const QString chosen = home_->filePath(QStringLiteral("new.sqlite"));
  emit files->fileSelected(chosen);
  files->close();
  QCOMPARE(Named<QLineEdit>(dialog, names::kLogFilePath)->text(), chosen);
  QVERIFY(pressOk(dialog));
  answerNewLogQuestion(true);
  QCOMPARE(window_->jobLogPath(), pathOf(chosen));
}

void JobLogLocationTest::aPlaceWithoutAJobLogIsTakenOnlyWhenOneIsMadeThere() {
  // Folders that are not there either: a mistyped path.
  const QString typo = home_->filePath(QStringLiteral("shop/jbos/jobs.sqlite"));
  for (const bool yes : {false, true}) {
    QDialog* dialog = openDialog();
    QVERIFY(dialog);
    choose(dialog, names::kLogOtherFile, names::kLogFilePath, typo);
    QVERIFY(pressOk(dialog));
    answerNewLogQuestion(yes);
    if (!yes) {
      QCOMPARE(window_->jobLogPath(), joblog::DefaultLogPath());
      QVERIFY2(!QFile::exists(home_->filePath(QStringLiteral("shop"))), "No made something");
      QVERIFY2(!readAll(settingsFile()).contains("jbos"), "No kept the place");
    }
  }
  QCOMPARE(window_->jobLogPath(), pathOf(typo));
  auto made = joblog::OpenRegistry(pathOf(typo), joblog::Creation::Existing);
  QVERIFY2(made, made ? "" : made.error().detail.c_str());
  QVERIFY(made.value()->All().value().empty());

  // A log that is there is taken without a question.
  setLocation(names::kLogUsualFile, nullptr, QString());
  QDialog* dialog = openDialog();
  QVERIFY(dialog);
  choose(dialog, names::kLogOtherFile, names::kLogFilePath, typo);
  QVERIFY(pressOk(dialog));
  QCoreApplication::processEvents();
  QVERIFY2(newLogQuestion() == nullptr, "asked to make a log that is there");
  QCOMPARE(window_->jobLogPath(), pathOf(typo));

  // Gone since (a drive not mounted): START refuses and makes nothing there.
  QVERIFY(QDir(home_->filePath(QStringLiteral("shop"))).removeRecursively());
  pressStart(QStringLiteral("500"));
  QMessageBox* refused = nullptr;
  QTRY_VERIFY((refused = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr);
  QVERIFY2(refused->text().contains(QStringLiteral("does not exist, and nothing was made")),
           qPrintable(refused->text()));
  refused->close();
  QVERIFY2(!QFile::exists(home_->filePath(QStringLiteral("shop"))), "START made the log");
  QVERIFY(!QFile::exists(window_->outputLocation().file_path));
}

void JobLogLocationTest::startRecordsOnTheServerAndTheWindowFollows() {
  const std::string uri = test_server::TestServerUri(test_server::FreshTestDatabase());
  // The Job Log window open on the usual file is closed when the place changes.
  child<QAction>(names::kJobLogItem)->trigger();
  QVERIFY(window_->jobLogWindow());
  const QPointer<JobLogWindow> before(window_->jobLogWindow());

  setLocation(names::kLogOnServer, names::kLogServerAddress, QString::fromStdString(uri));
  QVERIFY2(window_->jobLogWindow() == nullptr, "the Job Log window still shows the old place");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(before.isNull() || !before->isVisible());

  shortenResetWait();
  pressStart(QStringLiteral("500"));
  auto* reset = child<QPushButton>(names::kReset);
  QTRY_VERIFY_WITH_TIMEOUT(reset->isEnabled(), 10000);
  QCOMPARE(testing_support::TakeProblems(), QStringList());
  QVERIFY2(!item()->isEnabled(), "the place can be changed while a written job waits");

  auto registry = joblog::OpenRegistry(uri, joblog::Creation::Never);
  QVERIFY2(registry, registry ? "" : registry.error().detail.c_str());
  auto jobs = registry.value()->All();
  QVERIFY(jobs);
  QCOMPARE(jobs.value().size(), std::size_t{1});
  QCOMPARE(jobs.value()[0].first_serial, std::string("500"));
  QCOMPARE(jobs.value()[0].plate_count, std::int64_t{10});
  QVERIFY2(!QFile::exists(home_->jobLogPath()), "the job went to the usual file too");

  QTest::mouseClick(reset, Qt::LeftButton);
  QVERIFY(item()->isEnabled());
  QTRY_COMPARE(startingNumber()->placeholderText(), QStringLiteral("next: 510"));
  child<QAction>(names::kJobLogItem)->trigger();
  QVERIFY(window_->jobLogWindow());
  auto* table = Named<QTableView>(window_->jobLogWindow(), "JobTable");
  QTRY_COMPARE(table->model()->rowCount(), 1);
}

void JobLogLocationTest::aBrokenRegistryOnAServerIsNotOfferedToBeSetAside() {
  // Registry tables without their version: not a registry this program can use.
  const std::string database = test_server::FreshTestDatabase();
  test_server::RunAsOwner(database,
                      "CREATE SCHEMA serial_engraver; "
                      "CREATE TABLE serial_engraver.registry_version (version INTEGER)");
  setLocation(names::kLogOnServer, names::kLogServerAddress,
              QString::fromStdString(test_server::TestServerUri(database)));
  pressStart(QStringLiteral("500"));
  QMessageBox* box = nullptr;
  QTRY_VERIFY((box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr);
  QVERIFY2(box->findChild<QPushButton*>(QStringLiteral("StartNewLog")) == nullptr,
           "a server's registry is offered to be renamed aside as a file");
  QVERIFY2(box->text().contains(QLatin1String("on the server")), qPrintable(box->text()));
}

}  // namespace serial_engraver

QTEST_MAIN(serial_engraver::JobLogLocationTest)
#include "JobLogLocationTest.moc"
