// The clock and local time through the C library (TZ honoured).
#include <time.h>

#include "host/file_time.h"

namespace host {
namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;

// The zone offset, in seconds east of UTC, in force at the given Unix time.
int64_t zoneOffsetAt(time_t t) {
  struct tm local {};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

SystemTime fromTm(const struct tm& tm, long nanoseconds) {
  SystemTime st;
  st.year = static_cast<uint16_t>(tm.tm_year + 1900);
  st.month = static_cast<uint16_t>(tm.tm_mon + 1);
  st.dayOfWeek = static_cast<uint16_t>(tm.tm_wday);
  st.day = static_cast<uint16_t>(tm.tm_mday);
  st.hour = static_cast<uint16_t>(tm.tm_hour);
  st.minute = static_cast<uint16_t>(tm.tm_min);
  st.second = static_cast<uint16_t>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
  st.milliseconds = static_cast<uint16_t>(nanoseconds / 1'000'000);
  return st;
}

}  // namespace

// The offset that applies at the instant itself, so a winter date stays a winter date even
// when the conversion runs in summer.
FileTime fileTimeToLocalFileTime(FileTime utc) {
  int64_t seconds, nanoseconds;
  unixFromFileTime(utc, seconds, nanoseconds);
  int64_t local =
      static_cast<int64_t>(utc) + zoneOffsetAt(static_cast<time_t>(seconds)) * kTicksPerSecond;
  return local < 0 ? 0 : static_cast<FileTime>(local);
}

FileTime localFileTimeToFileTime(FileTime local) {
  int64_t seconds, nanoseconds;
  unixFromFileTime(local, seconds, nanoseconds);
  time_t asUtc = static_cast<time_t>(seconds);
  struct tm fields {};
  if (!gmtime_r(&asUtc, &fields)) return local;
  fields.tm_isdst = -1;  // let the C library decide whether summer time applies
  time_t utc = mktime(&fields);
  if (utc == static_cast<time_t>(-1)) {
    // mktime fails only for times it cannot represent; fall back to the current offset.
    utc = asUtc - zoneOffsetAt(asUtc);
  }
  return fileTimeFromUnix(utc, nanoseconds);
}

SystemTime localTimeNow() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local {};
  localtime_r(&now.tv_sec, &local);
  return fromTm(local, now.tv_nsec);
}

SystemTime systemTimeNow() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm utc {};
  gmtime_r(&now.tv_sec, &utc);
  return fromTm(utc, now.tv_nsec);
}

FileTime fileTimeNow() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return fileTimeFromUnix(now.tv_sec, now.tv_nsec);
}

}  // namespace host
