/*
 * Maps each reason START is not ready to the one sentence the preview shows in place of a drawing,
 * translated in the "NotReady" context.
 */
#include "ui/NotReadyMessages.h"

#include <QCoreApplication>

namespace serial_engraver {

QString NotReadyMessage(NotReady reason) {
  // All the messages share the "NotReady" context, so their translations are kept apart from the
  // window's own words.
  const auto tr = [](const char* text) { return QCoreApplication::translate("NotReady", text); };
  switch (reason) {
    case NotReady::StartingNumberInvalid:
      return tr("The Starting Number takes the digits 0 to 9 only.");
    case NotReady::StartingNumberMissing:
      return tr("Type a Starting Number to see its plate.");
    case NotReady::CountInvalid:
      return tr("The Number of Items to Engrave takes the digits 0 to 9 only.");
    case NotReady::CountMissing:
      return tr("Type the Number of Items to Engrave.");
    case NotReady::HeightInvalid:
      return tr("The Text Height takes digits and one decimal point only, such as .124.");
    case NotReady::HeightMissing:
      return tr("Type a Text Height, such as .124.");
    case NotReady::DepthMissing:
      return tr("Select an Engraving Depth.");
    case NotReady::FeedrateMissing:
      return tr("Select a Feedrate.");
    case NotReady::SafeZMissing:
      return tr("Select a Safe Z Travel Distance.");
    // FileNameMissing leaves the switch for the shared return below, which also answers a value
    // outside the listed reasons, so a message is always returned.
    case NotReady::FileNameMissing:
      break;
  }
  return tr("Type an output file name under File > Save As.");
}

}  // namespace serial_engraver
