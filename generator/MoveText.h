// How every profile spells a move of the layout: incremental words such as
// "G91 G2 Y+0.031 R0.031". The profiles share this spelling; they differ
// in whether the move into the work is a rapid or a feed move.
#pragma once

#include <string>
#include <string_view>

#include "generator/JobLayout.h"
#include "generator/PreparedJob.h"

namespace serial_engraver {

// How the tool goes into the work: G0 as the standard profile's sub-programs do, or
// G1 at the job's feed rate, which spares the engraving tool.
enum class PlungeMotion { Rapid, Feed };

// "X+0.031": the axis letter, the sign and the distance's text.
void AppendStep(std::string& line, const AxisStep& step);

// The line of one stroke, without its ending.
[[nodiscard]] std::string StrokeLine(const Stroke& stroke, const PreparedJob& job,
                                     PlungeMotion plunge);

// "G91 G0 Y+0.186": an incremental rapid of one step.
[[nodiscard]] std::string RapidLine(const AxisStep& step);

// The absolute rapids to X0 Y0 at the safe height from wherever the tool stands,
// whole lines with endings, `words` (" F10" or "") at the end of the first: one
// rapid "G90 G0 X0 Y0 Z-.050", or, where the job rises first (z_before_xy), up to
// the clearance height alone, "G90 G0 Z+.050", then "G90 G0 X0 Y0".
[[nodiscard]] std::string SafePositionLines(const PreparedJob& job, const JobLayout& layout,
                                            std::string_view line_end, std::string_view words);

// The rapids from the safe height to the load position, whole lines with endings,
// `words` at the end of the first: up to the clearance height alone,
// "G90 G0 Z+1.5", then "G90 G0 X-2 Y3"; empty where the job has no load position.
[[nodiscard]] std::string ParkLines(const PreparedJob& job, const JobLayout& layout,
                                    std::string_view line_end, std::string_view words);

}  // namespace serial_engraver
