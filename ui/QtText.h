// Text passed between the toolkit-free code (std::string, UTF-8) and the window (QString).
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace serial_engraver {

[[nodiscard]] inline QString FromStd(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline std::string ToStd(const QString& text) { return text.toStdString(); }

}  // namespace serial_engraver
