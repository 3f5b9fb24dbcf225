// One logged job: what was engraved, with which settings, into which file, by whom
// and when. Texts are kept as the program used them (list items, engraved numbers).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "serial/SerialTexts.h"

namespace serial_engraver::joblog {

// Serials are below 10^15 (at most 15 digits), so they fit a signed 64-bit integer
// and are compared as integers: "999" comes before "1000".
using Serial = std::int64_t;

// A job's state. A reserved job's serials are taken before its program is
// written; the program reached its place (written) or did not (failed). A run
// that died between leaves its job reserved: its serials stay taken. A void job's
// plates were scrapped: its serials stay taken too. A released job was reserved
// (or failed) and the operator confirmed its program was never cut: like a failed
// one, it holds no serials.
inline constexpr std::string_view kReserved = "reserved";
inline constexpr std::string_view kWritten = "written";
inline constexpr std::string_view kFailed = "failed";
inline constexpr std::string_view kVoid = "void";
inline constexpr std::string_view kReleased = "released";

// True for a job whose serials are free: failed or released.
[[nodiscard]] inline bool HoldsNoSerials(std::string_view state) {
  return state == kFailed || state == kReleased;
}

// The serial format a listed job is logged with: its texts were handed over, not
// made by a format, so no template reads them back. Each is kept as a run of one
// text; the first and last serial are the list's first and last text.
inline constexpr std::string_view kListedFormat = "list";

// A job's unit as the log and the CSV name it (the command line's --units names).
inline constexpr std::string_view kInchUnits = "inch";
inline constexpr std::string_view kMillimetreUnits = "mm";

struct JobRecord {
  std::int64_t id = 0;       // given by the log, rising with every record
  std::string time;          // UTC, ISO 8601: "2026-05-04T13:02:11Z"
  std::string first_serial;  // as engraved ("1001", "000042", "SN-1001"); empty for no plates
  std::string last_serial;   // as engraved; empty for no plates
  std::int64_t plate_count = 0;
  std::string text_height;  // in `units`, as used ("0.124")
  std::string depth;        // in `units`, a list item (".002")
  std::string safe_z;       // in `units`, a list item (".050")
  std::string feed_rate;    // `units` per minute, a list item ("10")
  int orientation = 0;      // 1 to 8
  std::string z_direction;  // "plus" or "minus": the sign of Z into the work
  std::string arc_codes;    // "standard" (G2 clockwise) or "swapped"
  std::string controller;   // controller profile
  std::string output_path;
  std::int64_t file_size = 0;  // bytes
  std::string sha256;          // of the file as written, 64 lower-case hex digits
  std::string program_version;
  std::string user;
  std::string host;
  std::string state = std::string(kWritten);  // kReserved, kWritten, kFailed, kVoid, kReleased
  std::string reason;                         // why a job failed or was made void
  // The unit of every length above: kInchUnits or kMillimetreUnits.
  std::string units = std::string(kInchUnits);
  std::string spindle_rpm;  // as the file says it ("12000"); empty without spindle words
  std::string dwell;        // seconds after the spindle starts; empty without spindle words
  // The load position in `units`, as typed; all three empty without one.
  std::string park_x;
  std::string park_y;
  std::string park_z;
  // The serial format with its date fields resolved ("SN-26{N}{C}") and the fixed
  // width of its number (0: the number as its value): with the range, they give
  // every text the job engraved.
  std::string serial_format{"{N}"};
  int digits = 0;
  // How the parts were held: the fixture as the operator gave it ("grid 3x2 pitch
  // 1.000,0.750 rows skip 3", "offsets G54,G55,G56"), and its filled slots' numbers
  // in fill order ("1,2,4,5,6"): part p goes to load (p - 1) / n + 1, to the slot
  // at (p - 1) % n of that list. Both empty for single parts (each its own load, in
  // slot 1), as for every job logged before fixtures were recorded.
  std::string fixture;
  std::string filled_slots;
  // The day the format's date fields were dated, "YYYY-MM-DD"; empty for jobs
  // logged before the date was recorded.
  std::string job_date;
  // The Data Matrix beside each text: what it carries (its data template, or
  // "UII CAGE PART" for a unique identifier), its module in `units` and the tool
  // ("v90", "v60", "flat:0.02"); all empty without a code.
  std::string code_data;
  std::string code_module;
  std::string code_tool;
  // The marking rules the job was checked against: "atf", "mil130" or empty.
  std::string rules;

  // Not columns: a listed job's texts. Every text as engraved, in its plates'
  // order, for a job about to be logged and for a logged job read whole
  // (Registry::ForEachRecord); empty when the log does not keep them so.
  std::vector<std::string> texts;
  // For a listed job the guard found: the texts (as compared, spaces aside,
  // sorted) its index found beside the texts asked about.
  std::vector<std::string> found_texts;

  [[nodiscard]] bool IsListed() const { return serial_format == kListedFormat; }

  // The range as numbers ({N}'s values); nothing for a job without plates, or
  // when the texts are not the format's.
  [[nodiscard]] std::optional<Serial> FirstValue() const;
  [[nodiscard]] std::optional<Serial> LastValue() const;

  // The texts of the job's format; nothing when the format cannot be read.
  [[nodiscard]] std::optional<SerialTexts> Texts() const;

  // The text engraved on plate `plate` (1 for the job's first), read by the
  // plate's place in the job; nothing for a plate outside it, or when the texts
  // cannot be read.
  [[nodiscard]] std::optional<std::string> PlateText(std::int64_t plate) const;
};

}  // namespace serial_engraver::joblog
