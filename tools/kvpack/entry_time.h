// File times as archive entries carry them: a day number counted from 29 February 1956 (day 0;
// day 1 is 1 March 1956) and the hour, minute and second of the day.
//
// kvzip turns these back into a file time with no time-zone adjustment and sets that as the
// extracted file's last-write time, which is a universal (UTC) time. The writer therefore stores
// the UTC wall time of the file's last-write time, so an extracted file gets back the same time to
// the second, whatever the time zones of the two machines. Fractions of a second are dropped.
#pragma once

#include <cstdint>

#include "host/file_time.h"

namespace kvpack {

struct EntryTime {
  int32_t dayNumber = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

// The day number of a calendar date. kvzip's calendar has a leap day every fourth year; it
// agrees with the Gregorian calendar from 1 March 1900 to 28 February 2100, and every Gregorian
// date converts to a day number that kvzip turns back into the same year, month and day.
int32_t dayNumberFromDate(int year, int month, int day);

// The UTC wall time of a file time. False when the file time cannot be converted.
bool entryTimeFromFileTime(host::FileTime fileTime, EntryTime& time);

}  // namespace kvpack
