/*
 * Stores the unit as the text "mm" or "inch" under one key, reads it back, and gives its
 * translated names for the window.
 */
#include "ui/UnitsSetting.h"

#include <QCoreApplication>

#include "ui/StoredSettings.h"

namespace serial_engraver {
namespace {

constexpr const char* kKey = "units";

QString tr(const char* text) { return QCoreApplication::translate("UnitsSetting", text); }

}  // namespace

std::string_view UnitsKey(Units units) { return units == Units::Millimetre ? "mm" : "inch"; }

Units LoadUnits() {
  const QString saved = StoredSettings().value(QLatin1String(kKey)).toString();
  return saved == QLatin1String("mm") ? Units::Millimetre : Units::Inch;
}

void SaveUnits(Units units) {
  // Saving goes through UnitsKey, so the stored text is the same "mm" that LoadUnits compares
  // against.
  const std::string_view key = UnitsKey(units);
  StoredSettings().setValue(QLatin1String(kKey),
                            QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())));
}

// Both names are translated in the UnitsSetting context, so one source string "mm" serves as both
// name and symbol.
QString UnitsName(Units units) { return units == Units::Millimetre ? tr("mm") : tr("inch"); }

QString UnitsSymbol(Units units) { return units == Units::Millimetre ? tr("mm") : tr("in"); }

}  // namespace serial_engraver
