/*
 * Converts a host file time into the entry's day number and time of day, zeroing all four values
 * when the conversion fails.
 */
#include "tools/kvpack/entry_time.h"

namespace kvpack {

bool setEntryTime(host::FileTime fileTime, kv::EntryHeader& header) {
  host::SystemTime st;
  bool ok = host::fileTimeToSystemTime(fileTime, st);
  header.dayNumber = ok ? kv::dayNumberOf(st.year, st.month, st.day) : 0;
  header.hour = ok ? st.hour : 0;
  header.minute = ok ? st.minute : 0;
  header.second = ok ? st.second : 0;
  return ok;
}

}  // namespace kvpack
