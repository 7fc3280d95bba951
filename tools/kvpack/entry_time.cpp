#include "tools/kvpack/entry_time.h"

namespace kvpack {

namespace {

// Floor division, for dates before 1956 (negative day numbers).
int32_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int32_t>(q);
}

}  // namespace

// The inverse of kvzip's conversion, which counts years from 1 March so that the leap day ends a
// year: 1461 days per four years and 153 days per five months from March on.
int32_t dayNumberFromDate(int year, int month, int day) {
  int marchYear = month >= 3 ? year : year - 1;
  int marchMonth = month >= 3 ? month - 3 : month + 9;
  return floorDiv(int64_t{1461} * (marchYear - 1956), 4) + (153 * marchMonth + 2) / 5 + day;
}

bool entryTimeFromFileTime(host::FileTime fileTime, EntryTime& time) {
  host::SystemTime st;
  if (!host::fileTimeToSystemTime(fileTime, st)) return false;
  time.dayNumber = dayNumberFromDate(st.year, st.month, st.day);
  time.hour = st.hour;
  time.minute = st.minute;
  time.second = st.second;
  return true;
}

}  // namespace kvpack
