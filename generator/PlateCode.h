// A plate's Data Matrix in its program: where its text moves to beside it, and
// its dots after the text. Shared by every profile's plate block; made once per
// job, asked once per plate.
#pragma once

#include <string>
#include <string_view>

#include "generator/CodeLayout.h"
#include "generator/Fixture.h"
#include "generator/LineWriter.h"
#include "generator/PreparedJob.h"

namespace serial_engraver {

class PlateCode {
 public:
  // Expects job.code; job must outlive this. safesign is the sign of Z out of the work.
  PlateCode(const PreparedJob& job, int safesign);

  // The part engraved with text in slot: its text's centre and its dots, moved
  // from X0 Y0 to the slot's centre (a work offset's slot is at X0 Y0 of its own
  // offset). Throws std::runtime_error when its code cannot be made, which the
  // checks before writing rule out.
  [[nodiscard]] CodeLayout LayOut(std::string_view text, const Slot& slot) const;

  // From the slot's centre to the text's centre, at the safe height: "G90 G0 Y0".
  void AppendToText(LineWriter& out, const CodeLayout& layout) const;

  // The dots, as a drilling cycle or as plain moves; the tool ends at the safe height.
  void AppendDots(LineWriter& out, const CodeLayout& layout) const;

 private:
  const PreparedJob& job_;
  std::string bottom_;  // "Z-0.008"
  std::string safe_;    // "Z+.050"
};

}  // namespace serial_engraver
