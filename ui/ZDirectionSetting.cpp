/*
 * Stores the Z direction as "plus" or "minus" under one key per controller profile, built from the
 * profile's saved name. It reads the value back and falls back to the profile's default direction.
 */
#include "ui/ZDirectionSetting.h"

#include <QString>

#include "ui/StoredSettings.h"

namespace serial_engraver {
namespace {

// "zDirection/linuxcnc": one key per profile, by the profile's saved name.
QString KeyOf(ControllerProfile profile) {
  const std::string_view name = NameOf(profile);
  return QStringLiteral("zDirection/") +
         QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

ZDirection LoadZDirection(ControllerProfile profile) {
  const QString saved = StoredSettings().value(KeyOf(profile)).toString();
  if (saved == QLatin1String("plus")) {
    return ZDirection::Plus;
  }
  if (saved == QLatin1String("minus")) {
    return ZDirection::Minus;
  }
  return DefaultZDirectionFor(profile);
}

void SaveZDirection(ControllerProfile profile, ZDirection direction) {
  // Any direction other than Plus is written as "minus", which LoadZDirection reads back as Minus.
  StoredSettings().setValue(KeyOf(profile), direction == ZDirection::Plus
                                                ? QStringLiteral("plus")
                                                : QStringLiteral("minus"));
}

}  // namespace serial_engraver
