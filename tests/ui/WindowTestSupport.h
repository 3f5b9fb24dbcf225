// What every window test needs: a fresh home folder, the warning boxes the windows
// put up, and widgets found by the names the windows give them.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "ui/ProblemBox.h"

namespace serial_engraver::testing_support {

// Points HOME at a new empty folder for the life of the object, so that no test
// reads or writes the real home folder. `subfolder` puts HOME one level down.
class FreshHome {
 public:
  explicit FreshHome(const QString& subfolder = QString())
      : previous_(qgetenv("HOME")),
        previousData_(qgetenv("XDG_DATA_HOME")),
        hadData_(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
        previousConfig_(qgetenv("XDG_CONFIG_HOME")),
        hadConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    path_ = subfolder.isEmpty() ? QDir::cleanPath(root_.path())
                                : QDir::cleanPath(root_.filePath(subfolder));
    QDir().mkpath(path_);
    qputenv("HOME", path_.toLocal8Bit());
    // The job log lives in the data folder: a fresh one too, never the real log.
    // Beside the home folder, so that tests of what the home folder holds see only their files.
    qputenv("XDG_DATA_HOME", QDir::cleanPath(data_.path()).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME",
            (QDir::cleanPath(data_.path()) + QStringLiteral("/config")).toLocal8Bit());
  }
  ~FreshHome() {
    qputenv("HOME", previous_);
    if (hadData_) {
      qputenv("XDG_DATA_HOME", previousData_);
    } else {
      qunsetenv("XDG_DATA_HOME");
    }
    if (hadConfig_) {
      qputenv("XDG_CONFIG_HOME", previousConfig_);
    } else {
      qunsetenv("XDG_CONFIG_HOME");
    }
  }
  FreshHome(const FreshHome&) = delete;
  FreshHome& operator=(const FreshHome&) = delete;

  [[nodiscard]] bool isValid() const { return root_.isValid(); }
  [[nodiscard]] const QString& path() const { return path_; }
  [[nodiscard]] QString filePath(const QString& name) const {
    return path_ + QLatin1Char('/') + name;
  }
  [[nodiscard]] QString rootPath() const { return QDir::cleanPath(root_.path()); }
  // The job log the window uses in this home.
  [[nodiscard]] QString jobLogPath() const {
    return QDir::cleanPath(data_.path()) + QStringLiteral("/serial-engraver/jobs.sqlite");
  }

 private:
  QTemporaryDir root_;
  QTemporaryDir data_;
  QByteArray previous_;
  QByteArray previousData_;
  bool hadData_ = false;
  QByteArray previousConfig_;
  bool hadConfig_ = false;
  QString path_;
};

// The texts of the warning boxes on screen; the boxes are closed.
inline QStringList TakeProblems() {
  QStringList texts;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box != nullptr && box->objectName() == QLatin1String(kProblemBoxName) && box->isVisible()) {
      texts << box->text();
      box->close();
    }
  }
  return texts;
}

template <class T>
T* Named(const QObject* root, const char* name) {
  return root->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace serial_engraver::testing_support
