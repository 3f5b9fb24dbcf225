/*
 * Loads and saves the Data Matrix settings, one settings group per unit, and the marking rules
 * under one key. Enumerations are stored as names and found again by their position in the name
 * tables, so each table's order must match its enum. If anything fails to match or check, loading
 * discards all of it and returns the defaults.
 */
#include "ui/CodeSetting.h"

#include <QSettings>
#include <QString>
#include <array>

#include "generator/PrepareCode.h"
#include "ui/QtText.h"
#include "ui/StoredSettings.h"
#include "ui/UnitsSetting.h"

namespace serial_engraver {
namespace {

constexpr const char* kRulesKey = "markingRules";
constexpr std::array<const char*, 3> kToolKeys{"v90", "v60", "flat"};  // CodeTool's order

// "dataMatrix/mm/module": one group per unit.
QString KeyOf(Units units, const char* name) {
  return QStringLiteral("dataMatrix/") + FromStd(UnitsKey(units)) + QLatin1Char('/') +
         QLatin1String(name);
}

std::string Text(const QSettings& settings, Units units, const char* name) {
  return settings.value(KeyOf(units, name)).toString().toStdString();
}

}  // namespace

CodeSettings LoadCode(Units units) {
  const QSettings settings = StoredSettings();
  CodeSettings code;
  // Only the text "yes" turns the code on, so a missing key reads as off.
  code.enabled = settings.value(KeyOf(units, "on")).toString() == QLatin1String("yes");
  code.data = Text(settings, units, "data");
  code.cage = Text(settings, units, "cage");
  code.part = Text(settings, units, "part");
  code.module = Text(settings, units, "module");
  code.flat_diameter = Text(settings, units, "diameter");
  const std::string tool = Text(settings, units, "tool");
  const std::string place = Text(settings, units, "place");
  // A missing tool reads as the first tool. Text that names no tool leaves -1, which discards the
  // whole saved code below.
  int toolIndex = tool.empty() ? 0 : -1;
  for (std::size_t i = 0; i < kToolKeys.size(); ++i) {
    toolIndex = tool == kToolKeys[i] ? static_cast<int>(i) : toolIndex;
  }
  int placeIndex = place.empty() ? 0 : -1;
  for (std::size_t i = 0; i < kCodePlaceNames.size(); ++i) {
    placeIndex = place == kCodePlaceNames[i] ? static_cast<int>(i) : placeIndex;
  }
  if (toolIndex < 0 || placeIndex < 0) {
    return {};
  }
  code.tool = static_cast<CodeTool>(toolIndex);
  code.place = static_cast<CodePlace>(placeIndex);
  // A diameter saved with a non-flat tool is dropped, because only the flat tool uses one.
  if (code.tool != CodeTool::Flat) {
    code.flat_diameter.clear();
  }
  // Returns the defaults for a CAGE code without a part number or the reverse, an identifier saved
  // together with a template, a module that is not a length, and anything CheckCodeSettings
  // reports.
  if (code.cage.empty() != code.part.empty() || (code.HasIdentifier() && !code.data.empty()) ||
      (!code.module.empty() && !CodeLength(code.module)) || CheckCodeSettings(code, units)) {
    return {};
  }
  return code;
}

void SaveCode(Units units, const CodeSettings& code) {
  QSettings settings = StoredSettings();
  settings.setValue(KeyOf(units, "on"),
                    code.enabled ? QStringLiteral("yes") : QStringLiteral("no"));
  settings.setValue(KeyOf(units, "data"), FromStd(code.data));
  settings.setValue(KeyOf(units, "cage"), FromStd(code.cage));
  settings.setValue(KeyOf(units, "part"), FromStd(code.part));
  settings.setValue(KeyOf(units, "module"), FromStd(code.module));
  settings.setValue(KeyOf(units, "tool"),
                    QLatin1String(kToolKeys[static_cast<std::size_t>(code.tool)]));
  settings.setValue(KeyOf(units, "diameter"), FromStd(code.flat_diameter));
  settings.setValue(KeyOf(units, "place"),
                    FromStd(kCodePlaceNames[static_cast<std::size_t>(code.place)]));
}

MarkingRules LoadMarkingRules() {
  const std::string saved =
      StoredSettings().value(QLatin1String(kRulesKey)).toString().toStdString();
  for (std::size_t i = 0; i < kMarkingRuleNames.size(); ++i) {
    if (saved == kMarkingRuleNames[i]) {
      // Each name's position plus one is its rules' value, the same offset SaveMarkingRules uses
      // when it writes them.
      return static_cast<MarkingRules>(i + 1);
    }
  }
  return MarkingRules::None;
}

void SaveMarkingRules(MarkingRules rules) {
  QSettings settings = StoredSettings();
  settings.setValue(QLatin1String(kRulesKey),
                    rules == MarkingRules::None
                        ? QStringLiteral("none")
                        : FromStd(kMarkingRuleNames[static_cast<std::size_t>(rules) - 1]));
}

}  // namespace serial_engraver
