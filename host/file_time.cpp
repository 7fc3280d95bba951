// Windows file times <-> Unix times and the calendar record, in UTC. Pure arithmetic; the
// local-time and clock parts live in posix/clock.cpp.
#include "host/file_time.h"

namespace host {
namespace {

// One file-time tick is 100 ns.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;
// The largest file time Windows turns into a calendar record (year 30827).
constexpr FileTime kMaxFileTime = 0x7FFFFFFFFFFFFFFFULL;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Starts the year in March so the leap day comes last; January and February count with the
  // previous year.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year. For February 1: (153*11+2)/5 + 0 = 337.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Moves the origin so that 1970-01-01 gives 0. For (1970,1,1): era 4, doe 135080, and 584388 +
  // 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February were counted in the previous March-based year, so one is added back.
  y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

bool isLeap(unsigned y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned daysInMonth(unsigned y, unsigned m) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Days between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDays = kUnixEpochInFileTimeSeconds / 86'400;

}  // namespace

FileTime fileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  // Times before 1601 have no file time; they become the earliest one.
  if (seconds < -kUnixEpochInFileTimeSeconds) return 0;
  int64_t ticks = (seconds + kUnixEpochInFileTimeSeconds) * kTicksPerSecond + nanoseconds / 100;
  // A start exactly at 1601 with negative nanoseconds gives a negative count. For example, -100 ns
  // gives ticks -1, which is clamped to 0.
  return ticks < 0 ? 0 : static_cast<FileTime>(ticks);
}

void unixFromFileTime(FileTime ft, int64_t& seconds, int64_t& nanoseconds) {
  // Clamping to the signed maximum keeps the cast to int64_t non-negative.
  if (ft > kMaxFileTime) ft = kMaxFileTime;
  int64_t ticks = static_cast<int64_t>(ft);
  seconds = ticks / kTicksPerSecond - kUnixEpochInFileTimeSeconds;
  nanoseconds = (ticks % kTicksPerSecond) * 100;
}

bool fileTimeToSystemTime(FileTime ft, SystemTime& st) {
  if (ft > kMaxFileTime) return false;
  int64_t ticks = static_cast<int64_t>(ft);
  int64_t days = ticks / kTicksPerDay;
  int64_t rest = ticks % kTicksPerDay;
  int64_t y;
  unsigned m, d;
  // Subtracting kEpochDays gives days since 1970, the origin civilFromDays expects.
  civilFromDays(days - kEpochDays, y, m, d);
  st.year = static_cast<uint16_t>(y);
  st.month = static_cast<uint16_t>(m);
  st.day = static_cast<uint16_t>(d);
  // Day 0 is a Monday: (0+1)%7 = 1, which is Monday when 0 is Sunday.
  st.dayOfWeek = static_cast<uint16_t>((days + 1) % 7);  // 1601-01-01 was a Monday
  st.hour = static_cast<uint16_t>(rest / (3600 * kTicksPerSecond));
  st.minute = static_cast<uint16_t>(rest / (60 * kTicksPerSecond) % 60);
  st.second = static_cast<uint16_t>(rest / kTicksPerSecond % 60);
  // 10,000 ticks make one millisecond.
  st.milliseconds = static_cast<uint16_t>(rest / 10'000 % 1000);
  return true;
}

bool systemTimeToFileTime(const SystemTime& st, FileTime& ft) {
  // Every field except dayOfWeek is checked; dayOfWeek is ignored. daysInMonth accepts February 29
  // only in leap years.
  if (st.year < 1601 || st.year > 30827 || st.month < 1 || st.month > 12 || st.day < 1 ||
      st.day > daysInMonth(st.year, st.month) || st.hour > 23 || st.minute > 59 || st.second > 59 ||
      st.milliseconds > 999)
    return false;
  // Days since 1601-01-01.
  int64_t days = daysFromCivil(st.year, st.month, st.day) + kEpochDays;
  int64_t seconds = days * 86'400 + st.hour * 3600 + st.minute * 60 + st.second;
  // The 10'000LL factor keeps the millisecond product in 64 bits.
  ft = static_cast<FileTime>(seconds * kTicksPerSecond + st.milliseconds * 10'000LL);
  return true;
}

}  // namespace host
