// The steps of a job (JobSteps) spelled as program text: what every profile
// writes alike for a stop and for a part, from text prepared once per job, and
// the profile's own beginning and end. Each profile is a small subclass that
// gives its spelling (how a part's text is labelled, how a stop's message is
// written, what cuts each character) and writes its beginning and end.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/JobLayout.h"
#include "generator/JobSteps.h"
#include "generator/LineWriter.h"
#include "generator/PlateCode.h"
#include "generator/PreparedJob.h"
#include "generator/StopMessage.h"

namespace serial_engraver {

struct ProfileSpelling {
  std::string part_open;   // before a part's text: ";\r\n;" or "("
  std::string part_close;  // after it: "" or ")"
  // Around a stop's message: "(MSG, " and ")", "(" and ")", or ";" and "".
  std::string message_open;
  std::string message_close;
  // Whether every stop says which part to load; false for the standard profile,
  // whose stops name only a fixture's loads.
  bool plate_messages = true;
  // By character: what cuts it from its centre back to its centre, whole lines
  // with endings; empty for a space and for characters the job does not engrave.
  std::array<std::string, 128> characters;
};

class ProgramSteps : public StepSink {
 public:
  ProgramSteps(LineWriter& out, const PreparedJob& job, const JobLayout& layout,
               const ProfileSpelling& spelling);

  void Stop(const StopStep& stop) override;
  void Part(const PartStep& part) override;

 protected:
  // "G20 G17 G90 G94" (G21 in millimetres): every mode the program relies on, stated,
  // so that a millimetre file run before it, or a G18 left active, changes nothing.
  void AppendModes();
  // From wherever the tool stands to where it waits for the first load, the feed
  // rate set on the first line over X and Y.
  void AppendStart();
  // "M5" where the job runs the spindle: at the end, as at every stop.
  void AppendSpindleOff();

  LineWriter& out_;
  const PreparedJob& job_;
  const JobLayout& layout_;
  const std::string eol_;

 private:
  void AppendMessage(const StopStep& stop);

  const ProfileSpelling& spelling_;
  bool messages_ = true;
  StopLines plate_stops_;
  std::string stop_first_;  // after the message of the stop before anything is cut
  std::string stop_;        // after the message of every other stop
  std::string part_close_;  // after a part's text: the label's close and the line ending
  // By place in the fixture's slots: from a stop to the slot's centre at the safe Z
  // (with the spindle started), and from the part before.
  std::vector<std::string> after_stop_;
  std::vector<std::string> within_load_;
  // By length: from the text's centre to its first character, and back from its last.
  std::array<std::string, kMaxSerialLength + 1> lead_;
  // By character: the step to the next character's centre, then that character.
  std::array<std::string, 128> next_;
  // A job with a Data Matrix: each part's text moves aside from the part's centre
  // first, and the code's dots follow it.
  std::optional<PlateCode> code_;
};

}  // namespace serial_engraver
