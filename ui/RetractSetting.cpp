/*
 * Keeps the operator's retract choice under the "retract" key of StoredSettings as the text "safe"
 * or "top", reads it back and gives its translated name and tool-tip description. Reading and
 * writing agree only on those two texts: anything else that is read, an absent key included, loads
 * as the rise to the top of Z travel.
 */
#include "ui/RetractSetting.h"

#include <QCoreApplication>

#include "ui/StoredSettings.h"

namespace serial_engraver {
namespace {

constexpr const char* kKey = "retract";

// Translations of these strings are looked up under the "RetractSetting" context, not under any
// widget class.
QString tr(const char* text) { return QCoreApplication::translate("RetractSetting", text); }

}  // namespace

Retract LoadRetract() {
  const QString saved = StoredSettings().value(QLatin1String(kKey)).toString();
  return saved == QLatin1String("safe") ? Retract::SafeZ : Retract::MachineTop;
}

void SaveRetract(Retract retract) {
  // The texts written here must match the one LoadRetract compares against; any other text would
  // load back as MachineTop.
  StoredSettings().setValue(QLatin1String(kKey), retract == Retract::SafeZ
                                                     ? QStringLiteral("safe")
                                                     : QStringLiteral("top"));
}

QString RetractName(Retract retract) {
  //: Short: the list is as narrow as the Units list.
  return retract == Retract::SafeZ ? tr("safe Z") : tr("top");
}

QString RetractDescription(Retract retract) {
  return retract == Retract::SafeZ
             ? tr("At the start and after every stop, the tool goes to the safe Z alone, then "
                  "over X0 Y0: for machines without homing")
             : tr("At the start and after every stop, the tool rises to the top of Z travel "
                  "(G53 / G28), goes over X0 Y0, then down to the safe Z");
}

}  // namespace serial_engraver
