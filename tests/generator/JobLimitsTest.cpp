// The jobs a program file can hold: refused before anything is written.
#include "generator/JobLimits.h"

#include <gtest/gtest.h>

#include "generator/PrepareJob.h"

#include <optional>
#include <string>

namespace serial_engraver {
namespace {

struct LimitCase {
  const char* name;
  std::string start;
  std::string count;
  std::string height;
  std::optional<JobProblem> problem;
};

class JobLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(JobLimits, RefusesWhatTheFileCannotHold) {
  JobSettings settings;
  settings.starting_number = GetParam().start;
  settings.plate_count = GetParam().count;
  settings.text_height = GetParam().height;
  const PrepareResult prepared = PrepareJob(settings);
  const JobProblem* problem = ProblemOf(prepared);
  EXPECT_EQ(problem ? std::optional(*problem) : std::nullopt, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JobLimits,
    testing::Values(
        LimitCase{"LargestCountAccepted", "1", "32766", ".124", std::nullopt},
        LimitCase{"OneMorePlateRefused", "1", "32767", ".124", JobProblem::PlateCountTooLarge},
        LimitCase{"HugeCountRefusedWithoutOverflow", "1", std::string(40, '9'), ".124",
                  JobProblem::PlateCountTooLarge},
        LimitCase{"LeadingZerosInCountIgnored", "1", "00000000000000000000032766", ".124",
                  std::nullopt},
        LimitCase{"ZeroPlatesAccepted", "1", "0", ".124", std::nullopt},
        LimitCase{"FifteenDigitLastPlateAccepted", "999999999967234", "32766", ".124",
                  std::nullopt},
        LimitCase{"SixteenDigitLastPlateRefused", "999999999967235", "32766", ".124",
                  JobProblem::PlateNumberTooLong},
        LimitCase{"SixteenDigitStartRefused", "1000000000000000", "1", ".124",
                  JobProblem::PlateNumberTooLong},
        LimitCase{"LongStartWithLeadingZerosAccepted", std::string(100, '0') + "42", "2", ".124",
                  std::nullopt},
        LimitCase{"HundredDigitStartRefusedWithoutOverflow", std::string(100, '7'), "1", ".124",
                  JobProblem::PlateNumberTooLong},
        LimitCase{"ZeroPlatesIgnoreTheStart", std::string(100, '7'), "0", ".124", std::nullopt},
        LimitCase{"LargeButWritableHeight", "1", "1", "100000000000", std::nullopt},
        LimitCase{"FullHeightReachingTheLimitRefused", "1", "1", "1000000000000000",
                  JobProblem::TextHeightTooLarge},
        LimitCase{"CentringOffsetReachingTheLimitRefused", "100000000000000", "1",
                  "200000000000000", JobProblem::TextHeightTooLarge},
        LimitCase{"FourHundredDigitHeightRefused", "1", "1", std::string(400, '9'),
                  JobProblem::TextHeightTooLarge}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver
