// A day of the civil (Gregorian) calendar, as the serial format's date fields
// write it. A job takes the date once, when START is pressed, so that every plate
// of the job and its record in the log carry the same date.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace serial_engraver {

struct CalendarDate {
  int year = 2000;  // 1 to 9999
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to the month's length

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Today in the computer's time zone.
[[nodiscard]] CalendarDate TodayLocal();

// The date an ISO 8601 calendar date names, "2027-01-01": four digits of a year
// from 0001, two of a month and two of a day that month has. Nothing for any
// other text ("2027-1-1", "2026-02-29", "2027-01-01 ").
[[nodiscard]] std::optional<CalendarDate> ParseCalendarDate(std::string_view text);

// "2027-01-01".
[[nodiscard]] std::string CalendarDateText(const CalendarDate& date);

// 1 for 1 January, up to 366.
[[nodiscard]] int DayOfYear(const CalendarDate& date);

// The ISO 8601 week, 1 to 53: weeks begin on Monday and week 1 holds the year's
// first Thursday, so the first days of January can lie in week 52 or 53 and the
// last days of December in week 1.
[[nodiscard]] int IsoWeek(const CalendarDate& date);

// The year the ISO 8601 week belongs to: the calendar year except on the days at
// either end of it that lie in a week of the year before or after (1 January
// 2027 is in week 53 of 2026, 29 December 2025 in week 1 of 2026).
[[nodiscard]] int IsoWeekYear(const CalendarDate& date);

}  // namespace serial_engraver
