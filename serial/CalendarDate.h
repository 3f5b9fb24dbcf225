// A day of the civil (Gregorian) calendar, as the serial format's date fields
// write it. A job takes the date once, when START is pressed, so that every plate
// of the job and its record in the log carry the same date.
#pragma once

namespace serial_engraver {

struct CalendarDate {
  int year = 2000;  // 1 to 9999
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to the month's length

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Today in the computer's time zone.
[[nodiscard]] CalendarDate TodayLocal();

// 1 for 1 January, up to 366.
[[nodiscard]] int DayOfYear(const CalendarDate& date);

// The ISO 8601 week, 1 to 53: weeks begin on Monday and week 1 holds the year's
// first Thursday, so the first days of January can lie in week 52 or 53 and the
// last days of December in week 1.
[[nodiscard]] int IsoWeek(const CalendarDate& date);

}  // namespace serial_engraver
