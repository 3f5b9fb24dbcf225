// The window as it first opens and the command line with only the options a job
// needs write the same program, byte for byte: neither front end's defaults can
// drift from the other's (height, depth, safe Z, feed rate, orientation, Z
// direction, arc codes, controller, fixed width).
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "MainWindowFixture.h"
#include "WindowTestSupport.h"
#include "cli/CommandLine.h"
#include "ui/ObjectNames.h"

namespace serial_engraver {

class DefaultsAgreementTest : public QObject, public testing_support::MainWindowFixture {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(openWindow()); }
  void cleanup() { closeWindow(); }

  void theWindowAndTheCommandLineWriteTheSameDefaultProgram() {
    QTest::keyClicks(startingNumber(), QStringLiteral("1234"));
    QTest::mouseClick(child<QPushButton>(object_names::kStart), Qt::LeftButton);
    QCOMPARE(testing_support::TakeProblems(), QStringList());
    QFile window(window_->outputLocation().file_path);
    QVERIFY(window.open(QIODevice::ReadOnly));

    const std::string file = home_->filePath(QStringLiteral("cli.gc")).toStdString();
    // The window logged 1234 to 1243: engraving them again is allowed here.
    const std::vector<std::string_view> args{"--start", "1234",  "--count", "10",
                                             "--no-log", "--allow-repeat", "--output", file};
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(static_cast<int>(RunCommandLine(args, out, err)), 0);
    QFile commandLine(QString::fromStdString(file));
    QVERIFY(commandLine.open(QIODevice::ReadOnly));
    QVERIFY2(window.readAll() == commandLine.readAll(),
             "the window's defaults and the command line's differ");
  }
};

}  // namespace serial_engraver

QTEST_MAIN(serial_engraver::DefaultsAgreementTest)
#include "DefaultsAgreementTest.moc"
