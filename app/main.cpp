// serial-engraver: the operator window.
#include <QApplication>
#include <QString>
#include <csignal>

#include "Version.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv) {
  // Past a file size limit, report the failed write instead of dying half-way.
  std::signal(SIGXFSZ, SIG_IGN);

  // QApplication also takes the process locale from the environment; the program
  // file never depends on it.
  QApplication app(argc, argv);
  QApplication::setApplicationName(
      QString::fromUtf8(serial_engraver::kProgramName.data(),
                        static_cast<qsizetype>(serial_engraver::kProgramName.size())));
  QApplication::setApplicationVersion(QString::fromUtf8(
      serial_engraver::kVersion.data(), static_cast<qsizetype>(serial_engraver::kVersion.size())));

  serial_engraver::MainWindow window;
  window.show();
  return QApplication::exec();
}
