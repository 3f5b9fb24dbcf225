// Test helper: a strict check that a text is well-formed XML 1.0 (without a
// document type declaration), and the elements it holds with their attributes.
// Enough to prove that a picture the command line writes opens in any SVG viewer's
// XML parser: one root, every tag closed in order, attributes quoted and not
// repeated, only the predefined entities and character references, no stray
// "<" or "&", no control characters.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace serial_engraver::testing_support {

struct XmlElement {
  std::string name;
  // Entities such as &amp; are replaced by their text, and any character reference becomes "?".
  std::map<std::string, std::string> attributes;  // values with references resolved
  // Passed down by value while parsing, so each element keeps its own chain of names.
  std::vector<std::string> ancestors;             // names from the root down, without this one
  // Character data and CDATA directly inside the element, in order; text inside child elements is
  // not included.
  std::string text;                               // character data directly inside it
};

struct XmlDocument {
  // Empty when the text is well-formed; elements found before the failure are still kept.
  std::optional<std::string> problem;  // the first thing that is not well-formed, with its offset
  std::vector<XmlElement> elements;    // in document order
};

class XmlChecker {
 public:
  explicit XmlChecker(std::string_view text) : text_(text) {}

  // Parsing stops at the first failure. The offset reported is where the cursor stood when the
  // failure was thrown, so it points at or just past the offending text.
  XmlDocument Check() {
    try {
      Document();
    } catch (const Failure& failure) {
      document_.problem = failure.what + " at offset " + std::to_string(at_);
    }
    return std::move(document_);
  }

 private:
  struct Failure {
    std::string what;
  };
  // Errors are thrown and caught only in Check, so each parsing step can stop the whole check at
  // once.
  [[noreturn]] static void Fail(std::string what) { throw Failure{std::move(what)}; }

  [[nodiscard]] bool AtEnd() const { return at_ >= text_.size(); }
  // Past the end this returns '\0', which matches no quote, name character or "<", so loops that
  // stop on one of those also meet an AtEnd check.
  [[nodiscard]] char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  [[nodiscard]] bool LooksAt(std::string_view s) const { return text_.substr(at_).starts_with(s); }
  void Expect(std::string_view s) {
    if (!LooksAt(s)) {
      Fail("expected \"" + std::string(s) + "\"");
    }
    at_ += s.size();
  }
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  // Any byte of 0x80 or above counts as a name character, so names in UTF-8 pass without being
  // decoded.
  static bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
  }
  static bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  }
  static void CheckChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Tab, line feed and carriage return are the only bytes below 0x20 allowed.
    if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      Fail("a control character");
    }
  }
  bool SkipSpace() {
    const std::size_t start = at_;
    while (!AtEnd() && IsSpace(Peek())) {
      ++at_;
    }
    // Returns whether any white space was skipped, which Element uses to require space between
    // attributes.
    return at_ > start;
  }

  std::string Name() {
    if (!IsNameStart(Peek())) {
      Fail("expected a name");
    }
    const std::size_t start = at_;
    while (!AtEnd() && IsNameChar(Peek())) {
      ++at_;
    }
    return std::string(text_.substr(start, at_ - start));
  }

  // After "&": a predefined entity or a character reference, up to ";".
  std::string Reference() {
    // The name between "&" and ";" may be at most 10 characters, so a stray "&" followed much
    // later by a ";" is reported here.
    const std::size_t end = text_.find(';', at_);
    if (end == std::string_view::npos || end - at_ > 10) {
      Fail("\"&\" that starts no reference");
    }
    const std::string_view name = text_.substr(at_, end - at_);
    at_ = end + 1;
    static const std::map<std::string_view, std::string> kPredefined{
        {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}};
    if (const auto found = kPredefined.find(name); found != kPredefined.end()) {
      return found->second;
    }
    if (name.size() >= 2 && name[0] == '#') {
      // A lowercase x marks hex digits, as in "&#x41;"; digits are checked but the value is not.
      const bool hex = name[1] == 'x';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      if (!digits.empty() &&
          digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") ==
              std::string_view::npos) {
        return "?";  // the character itself does not matter here
      }
    }
    Fail("unknown entity \"&" + std::string(name) + ";\"");
  }

  void Comment() {
    Expect("<!--");
    // The first "--" after the opening must be the start of "-->", so "--" anywhere inside the
    // comment fails.
    const std::size_t end = text_.find("--", at_);
    if (end == std::string_view::npos || text_.substr(end, 3) != "-->") {
      Fail("\"--\" inside a comment, or a comment never closed");
    }
    for (std::size_t i = at_; i < end; ++i) {
      CheckChar(text_[i]);
    }
    at_ = end + 3;
  }

  void ProcessingInstruction() {
    Expect("<?");
    const std::string target = Name();
    // OR-ing 0x20 lowercases ASCII letters, so a target of "xml" in any case is rejected. A longer
    // target such as "xml-stylesheet" passes.
    if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
        (target[2] | 0x20) == 'l') {
      Fail("an XML declaration that is not at the very start");
    }
    const std::size_t end = text_.find("?>", at_);
    if (end == std::string_view::npos) {
      Fail("a processing instruction never closed");
    }
    at_ = end + 2;
  }

  void Misc() {
    while (true) {
      SkipSpace();
      if (LooksAt("<!--")) {
        Comment();
      } else if (LooksAt("<?")) {
        ProcessingInstruction();
      } else {
        return;
      }
    }
  }

  void Document() {
    // A declaration is only taken at offset 0, since at_ is still 0 here. The white space after
    // "<?xml" keeps a target such as "<?xml-stylesheet" out of this branch.
    if (LooksAt("<?xml") && at_ + 5 < text_.size() && IsSpace(text_[at_ + 5])) {
      const std::size_t end = text_.find("?>");
      if (end == std::string_view::npos) {
        Fail("an XML declaration never closed");
      }
      const std::string_view declaration = text_.substr(0, end);
      if (declaration.find("version=\"1.0\"") == std::string_view::npos &&
          declaration.find("version='1.0'") == std::string_view::npos) {
        Fail("an XML declaration without version 1.0");
      }
      at_ = end + 2;
    }
    // Comments, processing instructions and white space may come before and after the root.
    Misc();
    if (LooksAt("<!DOCTYPE")) {
      Fail("a document type declaration (not expected in this picture)");
    }
    if (Peek() != '<') {
      Fail("no root element");
    }
    Element({});
    Misc();
    if (!AtEnd()) {
      Fail("content after the root element");
    }
  }

  // The chain of ancestors is taken by value, so the name pushed below reaches only this element's
  // children.
  void Element(std::vector<std::string> ancestors) {
    Expect("<");
    XmlElement element;
    element.name = Name();
    element.ancestors = ancestors;
    while (true) {
      const bool spaced = SkipSpace();
      // Both "/>" and ">" end the attribute list; which one it was is decided after the element is
      // stored.
      if (LooksAt("/>") || LooksAt(">")) {
        break;
      }
      if (!spaced) {
        Fail("attributes not separated by white space");
      }
      const std::string name = Name();
      SkipSpace();
      Expect("=");
      SkipSpace();
      const char quote = Peek();
      if (quote != '"' && quote != '\'') {
        Fail("an attribute value without quotes");
      }
      ++at_;
      std::string value;
      while (Peek() != quote) {
        if (AtEnd()) {
          Fail("an attribute value never closed");
        }
        const char c = Peek();
        if (c == '<') {
          Fail("\"<\" in an attribute value");
        }
        CheckChar(c);
        ++at_;
        // "&" in a value is replaced by the text of its reference before the value is stored.
        value += c == '&' ? Reference() : std::string(1, c);
      }
      ++at_;
      // emplace fails on a name already present, which catches the same attribute given twice.
      if (!element.attributes.emplace(name, value).second) {
        Fail("the attribute " + name + " given twice");
      }
    }
    // The element is stored before its children, giving document order. Its text is filled in
    // later through the index, because children pushed onto the vector may move it.
    const std::size_t index = document_.elements.size();
    document_.elements.push_back(element);
    if (LooksAt("/>")) {
      at_ += 2;
      return;
    }
    Expect(">");
    ancestors.push_back(element.name);
    std::string text;
    while (true) {
      if (AtEnd()) {
        Fail("<" + element.name + "> never closed");
      }
      if (LooksAt("</")) {
        at_ += 2;
        // The closing name must equal this element's own, which keeps tags closed in the order
        // they were opened.
        if (Name() != element.name) {
          Fail("a closing tag that does not match <" + element.name + ">");
        }
        SkipSpace();
        Expect(">");
        document_.elements[index].text = text;
        return;
      }
      if (LooksAt("<!--")) {
        Comment();
      } else if (LooksAt("<![CDATA[")) {
        // CDATA content is copied as it is, with no reference or control-character check.
        at_ += 9;
        const std::size_t end = text_.find("]]>", at_);
        if (end == std::string_view::npos) {
          Fail("a CDATA section never closed");
        }
        text += text_.substr(at_, end - at_);
        at_ = end + 3;
      } else if (LooksAt("<?")) {
        ProcessingInstruction();
      } else if (Peek() == '<') {
        // Children recurse with the ancestors that now end in this element's name.
        Element(ancestors);
      } else if (LooksAt("]]>")) {
        Fail("\"]]>\" in character data");
      } else {
        const char c = Peek();
        CheckChar(c);
        ++at_;
        text += c == '&' ? Reference() : std::string(1, c);
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  XmlDocument document_;
};

inline XmlDocument CheckXml(std::string_view text) { return XmlChecker(text).Check(); }

}  // namespace serial_engraver::testing_support
