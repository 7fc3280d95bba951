// File times as archive entries carry them: a day number counted from 29 February 1956 and the
// hour, minute and second of the day.
//
// kvzip turns these back into a file time with no time-zone adjustment and sets that as the
// extracted file's last-write time, which is a universal (UTC) time. The writer therefore stores
// the UTC wall time of the file's last-write time, so an extracted file gets back the same time to
// the second, whatever the time zones of the two machines. Fractions of a second are dropped.
#pragma once

#include "host/file_time.h"
#include "recordstream/archive_records.h"

namespace kvpack {

// Sets the day number, hour, minute and second of `header` from a file time. False (and all of
// them 0: 29 February 1956 at midnight) when the file time cannot be converted.
bool setEntryTime(host::FileTime fileTime, kv::EntryHeader& header);

}  // namespace kvpack
