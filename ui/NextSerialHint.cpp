#include "ui/NextSerialHint.h"

#include <QLineEdit>
#include <QTimer>
#include <utility>

#include "serial/CalendarDate.h"
#include "serial/PlateNumberText.h"
#include "serial/SerialFormat.h"
#include "joblog/OpenRegistry.h"
#include "ui/QtText.h"
#include "ui/RunBeside.h"

namespace serial_engraver {

NextSerialHint::NextSerialHint(QLineEdit* box, QObject* parent)
    : QObject(parent), box_(box), late_(new QTimer(this)) {
  late_->setSingleShot(true);
  late_->setInterval(kLateAnswerMs);
  connect(late_, &QTimer::timeout, this,
          [this] { box_->setPlaceholderText(tr("Waiting for the job log…")); });
}

void NextSerialHint::ask(const std::filesystem::path& log, const std::string& format, int digits) {
  ++asked_;
  // The hint of other settings is no hint for these: gone until the answer comes.
  box_->setPlaceholderText(QString());
  late_->stop();
  const FormatResult parsed = SerialFormat::Parse(format);
  if (ProblemOf(parsed) != nullptr) {
    next_.reset();
    return;
  }
  // Its dates as START would resolve them today.
  SerialTexts texts(std::get<SerialFormat>(parsed).Resolved(TodayLocal()), digits);
  late_->start();
  // Asking the same log again before it answered: one read at a time, the newest
  // question read once it has.
  if (reading_ != 0 && readingLog_ == log) {
    next_ = Waiting{log, std::move(texts), digits};
    return;
  }
  next_.reset();
  read(log, texts, digits);
}

void NextSerialHint::read(const std::filesystem::path& log, const SerialTexts& texts, int digits) {
  reading_ = asked_;
  readingLog_ = log;
  RunBeside<std::optional<std::uint64_t>>(
      this,
      [log, texts] {
        auto opened = joblog::OpenRegistry(log, joblog::Creation::Never);
        if (!opened) {
          return std::optional<std::uint64_t>();
        }
        const auto next = opened.value()->NextSerial(texts);
        return next && next.value() ? std::optional(static_cast<std::uint64_t>(*next.value()))
                                    : std::optional<std::uint64_t>();
      },
      [this, asked = asked_, digits](std::optional<std::uint64_t> next) {
        answered(asked, next ? std::optional(FromStd(PlateNumberText(*next, digits).Text()))
                             : std::nullopt);
      });
}

void NextSerialHint::answered(std::uint64_t asked, const std::optional<QString>& hint) {
  if (asked == asked_) {
    late_->stop();
    // A log that cannot be read gives no hint: START tells what is wrong with it.
    box_->setPlaceholderText(hint ? tr("next: %1").arg(*hint) : QString());
  }
  if (asked != reading_) {
    return;  // a read of a log the window has left since
  }
  reading_ = 0;
  if (next_) {
    const Waiting waiting = std::move(*next_);
    next_.reset();
    read(waiting.log, waiting.texts, waiting.digits);
  }
}

}  // namespace serial_engraver
