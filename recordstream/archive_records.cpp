/*
 * Writes the records of an archive body through a RecordWriter and works out in advance how many
 * bytes each record takes. Each writer has a length function that counts the same bytes, so each
 * pair must change together: writeEntryHeaderItems with entryHeaderItemsLength, writeSettingRecord
 * with settingRecordLength, and writeLongContinuation with longContinuationLength. An entry record
 * is written in three steps: beginEntryRecord up to the data list's tag, any number of
 * writeDataBlock calls, then endEntryRecord, whose two ends close the list and the record.
 */
#include "recordstream/archive_records.h"

#include <stdexcept>

namespace kv {

namespace {

constexpr uint8_t kTagMethod = makeTag(itInteger, modeSingle);     // 6
constexpr uint8_t kTagDateTime = makeTag(itInteger, modeCounted);  // 70
constexpr uint8_t kTagSize = makeTag(itIntegerAlt, modeSingle);    // 7
constexpr uint8_t kTagAttributes = makeTag(itSet, modeSingle);     // 8
constexpr uint8_t kTagFullName = makeTag(itString, modeSingle);    // 9
constexpr size_t kAttributeSetBytes = 2;
constexpr size_t kReservedSizeBytes = 5;

// Floor division, so that dates before the epoch count correctly.
int floorDiv(int a, int b) {
  // Subtracts one when the quotient was cut toward zero across a sign, so floorDiv(-1, 4) is 0 - 1
  // = -1.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

size_t namedHeadLength(std::string_view name) {
  // Counts one byte plus the name's bytes, or two bytes for an empty name.
  return 1 + (name.empty() ? 1 : name.size());
}

}  // namespace

int32_t dayNumberOf(int year, int month, int day) {
  // Count from 1 March, so the leap day is the last day of its year.
  int y = year - 1956;
  int m = month;
  // January and February count as months 13 and 14 of the year before, so the leap day ends the
  // counted year.
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  int dayOfYear = (153 * (m - 3) + 2) / 5 + day - 1;  // 0 for 1 March
  // Traced: 1 January 1957 gives y 0, m 13, dayOfYear 306 and day 307. 29 February 1956 gives y
  // -1, dayOfYear 365, and -365 - 1 + 365 + 1 = 0.
  return 365 * y + floorDiv(y, 4) + dayOfYear + 1;
}

uint8_t attributeSetOf(uint32_t attributes) {
  uint8_t set = 0;
  if (attributes & 0x01) set |= 0x20;  // read-only
  if (attributes & 0x02) set |= 0x10;  // hidden
  if (attributes & 0x04) set |= 0x40;  // system
  if (attributes & 0x20) set |= 0x80;  // archive
  if (attributes & 0x10) set |= 0x08;  // folder
  return set;
}

void writeEntryHeaderItems(RecordWriter& w, const EntryHeader& h, int32_t piece) {
  w.writeByte(kTagMethod);
  w.writeInt(h.method);
  w.writeByte(kTagDateTime);
  // The count is 4 for the first piece, and 5 when a piece number follows the seconds.
  w.writeInt(piece == 1 ? 4 : 5);
  for (int32_t v : {h.dayNumber, h.hour, h.minute, h.second}) w.writeInt(v);
  if (piece != 1) w.writeInt(piece);
  w.writeByte(kTagSize);
  w.writeInt(h.size);
  w.writeByte(kTagAttributes);
  // The set's second byte is always written as zero.
  const uint8_t set[kAttributeSetBytes] = {h.attributeSet, 0};
  w.writeSet(set, kAttributeSetBytes);
  w.writeByte(kTagFullName);
  w.writeStr(h.fullName.view());
}

size_t entryHeaderItemsLength(const EntryHeader& h, int32_t piece) {
  size_t n = 1 + varintLength(h.method);
  // The date tag and its count take one byte each.
  n += 1 + 1;  // tag, count
  for (int32_t v : {h.dayNumber, h.hour, h.minute, h.second}) n += varintLength(v);
  if (piece != 1) n += varintLength(piece);
  n += 1 + varintLength(h.size);
  // The tag byte, one more byte and the two set bytes.
  n += 1 + 1 + kAttributeSetBytes;
  n += 1 + 1 + h.fullName.size();
  return n;
}

void beginEntryRecord(RecordWriter& w, const EntryHeader& h, int32_t piece, SizeField sizing) {
  w.beginNamed(h.name.view(), sizing);
  w.writeByte(kTagRecord);
  writeEntryHeaderItems(w, h, piece);
  w.writeByte(kTagBlockList);
}

void endEntryRecord(RecordWriter& w) {
  w.writeEnd();  // data list
  w.writeEnd();  // record
  w.endNamed();
}

size_t entryRecordStartLength(const EntryHeader& h, int32_t piece) {
  // Adds up the head, the 5 reserved size bytes, the record tag, the items and the data list tag,
  // matching what beginEntryRecord writes with SizeField::Reserved.
  return namedHeadLength(h.name.view()) + kReservedSizeBytes + 1 +
         entryHeaderItemsLength(h, piece) + 1;
}

void writeDataBlock(RecordWriter& w, const void* bytes, size_t count) {
  // An empty or oversized block throws before any byte is written.
  if (count == 0 || count > size_t(kMaxDataBlock))
    throw std::length_error("data block must hold 1 to 32767 bytes");
  w.writeInt(int32_t(count));
  w.writeBytes(bytes, count);
}

void writeSettingRecord(RecordWriter& w, std::string_view name, std::string_view value) {
  w.beginNamed(BoundedString<31>(name).view(), SizeField::Exact);
  w.writeByte(kTagRecord);
  w.writeByte(kTagFullName);
  w.writeStr(ShortString(value).view());
  w.writeEnd();
  w.endNamed();
}

size_t settingRecordLength(std::string_view name, std::string_view value) {
  // The content is the record tag, the full name tag, one length byte, the value's bytes and the
  // end byte. The size field in front of it is then counted as a varint.
  size_t content = 1 + 1 + 1 + ShortString(value).size() + 1;
  return namedHeadLength(BoundedString<31>(name).view()) + varintLength(int32_t(content)) + content;
}

void writeShortContinuation(RecordWriter& w) {
  w.beginNamed(kContinuationName, SizeField::Exact);
  w.writeByte(kTagRecord);
  w.writeEnd();
  w.endNamed();
}

void writeLongContinuation(RecordWriter& w, const EntryHeader& next) {
  w.beginNamed(kContinuationName, SizeField::Exact);
  w.writeByte(kTagRecord);
  writeEntryHeaderItems(w, next, 1);
  w.writeEnd();
  w.endNamed();
}

size_t longContinuationLength(const EntryHeader& next) {
  // The record tag, the next entry's piece-1 items and the end byte.
  size_t content = 1 + entryHeaderItemsLength(next, 1) + 1;
  return namedHeadLength(kContinuationName) + varintLength(int32_t(content)) + content;
}

void writeArchiveEnd(RecordWriter& w) {
  w.writeEndMarker();
}

}  // namespace kv
