// The records of an archive, written through a RecordWriter.
//
// An archive is a record-stream file of type "ZIP". Its body is a sequence of named records,
// each with the tag 207 (typed items ended by a 0 byte), then the end of the body and the END
// marker:
// - entry record (one stored file, or one piece of it), named after the entry:
//     6 method, 70 n day hour minute second [piece], 7 size, 8 attribute set (2 bytes),
//     9 full name, 206 data blocks (varint length 1..32767 and bytes) ended by 0, then 0.
//   A piece number (the fifth date value) is written only for pieces after the first.
// - setting record, named after the setting: 9 value, 0.
// - continuation record "...", always the last record of a segment:
//     short form (no items, size 2): the entry being read goes on in the next segment;
//     long form (items 1 to 5 of the entry that starts the next segment).
// These functions write the records exactly; ArchiveWriter decides where they go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/bounded_string.h"
#include "recordstream/record_writer.h"

namespace kv {

// The header of one entry as written.
struct EntryHeader {
  BoundedString<31> name;  // record name: the name the entry is matched and created under
  int32_t method = 0;      // 0 stored, 1 and 2 LZW, 3 deflate
  int32_t dayNumber = 0;   // days since 29 February 1956 (see dayNumberOf)
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t size = 0;          // uncompressed size in bytes
  uint8_t attributeSet = 0;  // first byte of the attribute set (see attributeSetOf)
  ShortString fullName;      // name with the folder path it was stored under (DOCS\README.TXT)
};

constexpr std::string_view kArchiveTypeText = "ZIP";
constexpr std::string_view kContinuationName = "...";
// Data blocks carry 1 to this many bytes.
constexpr int32_t kMaxDataBlock = 32767;

// Days since 29 February 1956 (day 0; 1 March 1956 is day 1, 1 January 1957 day 307), with a
// leap day in every year divisible by four.
int32_t dayNumberOf(int year, int month, int day);

// The first byte of an entry's attribute set for Windows attribute bits: read-only 0x20,
// hidden 0x10, system 0x40, archive 0x80, folder 0x08 (other bits are not stored).
uint8_t attributeSetOf(uint32_t attributes);

// Items 1 to 5 of an entry header; the record's tag has been written. Piece 1 writes four date
// values, later pieces a fifth one with the piece number.
void writeEntryHeaderItems(RecordWriter& w, const EntryHeader& h, int32_t piece);
// Length in bytes of writeEntryHeaderItems' output.
size_t entryHeaderItemsLength(const EntryHeader& h, int32_t piece);

// An entry record up to its data list's opening tag, and its end (list end, record end).
void beginEntryRecord(RecordWriter& w, const EntryHeader& h, int32_t piece, SizeField sizing);
void endEntryRecord(RecordWriter& w);
// Bytes beginEntryRecord writes with SizeField::Reserved.
size_t entryRecordStartLength(const EntryHeader& h, int32_t piece);
// One data block of 1 to kMaxDataBlock bytes (std::length_error otherwise).
void writeDataBlock(RecordWriter& w, const void* bytes, size_t count);

void writeSettingRecord(RecordWriter& w, std::string_view name, std::string_view value);
size_t settingRecordLength(std::string_view name, std::string_view value);

void writeShortContinuation(RecordWriter& w);
void writeLongContinuation(RecordWriter& w, const EntryHeader& next);
size_t longContinuationLength(const EntryHeader& next);

// The end of the body and the END marker.
void writeArchiveEnd(RecordWriter& w);
// Bytes of writeShortContinuation and writeArchiveEnd.
constexpr size_t kShortContinuationLength = 7;
constexpr size_t kArchiveEndLength = 7;

}  // namespace kv
