// How every profile spells a move of the layout: incremental words such as
// "G91 G2 Y+0.031 R0.031", and the absolute rapids that bring the tool
// over X0 Y0 or to the load position. The profiles share this spelling.
#pragma once

#include <string>
#include <string_view>

#include "generator/JobLayout.h"
#include "generator/PreparedJob.h"

namespace serial_engraver {

// How the tool goes into the work: G1 at the job's feed rate, which spares the
// engraving tool, or G0 as the classic standard file's sub-programs did.
enum class PlungeMotion { Rapid, Feed };

// "X+0.031": the axis letter, the sign and the distance's text.
void AppendStep(std::string& line, const AxisStep& step);

// The line of one stroke, without its ending.
[[nodiscard]] std::string StrokeLine(const Stroke& stroke, const PreparedJob& job,
                                     PlungeMotion plunge);

// "G91 G0 Y+0.186": an incremental rapid of one step.
[[nodiscard]] std::string RapidLine(const AxisStep& step);

// Where the tool goes over X and Y: a slot's centre, and the work offset it lies
// in (empty: the one in force). X0 Y0 of the offset in force without a fixture.
struct Place {
  std::string_view offset;
  std::string_view x = "0";
  std::string_view y = "0";
};

// The place of a slot.
[[nodiscard]] Place PlaceOf(const Slot& slot);

// The rapids that bring the tool from a position the program does not know (its
// start, after a stop, where the operator may have jogged it anywhere) over the
// place at the safe height, whole lines with endings, `words` (" F10" or "") at the
// end of the first line that moves over X and Y (the first line with SafeZ):
// - to the top of Z travel first (RiseLine), then "G90 G0 X0 Y0", then down to
//   the safe Z, "G90 G0 Z-.050" (Retract::MachineTop, the default);
// - up to the clearance height alone, "G90 G0 Z+.050", then "G90 G0 X0 Y0", then
//   down to the safe Z where a load position's Z is higher (Retract::SafeZ);
// - the classic standard file's one rapid in X, Y and Z, "G90 G0 X0 Y0 Z-.050".
// A place in a work offset is selected ("G55") just before the move over X and Y.
[[nodiscard]] std::string SafePositionLines(const PreparedJob& job, const JobLayout& layout,
                                            std::string_view line_end, std::string_view words,
                                            const Place& place = {});

// From one part of a load to the next, whose place this is: up to the fixture's
// travel height (the top of Z travel, or a height above the work), over the place,
// down to the safe Z. Whole lines with endings.
[[nodiscard]] std::string TravelLines(const PreparedJob& job, const JobLayout& layout,
                                      std::string_view line_end, const Place& place);

// Where the tool waits for the first load, from wherever it stands when the
// program starts: over the first part's place at the safe height as
// SafePositionLines brings it, or at the load position, approached from the top of
// Z travel (Retract::MachineTop) or at its height (Retract::SafeZ). `words` as above.
[[nodiscard]] std::string StartLines(const PreparedJob& job, const JobLayout& layout,
                                     std::string_view line_end, std::string_view words);

// The rapids from the safe height to the load position, whole lines with endings,
// `words` at the end of the first: up to the clearance height alone,
// "G90 G0 Z+1.5", then "G90 G0 X-2 Y3"; empty where the job has no load position.
// The program knows where the tool is here, so the load position's Z is the
// travel height. With work offsets the load position lies in the first, which is
// selected at every stop (and so in force at the end): from the top of Z travel
// (Retract::MachineTop) or the clearance height, as between two offsets.
[[nodiscard]] std::string ParkLines(const PreparedJob& job, const JobLayout& layout,
                                    std::string_view line_end, std::string_view words);

// The move to the top of the machine's Z travel, without its ending: "G90 G53 G0
// Z0" (machine Z0, in the absolute mode LinuxCNC needs for G53) for LinuxCNC and GRBL, "G91 G28 Z0" (the reference position in Z
// alone) for the standard profile, whose next line states G90 again.
[[nodiscard]] std::string_view RiseLine(const PreparedJob& job);

}  // namespace serial_engraver
