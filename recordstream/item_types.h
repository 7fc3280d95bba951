// The fixed vocabulary of record-stream files: the header's signature and limits, the item types
// and modes carried by a tag byte, and the tags the archives are built from.
#pragma once

#include <cstdint>
#include <string_view>

namespace kv {

// The 8 bytes every record-stream file starts with (no length byte, no terminator).
constexpr std::string_view kSignature = "KESTROVA";
// A file shorter than this is never a record-stream file: signature, 0D 0A 1A, flags, headerLong.
constexpr int32_t kMinFileSize = 16;
// The header's 0x0D must lie at this offset or earlier.
constexpr int32_t kLastTerminatorOffset = 254;
// The word after the 0x0D: 0x0A then 0x1A, read little-endian.
constexpr uint16_t kHeaderTrailWord = 0x1A0A;
// Flags byte: bit 0 set means a plain body, clear means a scrambled one.
constexpr uint8_t kFlagPlainBody = 0x01;
constexpr uint8_t kFlagsPlain = 0x03;
constexpr uint8_t kFlagsScrambled = 0x02;
// The quiet mark of dbOpen: suppresses the console line about a file that is not one of ours.
constexpr std::string_view kQuietMark = "\xFF";
// Longest type text dbTypeText collects.
constexpr int kTypeTextLimit = 64;
// Longest record name the reader keeps.
constexpr int kItemNameLimit = 31;

// Item types: the low 6 bits of a tag byte.
enum ItemType : uint8_t {
  itEnd = 0,  // as a tag byte: the end of a list or record
  itEmpty = 1,
  itByte = 2,
  itByteAlt = 3,
  itWord = 4,
  itReal = 5,
  itInteger = 6,
  itIntegerAlt = 7,
  itSet = 8,
  itString = 9,
  itStringAlt = 10,
  itStringInt = 11,
  itNamed = 12,
  itWordPair = 13,
  itBlock = 14,
  itTyped = 15,
};
constexpr uint8_t kLastItemType = itTyped;

// Modes: the high 2 bits of a tag byte, saying how many values follow it.
enum ItemMode : uint8_t {
  modeSingle = 0,   // exactly one value
  modeCounted = 1,  // a varint count, then that many values
  modeRuns = 2,     // runs of (count byte 1..255, varint start index, values); count 0 ends
  modeList = 3,     // values until a 0 byte
};

constexpr uint8_t makeTag(uint8_t type, uint8_t mode) {
  return uint8_t(type + 64 * mode);
}
constexpr uint8_t tagType(uint8_t tag) {
  return tag & 0x3F;
}
constexpr uint8_t tagMode(uint8_t tag) {
  return tag >> 6;
}

// A record: typed items ended by a 0 byte.
constexpr uint8_t kTagRecord = makeTag(itTyped, modeList);  // 207
// A list of data blocks ended by a 0 byte.
constexpr uint8_t kTagBlockList = makeTag(itBlock, modeList);  // 206

// The named item that follows the end byte of a complete file's body.
constexpr std::string_view kEndMarkerName = "END";

}  // namespace kv
