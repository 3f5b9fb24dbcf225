// Reading a command line into a request: what each option's value becomes, and
// the help text the option table prints.
#include "cli/ParseCommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/OptionTable.h"

namespace serial_engraver {
namespace {

// A whole job's command line: the options given after the ones every job needs.
std::vector<std::string_view> JobWith(std::vector<std::string_view> args) {
  args.insert(args.begin(), {"--start", "7", "--count", "2", "--output", "-"});
  return args;
}

CommandRequest Parsed(const std::vector<std::string_view>& args) {
  return ParseCommandLine(JobWith(args));
}

TEST(ParseCommandLine, LeavesTheWindowsDefaultsForWhatIsNotGiven) {
  const CommandRequest request = Parsed({});
  const JobSettings defaults;
  EXPECT_EQ(request.settings.starting_number, "7");
  EXPECT_EQ(request.settings.plate_count, "2");
  EXPECT_EQ(request.settings.text_height, defaults.text_height);
  EXPECT_EQ(request.settings.depth, defaults.depth);
  EXPECT_EQ(request.settings.safe_z, defaults.safe_z);
  EXPECT_EQ(request.settings.feed_rate, defaults.feed_rate);
  EXPECT_EQ(request.settings.orientation, 2);
  EXPECT_EQ(request.settings.zdirection, ZDirection::Plus);
  EXPECT_EQ(request.settings.arcs, ArcSense::Standard);
  EXPECT_EQ(request.settings.controller, ControllerProfile::Standard);
  EXPECT_EQ(request.settings.digits, 0);
  EXPECT_EQ(request.output, "-");
  EXPECT_FALSE(request.preview || request.log || request.log_export);
  EXPECT_FALSE(request.no_log || request.allow_repeat || request.help || request.version);
}

struct StoredCase {
  const char* name;
  std::vector<std::string_view> args;
  std::function<bool(const CommandRequest&)> holds;
  friend void PrintTo(const StoredCase& row, std::ostream* out) { *out << row.name; }
};

class StoredValues : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredValues, ReachTheirSetting) { EXPECT_TRUE(GetParam().holds(Parsed(GetParam().args))); }

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredValues,
    testing::Values(
        StoredCase{"HeightAsTyped",
                   {"--height", ".25"},
                   [](const auto& r) { return r.settings.text_height == ".25"; }},
        StoredCase{"HeightWithTrailingStopsKeptAsTyped",
                   {"--height", "1.2.."},
                   [](const auto& r) { return r.settings.text_height == "1.2.."; }},
        StoredCase{"DepthWithEquals",
                   {"--depth=.010"},
                   [](const auto& r) { return r.settings.depth == ".010"; }},
        StoredCase{"Zsafe",
                   {"--zsafe", "1.000"},
                   [](const auto& r) { return r.settings.safe_z == "1.000"; }},
        StoredCase{"FeedHalf",
                   {"--feed", ".5"},
                   [](const auto& r) { return r.settings.feed_rate == ".5"; }},
        StoredCase{"OrientationSeven",
                   {"--orientation", "7"},
                   [](const auto& r) { return r.settings.orientation == 7; }},
        StoredCase{"ZMinus",
                   {"--z", "minus"},
                   [](const auto& r) { return r.settings.zdirection == ZDirection::Minus; }},
        StoredCase{"ZFollowsLinuxCncsConvention",
                   {"--controller", "linuxcnc"},
                   [](const auto& r) { return r.settings.zdirection == ZDirection::Minus; }},
        StoredCase{"ZFollowsGrblsConventionWhereverControllerStands",
                   {"--z", "minus", "--controller", "grbl"},
                   [](const auto& r) { return r.settings.zdirection == ZDirection::Minus; }},
        StoredCase{"ZPlusKeptAgainstGrblsConvention",
                   {"--controller", "grbl", "--z", "plus"},
                   [](const auto& r) { return r.settings.zdirection == ZDirection::Plus; }},
        StoredCase{"SwappedArcs",
                   {"--swap-arcs"},
                   [](const auto& r) { return r.settings.arcs == ArcSense::Swapped; }},
        StoredCase{"ControllerGrbl",
                   {"--controller", "grbl"},
                   [](const auto& r) { return r.settings.controller == ControllerProfile::Grbl; }},
        StoredCase{"DigitsWithALeadingZero",
                   {"--digits", "06"},
                   [](const auto& r) { return r.settings.digits == 6; }},
        StoredCase{"DigitsLargest",
                   {"--digits", "15"},
                   [](const auto& r) { return r.settings.digits == 15; }},
        // A server's address is no file: what is wrong with it is told when it is used.
        StoredCase{"LogServerAddressEndingInASlash",
                   {"--log", "postgresql://db.shop.lan/"},
                   [](const auto& r) { return r.log == "postgresql://db.shop.lan/"; }},
        StoredCase{"CreateLog", {"--create-log"}, [](const auto& r) { return r.create_log; }},
        StoredCase{"LogSwitches",
                   {"--no-log", "--allow-repeat"},
                   [](const auto& r) { return r.no_log && r.allow_repeat; }},
        StoredCase{"RetractToTheTopByDefault",
                   {},
                   [](const auto& r) {
                     return r.settings.retract == Retract::MachineTop && !r.settings.classic;
                   }},
        StoredCase{"RetractToTheSafeZ",
                   {"--retract", "safe"},
                   [](const auto& r) { return r.settings.retract == Retract::SafeZ; }},
        StoredCase{"ClassicWithTheOptionsItsFileCarries",
                   {"--classic", "--units", "inch", "--controller", "standard", "--z", "minus",
                    "--orientation", "5", "--swap-arcs"},
                   [](const auto& r) { return r.settings.classic; }},
        StoredCase{"DwellOfAMinuteWithTheSpindle",
                   {"--controller", "grbl", "--spindle", "9000", "--dwell", "60."},
                   [](const auto& r) { return r.settings.dwell_seconds == "60."; }}),
    [](const auto& row) { return std::string(row.param.name); });

struct RefusedCase {
  const char* name;
  std::vector<std::string_view> args;  // after a whole job's options
  const char* message;                 // the whole refusal
  friend void PrintTo(const RefusedCase& row, std::ostream* out) { *out << row.name; }
};

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, NamesTheOptionAndTheRule) {
  try {
    (void)Parsed(GetParam().args);
    ADD_FAILURE() << "accepted";
  } catch (const Refusal& refusal) {
    EXPECT_STREQ(refusal.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    testing::Values(
        RefusedCase{"DigitsWithThreeCharacters",
                    {"--digits", "006"},
                    "the number of digits \"006\" must be 2 to 15"},
        RefusedCase{
            "DigitsBelowTheLeast", {"--digits", "1"}, "the number of digits \"1\" must be 2 to 15"},
        RefusedCase{"ControllerUnknown",
                    {"--controller", "mach"},
                    "the controller \"mach\" must be standard, linuxcnc or grbl"},
        RefusedCase{"OrientationWithALeadingZero",
                    {"--orientation", "05"},
                    "the orientation \"05\" must be 1 to 8"},
        RefusedCase{
            "SwitchWithAValue", {"--swap-arcs=yes"}, "option \"--swap-arcs\" takes no value"},
        RefusedCase{"SwitchFollowedByAValue", {"--no-log", "yes"}, "unknown option \"yes\""},
        // No raw control character or cut-off UTF-8 sequence reaches the terminal.
        RefusedCase{"FormatWithAnEscape",
                    {"--format", "SN\x1b[2J{N}"},
                    "the serial format \"SN\\x1b[2J{N}\" has the character \"\\x1b\", which "
                    "cannot be engraved: literal characters are A-Z, 0-9, -, /, . and space"},
        RefusedCase{"FormatWithACutOffCharacter",
                    {"--format", "SN\xe2\x82{N}"},
                    "the serial format \"SN\\xe2\\x82{N}\" has the character \"\\xe2\", which "
                    "cannot be engraved: literal characters are A-Z, 0-9, -, /, . and space"},
        RefusedCase{"FormatWithAnEscapeInAField",
                    {"--format", "SN{\x1b}{N}"},
                    "the serial format \"SN{\\x1b}{N}\" has the field \"{\\x1b}\", which is none "
                    "of {N} {YY} {YYYY} {MM} {DD} {WW} {DDD} {C}"},
        RefusedCase{"LogWithoutAFileName",
                    {"--log", "logs/"},
                    "the log path \"logs/\" names no file: the file name is empty"},
        RefusedCase{"ExportWithAJob",
                    {"--log-export", "-"},
                    "--log-export writes the job log and exits: --start cannot go with it"},
        RefusedCase{"LogTwice", {"--log", "a", "--log", "b"}, "option \"--log\" is given twice"},
        RefusedCase{"FormatWithATrailingSpace",
                    {"--format", "SN{N} "},
                    "the serial format \"SN{N} \" begins or ends with a space, which no one can "
                    "see on a plate"},
        RefusedCase{"FormatWithTwoSpacesInARow",
                    {"--format", "SN  {N}"},
                    "the serial format \"SN  {N}\" has two spaces in a row, which read as one on "
                    "a plate"},
        RefusedCase{"LogAddressWithAPassword",
                    {"--log", "postgresql://station:Sekr3t@db.shop.lan/serials"},
                    "the --log server address \"station@db.shop.lan:5432/serials\" holds a "
                    "password, which every user of this computer could read while the program "
                    "runs: leave it out of the address and put it in your password file "
                    "(~/.pgpass, or the file PGPASSFILE names) or in PGPASSWORD"},
        RefusedCase{"RetractUnknown",
                    {"--retract", "home"},
                    "the retract \"home\" must be top or safe"},
        // A dwell alone would be dropped without a word.
        RefusedCase{"DwellWithoutTheSpindle",
                    {"--controller", "grbl", "--dwell", "2"},
                    "--dwell needs --spindle: the dwell is the wait after the spindle starts"},
        RefusedCase{"DwellPastAMinute",
                    {"--controller", "grbl", "--spindle", "9000", "--dwell", "60.5"},
                    "the dwell \"60.5\" must be a number of seconds from 0 to 60, such as 2 or "
                    "1.5"},
        RefusedCase{"DwellOfTenDigits",
                    {"--controller", "grbl", "--spindle", "9000", "--dwell", "9999999999"},
                    "the dwell \"9999999999\" must be a number of seconds from 0 to 60, such as "
                    "2 or 1.5"},
        RefusedCase{"ClassicForAnotherController",
                    {"--classic", "--controller", "linuxcnc"},
                    "--classic writes the standard file as first written: it goes with "
                    "--controller standard only"},
        RefusedCase{"ClassicInMillimetres",
                    {"--classic", "--units", "mm"},
                    "--classic writes the standard file as first written, in inches: --units mm "
                    "cannot go with it"}),
    [](const auto& row) { return std::string(row.param.name); });

// What the file as first written has no place for: refused with --classic,
// naming the option.
struct ClassicCase {
  const char* name;
  std::vector<std::string_view> option;  // the option and its value
  friend void PrintTo(const ClassicCase& row, std::ostream* out) { *out << row.name; }
};

class ClassicRefuses : public testing::TestWithParam<ClassicCase> {};

TEST_P(ClassicRefuses, WhatItsFileCannotCarry) {
  std::vector<std::string_view> args{"--classic"};
  args.insert(args.end(), GetParam().option.begin(), GetParam().option.end());
  try {
    (void)Parsed(args);
    ADD_FAILURE() << "accepted";
  } catch (const Refusal& refusal) {
    EXPECT_EQ(std::string(refusal.what()),
              "--classic writes the standard file as first written, which cannot carry " +
                  std::string(GetParam().option.front()));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassicRefuses,
                         testing::Values(ClassicCase{"ARetract", {"--retract", "top"}},
                                         ClassicCase{"ALoadPosition", {"--park", "1,2,1"}},
                                         ClassicCase{"AFormat", {"--format", "SN-{N}"}}),
                         [](const auto& row) { return std::string(row.param.name); });

// A job in millimetres: every length is checked against the millimetre lists and
// rules, wherever --units stands on the line, and what is not given takes the
// millimetre defaults, never an inch value.
struct MillimetreCase {
  const char* name;
  std::vector<std::string_view> args;  // after a whole job's options and --units mm
  // What the job's settings then hold, or empty when refused with `refusal`.
  std::function<bool(const JobSettings&)> holds;
  const char* refusal = "";
  friend void PrintTo(const MillimetreCase& row, std::ostream* out) { *out << row.name; }
};

class MillimetreEntries : public testing::TestWithParam<MillimetreCase> {};

TEST_P(MillimetreEntries, AreCheckedInMillimetres) {
  const MillimetreCase& row = GetParam();
  std::vector<std::string_view> args = row.args;
  args.insert(args.end(), {"--units", "mm"});  // last: the unit still applies to all
  try {
    const CommandRequest request = Parsed(args);
    ASSERT_TRUE(row.holds) << "accepted";
    EXPECT_EQ(request.settings.units, Units::Millimetre);
    EXPECT_TRUE(row.holds(request.settings));
  } catch (const Refusal& refusal) {
    ASSERT_FALSE(row.holds) << "refused: " << refusal.what();
    EXPECT_STREQ(refusal.what(), row.refusal);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MillimetreEntries,
    testing::Values(
        MillimetreCase{"DefaultsAreMetric",
                       {},
                       [](const JobSettings& s) {
                         return s.text_height == "3" && s.depth == "0.05" && s.safe_z == "1.5" &&
                                s.feed_rate == "250" && s.park_z.empty();
                       }},
        MillimetreCase{"HeightTypedWithTheSameCharacters",
                       {"--height", "2.5."},
                       [](const JobSettings& s) { return s.text_height == "2.5."; }},
        MillimetreCase{"DeepestDepth",
                       {"--depth", "0.50"},
                       [](const JobSettings& s) { return s.depth == "0.50"; }},
        MillimetreCase{"LowestSafeZ",
                       {"--zsafe", "0.5"},
                       [](const JobSettings& s) { return s.safe_z == "0.5"; }},
        MillimetreCase{"FastestFeed",
                       {"--feed", "800"},
                       [](const JobSettings& s) { return s.feed_rate == "800"; }},
        MillimetreCase{"ParkInMillimetres",
                       {"--zsafe", "5", "--park", "-100.5,60,25"},
                       [](const JobSettings& s) {
                         return s.park_x == "-100.5" && s.park_y == "60" && s.park_z == "25";
                       }},
        MillimetreCase{"AnInchDepthIsRefused",
                       {"--depth", ".002"},
                       {},
                       "the depth \".002\" is not one of: 0.02 0.03 0.04 0.05 0.06 0.07 0.08 0.09 "
                       "0.10 0.11 0.12 0.13 0.14 0.15 0.16 0.17 0.18 0.19 0.20 0.21 0.22 0.23 0.24 "
                       "0.25 0.26 0.27 0.28 0.29 0.30 0.31 0.32 0.33 0.34 0.35 0.36 0.37 0.38 0.39 "
                       "0.40 0.41 0.42 0.43 0.44 0.45 0.46 0.47 0.48 0.49 0.50 (mm)"},
        MillimetreCase{"ADepthWrittenWithoutItsZeroIsRefused",
                       {"--depth", "0.1"},
                       {},
                       "the depth \"0.1\" is not one of: 0.02 0.03 0.04 0.05 0.06 0.07 0.08 0.09 "
                       "0.10 0.11 0.12 0.13 0.14 0.15 0.16 0.17 0.18 0.19 0.20 0.21 0.22 0.23 0.24 "
                       "0.25 0.26 0.27 0.28 0.29 0.30 0.31 0.32 0.33 0.34 0.35 0.36 0.37 0.38 0.39 "
                       "0.40 0.41 0.42 0.43 0.44 0.45 0.46 0.47 0.48 0.49 0.50 (mm)"},
        MillimetreCase{"AnInchSafeZIsRefused",
                       {"--zsafe", "1.000"},
                       {},
                       "the safe Z distance \"1.000\" is not one of: 0.5 1 1.5 2 2.5 3 5 10 15 25 "
                       "(mm)"},
        MillimetreCase{"AnInchFeedIsRefused",
                       {"--feed", ".5"},
                       {},
                       "the feed rate \".5\" is not one of: 10 15 20 25 30 40 50 60 70 80 90 100 "
                       "125 150 175 200 250 300 350 400 450 500 600 700 800 (mm)"},
        MillimetreCase{"HeightWithALetterIsRefused",
                       {"--height", "3mm"},
                       {},
                       "the text height \"3mm\" must be a number of millimetres such as 3.2: "
                       "digits with at most one decimal point among them (full stops after the "
                       "last digit are ignored, as in 1.2.)"},
        MillimetreCase{"ParkWithTwoNumbersIsRefused",
                       {"--park", "10,20"},
                       {},
                       "the load position \"10,20\" must be X,Y,Z in millimetres such as "
                       "-100,60,25: three plain decimal numbers; X and Y may start with -, Z is a "
                       "height above the work and may not"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ParseCommandLine, UnitsOtherThanInchOrMmAreRefused) {
  try {
    (void)Parsed({"--units", "cm"});
    ADD_FAILURE() << "accepted";
  } catch (const Refusal& refusal) {
    EXPECT_STREQ(refusal.what(), "the unit \"cm\" must be inch or mm");
  }
}

TEST(ParseCommandLine, HelpIsAnsweredWhateverElseIsGiven) {
  const CommandRequest request = ParseCommandLine(std::vector<std::string_view>{
      "--depth", "9", "-h", "--output", "job.gc", "--preview", "job.gc"});
  EXPECT_TRUE(request.help);
}

// Every option has its line in --help, starting at the line's start, and no line is
// wider than a terminal's 80 columns.
TEST(OptionTable, EveryOptionIsInTheHelpWithinEightyColumns) {
  std::ostringstream out;
  WriteUsage(out);
  const std::string help = out.str();
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80U) << line;
  }
  for (const OptionSpec& option : Options()) {
    EXPECT_NE(help.find("\n  " + std::string(option.name) + " "), std::string::npos) << option.name;
  }
}

}  // namespace
}  // namespace serial_engraver
