// Which serials of a job were engraved before: exactly the overlaps with the
// earlier jobs, merged, named as engraved.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "job/RepeatedSerials.h"

namespace serial_engraver::job {
namespace {

// Serials are stored as plain decimal text, which matches the unpadded SerialTexts(SerialFormat(),
// 0) the test passes in; plate_count is the inclusive size, so 19995..20009 gives 15.
joblog::JobRecord Earlier(joblog::Serial first, joblog::Serial last) {
  joblog::JobRecord record;
  record.first_serial = std::to_string(first);
  record.last_serial = std::to_string(last);
  record.plate_count = last - first + 1;
  return record;
}

// One row: job is the new range, earlier holds the earlier jobs' ranges in any order, repeated
// holds the merged overlaps expected in ascending order, and count is the number of serials they
// hold together.
struct RepeatCase {
  const char* name;
  joblog::SerialRange job;
  std::vector<std::pair<joblog::Serial, joblog::Serial>> earlier;
  std::vector<std::pair<joblog::Serial, joblog::Serial>> repeated;
  std::int64_t count;
  friend void PrintTo(const RepeatCase& row, std::ostream* out) { *out << row.name; }
};

class Repeats : public testing::TestWithParam<RepeatCase> {};

TEST_P(Repeats, AreExactlyTheOverlapsMerged) {
  const RepeatCase& row = GetParam();
  std::vector<joblog::JobRecord> earlier;
  for (const auto& [first, last] : row.earlier) {
    earlier.push_back(Earlier(first, last));
  }
  // Trace of TouchingEarlierJobsMerge: the overlaps 50..59, 10..19 and 20..29 are sorted and
  // joined, since 19 and 20 are neighbours, into 10..29 and 50..59. Those hold 20 + 10 = 30
  // serials.
  const RepeatedSerials repeated = FindRepeats(row.job, earlier, SerialTexts(SerialFormat(), 0));
  std::vector<std::pair<joblog::Serial, joblog::Serial>> ranges;
  for (const joblog::SerialRange& range : repeated.ranges) {
    ranges.emplace_back(range.first, range.last);
  }
  // The ranges are compared as a list of pairs, so both the merging and the order of the ranges
  // count.
  EXPECT_EQ(ranges, row.repeated);
  EXPECT_EQ(repeated.count(), row.count);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, Repeats,
    testing::Values(
        RepeatCase{"OnlyTheEarlierJobsPartOfALongerJob", {19995, 20194}, {{19995, 20009}},
                   {{19995, 20009}}, 15},
        RepeatCase{"OneSerial", {40, 45}, {{45, 50}}, {{45, 45}}, 1},
        RepeatCase{"OverlappingEarlierJobsMerge", {1, 100}, {{10, 30}, {20, 40}}, {{10, 40}}, 31},
        RepeatCase{"TouchingEarlierJobsMerge", {1, 100}, {{50, 59}, {10, 19}, {20, 29}},
                   {{10, 29}, {50, 59}}, 30},
        RepeatCase{"AJobWithoutPlatesRepeatsNothing", {1, 10}, {}, {}, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// A number wider than digits keeps all its digits, as 1234567 at width 6 shows; the format puts
// the padded number where {N} stands.
TEST(SerialText, IsTheSerialAsEngraved) {
  EXPECT_EQ(SerialText(42, SerialTexts(SerialFormat(), 0)), "42");
  EXPECT_EQ(SerialText(42, SerialTexts(SerialFormat(), 6)), "000042");
  EXPECT_EQ(SerialText(1234567, SerialTexts(SerialFormat(), 6)), "1234567");
  const SerialTexts sn(std::get<SerialFormat>(SerialFormat::Parse("SN-{N}")), 6);
  EXPECT_EQ(SerialText(42, sn), "SN-000042");
}

}  // namespace
}  // namespace serial_engraver::job
