// The window's words for each reason START is not ready: one message per reason,
// none shared, and untranslated the same text the preview gives the command line.
#include <QSet>
#include <QTest>

#include "preview/PlatePreview.h"
#include "ui/NotReadyMessages.h"
#include "ui/QtText.h"

namespace serial_engraver {

class NotReadyMessagesTest : public QObject {
  Q_OBJECT

 private slots:
  void eachReasonHasItsOwnMessage_data();
  void eachReasonHasItsOwnMessage();
  void noTwoReasonsShareAMessage();

 private:
  // The ten reasons that both tests walk. A reason left out of this array gets no data row and is
  // not part of the distinctness count, so a message shared with it would go unnoticed.
  static constexpr NotReady kAll[] = {
      NotReady::StartingNumberInvalid, NotReady::StartingNumberMissing, NotReady::CountInvalid,
      NotReady::CountMissing,          NotReady::HeightInvalid,         NotReady::HeightMissing,
      NotReady::DepthMissing,          NotReady::FeedrateMissing,       NotReady::SafeZMissing,
      NotReady::FileNameMissing};
};

void NotReadyMessagesTest::eachReasonHasItsOwnMessage_data() {
  QTest::addColumn<int>("reason");
  for (const NotReady reason : kAll) {
    // Each row is titled with the preview's own text for its reason, so a failing row names the
    // message. The reason is passed as an int because the column is declared as int.
    QTest::addRow("%s", qPrintable(FromStd(preview::NotReadyText(reason)))) << static_cast<int>(reason);
  }
}

void NotReadyMessagesTest::eachReasonHasItsOwnMessage() {
  QFETCH(int, reason);
  const auto value = static_cast<NotReady>(reason);
  // The empty check comes first: an empty window message that matched an empty preview text would
  // still pass the comparison below.
  QVERIFY(!NotReadyMessage(value).isEmpty());
  QCOMPARE(NotReadyMessage(value), FromStd(preview::NotReadyText(value)));
}

void NotReadyMessagesTest::noTwoReasonsShareAMessage() {
  QSet<QString> messages;
  for (const NotReady reason : kAll) {
    messages.insert(NotReadyMessage(reason));
  }
  // The set keeps one copy of equal strings, so its size reaches ten only when every message
  // differs.
  QCOMPARE(messages.size(), static_cast<qsizetype>(std::size(kAll)));
}

}  // namespace serial_engraver

QTEST_MAIN(serial_engraver::NotReadyMessagesTest)
#include "NotReadyMessagesTest.moc"
