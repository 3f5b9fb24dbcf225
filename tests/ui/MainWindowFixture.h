// What the tests that drive the operator's window share: the window shown in a
// fresh home folder, its widgets found by name, and the operator's gestures on them.
#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <memory>

#include "WindowTestSupport.h"
#include "ui/MainWindow.h"
#include "ui/ObjectNames.h"

namespace serial_engraver::testing_support {

class MainWindowFixture {
 protected:
  // For a test class's init(): a new window in a new home folder. QVERIFY the result.
  [[nodiscard]] bool openWindow() {
    home_ = std::make_unique<FreshHome>();
    if (!home_->isValid()) {
      return false;
    }
    window_ = std::make_unique<MainWindow>();
    window_->show();
    return QTest::qWaitForWindowExposed(window_.get());
  }
  // For cleanup(): closes any warning box, the window and the home folder.
  void closeWindow() {
    TakeProblems();
    window_.reset();
    home_.reset();
  }

  // The operator closes the window and opens it again; the home folder stays.
  void restartWindow() {
    window_.reset();
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  template <class T>
  T* child(const char* name) const {
    return Named<T>(window_.get(), name);
  }
  QLineEdit* startingNumber() const { return child<QLineEdit>("StartingNumber"); }
  QLineEdit* numberofPlates() const { return child<QLineEdit>("NumberofPlates"); }
  QLineEdit* txtheight() const { return child<QLineEdit>("Txtheight"); }

  // Type-ahead from the top, as an operator picks a value from the keyboard.
  static void selectInList(QListWidget* list, const QString& item) {
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClicks(list, item);
    QCOMPARE(list->selectedItems().value(0) ? list->selectedItems().value(0)->text() : QString(),
             item);
  }
  void clickOption(int n) {
    auto* option = child<QRadioButton>(qPrintable(QStringLiteral("Option%1").arg(n)));
    QVERIFY(option);
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    QVERIFY(option->isChecked());
  }

  // A dialog's OK button.
  static QPushButton* okOf(QDialog* dialog) {
    return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  }
  // OK pressed; true when the dialog took the entries and closed.
  static bool pressOk(QDialog* dialog) {
    const QPointer<QDialog> open(dialog);
    QTest::mouseClick(okOf(dialog), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return open.isNull() || !open->isVisible();
  }

  // The two seconds before the reset can be pressed, shortened for a test that
  // waits for the reset but not for the wait itself.
  void shortenResetWait() { child<QTimer>(object_names::kResetTimer)->setInterval(10); }
  // Types the starting number (and the count, when given, over the one shown)
  // and presses START.
  void pressStart(const QString& first, const QString& count = QString()) {
    QTest::keyClicks(startingNumber(), first);
    if (!count.isEmpty()) {
      numberofPlates()->selectAll();
      QTest::keyClicks(numberofPlates(), count);
    }
    QTest::mouseClick(child<QPushButton>(object_names::kStart), Qt::LeftButton);
  }
  // Waits until the reset can be pressed (after shortenResetWait) and presses it.
  void pressReset() {
    auto* reset = child<QPushButton>(object_names::kReset);
    QTRY_VERIFY_WITH_TIMEOUT(reset->isEnabled(), 10000);
    QTest::mouseClick(reset, Qt::LeftButton);
  }

  // Which of `names` (widgets, actions and menus of the window, by object name)
  // the operator can use now.
  [[nodiscard]] QStringList usable(const QStringList& names) const {
    QStringList open;
    for (const QString& name : names) {
      QObject* object = window_->findChild<QObject*>(name);
      const auto* widget = qobject_cast<QWidget*>(object);
      const auto* action = qobject_cast<QAction*>(object);
      if ((widget != nullptr && widget->isEnabled()) || (action != nullptr && action->isEnabled())) {
        open << name;
      }
    }
    return open;
  }
  // The written job's choices are fixed from START until the reset: every one of
  // `names` can be used before START, none while the file waits for the reset,
  // every one again after it. Presses START with `first` and the reset.
  void checkLockedWhileTheFileWaits(const QStringList& names, const QString& first) {
    QCOMPARE(usable(names), names);
    shortenResetWait();
    pressStart(first);
    QCOMPARE(TakeProblems(), QStringList());
    QVERIFY(child<QPushButton>(object_names::kReset)->isVisible());
    QCOMPARE(usable(names), QStringList());
    pressReset();
    QCOMPARE(usable(names), names);
  }

  // A file's bytes; a file that cannot be read reads as "<missing>".
  static QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  std::unique_ptr<FreshHome> home_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace serial_engraver::testing_support
