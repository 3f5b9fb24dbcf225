/*
 * Reads and writes the fixed width under one key of the stored settings. Loading falls back to 0,
 * off, for anything outside the offered range.
 */
#include "ui/FixedDigitsSetting.h"

#include <QString>

#include "generator/JobLimits.h"
#include "ui/StoredSettings.h"

namespace serial_engraver {
namespace {

constexpr const char* kKey = "numbers/fixedDigits";

}  // namespace

int LoadFixedDigits() {
  const int digits = StoredSettings().value(QString::fromLatin1(kKey), 0).toInt();
  // A missing or non-numeric value reads as 0, and 1 or 16 also come back as 0.
  return digits >= kMinFixedDigits && digits <= kMaxFixedDigits ? digits : 0;
}

void SaveFixedDigits(int digits) { StoredSettings().setValue(QString::fromLatin1(kKey), digits); }

}  // namespace serial_engraver
