/*
 * Words the picture's labels and captions, which arrive as values, in English. SvgLabel dispatches
 * the Words variant through Worder. Worder maps a mark to its fixed phrase, a scale length to its
 * text and unit symbol, and a caption or slot name to the functions below. SvgCaption and
 * SvgLoadCaption add a clause only for a value that is set or not the default.
 */
#include "preview/SvgWords.h"

#include <string_view>
#include <variant>

#include "generator/JobDefaults.h"

namespace serial_engraver::preview {
namespace {

// Rapid, and any value the switch does not name, falls through to "rapid".
std::string_view MarkWords(MarkName name) {
  switch (name) {
    case MarkName::PlusX:
      return "+X";
    case MarkName::PlusY:
      return "+Y";
    case MarkName::Origin:
      return "X0 Y0";
    case MarkName::Engraved:
      return "engraved";
    case MarkName::RetractToTop:
      return "retract: top of Z travel";
    case MarkName::RetractToSafeZ:
      return "retract: safe Z only";
    case MarkName::RetractClassic:
      return "no retract: X, Y and Z together (classic)";
    case MarkName::Rapid:
      break;
  }
  return "rapid";
}

struct Worder {
  std::string operator()(MarkName name) const { return std::string(MarkWords(name)); }
  std::string operator()(const ScaleLength& length) const {
    // The text already held in the length's inches field, then the unit symbol: "0.1 in".
    return length.inches + " " + std::string(UnitSymbol(length.units));
  }
  std::string operator()(const PlateCaption& caption) const { return SvgCaption(caption); }
  std::string operator()(const SlotName& name) const { return SvgSlotName(name); }
  std::string operator()(const LoadCaption& caption) const { return SvgLoadCaption(caption); }
};

std::string_view OrderWords(SlotOrder order) {
  switch (order) {
    case SlotOrder::Columns:
      return "columns";
    case SlotOrder::Snake:
      return "snake";
    case SlotOrder::Rows:
      break;
  }
  return "rows";
}

// Columns 3 and rows 2 in Snake order give "grid 3x2, snake"; a single work offset is singular;
// Single, and any unnamed kind, reads "one part".
std::string LayoutWords(const LoadCaption& c) {
  switch (c.kind) {
    case FixtureKind::Grid:
      return "grid " + std::to_string(c.columns) + "x" + std::to_string(c.rows) + ", " +
             std::string(OrderWords(c.order));
    case FixtureKind::List:
      return "slot list of " + std::to_string(c.slot_count);
    case FixtureKind::Offsets:
      return std::to_string(c.slot_count) + (c.slot_count == 1 ? " work offset" : " work offsets");
    case FixtureKind::Single:
      break;
  }
  return "one part";
}

}  // namespace

std::string SvgCaption(const PlateCaption& c) {
  const std::string unit(UnitSymbol(c.units));
  std::string text = "Plate " + std::to_string(c.plate) + " of " + std::to_string(c.plate_count) +
                     ": " + c.plate_number + "; width " + c.width + " " + unit + " (X), height " +
                     c.height + " " + unit + " (Y); digit height " + c.digit_height + " " + unit +
                     "; ";
  if (c.digits > 0) {
    text += std::to_string(c.digits) + " digits fixed; ";
  }
  text += "for " + std::string(TitleOf(c.controller));
  if (IsUnusualZDirection(c.controller, c.zdirection)) {
    text += "; into the work: " + std::string(ZSignText(c.zdirection)) + ", unusual for " +
            std::string(TitleOf(c.controller));
  }
  // What is not the default is said; an inch job without spindle or load position
  // reads as it always has.
  if (c.units == Units::Millimetre) {
    text += "; in millimetres (G21)";
  }
  // A classic file's clause takes the place of the safe-Z one, so the retract is not mentioned
  // separately then.
  if (c.classic) {
    text += "; classic file: no retract before X0 Y0, plunges at rapid";
  } else if (c.retract == Retract::SafeZ) {
    text += "; retract to the safe Z only";
  }
  // The dwell goes with the spindle and is printed as it stands, even when empty.
  if (!c.spindle_rpm.empty()) {
    text += "; spindle " + c.spindle_rpm + " RPM, dwell " + c.dwell_seconds + " s";
  }
  // Only park_z decides whether the load position is said; X and Y follow as they stand.
  if (!c.park_z.empty()) {
    text += "; load position X" + c.park_x + " Y" + c.park_y + " Z" + c.park_z + " " + unit;
  }
  return text;
}

std::string SvgLoadCaption(const LoadCaption& c) {
  std::string text = LayoutWords(c);
  if (c.skipped > 0) {
    text += ", " + std::to_string(c.skipped) + " skipped";
  }
  text += "; load 1 of " + std::to_string(c.loads);
  // The code clause appears only when code_size is set.
  if (!c.code_size.empty()) {
    text += "; Data Matrix " + c.code_size + ", module " + c.code_module + ", data " + c.code_data;
  }
  return text;
}

std::string SvgSlotName(const SlotName& name) {
  const std::string number = std::to_string(name.number);
  // Number 2 with offset "G55" gives "2: G55"; with no offset, only the number.
  return name.offset.empty() ? number : number + ": " + name.offset;
}

std::string SvgLabel(const Words& words) { return std::visit(Worder{}, words); }

}  // namespace serial_engraver::preview
