/*
 * Keeps the fixture choice in the settings file, in one group per unit under "fixture/<unit>/".
 * SaveFixture clears the unit's group, then writes the kind and, unless the kind is single, the
 * skips, the clearance and the entries of that kind only. LoadFixture reads these back through
 * ReadFixture, which checks each entry and gives up at the first one that fails. Any failure, a
 * saved single kind included, yields a default-constructed choice. ReadSlotNumbers reads back what
 * SlotNumbersText writes.
 */
#include "ui/FixtureSetting.h"

#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <array>

#include "generator/FixtureLayout.h"
#include "ui/QtText.h"
#include "ui/StoredSettings.h"
#include "ui/UnitsSetting.h"

namespace serial_engraver {
namespace {

// The most columns or rows a grid is given: as many as the command line takes.
constexpr int kMostGridSide = 9999;
// The highest slot number a skip may name, as the command line reads it.
constexpr int kMostSlotNumber = 999999;

// Each key's position is the enumerator's value: IndexOf and the static_casts to FixtureKind and
// SlotOrder rely on this order, so moving a key here changes what saved settings mean.
constexpr std::array<const char*, 4> kKindKeys{"single", "grid", "list", "offsets"};
constexpr std::array<const char*, 3> kOrderKeys{"rows", "columns", "snake"};

// "fixture/mm/pitchX": one group per unit.
QString KeyOf(Units units, const char* name) {
  return QStringLiteral("fixture/") + FromStd(UnitsKey(units)) + QLatin1Char('/') +
         QLatin1String(name);
}

// The index of the key equal to text, compared case-sensitively. It is -1 when none matches, as
// for a missing setting, which reads as an empty string.
template <std::size_t N>
int IndexOf(const std::array<const char*, N>& keys, const QString& text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (text == QLatin1String(keys[i])) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Appends each comma-separated word, trimmed, to offsets. Empty parts are dropped, so "" or ","
// gives no words and false. It fails at the first word IsWorkOffset refuses and succeeds only with
// at least one word.
bool ReadOffsets(const QString& text, std::vector<std::string>& offsets) {
  for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const std::string word = item.trimmed().toStdString();
    if (!IsWorkOffset(word)) {
      return false;
    }
    offsets.push_back(word);
  }
  return !offsets.empty();
}

// The saved entries, or nothing where one of them is not what the dialog takes.
bool ReadFixture(const QSettings& settings, Units units, FixtureChoice& choice) {
  FixtureEntries& fixture = choice.fixture;
  const int kind = IndexOf(kKindKeys, settings.value(KeyOf(units, "kind")).toString());
  // Index 0, a saved single kind, is refused along with an unknown or missing kind: both give
  // LoadFixture's default.
  if (kind <= 0) {
    return false;
  }
  fixture.kind = static_cast<FixtureKind>(kind);
  const QString clearance = settings.value(KeyOf(units, "clearance")).toString();
  fixture.clearance_z = clearance.toStdString();
  // An empty clearance is kept as empty; any other text must be a plain decimal.
  if (!clearance.isEmpty() && !IsPlainDecimal(fixture.clearance_z, false)) {
    return false;
  }
  if (!ReadSlotNumbers(settings.value(KeyOf(units, "skips")).toString(), fixture.skips)) {
    return false;
  }
  switch (fixture.kind) {
    case FixtureKind::Grid: {
      bool columnsRead = false;
      bool rowsRead = false;
      fixture.columns = settings.value(KeyOf(units, "columns")).toString().toInt(&columnsRead);
      fixture.rows = settings.value(KeyOf(units, "rows")).toString().toInt(&rowsRead);
      fixture.pitch_x = settings.value(KeyOf(units, "pitchX")).toString().toStdString();
      fixture.pitch_y = settings.value(KeyOf(units, "pitchY")).toString().toStdString();
      const int order = IndexOf(kOrderKeys, settings.value(KeyOf(units, "order")).toString());
      fixture.order = static_cast<SlotOrder>(order);
      // Columns and rows must read as whole numbers from 1 to kMostGridSide, the order must be a
      // known key, and both pitches must be plain decimals.
      return columnsRead && rowsRead && fixture.columns >= 1 && fixture.columns <= kMostGridSide &&
             fixture.rows >= 1 && fixture.rows <= kMostGridSide && order >= 0 &&
             IsPlainDecimal(fixture.pitch_x, true) && IsPlainDecimal(fixture.pitch_y, true);
    }
    case FixtureKind::List:
      fixture.slot_list = settings.value(KeyOf(units, "slotList")).toString().toStdString();
      choice.slot_file = settings.value(KeyOf(units, "slotFile")).toString();
      return !fixture.slot_list.empty();
    case FixtureKind::Offsets:
      return ReadOffsets(settings.value(KeyOf(units, "offsets")).toString(), fixture.offsets);
    case FixtureKind::Single:
      break;
  }
  return false;
}

}  // namespace

// Clears numbers first, and blank text gives an empty list. Empty items are not skipped, so "3,,7"
// fails. Each trimmed item must be one to six ASCII digits with a value from 1 to kMostSlotNumber:
// "3, 7" gives 3 and 7, while "0", "+3" or "1.5" fail. A failure leaves numbers empty.
bool ReadSlotNumbers(const QString& text, std::vector<int>& numbers) {
  numbers.clear();
  if (text.trimmed().isEmpty()) {
    return true;
  }
  for (const QString& item : text.split(QLatin1Char(','))) {
    const QString digits = item.trimmed();
    bool read = false;
    const int number = digits.toInt(&read);
    const bool allDigits = !digits.isEmpty() && digits.size() <= 6 &&
                           std::all_of(digits.begin(), digits.end(), [](QChar c) {
                             return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                           });
    if (!allDigits || !read || number < 1 || number > kMostSlotNumber) {
      numbers.clear();
      return false;
    }
    numbers.push_back(number);
  }
  return true;
}

// Joined with ", " so that ReadSlotNumbers can read the text back: 3 and 7 give "3, 7".
QString SlotNumbersText(const std::vector<int>& numbers) {
  QStringList items;
  for (const int number : numbers) {
    items << QString::number(number);
  }
  return items.join(QStringLiteral(", "));
}

QString SlotOrderKey(SlotOrder order) {
  return QLatin1String(kOrderKeys[static_cast<std::size_t>(order)]);
}

FixtureChoice LoadFixture(Units units) {
  const QSettings settings = StoredSettings();
  FixtureChoice choice;
  if (!ReadFixture(settings, units, choice)) {
    return {};
  }
  return choice;
}

void SaveFixture(Units units, const FixtureChoice& choice) {
  QSettings settings = StoredSettings();
  const FixtureEntries& fixture = choice.fixture;
  // Removing the unit's group first drops the entries of the kind saved before, so a grid saved
  // over a list leaves no stale slotList. A single kind keeps only its kind key, which ReadFixture
  // refuses, so it loads as the default.
  settings.remove(QStringLiteral("fixture/") + FromStd(UnitsKey(units)));
  settings.setValue(KeyOf(units, "kind"),
                    QLatin1String(kKindKeys[static_cast<std::size_t>(fixture.kind)]));
  if (fixture.kind == FixtureKind::Single) {
    return;
  }
  settings.setValue(KeyOf(units, "skips"), SlotNumbersText(fixture.skips));
  settings.setValue(KeyOf(units, "clearance"), FromStd(fixture.clearance_z));
  switch (fixture.kind) {
    case FixtureKind::Grid:
      settings.setValue(KeyOf(units, "columns"), QString::number(fixture.columns));
      settings.setValue(KeyOf(units, "rows"), QString::number(fixture.rows));
      settings.setValue(KeyOf(units, "pitchX"), FromStd(fixture.pitch_x));
      settings.setValue(KeyOf(units, "pitchY"), FromStd(fixture.pitch_y));
      settings.setValue(KeyOf(units, "order"), SlotOrderKey(fixture.order));
      break;
    case FixtureKind::List:
      settings.setValue(KeyOf(units, "slotList"), FromStd(fixture.slot_list));
      settings.setValue(KeyOf(units, "slotFile"), choice.slot_file);
      break;
    case FixtureKind::Offsets: {
      QStringList words;
      for (const std::string& word : fixture.offsets) {
        words << FromStd(word);
      }
      settings.setValue(KeyOf(units, "offsets"), words.join(QLatin1Char(',')));
      break;
    }
    case FixtureKind::Single:
      break;
  }
}

}  // namespace serial_engraver
