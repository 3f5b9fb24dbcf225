// Where the log lives: the XDG data folder, else the home folder's ~/.local/share.
#include "joblog/LogLocation.h"

#include <gtest/gtest.h>

#include <map>

namespace serial_engraver::joblog {
namespace {

// Each row pairs an environment, given as a map, with the path DefaultLogPath must build from it;
// PrintTo prints only the row's name, so failures and test names stay short.
struct LocationCase {
  const char* name;
  std::map<std::string, std::string> environment;
  std::string path;
  friend void PrintTo(const LocationCase& row, std::ostream* out) { *out << row.name; }
};

class LogLocations : public testing::TestWithParam<LocationCase> {};

TEST_P(LogLocations, FollowTheDataFolderRules) {
  const auto& environment = GetParam().environment;
  // The lookup reads only the row's map, never the process environment, so a case sees exactly the
  // variables it lists. A name missing from the map yields nullopt, which is not the same as a
  // present but empty value (DataHomeEmpty).
  const auto lookup = [&](const char* name) -> std::optional<std::string> {
    const auto found = environment.find(name);
    return found == environment.end() ? std::nullopt : std::optional(found->second);
  };
  EXPECT_EQ(DefaultLogPath(lookup).string(), GetParam().path);
}

// An absolute XDG_DATA_HOME ("/data") gives "/data/serial-engraver/jobs.sqlite". Unset, empty or
// relative ("data"), it is passed over and HOME + "/.local/share/serial-engraver/jobs.sqlite" is
// used instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogLocations,
    testing::Values(LocationCase{"DataHomeSet",
                                 {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/op"}},
                                 "/data/serial-engraver/jobs.sqlite"},
                    LocationCase{"DataHomeUnset",
                                 {{"HOME", "/home/op"}},
                                 "/home/op/.local/share/serial-engraver/jobs.sqlite"},
                    LocationCase{"DataHomeEmpty",
                                 {{"XDG_DATA_HOME", ""}, {"HOME", "/home/op"}},
                                 "/home/op/.local/share/serial-engraver/jobs.sqlite"},
                    LocationCase{"RelativeDataHomeIgnored",
                                 {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/op"}},
                                 "/home/op/.local/share/serial-engraver/jobs.sqlite"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace serial_engraver::joblog
