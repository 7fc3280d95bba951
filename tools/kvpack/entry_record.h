// The records of an archive body, as kvpack writes them.
//
// An entry record is a named item (the entry name, a reserved size patched when the record ends)
// holding a record (tag 207) of typed items:
//   6   method (varint)
//   70  count n, then day number, hour, minute, second and, for the later pieces of an entry
//       split over segments, the piece's segment number (n = 5; the first piece has n = 4)
//   7   uncompressed size (varint)
//   8   the two-byte attribute set
//   9   full name
//   206 data blocks (varint length 1..32767 and the bytes), ended by a 0 byte
//   0   end of the record
// A setting record holds only item 9, the value. A continuation record is named "...": the short
// form (an empty record, size 2) says that the entry being read goes on in the next segment; the
// long form carries the header of the entry that the next segment starts with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/kvpack/entry_coder.h"
#include "tools/kvpack/entry_time.h"

namespace kv {
class RecordWriter;
}

namespace kvpack {

struct EntryHeader {
  std::string entryName;  // at most 31 bytes
  std::string fullName;   // at most 255 bytes
  Method method = Method::Stored;
  EntryTime time;
  int32_t size = 0;
  std::array<uint8_t, 2> attributeSet{0, 0};
};

constexpr std::string_view kContinuationName = "...";

// Items 1 to 5 (the record's tag already written). `segment` above 1 adds the fifth time value.
void writeHeaderItems(kv::RecordWriter& writer, const EntryHeader& header, int32_t segment);

// Bytes that the pieces below take in the file.
size_t headerItemsBytes(const EntryHeader& header, int32_t segment);
// An entry record up to and including its data list's tag.
size_t entryOpeningBytes(const EntryHeader& header, int32_t segment);
// A data block of `count` bytes: its length varint and the bytes.
size_t blockBytes(size_t count);
// A setting record.
size_t settingRecordBytes(const std::string& name, const std::string& value);
// The long continuation record that names `header` as the next segment's first entry.
size_t longContinuationBytes(const EntryHeader& header);

// Room that closing a segment needs.
// In the middle of an entry's data: the list's end, the record's end, the short continuation
// record, the body's end and the END marker.
constexpr size_t kShortCloseBytes = 1 + 1 + 7 + 7;
// After the last record of the archive: the body's end and the END marker.
constexpr size_t kFinalCloseBytes = 7;
// Between two entries: the long continuation record of the next entry and the END marker; this
// bound holds for the longest names and widest numbers.
size_t maxLinkCloseBytes();

}  // namespace kvpack
