/*
 * Date arithmetic for the serial fields: parsing and writing ISO dates, today's local date, day of
 * year, and the ISO week and its year. IsoWeek derives the week from DayOfYear and IsoWeekday. It
 * falls back on IsoWeeksIn for the days that spill into a neighbouring year, and IsoWeekYear reads
 * its year off that week.
 */
#include "serial/CalendarDate.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace serial_engraver {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Monday 1 to Sunday 7, by Zeller's rule for the Gregorian calendar.
int IsoWeekday(const CalendarDate& date) {
  int year = date.year;
  int month = date.month;
  // Zeller's rule counts January and February as months 13 and 14 of the year before.
  if (month < 3) {
    month += 12;
    --year;
  }
  const int k = year % 100;
  const int j = year / 100;
  const int h = (date.day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 Saturday
  // Shifts Zeller's 0 = Saturday to Monday = 1: Monday's h of 2 gives (2 + 5) % 7 + 1 = 1,
  // Saturday's 0 gives 6.
  return (h + 5) % 7 + 1;
}

// 53 when the year starts on a Thursday, or is a leap year starting on a Wednesday.
int IsoWeeksIn(int year) {
  const int first = IsoWeekday({year, 1, 1});
  return first == 4 || (IsLeapYear(year) && first == 3) ? 53 : 52;
}

}  // namespace

CalendarDate TodayLocal() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::optional<CalendarDate> ParseCalendarDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  const auto number = [text](std::size_t from, std::size_t length) -> std::optional<int> {
    int value = 0;
    for (std::size_t i = from; i < from + length; ++i) {
      if (text[i] < '0' || text[i] > '9') {
        return std::nullopt;
      }
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const std::optional<int> year = number(0, 4);
  const std::optional<int> month = number(5, 2);
  const std::optional<int> day = number(8, 2);
  // Year 0 is refused; four digits already cap the year at 9999.
  if (!year || !month || !day || *year < 1) {
    return std::nullopt;
  }
  const std::chrono::year_month_day civil{std::chrono::year{*year},
                                          std::chrono::month{static_cast<unsigned>(*month)},
                                          std::chrono::day{static_cast<unsigned>(*day)}};
  // ok() checks the day against the month's length in that year, so "2026-02-29" fails while
  // "2024-02-29" passes.
  if (!civil.ok()) {
    return std::nullopt;
  }
  return CalendarDate{*year, *month, *day};
}

std::string CalendarDateText(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

int DayOfYear(const CalendarDate& date) {
  constexpr int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const int leap_day = date.month > 2 && IsLeapYear(date.year) ? 1 : 0;
  // 1 March 2024: 59 + 1 + 1 leap day = 61.
  return kDaysBefore[date.month - 1] + date.day + leap_day;
}

int IsoWeek(const CalendarDate& date) {
  // 1 January 2027 is a Friday (5) and day 1: (1 - 5 + 10) / 7 = 0, so it belongs to the last week
  // of 2026. 2026 starts on a Thursday, giving week 53.
  const int week = (DayOfYear(date) - IsoWeekday(date) + 10) / 7;
  if (week < 1) {
    return IsoWeeksIn(date.year - 1);
  }
  // 29 December 2025, a Monday, is day 363: (363 - 1 + 10) / 7 = 53. 2025 has only 52 weeks, so
  // the date is week 1.
  if (week > IsoWeeksIn(date.year)) {
    return 1;
  }
  return week;
}

int IsoWeekYear(const CalendarDate& date) {
  const int week = IsoWeek(date);
  // A week of 52 or 53 in January can only be the previous year's last week, and week 1 in
  // December the next year's first.
  if (date.month == 1 && week >= 52) {
    return date.year - 1;
  }
  if (date.month == 12 && week == 1) {
    return date.year + 1;
  }
  return date.year;
}

}  // namespace serial_engraver
