#include "ui/ControllerChoice.h"

#include <QCoreApplication>
#include <string>

#include "ui/StoredSettings.h"

namespace serial_engraver {
namespace {

constexpr const char* kKey = "controller";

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

QString ControllerMenuCaption(ControllerProfile profile) {
  switch (profile) {
    case ControllerProfile::Standard:
      return QCoreApplication::translate("ControllerChoice",
                                         "Sub-programs (M98): Mach, Fanuc-style");
    case ControllerProfile::LinuxCnc:
      return QCoreApplication::translate("ControllerChoice", "LinuxCNC");
    case ControllerProfile::Grbl:
      return QCoreApplication::translate("ControllerChoice",
                                         "GRBL, grblHAL, FluidNC (no sub-programs)");
  }
  return {};
}

}  // namespace serial_engraver
