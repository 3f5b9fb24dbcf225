#include "ui/ControllerChoice.h"

#include <QCoreApplication>
#include <array>
#include <string>

#include "ui/StoredSettings.h"

namespace serial_engraver {
namespace {

constexpr const char* kKey = "controller";

struct ControllerWords {
  ControllerProfile profile;
  const char* name;      // the profile's one name in the window
  const char* machines;  // the machines it suits, named in the menu only; nullptr for none
};

// One row per profile in kProfileNames.
constexpr std::array<ControllerWords, 3> kControllerWords{{
    {ControllerProfile::Standard, QT_TRANSLATE_NOOP("ControllerChoice", "M98 sub-programs"),
     QT_TRANSLATE_NOOP("ControllerChoice", "Mach, Fanuc-style")},
    {ControllerProfile::LinuxCnc, QT_TRANSLATE_NOOP("ControllerChoice", "LinuxCNC"), nullptr},
    {ControllerProfile::Grbl, QT_TRANSLATE_NOOP("ControllerChoice", "GRBL"),
     QT_TRANSLATE_NOOP("ControllerChoice", "grblHAL, FluidNC; no sub-programs")},
}};
static_assert(kControllerWords.size() == kProfileNames.size(), "a name for every profile");

QString tr(const char* text) { return QCoreApplication::translate("ControllerChoice", text); }

const ControllerWords& WordsOf(ControllerProfile profile) {
  for (const ControllerWords& row : kControllerWords) {
    if (row.profile == profile) {
      return row;
    }
  }
  return kControllerWords.front();
}

}  // namespace

ControllerProfile LoadControllerChoice() {
  const std::string saved = StoredSettings().value(QLatin1String(kKey)).toString().toStdString();
  return ProfileNamed(saved).value_or(ControllerProfile::Standard);
}

void SaveControllerChoice(ControllerProfile profile) {
  const std::string_view name = NameOf(profile);
  StoredSettings().setValue(QLatin1String(kKey),
                            QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

QString ControllerName(ControllerProfile profile) { return tr(WordsOf(profile).name); }

QString ControllerMenuCaption(ControllerProfile profile) {
  const ControllerWords& words = WordsOf(profile);
  //: A Controller menu item: the profile's name (its first letter the mnemonic).
  const QString item = tr("&%1").arg(tr(words.name));
  if (words.machines == nullptr) {
    return item;
  }
  //: A Controller menu item and the machines the profile suits.
  return tr("%1 (%2)").arg(item, tr(words.machines));
}

}  // namespace serial_engraver
