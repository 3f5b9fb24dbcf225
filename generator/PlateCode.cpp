/*
 * Builds a plate's Data Matrix moves from the prepared job. The constructor spells the bottom and
 * safe Z words once per job. LayOut makes the symbol for one text and shifts its text centre and
 * dots by the slot's centre. The two Append methods then write that layout, so LayOut must run
 * before either of them.
 */
#include "generator/PlateCode.h"

#include <stdexcept>

#include "generator/CodeSpelling.h"
#include "serial/NumberText.h"
#include "generator/PrepareCode.h"

namespace serial_engraver {

PlateCode::PlateCode(const PreparedJob& job, int safesign)
    : job_(job),
      bottom_(std::string("Z") + (safesign > 0 ? "-" : "+") +
              FixedText(job.code->depth, job.code->decimals, TrailingZeros::Dropped)),
      safe_(std::string("Z") + (safesign > 0 ? "+" : "-") + job.safe_z) {}

CodeLayout PlateCode::LayOut(std::string_view text, const Slot& slot) const {
  auto symbol = PlateSymbol(job_, text);
  if (std::holds_alternative<CodeProblem>(symbol)) {
    throw std::runtime_error("the Data Matrix of the plate engraved " + std::string(text) +
                             " could not be made");
  }
  // LayOutCode works about X0 Y0; the lambda below adds the slot's centre to the text centre and
  // to every dot alike.
  CodeLayout layout = LayOutCode(job_, text.size(), std::get<datamatrix::CodeMatrix>(symbol));
  const auto to_slot = [&slot](PlanePosition& position) {
    position.x += slot.x;
    position.y += slot.y;
  };
  to_slot(layout.text_centre);
  for (PlanePosition& dot : layout.dots) {
    to_slot(dot);
  }
  return layout;
}

void PlateCode::AppendToText(LineWriter& out, const CodeLayout& layout) const {
  const int decimals = job_.code->decimals;
  out.Line("G90 G0 X", FixedText(layout.text_centre.x, decimals, TrailingZeros::Dropped), " Y",
           FixedText(layout.text_centre.y, decimals, TrailingZeros::Dropped));
}

void PlateCode::AppendDots(LineWriter& out, const CodeLayout& layout) const {
  const DotHeights heights{bottom_, safe_};
  // cycle is set in PrepareCode, only off GRBL and with Z minus into the work.
  if (job_.code->cycle) {
    AppendDrillingCycle(out, layout.dots, heights, job_.code->decimals);
  } else {
    AppendPlainDots(out, layout.dots, heights, job_.code->decimals);
  }
}

}  // namespace serial_engraver
