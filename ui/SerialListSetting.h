// The list of serials the next jobs engrave instead of counting from the Starting
// Number: a file the shop's systems wrote, one serial per line or one column of a
// CSV file with a header row. The choice (the file and the column) is kept
// between runs of the window; the file itself is read again at every START, so a
// list changed or removed since it was chosen is never engraved as it was.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace serial_engraver {

struct SerialListChoice {
  QString file;    // empty: no list, the plates are counted
  QString column;  // empty: one serial per line

  [[nodiscard]] bool chosen() const { return !file.isEmpty(); }
  bool operator==(const SerialListChoice&) const = default;
};

[[nodiscard]] SerialListChoice LoadSerialListChoice();
void SaveSerialListChoice(const SerialListChoice& choice);

// Reads the chosen file with the command line's reader: the texts in `texts` and
// an empty answer, or why the list cannot be taken in the reader's words, naming
// the line ("line 7 of serials.csv: ...; nothing was written").
[[nodiscard]] QString ReadSerialListFile(const SerialListChoice& choice,
                                         std::vector<std::string>& texts);

// "120 serials: A-1 to A-120", "1 serial: A-1".
[[nodiscard]] QString SerialListSummary(const std::vector<std::string>& texts);

// The window's line while a list is chosen: "Serials: 120 from serials.csv (A-1 to
// A-120)"; empty without a list.
[[nodiscard]] QString SerialListLine(const SerialListChoice& choice,
                                     const std::vector<std::string>& texts);

}  // namespace serial_engraver
