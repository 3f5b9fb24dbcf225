/*
 * Turns one line of a program into a Block, or throws a ToolpathError carrying the line number,
 * its text and a reason. ParseBlock makes a fresh LineParser per line, so nothing carries from one
 * line to the next. Parse first sorts out separators, comments, parenthesised lines and o-word
 * lines. Any other line is split at single spaces, and each word goes by its letter to a handler
 * that fills one field of the block and rejects malformed, repeated or conflicting words. Once
 * every word is read, the checks that need the whole line run: P words, O words, G53 and G28.
 */
#include "toolpath/Block.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

#include "toolpath/ToolpathError.h"
#include "toolpath/WorkOffsets.h"

namespace serial_engraver::toolpath {
namespace {

// ASCII digits only, with no locale involved.
[[nodiscard]] bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Axis, radius and feed values: ".050", "0.124", "-0", "+0.031", "10", "5.".
// Exponents, "inf" and the like are not numbers a controller reads, so the shape
// is checked here before from_chars sees it.
[[nodiscard]] std::optional<double> ParseDecimal(std::string_view s) {
  // The sign is taken off here because std::from_chars accepts a leading '-' but not a '+'. It is
  // applied at the end instead, so "-0" gives -0.0 and "+0.031" gives 0.031.
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  std::size_t digits = 0;
  std::size_t points = 0;
  for (const char c : s) {
    if (IsDigit(c)) {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  // A lone ".", a lone sign or an empty value has no digit and is rejected, as is "1.2.3" with two
  // points.
  if (digits == 0 || points > 1) {
    return std::nullopt;
  }
  double value = 0.0;
  const char* const last = s.data() + s.size();
  const auto [end, error] = std::from_chars(s.data(), last, value, std::chars_format::fixed);
  // The shape check already allows only digits and one point, so a failure here is mainly a value
  // too large for a double. For example, a string of several hundred digits gives
  // result_out_of_range and so nothing.
  if (error != std::errc{} || end != last) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

// G, M, O and P values: unsigned whole numbers ("0", "00", "91", "21").
[[nodiscard]] std::optional<int> ParseCode(std::string_view s) {
  // The value must be non-empty and made only of digits, with no sign. Leading zeros are read, so
  // "00" is 0 and "01" is 1, and a value past int's range fails in from_chars.
  if (s.empty()) {
    return std::nullopt;
  }
  for (const char c : s) {
    if (!IsDigit(c)) {
      return std::nullopt;
    }
  }
  int value = 0;
  const char* const last = s.data() + s.size();
  const auto [end, error] = std::from_chars(s.data(), last, value);
  if (error != std::errc{} || end != last) {
    return std::nullopt;
  }
  return value;
}

class LineParser {
 public:
  LineParser(std::string_view text, int line_number) : text_(text), line_(line_number) {}

  // Lines are read strictly. An empty line or a single space is a separator. A lowercase 'o'
  // always starts an o-word line, while an uppercase 'O' does so only when a sub, endsub or call
  // keyword follows. Otherwise "O1000" is a program-number word.
  Block Parse() {
    if (text_.empty() || text_ == " ") {
      block_.kind = BlockKind::Separator;
      return block_;
    }
    if (text_.front() == ';') {
      block_.kind = BlockKind::Comment;
      return block_;
    }
    if (text_.front() == '(') {
      return Parenthesised();
    }
    if (text_.front() == 'o' || (text_.front() == 'O' && IsOWordLine())) {
      return OWord();
    }
    std::size_t begin = 0;
    int words = 0;
    // Splits at each space. Two spaces in a row, or a leading or trailing space, produce an empty
    // word, which Word rejects. For example, "G0 " fails on its last, empty word.
    while (true) {
      const std::size_t space = text_.find(' ', begin);
      const std::size_t end = space == std::string_view::npos ? text_.size() : space;
      Word(text_.substr(begin, end - begin));
      ++words;
      if (space == std::string_view::npos) {
        break;
      }
      begin = space + 1;
    }
    // The count includes the O word itself, so "O100 G0" has two words and fails here.
    if (block_.kind == BlockKind::SubprogramStart && words != 1) {
      Fail("an O word must stand alone on its line");
    }
    // These checks wait until every word is read because P's meaning depends on G4 or M98. "M98
    // P120" passes, "G4 P0.5" passes with its seconds kept aside, and "X1 P5" fails at the last
    // check.
    if (block_.control == ProgramControl::Call && !saw_p_) {
      Fail("M98 without a P word naming the sub-program");
    }
    if (dwell_ && !saw_p_) {
      Fail("G4 without a P word giving the seconds");
    }
    if (saw_p_ && !dwell_ && block_.control != ProgramControl::Call) {
      Fail("P word without M98");
    }
    CheckMachineMoves();
    return block_;
  }

 private:
  // G53 moves in machine coordinates with G0 or G1 on its line; G28 takes the
  // axes it names to the reference position, and moves in no plane of its own.
  void CheckMachineMoves() const {
    // Whether a line has an axis word comes from the block's HasAxisWord. G28 with any motion word
    // is refused, and G53 needs G0 or G1 with it.
    if (block_.machine_coordinates && block_.to_reference) {
      Fail("G53 and G28 cannot stand together");
    }
    if (block_.machine_coordinates &&
        (!block_.motion || (*block_.motion != MoveKind::Rapid && *block_.motion != MoveKind::Feed))) {
      Fail("G53 without G0 or G1 on its line");
    }
    if ((block_.machine_coordinates || block_.to_reference) && !block_.HasAxisWord()) {
      Fail(block_.to_reference ? "G28 without an axis word" : "G53 without an axis word");
    }
    if (block_.to_reference && block_.motion) {
      Fail("G28 with a motion word on its line");
    }
  }

  // A whole line in parentheses; "(MSG, text)" is a message for the operator.
  Block Parenthesised() {
    // find_first_of from index 1 finds the first parenthesis after the opening one, and it must be
    // the closing one at the end. "()" and "(a b)" pass, while "(a(b))" and "(a) b" fail.
    if (text_.back() != ')' || text_.find_first_of("()", 1) != text_.size() - 1) {
      Fail("a comment in parentheses must fill its line, without nested parentheses");
    }
    block_.kind = BlockKind::Comment;
    const std::string_view inside = text_.substr(1, text_.size() - 2);
    // The "MSG," prefix must match exactly, with no space before the comma, and leading spaces
    // after it are dropped. "(MSG, Load plate)" gives "Load plate".
    if (inside.starts_with("MSG,")) {
      std::string_view message = inside.substr(4);
      while (!message.empty() && message.front() == ' ') {
        message.remove_prefix(1);
      }
      block_.message = message;
    }
    return block_;
  }

  // True only when everything after the first space is exactly one keyword. "O100" and "O100 G0"
  // fall through to the word loop instead.
  [[nodiscard]] bool IsOWordLine() const {
    const std::size_t space = text_.find(' ');
    if (space == std::string_view::npos) {
      return false;
    }
    const std::string_view keyword = text_.substr(space + 1);
    return keyword == "sub" || keyword == "endsub" || keyword == "call";
  }

  // "o120 sub", "o120 endsub", "o120 call": nothing else on the line.
  Block OWord() {
    // Lowercase 'o' lines arrive here without the keyword check, so a missing space fails at once
    // and an unknown keyword fails below. Code rejects the number "o" on its own as well as
    // "o12a".
    const std::size_t space = text_.find(' ');
    if (space == std::string_view::npos) {
      Fail("an o word needs sub, endsub or call after its number");
    }
    const std::string_view word = text_.substr(0, space);
    block_.program = Code(word, word.substr(1));
    const std::string_view keyword = text_.substr(space + 1);
    if (keyword == "sub") {
      block_.kind = BlockKind::SubroutineStart;
    } else if (keyword == "endsub") {
      block_.kind = BlockKind::SubroutineEnd;
    } else if (keyword == "call") {
      block_.kind = BlockKind::SubroutineCall;
    } else {
      FailWord("unknown o-word keyword in", text_);
    }
    return block_;
  }

  // [[noreturn]] lets callers go on as if every check passed. Code dereferences its optional after
  // the check, and the switch defaults never fall through.
  [[noreturn]] void Fail(std::string_view reason) const {
    throw ToolpathError(line_, text_, reason);
  }

  [[noreturn]] void FailWord(std::string_view what, std::string_view word) const {
    std::string reason(what);
    reason += ' ';
    reason += word;
    Fail(reason);
  }

  // The letter is case-sensitive: a lowercase 'x' reaches the default branch and fails as an
  // unknown letter.
  void Word(std::string_view word) {
    if (word.empty()) {
      Fail("extra space: words are separated by single spaces");
    }
    const char letter = word.front();
    const std::string_view value = word.substr(1);
    switch (letter) {
      case 'G':
        GWord(word, value);
        break;
      case 'M':
        MWord(word, value);
        break;
      case 'X':
        Decimal(block_.x, word, value);
        break;
      case 'Y':
        Decimal(block_.y, word, value);
        break;
      case 'Z':
        Decimal(block_.z, word, value);
        break;
      case 'R':
        Decimal(block_.r, word, value);
        // Decimal has just set the value, so it can be read here. "R0", "R-1" and even "F-0",
        // which gives -0.0, all fail.
        if (*block_.r <= 0.0) {
          FailWord("the arc radius must be above 0 in", word);
        }
        break;
      case 'F':
        Decimal(block_.f, word, value);
        if (*block_.f <= 0.0) {
          FailWord("the feed rate must be above 0 in", word);
        }
        break;
      case 'P':
        // A repeated P is caught here rather than by Decimal or Code, because a P word fills one
        // of two different places depending on dwell_.
        if (saw_p_) {
          FailWord("repeated word", word);
        }
        saw_p_ = true;
        // dwell_ is set only if G4 came earlier on the line. In "P1.5 G4", the P word is read as a
        // program number and fails as malformed.
        if (dwell_) {
          Decimal(spindle_words_, word, value);  // G4's seconds: no move
        } else {
          block_.program = Code(word, value);
        }
        break;
      case 'S':
        // S shares its slot with G4's P. So "G4 P1 S100" fails with "repeated word S100".
        Decimal(spindle_words_, word, value);  // the spindle speed: no move
        break;
      case 'O':
        // A second O word here just overwrites the program number, but the word count checked in
        // Parse then rejects the line.
        block_.kind = BlockKind::SubprogramStart;
        block_.program = Code(word, value);
        break;
      default: {
        std::string what = "unknown letter ";
        what += letter;
        what += " in";
        FailWord(what, word);
      }
    }
  }

  void GWord(std::string_view word, std::string_view value) {
    // Values with a point are first tried as work-offset codes. Any other dotted value goes on to
    // Code, which rejects the point: "G1.5" gives "malformed number in G1.5".
    if (value.find('.') != std::string_view::npos) {
      if (const std::optional<WorkOffset> offset = WorkOffsetOfCode(value)) {
        SelectOffset(*offset, word);
        return;
      }
      if (value.starts_with("59.")) {
        FailWord("unknown word", word);  // G59.1 to G59.3 are the only ones
      }
    }
    const int code = Code(word, value);
    std::optional<MoveKind> motion;
    std::optional<DistanceMode> distance;
    switch (code) {
      case 0:
        motion = MoveKind::Rapid;
        break;
      case 1:
        motion = MoveKind::Feed;
        break;
      case 2:
        motion = MoveKind::ClockwiseArc;
        break;
      case 3:
        motion = MoveKind::CounterClockwiseArc;
        break;
      case 90:
        distance = DistanceMode::Absolute;
        break;
      case 91:
        distance = DistanceMode::Incremental;
        break;
      case 4:
        dwell_ = true;  // G4 P<seconds>, written before its P word
        return;
      case 80:
      case 81:
        // G80 and G81 count as motion words, so "G0 G81" fails here and "G81 G1" fails in the
        // check after the switch.
        if (block_.motion || block_.drill || block_.cancel_cycle) {
          FailWord("a second motion word", word);
        }
        (code == 81 ? block_.drill : block_.cancel_cycle) = true;
        return;
      case 98:
      case 99:
        if (block_.return_to_start) {
          FailWord("a second retract-mode word", word);
        }
        block_.return_to_start = code == 98;
        return;
      case 17:
      case 94:
        Setting(code, word);
        return;
      case 54:
      case 55:
      case 56:
      case 57:
      case 58:
      case 59:
        // The offset comes from code - 54, so G56 gives the WorkOffset of value 2. This relies on
        // the enum listing G54 to G59 first and in order.
        SelectOffset(static_cast<WorkOffset>(code - 54), word);
        return;
      case 28:
      case 53: {
        // A reference to the right flag lets one branch handle both G28 and G53.
        bool& seen = code == 28 ? block_.to_reference : block_.machine_coordinates;
        if (seen) {
          FailWord("repeated word", word);
        }
        seen = true;
        return;
      }
      case 20:
      case 21:
      {
        const LengthUnit unit = code == 21 ? LengthUnit::Millimetre : LengthUnit::Inch;
        // The same unit twice is called a repeated word, and the other unit a second units word.
        // "G20 G21" fails as the latter.
        if (block_.unit) {
          FailWord(*block_.unit == unit ? "repeated word" : "a second units word", word);
        }
        block_.unit = unit;
      }
        return;
      default:
        FailWord("unknown word", word);
    }
    // Only codes 0 to 3 and 90 or 91 get here, and each sets exactly one of motion or distance.
    if (motion) {
      if (block_.motion || block_.drill || block_.cancel_cycle) {
        FailWord("a second motion word", word);
      }
      block_.motion = motion;
    } else {
      if (block_.distance) {
        FailWord("a second distance-mode word", word);
      }
      block_.distance = distance;
    }
  }

  // One work offset a line, as every controller has it.
  void SelectOffset(WorkOffset offset, std::string_view word) {
    if (block_.offset) {
      FailWord(*block_.offset == offset ? "repeated word" : "a second work-offset word", word);
    }
    block_.offset = offset;
  }

  // G17 and G94 state what the reader assumes anyway; each once a line.
  void Setting(int code, std::string_view word) {
    // Nothing goes into the block: the flags only stop a line from saying G17 or G94 twice.
    bool& seen = code == 17 ? saw_plane_ : saw_feed_mode_;
    if (seen) {
      FailWord("repeated word", word);
    }
    seen = true;
  }

  void MWord(std::string_view word, std::string_view value) {
    ProgramControl control = ProgramControl::None;
    switch (Code(word, value)) {
      case 3:
      case 5:
        // M3 and M5 return before control is set, so they never count as the line's M word. "M3
        // M0" passes, while "M0 M2" fails below.
        return;  // the spindle started or stopped: nothing the toolpath shows
      case 0:
        control = ProgramControl::Stop;
        break;
      case 2:
      case 30:
        control = ProgramControl::End;
        break;
      case 98:
        control = ProgramControl::Call;
        break;
      case 99:
        control = ProgramControl::Return;
        break;
      default:
        FailWord("unknown word", word);
    }
    if (block_.control != ProgramControl::None) {
      FailWord("a second M word", word);
    }
    block_.control = control;
  }

  void Decimal(std::optional<double>& slot, std::string_view word, std::string_view value) {
    // The repeat is checked before the value is parsed. So "X1 Xa" is reported as a repeated word,
    // not as a malformed one.
    if (slot) {
      FailWord("repeated word", word);
    }
    slot = ParseDecimal(value);
    if (!slot) {
      FailWord("malformed number in", word);
    }
  }

  int Code(std::string_view word, std::string_view value) const {
    const std::optional<int> code = ParseCode(value);
    if (!code) {
      FailWord("malformed number in", word);
    }
    return *code;
  }

  // A view of the caller's line with no copy made, so the line must stay alive while Parse runs.
  std::string_view text_;
  int line_;
  // Filled word by word and returned by value once every check has passed.
  Block block_;
  bool saw_p_ = false;
  bool dwell_ = false;                   // G4: the P word is seconds
  std::optional<double> spindle_words_;  // S or G4's P: read and checked, not drawn
  bool saw_plane_ = false;
  bool saw_feed_mode_ = false;
};

}  // namespace

// Each call starts from a fresh parser, so flags such as dwell_ never carry over to the next line.
Block ParseBlock(std::string_view text, int line_number) {
  return LineParser(text, line_number).Parse();
}

}  // namespace serial_engraver::toolpath
