// 64-bit Windows file times and the calendar record, with conversions in UTC and local time.
#pragma once

#include <cstdint>

namespace host {

// 100-nanosecond intervals since 1601-01-01 00:00 UTC.
using FileTime = uint64_t;

// The calendar record of eight 16-bit fields, in this order.
struct SystemTime {
  uint16_t year = 0;
  uint16_t month = 0;      // 1..12
  uint16_t dayOfWeek = 0;  // 0 = Sunday
  uint16_t day = 0;        // 1..31
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t milliseconds = 0;
};

// Seconds between 1601-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochInFileTimeSeconds = 11644473600LL;

FileTime fileTimeFromUnix(int64_t seconds, int64_t nanoseconds);
void unixFromFileTime(FileTime ft, int64_t& seconds, int64_t& nanoseconds);

// UTC conversions; false when the record or the time is out of range.
bool fileTimeToSystemTime(FileTime ft, SystemTime& st);
bool systemTimeToFileTime(const SystemTime& st, FileTime& ft);
// Local <-> UTC file times through the C library's time zone (TZ honoured).
FileTime fileTimeToLocalFileTime(FileTime utc);
FileTime localFileTimeToFileTime(FileTime local);

SystemTime localTimeNow();
SystemTime systemTimeNow();
FileTime fileTimeNow();

}  // namespace host
