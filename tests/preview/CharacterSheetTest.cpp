// The sheet of every character the engraver cuts, docs/characters.svg, drawn from
// the glyph table with the preview's own path spelling, and kept equal to it byte
// for byte: a changed glyph fails here until the sheet is looked at and re-approved
// with SERIAL_ENGRAVER_APPROVE_GOLDEN=1 (which rewrites docs/characters.svg).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "generator/CharacterGlyphs.h"
#include "serial/NumberText.h"
#include "preview/PlateDrawing.h"
#include "preview/PlatePicture.h"
#include "preview/SvgDrawing.h"

namespace serial_engraver::preview {
namespace {

namespace fs = std::filesystem;

const fs::path kSheetPath = fs::path(SERIAL_ENGRAVER_DOCS_DIR) / "characters.svg";

// The sheet in pixels: one quarter height Q is kScale pixels; characters stand at
// their real pitch of 4 Q, ten to a row, each over its name.
constexpr double kScale = 16.0;
constexpr double kMargin = 24.0;
constexpr double kPitch = 4.0 * kScale;
constexpr double kRowPitch = 7.0 * kScale;
constexpr int kPerRow = 10;
// About as wide as a fine engraving tool cuts next to letters a few Q high.
constexpr double kCutWidthQ = 0.25;

std::string Number(double value) { return FixedText(value, 4, TrailingZeros::Dropped); }

// The centre of the quarter circle that carries from onto to in the given sense,
// with x along and y up as a reader sees the character.
Point2 ArcCentre(Point2 from, Point2 to, bool clockwise) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  // from - centre
  const double ax = clockwise ? -(dx + dy) / 2.0 : (dy - dx) / 2.0;
  const double ay = clockwise ? (dx - dy) / 2.0 : -(dx + dy) / 2.0;
  return {from.x - ax, from.y - ay};
}

// The pen-downs of a glyph in quarter heights, x along and y up.
std::vector<Stroke> StrokesOf(char c) {
  std::vector<Stroke> strokes;
  Point2 at{0.0, 0.0};
  for (const GlyphStep& step : GlyphOf(c).steps) {
    const Point2 to{at.x + step.along, at.y + step.up};
    switch (step.kind) {
      case GlyphStepKind::Plunge:
        strokes.emplace_back();
        break;
      case GlyphStepKind::Retract:
        break;
      case GlyphStepKind::Rapid:
        at = to;
        break;
      case GlyphStepKind::Line:
      case GlyphStepKind::Clockwise:
      case GlyphStepKind::CounterClockwise: {
        Segment segment;
        segment.from = at;
        segment.to = to;
        if (step.kind != GlyphStepKind::Line) {
          const bool clockwise = step.kind == GlyphStepKind::Clockwise;
          segment.kind = clockwise ? SegmentKind::ClockwiseArc : SegmentKind::CounterClockwiseArc;
          segment.centre = ArcCentre(at, to, clockwise);
          segment.radius = 1.0;
        }
        strokes.back().segments.push_back(segment);
        at = to;
        break;
      }
    }
  }
  return strokes;
}

std::string NameOf(char c) {
  switch (c) {
    case ' ':
      return "space";
    case '-':
      return "hyphen";
    case '/':
      return "slash";
    case '.':
      return "dot";
    default:
      return std::string(1, c);
  }
}

std::string CharacterSheet() {
  const auto count = static_cast<int>(kGlyphCharacters.size());
  const int rows = (count + kPerRow - 1) / kPerRow;
  const double width = 2.0 * kMargin + kPerRow * kPitch;
  const double height = 2.0 * kMargin + rows * kRowPitch - 2.0 * kScale;
  const Pen cut = PenOf(Ink::Engraved);

  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << Number(width)
      << "\" height=\"" << Number(height) << "\" viewBox=\"0 0 " << Number(width) << ' '
      << Number(height) << "\">\n";
  out << "<title>Every character Serial Engraver cuts</title>\n";
  out << "<desc>Each character as the tool cuts it, at its real spacing, in its cell "
         "(grey): a quarter of the text height wide on each side of its centre and half "
         "the text height above and below it.</desc>\n";
  out << "<rect width=\"" << Number(width) << "\" height=\"" << Number(height)
      << "\" fill=\"#ffffff\"/>\n";
  for (int i = 0; i < count; ++i) {
    const char c = kGlyphCharacters[static_cast<std::size_t>(i)];
    // The character's centre in pixels.
    const double x = kMargin + (i % kPerRow + 0.5) * kPitch;
    const double y = kMargin + (i / kPerRow) * kRowPitch + 2.0 * kScale;
    out << "<g id=\"character-" << NameOf(c) << "\">\n";
    out << "<rect x=\"" << Number(x - kScale) << "\" y=\"" << Number(y - 2.0 * kScale)
        << "\" width=\"" << Number(2.0 * kScale) << "\" height=\"" << Number(4.0 * kScale)
        << "\" fill=\"none\" stroke=\"#d0d0d0\" stroke-width=\"1\"/>\n";
    out << "<g transform=\"matrix(" << Number(kScale) << " 0 0 " << Number(-kScale) << ' '
        << Number(x) << ' ' << Number(y) << ")\" fill=\"none\" stroke=\"" << cut.colour
        << "\" stroke-width=\"" << Number(kCutWidthQ)
        << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    for (const Stroke& stroke : StrokesOf(c)) {
      out << "<path d=\"" << PathData(stroke) << "\"/>\n";
    }
    out << "</g>\n";
    out << "<text x=\"" << Number(x) << "\" y=\"" << Number(y + 3.5 * kScale)
        << "\" font-family=\"sans-serif\" font-size=\"12\" text-anchor=\"middle\" "
           "fill=\"#606060\">"
        << NameOf(c) << "</text>\n";
    out << "</g>\n";
  }
  out << "</svg>\n";
  return out.str();
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CharacterSheet, MatchesTheSheetInTheDocs) {
  const std::string sheet = CharacterSheet();
  if (std::getenv("SERIAL_ENGRAVER_APPROVE_GOLDEN") != nullptr) {
    std::ofstream(kSheetPath, std::ios::binary) << sheet;
    return;
  }
  ASSERT_TRUE(fs::exists(kSheetPath)) << kSheetPath;
  EXPECT_TRUE(ReadWhole(kSheetPath) == sheet)
      << kSheetPath << " differs from the glyph table: look at the new sheet and re-approve it";
}

}  // namespace
}  // namespace serial_engraver::preview
