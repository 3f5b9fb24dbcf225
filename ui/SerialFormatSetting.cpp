/*
 * Stores the serial format under one settings key and loads it back. When the stored text is
 * missing or fails the parse that --format uses, the default template is returned.
 */
#include "ui/SerialFormatSetting.h"

#include <QString>

#include "serial/SerialFormat.h"
#include "ui/QtText.h"
#include "ui/StoredSettings.h"

namespace serial_engraver {
namespace {

constexpr const char* kKey = "numbers/serialFormat";

}  // namespace

std::string LoadSerialFormat() {
  const std::string saved = StoredSettings().value(QLatin1String(kKey)).toString().toStdString();
  if (saved.empty() || ProblemOf(SerialFormat::ParseTyped(saved)) != nullptr) {
    return std::string(kDefaultSerialFormat);
  }
  return saved;
}

void SaveSerialFormat(const std::string& format) {
  StoredSettings().setValue(QLatin1String(kKey), FromStd(format));
}

}  // namespace serial_engraver
