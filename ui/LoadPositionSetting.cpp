/*
 * Keeps the load position in the stored settings, with one key per axis under a group named by the
 * unit's key. Loading rereads all three axes and gives an off position when any axis fails the
 * machine-number check. Saving writes the three strings as they are given.
 */
#include "ui/LoadPositionSetting.h"

#include <QString>

#include "rules/MachineOptionRules.h"
#include "ui/QtText.h"
#include "ui/StoredSettings.h"
#include "ui/UnitsSetting.h"

namespace serial_engraver {
namespace {

// "loadPosition/mm/x": one group per unit.
QString KeyOf(Units units, const char* axis) {
  return QStringLiteral("loadPosition/") + FromStd(UnitsKey(units)) + QLatin1Char('/') +
         QLatin1String(axis);
}

}  // namespace

LoadPosition LoadLoadPosition(Units units) {
  const QSettings settings = StoredSettings();
  LoadPosition saved;
  saved.x = settings.value(KeyOf(units, "x")).toString().toStdString();
  saved.y = settings.value(KeyOf(units, "y")).toString().toStdString();
  saved.z = settings.value(KeyOf(units, "z")).toString().toStdString();
  // One bad axis discards all three, so a partly valid position is never returned; Z is checked
  // with false, as in the dialog.
  if (!IsMachineNumber(saved.x, true) || !IsMachineNumber(saved.y, true) ||
      !IsMachineNumber(saved.z, false)) {
    return {};
  }
  return saved;
}

void SaveLoadPosition(Units units, const LoadPosition& position) {
  QSettings settings = StoredSettings();
  // Saved without any check, so an off position is stored as three empty values.
  settings.setValue(KeyOf(units, "x"), FromStd(position.x));
  settings.setValue(KeyOf(units, "y"), FromStd(position.y));
  settings.setValue(KeyOf(units, "z"), FromStd(position.z));
}

}  // namespace serial_engraver
