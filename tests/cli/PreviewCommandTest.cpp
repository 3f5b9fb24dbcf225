// serial-engraver-cli --preview: the picture of the first plate, as a script gets
// it. It is well-formed XML, holds one path per engraved stroke of the program the
// same command line writes, is written in one step, and never changes the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/ProcessRunner.h"
#include "XmlCheck.h"
#include "tests/support/ScratchFolderTest.h"
#include "toolpath/Toolpath.h"

namespace serial_engraver {
namespace {

namespace fs = std::filesystem;
using testing_support::CheckXml;
using testing_support::ReadWhole;
using testing_support::RunCli;
using testing_support::XmlDocument;
using testing_support::XmlElement;

using PreviewCommand = testing_support::ScratchFolderTest;

std::vector<const XmlElement*> CutPaths(const XmlDocument& document) {
  std::vector<const XmlElement*> cuts;
  for (const XmlElement& element : document.elements) {
    const auto found = element.attributes.find("class");
    if (element.name == "path" && found != element.attributes.end() && found->second == "cut") {
      cuts.push_back(&element);
    }
  }
  return cuts;
}

// Pen-downs of the first plate in a program: the moves along Z alone that go into
// the work (Z0 is the work surface), counted on the program itself.
int PlungesOfFirstPlate(const std::string& program, bool plus_into_work) {
  const toolpath::Toolpath path = toolpath::ReadToolpath(program);
  int plunges = 0;
  for (const toolpath::Move& move : path.plates.at(0).moves) {
    const double into = plus_into_work ? move.to.z - move.from.z : move.from.z - move.to.z;
    const bool along_z_only = move.from.x == move.to.x && move.from.y == move.to.y;
    if (along_z_only && into > 0.0 && (plus_into_work ? move.to.z > 0.0 : move.to.z < 0.0)) {
      ++plunges;
    }
  }
  return plunges;
}

struct PictureCase {
  const char* name;
  std::vector<std::string> args;
  std::string number;  // the first plate's number as engraved
  bool plus_into_work;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class PictureOfTheFirstPlate : public testing_support::ScratchFolderTest,
                               public testing::WithParamInterface<PictureCase> {};

TEST_P(PictureOfTheFirstPlate, IsWellFormedWithOnePathPerEngravedStroke) {
  const PictureCase& c = GetParam();
  const fs::path picture = folder_ / "plate.svg";
  const fs::path program = folder_ / "job.gc";
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"--output", program.string(), "--preview", picture.string()});
  const auto result = RunCli(args);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.out.empty());
  EXPECT_TRUE(result.err.empty()) << result.err;

  const std::string svg = ReadWhole(picture);
  const XmlDocument document = CheckXml(svg);
  ASSERT_FALSE(document.problem.has_value()) << *document.problem;
  ASSERT_FALSE(document.elements.empty());
  EXPECT_EQ(document.elements.front().name, "svg");
  EXPECT_EQ(document.elements.front().attributes.at("xmlns"), "http://www.w3.org/2000/svg");

  // Every digit glyph is one pen-down: one plunge, one stroke, one path.
  const int plunges = PlungesOfFirstPlate(ReadWhole(program), c.plus_into_work);
  EXPECT_EQ(plunges, static_cast<int>(c.number.size()));
  const std::vector<const XmlElement*> cuts = CutPaths(document);
  EXPECT_EQ(static_cast<int>(cuts.size()), plunges);
  for (const XmlElement* cut : cuts) {
    EXPECT_EQ(cut->ancestors, (std::vector<std::string>{"svg", "g", "g"}));
    EXPECT_TRUE(cut->attributes.at("d").starts_with("M ")) << cut->attributes.at("d");
  }

  // The caption names the first plate and its number.
  bool captioned = false;
  for (const XmlElement& element : document.elements) {
    if (element.name == "text" && element.attributes.count("id") != 0 &&
        element.attributes.at("id") == "caption") {
      captioned = element.text.starts_with("Plate 1 of ") &&
                  element.text.find(": " + c.number + ";") != std::string::npos;
    }
  }
  EXPECT_TRUE(captioned);
}

std::vector<PictureCase> PictureCases() {
  std::vector<PictureCase> cases;
  static const char* const kOrientationNames[] = {"Orientation1", "Orientation2", "Orientation3",
                                                  "Orientation4", "Orientation5", "Orientation6",
                                                  "Orientation7", "Orientation8"};
  for (int orientation = 1; orientation <= 8; ++orientation) {
    cases.push_back(
        {kOrientationNames[orientation - 1],
         {"--start", "1234", "--count", "3", "--orientation", std::to_string(orientation)},
         "1234",
         true});
  }
  cases.push_back({"TenDigitsSwappedArcsZMinus",
                   {"--start", "1234567890", "--count", "2", "--swap-arcs", "--z", "minus"},
                   "1234567890",
                   false});
  cases.push_back({"LeadingZerosDroppedHalfInchHeight",
                   {"--start", "000987654321098", "--count", "1", "--height", ".5"},
                   "987654321098",
                   true});
  cases.push_back({"OneDigitSmallestHeightDeepCut",
                   {"--start", "8", "--count", "1", "--height", ".04", "--depth", ".020"},
                   "8",
                   true});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureOfTheFirstPlate, testing::ValuesIn(PictureCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// A job with a fixture pictures its whole first load: one outline per slot, the
// skipped one crossed, every part's strokes, and the caption naming the layout.
TEST_F(PreviewCommand, PicturesAFixturesWholeFirstLoad) {
  const fs::path picture = folder_ / "load.svg";
  const auto result =
      RunCli({"--start", "1", "--count", "8", "--grid", "3x2", "--pitch", "1,-1", "--skip", "3",
              "--preview", picture.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  const XmlDocument document = CheckXml(ReadWhole(picture));
  ASSERT_FALSE(document.problem.has_value()) << *document.problem;
  int outlines = 0;      // closed five-point paths
  int crossed_lines = 0;  // in the skipped slot's red
  std::vector<std::string> names;
  std::string caption;
  for (const XmlElement& element : document.elements) {
    const auto id = element.attributes.find("id");
    const auto d = element.attributes.find("d");
    if (element.name == "path" && d != element.attributes.end() &&
        element.attributes.count("class") == 0) {
      std::size_t corners = 0;
      for (std::size_t at = d->second.find(" L "); at != std::string::npos;
           at = d->second.find(" L ", at + 1)) {
        ++corners;
      }
      outlines += corners == 4 ? 1 : 0;
      crossed_lines += element.attributes.at("stroke") == "#d04040" ? 1 : 0;
    }
    if (element.name == "text" && element.ancestors.size() == 2) {
      names.push_back(element.text);
    }
    if (element.name == "text" && id != element.attributes.end() && id->second == "caption") {
      caption = element.text;
    }
  }
  EXPECT_EQ(caption, "grid 3x2, rows, 1 skipped; load 1 of 2");
  for (const char* name : {"1", "2", "3", "4", "5", "6"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  // Five parts of one digit each: one stroke each.
  EXPECT_EQ(CutPaths(document).size(), 5U);
  EXPECT_EQ(outlines, 6);
  EXPECT_EQ(crossed_lines, 3);  // the skipped slot's outline and its two diagonals
}

TEST_F(PreviewCommand, TheCheckerRefusesWhatIsNotWellFormed) {
  EXPECT_FALSE(CheckXml("<svg><path d=\"M 0 0\"/></svg>").problem.has_value());
  for (const char* broken :
       {"<svg><g></svg>", "<svg a=\"1\" a=\"2\"/>", "<svg a=1/>", "<svg>&nbsp;</svg>",
        "<svg>a < b</svg>", "<svg/><svg/>", "<svg><!-- a -- b --></svg>", "text", "<svg>\x01</svg>",
        " <?xml version=\"1.0\"?><svg/>"}) {
    EXPECT_TRUE(CheckXml(broken).problem.has_value()) << broken;
  }
}

TEST_F(PreviewCommand, WithoutOutputWritesOnlyThePicture) {
  const fs::path picture = folder_ / "plate.svg";
  const auto result = RunCli({"--start", "1234", "--count", "10", "--preview", picture.string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.out.empty());
  EXPECT_EQ(FolderHolds(), (std::vector<std::string>{"plate.svg"}));
  EXPECT_EQ(CutPaths(CheckXml(ReadWhole(picture))).size(), 4U);
}

TEST_F(PreviewCommand, LeavesTheProgramByteForByteAsWithoutIt) {
  const fs::path picture = folder_ / "plate.svg";
  const fs::path program = folder_ / "job.gc";
  const auto result = RunCli({"--start", "1234", "--count", "2", "--preview", picture.string(),
                              "--output", program.string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadWhole(program),
            ReadWhole(fs::path(SERIAL_ENGRAVER_GOLDEN_DIR) / "safe-worked-example" / "expected.gc"));
  EXPECT_EQ(FolderHolds(), (std::vector<std::string>{"job.gc", "plate.svg"}));
}

TEST_F(PreviewCommand, GoesToStandardOutputForADash) {
  const auto result = RunCli({"--start", "42", "--count", "1", "--preview", "-"});
  EXPECT_EQ(result.status, 0) << result.err;
  const XmlDocument document = CheckXml(result.out);
  EXPECT_FALSE(document.problem.has_value()) << document.problem.value_or("");
  EXPECT_EQ(CutPaths(document).size(), 2U);
  EXPECT_TRUE(FolderHolds().empty());

  const fs::path program = folder_ / "job.gc";
  const auto both =
      RunCli({"--start", "42", "--count", "1", "--preview", "-", "--output", program.string()});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(CutPaths(CheckXml(both.out)).size(), 2U);
  EXPECT_EQ(FolderHolds(), (std::vector<std::string>{"job.gc"}));
}

TEST_F(PreviewCommand, ReplacesAnExistingPictureWhole) {
  const fs::path picture = folder_ / "plate.svg";
  std::ofstream(picture, std::ios::binary) << std::string(200000, 'x');
  const auto result = RunCli({"--start", "7", "--count", "1", "--preview", picture.string()});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string svg = ReadWhole(picture);
  EXPECT_TRUE(svg.starts_with("<?xml"));
  EXPECT_EQ(svg.find('x' + std::string(100, 'x')), std::string::npos);
  EXPECT_FALSE(CheckXml(svg).problem.has_value());
  EXPECT_EQ(FolderHolds(), (std::vector<std::string>{"plate.svg"}));
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
  friend void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.name; }
};

class PreviewRefusals : public PreviewCommand, public testing::WithParamInterface<RefusalCase> {};

TEST_P(PreviewRefusals, ExitTwoAndWriteNeitherFile) {
  const fs::path picture = folder_ / "plate.svg";
  const fs::path program = folder_ / "job.gc";
  std::ofstream(picture, std::ios::binary) << "previous picture";
  std::ofstream(program, std::ios::binary) << "previous program";
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args) {
    if (arg == "PICTURE") {
      arg = picture.string();
    } else if (arg == "PROGRAM") {
      arg = program.string();
    } else if (arg == "PROGRAM_AGAIN") {
      arg = (folder_ / "." / "a" / ".." / "job.gc").string();
    }
  }
  fs::create_directory(folder_ / "a");
  const auto result = RunCli(args);
  fs::remove(folder_ / "a");
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  EXPECT_EQ(ReadWhole(picture), "previous picture");
  EXPECT_EQ(ReadWhole(program), "previous program");
  EXPECT_EQ(FolderHolds(), (std::vector<std::string>{"job.gc", "plate.svg"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewRefusals,
    testing::Values(
        RefusalCase{"NoPlates",
                    {"--start", "1", "--count", "0", "--preview", "PICTURE", "--output", "PROGRAM"},
                    "engraves no plate"},
        RefusalCase{"CountTooLarge",
                    {"--start", "1", "--count", "32767", "--preview", "PICTURE"},
                    "0 to 32766 plates"},
        RefusalCase{"LastPlateTooLong",
                    {"--start", "999999999999999", "--count", "2", "--preview", "PICTURE"},
                    "at most 15 digits"},
        RefusalCase{"BothToStandardOutput",
                    {"--start", "1", "--count", "1", "--preview", "-", "--output", "-"},
                    "cannot both go to standard output"},
        RefusalCase{"PreviewWithoutAFileName",
                    {"--start", "1", "--count", "1", "--preview", "/tmp/"},
                    "the file name is empty"},
        RefusalCase{
            "PreviewWithoutAValue", {"--start", "1", "--count", "1", "--preview"}, "needs a value"},
        RefusalCase{"PreviewOverTheProgram",
                    {"--start", "1", "--count", "1", "--output", "PROGRAM", "--preview", "PROGRAM"},
                    "name the same file"},
        RefusalCase{
            "PreviewOverTheProgramByAnotherPath",
            {"--start", "1", "--count", "1", "--output", "PROGRAM", "--preview", "PROGRAM_AGAIN"},
            "name the same file"}),
    [](const auto& row) { return std::string(row.param.name); });

// All or nothing: a picture that cannot be written leaves the program named with
// it as it was, and no temporary file.
TEST_F(PreviewCommand, AFailedPictureWriteExitsOneNamingThePathAndChangesNeitherFile) {
  const fs::path program = folder_ / "keep.gc";
  std::ofstream(program, std::ios::binary) << "previous program";
  const fs::path picture = folder_ / "missing" / "plate.svg";
  const auto result = RunCli({"--start", "1", "--count", "1", "--output", program.string(),
                              "--preview", picture.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(picture.string()), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("does not exist"), std::string::npos) << result.err;
  EXPECT_EQ(ReadWhole(program), "previous program");
  EXPECT_EQ(FolderHolds(), std::vector<std::string>{"keep.gc"});
}

TEST_F(PreviewCommand, HelpNamesTheOption) {
  const auto help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("[--output PATH] [--preview PATH.svg]"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("  --preview PATH.svg "), std::string::npos) << help.out;
}

}  // namespace
}  // namespace serial_engraver
