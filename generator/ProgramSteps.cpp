#include "generator/ProgramSteps.h"

#include "generator/MoveText.h"

namespace serial_engraver {
namespace {

std::size_t IndexOf(char c) { return static_cast<std::size_t>(static_cast<unsigned char>(c) & 0x7f); }

}  // namespace

ProgramSteps::ProgramSteps(LineWriter& out, const PreparedJob& job, const JobLayout& layout,
                           const ProfileSpelling& spelling)
    : out_(out),
      job_(job),
      layout_(layout),
      eol_(out.LineEnd()),
      spelling_(spelling),
      messages_(spelling.plate_messages || job.fixture.IsFixture()),
      plate_stops_(job.plate_count, spelling.message_open, spelling.message_close, out.LineEnd()),
      part_close_(spelling.part_close + eol_) {
  // The spindle never runs while the operator's hands are at the fixture, nor while
  // the tool travels to the load position.
  const std::string spindle_off = job.machine.HasSpindle() ? "M5" + eol_ : "";
  stop_first_ = spindle_off + "G91 M0" + eol_;
  stop_ = spindle_off + ParkLines(job, layout, eol_, "") + "G90 M0" + eol_;
  // At the safe height over the part's centre: the spindle is up to speed before
  // the first cut of a load, and runs on to the load's other parts.
  const std::string spindle_on = job.machine.HasSpindle() ? "M3 S" + job.machine.spindle_rpm +
                                                                eol_ + "G4 P" +
                                                                job.machine.dwell_seconds + eol_
                                                          : "";
  for (const Slot& slot : job.fixture.places) {
    after_stop_.push_back(SafePositionLines(job, layout, eol_, "", PlaceOf(slot)) + spindle_on);
    within_load_.push_back(TravelLines(job, layout, eol_, PlaceOf(slot)));
  }
  for (std::size_t length = 1; length < lead_.size(); ++length) {
    // The same move leads out to the first character and back from the last one.
    lead_[length] = RapidLine(layout.lead[length]) + eol_;
  }
  if (job.code) {
    code_.emplace(job, layout.safesign);
  }
  const std::string advance = RapidLine(layout.advance) + eol_;
  for (std::size_t c = 0; c < next_.size(); ++c) {
    next_[c] = advance + spelling.characters[c];
  }
}

void ProgramSteps::AppendModes() { out_.Line(UnitsWord(job_.machine.units), " G17 G90 G94"); }

void ProgramSteps::AppendStart() {
  // At the load position where one is set, as at every stop.
  out_.Append(StartLines(job_, layout_, eol_, " F" + job_.feed_rate));
}

void ProgramSteps::AppendSpindleOff() {
  if (job_.machine.HasSpindle()) {
    out_.Line("M5");
  }
}

void ProgramSteps::AppendMessage(const StopStep& stop) {
  if (!messages_) {
    return;
  }
  if (!stop.has_next) {
    const int parts = job_.plate_count;
    out_.Line(spelling_.message_open,
              job_.fixture.IsFixture() && parts > 0
                  ? FixtureDoneMessage(job_.fixture.LoadsFor(parts))
                  : JobDoneMessage(parts),
              spelling_.message_close);
  } else if (job_.fixture.IsFixture()) {
    out_.Line(spelling_.message_open, LoadMessage(job_.fixture, stop.next),
              spelling_.message_close);
  } else {
    plate_stops_.AppendLoadPlate(out_, stop.next.load, stop.next.first_text);
  }
}

void ProgramSteps::Stop(const StopStep& stop) {
  AppendMessage(stop);
  out_.Append(stop.first ? stop_first_ : stop_);
}

void ProgramSteps::Part(const PartStep& part) {
  const std::string_view text = part.text;
  const auto index = static_cast<std::size_t>(part.place.index);
  out_.Append(spelling_.part_open);
  out_.Append(text);
  out_.Append(part_close_);
  out_.Append(part.after_stop ? after_stop_[index] : within_load_[index]);
  const std::optional<CodeLayout> code =
      code_ ? std::optional<CodeLayout>(code_->LayOut(text, job_.fixture.places[index]))
            : std::nullopt;
  if (code) {
    code_->AppendToText(out_, *code);
  }
  out_.Append(lead_[text.size()]);
  out_.Append(spelling_.characters[IndexOf(text[0])]);
  for (std::size_t i = 1; i < text.size(); ++i) {
    out_.Append(next_[IndexOf(text[i])]);
  }
  out_.Append(lead_[text.size()]);
  if (code) {
    code_->AppendDots(out_, *code);
  }
}

}  // namespace serial_engraver
