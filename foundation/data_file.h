// An untyped file of 1-byte records, bound to a name and opened by openDataFile (syst.h). The
// open host file is public: readers and writers work on it directly.
#pragma once

#include "foundation/bounded_string.h"
#include "host/files.h"

namespace kv {

struct DataFile {
  ShortString name;
  host::File file;
};

}  // namespace kv
