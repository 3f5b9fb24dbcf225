/*
 * Holds the single list of the jobs table's columns. Each entry pairs a SQL name and a second name
 * with a JobRecord member, whether the column is inserted, and an optional place in the window.
 * The SQL builders, the row reader, the insert and the window all walk this list, so its order is
 * the table's column order. RecordsTheSetup finds the setup columns by position from "fixture".
 * WindowColumns orders the shown columns by place, and FieldText turns any member into text.
 */
#include "joblog/JobColumns.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace serial_engraver::joblog {
namespace {

constexpr auto kLeft = CellAlignment::Left;

// The columns from left to right. The window's places differ from this order:
// it shows the file right after the range, and leaves the settings it has no
// room for to the CSV.
constexpr std::array kColumns{
    JobColumn{"id", "job", &JobRecord::id, false, WindowColumn{0, "Job", kLeft}},
    JobColumn{"time", "time", &JobRecord::time, true, WindowColumn{1, "Time (UTC)", kLeft}},
    JobColumn{"first_serial", "first_serial", &JobRecord::first_serial, true,
              WindowColumn{2, "First", kLeft}},
    JobColumn{"last_serial", "last_serial", &JobRecord::last_serial, true,
              WindowColumn{3, "Last", kLeft}},
    JobColumn{"plate_count", "plate_count", &JobRecord::plate_count, true,
              WindowColumn{4, "Plates", kLeft}},
    JobColumn{"text_height", "text_height", &JobRecord::text_height, true,
              WindowColumn{6, "Height", kLeft}},
    JobColumn{"depth", "depth", &JobRecord::depth, true, WindowColumn{7, "Depth", kLeft}},
    JobColumn{"safe_z", "safe_z", &JobRecord::safe_z, true, std::nullopt},
    JobColumn{"feed_rate", "feed_rate", &JobRecord::feed_rate, true, std::nullopt},
    JobColumn{"orientation", "orientation", &JobRecord::orientation, true, std::nullopt},
    JobColumn{"z_direction", "z_direction", &JobRecord::z_direction, true, std::nullopt},
    JobColumn{"arc_codes", "arc_codes", &JobRecord::arc_codes, true, std::nullopt},
    JobColumn{"controller", "controller", &JobRecord::controller, true,
              WindowColumn{8, "Controller", kLeft}},
    JobColumn{"output_path", "output_path", &JobRecord::output_path, true,
              WindowColumn{5, "File", kLeft}},
    JobColumn{"file_size", "file_size", &JobRecord::file_size, true, std::nullopt},
    JobColumn{"sha256", "sha256", &JobRecord::sha256, true, WindowColumn{11, "SHA-256", kLeft}},
    JobColumn{"program_version", "program_version", &JobRecord::program_version, true,
              std::nullopt},
    JobColumn{"user_name", "user", &JobRecord::user, true, WindowColumn{9, "User", kLeft}},
    JobColumn{"host_name", "host", &JobRecord::host, true, WindowColumn{10, "Host", kLeft}},
    JobColumn{"state", "state", &JobRecord::state, true, WindowColumn{12, "State", kLeft}},
    JobColumn{"reason", "reason", &JobRecord::reason, true, WindowColumn{13, "Reason", kLeft}},
    JobColumn{"units", "units", &JobRecord::units, true, std::nullopt},
    JobColumn{"spindle_rpm", "spindle_rpm", &JobRecord::spindle_rpm, true, std::nullopt},
    JobColumn{"dwell", "dwell", &JobRecord::dwell, true, std::nullopt},
    JobColumn{"park_x", "park_x", &JobRecord::park_x, true, std::nullopt},
    JobColumn{"park_y", "park_y", &JobRecord::park_y, true, std::nullopt},
    JobColumn{"park_z", "park_z", &JobRecord::park_z, true, std::nullopt},
    JobColumn{"serial_format", "format", &JobRecord::serial_format, true, std::nullopt},
    JobColumn{"digits", "digits", &JobRecord::digits, true, std::nullopt},
    JobColumn{"fixture", "fixture", &JobRecord::fixture, true, std::nullopt},
    JobColumn{"slots", "slots", &JobRecord::filled_slots, true, std::nullopt},
    JobColumn{"job_date", "date", &JobRecord::job_date, true, std::nullopt},
    JobColumn{"code_data", "code_data", &JobRecord::code_data, true, std::nullopt},
    JobColumn{"code_module", "code_module", &JobRecord::code_module, true, std::nullopt},
    JobColumn{"code_tool", "code_tool", &JobRecord::code_tool, true, std::nullopt},
    JobColumn{"marking_rules", "rules", &JobRecord::rules, true, std::nullopt},
};

}  // namespace

// A view of the static array, valid for the whole run.
std::span<const JobColumn> JobColumns() { return kColumns; }

bool RecordsTheSetup(const JobColumn& column) {
  // The columns from "fixture" on, added together to both kinds of log.
  const auto columns = JobColumns();
  const auto first = std::find_if(columns.begin(), columns.end(), [](const JobColumn& each) {
    return each.sql_name == "fixture";
  });
  // Compares addresses, so column must be an element of JobColumns() itself; a copy has an address
  // outside the array.
  return &column >= &*first;
}

std::vector<const JobColumn*> WindowColumns() {
  std::vector<const JobColumn*> shown;
  // Collects the shown columns, then sorts them by place. output_path (place 5) comes right after
  // plate_count (4), though it sits far lower in the table. The places are distinct, so the order
  // is fixed.
  for (const JobColumn& column : kColumns) {
    if (column.window) {
      shown.push_back(&column);
    }
  }
  std::sort(shown.begin(), shown.end(), [](const JobColumn* a, const JobColumn* b) {
    return a->window->place < b->window->place;
  });
  return shown;
}

std::string FieldText(const JobColumn& column, const JobRecord& record) {
  // Texts are returned as they are and numbers pass through std::to_string; for example, 42 gives
  // "42".
  return std::visit(
      [&record](auto member) -> std::string {
        const auto& value = record.*member;
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
          return value;
        } else {
          return std::to_string(value);
        }
      },
      column.field);
}

}  // namespace serial_engraver::joblog
