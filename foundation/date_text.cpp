// Date and time texts, and the archive day numbers.
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/fileman.h"
#include "host/locale.h"

namespace kv {

namespace {

// The locale's short date format is cut to this many bytes before it is searched for the d and m
// letters.
constexpr size_t kShortDateLimit = 15;

struct DateTextFormat {
  std::string shortDate;
  std::string dateSeparator;
  std::string timeSeparator;
};

// The format is fetched once under formatMutex and kept until resetDateFormat clears it, so a
// locale change is seen only after a reset.
std::mutex formatMutex;
std::optional<DateTextFormat> cachedFormat;

// The locale's short date format and separators, fetched on the first use in a run.
DateTextFormat dateTextFormat() {
  std::lock_guard<std::mutex> lock(formatMutex);
  if (!cachedFormat) {
    cachedFormat = DateTextFormat{host::shortDateFormat().substr(0, kShortDateLimit),
                                  host::dateSeparator(), host::timeSeparator()};
  }
  return *cachedFormat;
}

// 1-based position of the letter, looked up in lower case and then in upper case; 0 if absent.
size_t letterPos(const std::string& format, char lower) {
  size_t pos = format.find(lower);
  if (pos == std::string::npos) pos = format.find(upperAscii(lower));
  return pos == std::string::npos ? 0 : pos + 1;
}

std::string twoDigits(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u", value);
  return text;
}

// Division rounding towards minus infinity.
int64_t floorDiv(int64_t a, int64_t b) {
  // For example, floorDiv(-1, 1461) is -1 where plain division gives 0; dayNumberToDate needs this
  // for day numbers below 1.
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

void resetDateFormat() {
  std::lock_guard<std::mutex> lock(formatMutex);
  cachedFormat.reset();
}

BoundedString<12> formatDate(const host::SystemTime& time) {
  const DateTextFormat format = dateTextFormat();
  const std::string day = twoDigits(time.day);
  const std::string month = twoDigits(time.month);
  char year[8];
  std::snprintf(year, sizeof year, "%04u", static_cast<unsigned>(time.year));
  const std::string& sep = format.dateSeparator;
  // With "MM/dd/yyyy", 'd' is at 4 and 'M' at 1, so the month comes first. With neither letter
  // present, both positions are 0 and the day comes first. A separator longer than one byte pushes
  // the text past 12 and cuts the year.
  const bool dayFirst = letterPos(format.shortDate, 'd') <= letterPos(format.shortDate, 'm');
  return BoundedString<12>(dayFirst ? day + sep + month + sep + year
                                    : month + sep + day + sep + year);
}

ShortString formatTime(const host::SystemTime& time) {
  return ShortString(twoDigits(time.hour) + dateTextFormat().timeSeparator +
                     twoDigits(time.minute));
}

// Years are counted from March. Day 1 gives x 3, y 0, d 5, m 0, which is 1 March 1956. Day 0 gives
// x -1, y -1, d 1830, m 11, day 29, which is 29 February 1956.
CalendarDate dayNumberToDate(int32_t dayNumber) {
  const int64_t x = 4 * static_cast<int64_t>(dayNumber) - 1;
  const int64_t y = floorDiv(x, 1461);
  const int64_t d = floorDiv(x - 1461 * y + 4, 4) * 5;
  const int64_t m = floorDiv(d - 3, 153);
  CalendarDate date;
  date.day = static_cast<int32_t>(floorDiv(d - 153 * m + 2, 5));
  date.year = static_cast<int32_t>(y + 1956);
  // m 0 is March, so m 10 and 11 (January and February) fall in the next calendar year.
  if (m < 10) {
    date.month = static_cast<int32_t>(m + 3);
  } else {
    date.month = static_cast<int32_t>(m - 9);
    date.year += 1;
  }
  return date;
}

}  // namespace kv
