/*
 * Tests for the conversions in file_time.h. A FileTime counts 100-nanosecond ticks from 1601-01-01
 * UTC. The checks cover Unix times both ways, calendar records both ways with the weekday
 * recomputed, the refusal of invalid records, and conversion to and from local time. For the
 * local-time checks, ScopedTz sets a fixed TZ rule for the length of one test.
 */
#include "host/file_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

TEST(FileTime, UnixConversionKeeps100NanosecondPrecision) {
  struct Case {
    int64_t seconds, nanoseconds;
    host::FileTime ft;
  } cases[] = {
      {0, 0, 116444736000000000ULL},
      {0, 100, 116444736000000001ULL},
      {1086566400, 123456700, 116444736000000000ULL + 10865664001234567ULL},
      {-11644473600LL, 0, 0},  // 1601-01-01
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::fileTimeFromUnix(c.seconds, c.nanoseconds), c.ft);
    int64_t s, ns;
    host::unixFromFileTime(c.ft, s, ns);
    EXPECT_EQ(s, c.seconds);
    EXPECT_EQ(ns, c.nanoseconds);
  }
  // A time before 1601 becomes 0.
  EXPECT_EQ(host::fileTimeFromUnix(-11644473601LL, 0), 0u);  // before 1601: the earliest time
}

TEST(FileTime, CalendarRecordsRoundTrip) {
  struct Case {
    host::SystemTime st;
  } cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}},        // a Monday
      {{2004, 6, 1, 7, 13, 45, 30, 250}},   // Monday 7 June 2004
      {{2000, 2, 2, 29, 23, 59, 59, 999}},  // leap day
      {{1956, 3, 4, 1, 0, 0, 0, 0}},        // Thursday 1 March 1956
      {{30827, 12, 5, 31, 0, 0, 0, 0}},     // a Friday, as 31 December 2027
  };
  for (const Case& c : cases) {
    host::FileTime ft;
    // Each field must survive the round trip, and dayOfWeek counts from Sunday as 0.
    ASSERT_TRUE(host::systemTimeToFileTime(c.st, ft)) << c.st.year;
    host::SystemTime back;
    ASSERT_TRUE(host::fileTimeToSystemTime(ft, back));
    EXPECT_EQ(back.year, c.st.year);
    EXPECT_EQ(back.month, c.st.month);
    EXPECT_EQ(back.day, c.st.day);
    EXPECT_EQ(back.dayOfWeek, c.st.dayOfWeek) << c.st.year;
    EXPECT_EQ(back.hour, c.st.hour);
    EXPECT_EQ(back.minute, c.st.minute);
    EXPECT_EQ(back.second, c.st.second);
    EXPECT_EQ(back.milliseconds, c.st.milliseconds);
  }
}

TEST(FileTime, InvalidCalendarRecordsAreRefused) {
  // The refused records are: 29 February in 2001 and in 1900 (not leap years), month 13 or 0, day
  // 0, a year before 1601, hour 24, minute 60 and 1000 milliseconds.
  host::SystemTime bad[] = {
      {2001, 2, 0, 29, 0, 0, 0, 0}, {1900, 2, 0, 29, 0, 0, 0, 0}, {2004, 13, 0, 1, 0, 0, 0, 0},
      {2004, 0, 0, 1, 0, 0, 0, 0},  {2004, 1, 0, 0, 0, 0, 0, 0},  {1600, 12, 0, 31, 0, 0, 0, 0},
      {2004, 1, 0, 1, 24, 0, 0, 0}, {2004, 1, 0, 1, 0, 60, 0, 0}, {2004, 1, 0, 1, 0, 0, 0, 1000},
  };
  for (const host::SystemTime& st : bad) {
    host::FileTime ft = 7;
    EXPECT_FALSE(host::systemTimeToFileTime(st, ft)) << st.year << "-" << st.month << "-" << st.day;
  }
  host::SystemTime st;
  // A tick count with the top bit set is refused.
  EXPECT_FALSE(host::fileTimeToSystemTime(0x8000000000000000ULL, st));
}

class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) {
    // The old TZ is saved so the destructor can restore or unset it. tzset makes the C library
    // reread the zone each time.
    if (const char* old = std::getenv("TZ")) saved_ = old, had_ = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTz() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

host::FileTime at(uint16_t y, uint16_t m, uint16_t d, uint16_t h) {
  host::FileTime ft = 0;
  // dayOfWeek is passed as 0, and the conversion must still succeed.
  EXPECT_TRUE(host::systemTimeToFileTime({y, m, 0, d, h, 0, 0, 0}, ft));
  return ft;
}

TEST(FileTime, LocalTimeUsesTheOffsetInForceAtThatInstant) {
  // A fixed rule, so no zone database is needed: UTC+1, summer UTC+2 (EU dates).
  ScopedTz tz("CET-1CEST,M3.5.0,M10.5.0/3");
  // One hour is 3600 seconds times 10,000,000 ticks.
  const host::FileTime hour = 36'000'000'000ULL;
  EXPECT_EQ(host::fileTimeToLocalFileTime(at(2004, 1, 15, 12)), at(2004, 1, 15, 12) + hour);
  EXPECT_EQ(host::fileTimeToLocalFileTime(at(2004, 7, 15, 12)), at(2004, 7, 15, 12) + 2 * hour);
  EXPECT_EQ(host::localFileTimeToFileTime(at(2004, 1, 15, 13)), at(2004, 1, 15, 12));
  // In July the offset is +2 hours in both directions, and the 5 extra ticks pass through
  // unchanged.
  EXPECT_EQ(host::localFileTimeToFileTime(at(2004, 7, 15, 14) + 5), at(2004, 7, 15, 12) + 5);
}

}  // namespace
