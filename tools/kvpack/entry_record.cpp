/*
 * Writes the header items of an entry record and computes, without writing, how many bytes each
 * record piece takes in the file. The size functions mirror writeHeaderItems item by item: each
 * tag costs one byte and each integer costs the varint length that kv::varintLength gives. A
 * change to one side must therefore be matched on the other.
 */
#include "tools/kvpack/entry_record.h"

#include "recordstream/item_types.h"
#include "recordstream/record_writer.h"
#include "recordstream/varint.h"

namespace kvpack {

namespace {

constexpr size_t kNameHeadBytes = 1;      // the name's length byte
constexpr size_t kReservedSizeBytes = 5;  // a reserved size field
constexpr int32_t kTimeValues = 4;        // day, hour, minute, second

// Pieces after the first (segment above 1) carry the segment number as a fifth time value.
int32_t timeValueCount(int32_t segment) {
  return segment > 1 ? kTimeValues + 1 : kTimeValues;
}

// The item's length byte, the name's bytes, then the varint of the content size.
size_t namedItemHeadBytes(std::string_view name, int32_t size) {
  return kNameHeadBytes + name.size() + kv::varintLength(size);
}

}  // namespace

void writeHeaderItems(kv::RecordWriter& writer, const EntryHeader& header, int32_t segment) {
  writer.writeTag(kv::itInteger, kv::modeSingle);
  writer.writeInt(static_cast<int32_t>(header.method));
  writer.writeTag(kv::itInteger, kv::modeCounted);
  writer.writeInt(timeValueCount(segment));
  writer.writeInt(header.time.dayNumber);
  writer.writeInt(header.time.hour);
  writer.writeInt(header.time.minute);
  writer.writeInt(header.time.second);
  if (segment > 1) writer.writeInt(segment);
  writer.writeTag(kv::itIntegerAlt, kv::modeSingle);
  writer.writeInt(header.size);
  writer.writeTag(kv::itSet, kv::modeSingle);
  writer.writeSet(header.attributeSet.data(), header.attributeSet.size());
  writer.writeTag(kv::itString, kv::modeSingle);
  writer.writeStr(header.fullName);
}

size_t headerItemsBytes(const EntryHeader& header, int32_t segment) {
  // Each leading 1 is the tag byte that comes before the item.
  size_t bytes = 1 + kv::varintLength(static_cast<int32_t>(header.method));
  bytes += 1 + kv::varintLength(timeValueCount(segment));
  for (int32_t v :
       {header.time.dayNumber, header.time.hour, header.time.minute, header.time.second})
    bytes += kv::varintLength(v);
  if (segment > 1) bytes += kv::varintLength(segment);
  bytes += 1 + kv::varintLength(header.size);
  // The tag byte plus one more byte before the set's bytes, and the same again for the full name.
  bytes += 1 + 1 + header.attributeSet.size();
  bytes += 1 + 1 + header.fullName.size();
  return bytes;
}

size_t entryOpeningBytes(const EntryHeader& header, int32_t segment) {
  // The entry name's length byte and bytes, the reserved size field, the record tag, the header
  // items, and the data list's tag.
  return kNameHeadBytes + header.entryName.size() + kReservedSizeBytes + 1 +
         headerItemsBytes(header, segment) + 1;
}

size_t blockBytes(size_t count) {
  // For example, 100 bytes cost varintLength(100) + 100.
  return kv::varintLength(static_cast<int32_t>(count)) + count;
}

size_t settingRecordBytes(const std::string& name, const std::string& value) {
  int32_t content = static_cast<int32_t>(1 + 1 + 1 + value.size() + 1);  // 207, 9, L, value, 0
  // An empty name is counted as " ", that is, one byte.
  return namedItemHeadBytes(name.empty() ? " " : name, content) + size_t(content);
}

size_t longContinuationBytes(const EntryHeader& header) {
  // The record tag, the header items with segment 1 (four time values), and the end byte.
  int32_t content = static_cast<int32_t>(1 + headerItemsBytes(header, 1) + 1);
  return namedItemHeadBytes(kContinuationName, content) + size_t(content);
}

// Counts a header with a 255-byte full name and extreme time and size values, so the bound covers
// any header that the input limits allow.
size_t maxLinkCloseBytes() {
  EntryHeader widest;
  widest.fullName.assign(255, 'X');
  widest.time = {-0x7FFFFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  widest.size = 0x7FFFFFFF;
  return longContinuationBytes(widest) + kFinalCloseBytes;
}

}  // namespace kvpack
