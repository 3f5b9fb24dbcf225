// The "next: 1011" hint in the empty Starting Number entry: the number after the
// newest logged job of the format the job engraves. The log is read beside the
// window's event loop, one read at a time for each log; the hint is empty until
// the answer comes, says "Waiting for the job log…" when it is late, and an
// answer for settings or a log the window has left since is dropped.
#pragma once

#include <QObject>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "serial/SerialTexts.h"

class QLineEdit;
class QTimer;

namespace serial_engraver {

class NextSerialHint : public QObject {
  Q_OBJECT

 public:
  // A late answer is waited for in words after this long.
  static constexpr int kLateAnswerMs = 400;

  // The hint is the placeholder text of box.
  NextSerialHint(QLineEdit* box, QObject* parent);

  // Shows the hint for a job of this format and fixed width (0: none) logged in
  // log; a format that cannot be read has none.
  void ask(const std::filesystem::path& log, const std::string& format, int digits);

 private:
  void read(const std::filesystem::path& log, const SerialTexts& texts, int digits);
  void answered(std::uint64_t asked, const std::optional<QString>& hint);

  QLineEdit* box_;
  QTimer* late_;
  std::uint64_t asked_ = 0;    // the newest question; older answers are dropped
  std::uint64_t reading_ = 0;  // the read under way, 0 for none
  std::filesystem::path readingLog_;
  // Asked again while the same log was being read: what to read once it answers.
  struct Waiting {
    std::filesystem::path log;
    SerialTexts texts;
    int digits;
  };
  std::optional<Waiting> next_;
};

}  // namespace serial_engraver
