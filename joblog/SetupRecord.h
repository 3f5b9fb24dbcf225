// What the log keeps of how a job was set up, beyond its texts and machine: the
// fixture as the operator gave it, the slots its parts filled, the date, the Data
// Matrix and the marking rules. And the way back: the load and slot each plate
// went to, read from the record alone, without the fixture's files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/JobSettings.h"
#include "generator/PreparedJob.h"
#include "joblog/JobRecord.h"

namespace serial_engraver::joblog {

// The fixture in a line a person reads: "grid 3x2 pitch 1.000,0.750 rows skip 3",
// "slots 3 at 0,0 1.5,0 3,0", "offsets G54,G55,G56"; a clearance set follows as
// "clearance 0.2". Empty for single parts.
[[nodiscard]] std::string DescribeFixture(const FixtureEntries& entries, const Fixture& fixture);

// The numbers of the slots that get parts, in fill order: "1,2,4,5,6". Empty for
// single parts.
[[nodiscard]] std::string FilledSlots(const Fixture& fixture);

// Fills record's fixture, slots, date, code and rules from the job.
void RecordSetup(const JobSettings& entries, const PreparedJob& job, JobRecord& record);

// Where plate `plate` (1 for the job's first) went.
struct PlatePlace {
  std::int64_t load = 1;
  int slot = 1;
};

// The slot numbers of a record's `slots` ("1,2,4"); empty when it is empty or
// cannot be read.
[[nodiscard]] std::vector<int> SlotNumbers(const std::string& filled);

// The place of plate `plate` of record: a load per plate in slot 1 for single
// parts. Nothing for a plate outside the job.
[[nodiscard]] std::optional<PlatePlace> PlaceOfPlate(const JobRecord& record, std::int64_t plate);

// The plate of record that engraved text, as a person reads it (spaces aside,
// ComparedText); nothing when none of its plates did.
[[nodiscard]] std::optional<std::int64_t> PlateOf(const JobRecord& record, std::string_view text);

}  // namespace serial_engraver::joblog
