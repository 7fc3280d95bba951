// Archive bytes built by hand for the container and decoder tests, with full control over where
// blocks and segments split an entry's data (the archive writer decides that by itself).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest {

using Bytes = std::string;

// One varint as the record-stream format writes it.
inline Bytes varint(int32_t value) {
  Bytes out;
  if (value < 0 && value >= -16777216) {
    uint32_t m = uint32_t(-int64_t(value));
    while (m != 0) {
      out.push_back(char(0x80 | (m & 0x7F)));
      m >>= 7;
    }
    out.push_back('\0');
    return out;
  }
  uint32_t u = uint32_t(value);
  do {
    uint8_t b = u & 0x7F;
    u >>= 7;
    if (u != 0) b |= 0x80;
    out.push_back(char(b));
  } while (u != 0);
  return out;
}

inline Bytes lengthPrefixed(const std::string& text) {
  return char(text.size()) + text;
}

// The header of a plain archive file ("ZIP" unless told).
inline Bytes archiveHeader(const std::string& typeText = "ZIP") {
  return Bytes("KESTROVA") + " " + typeText + "\r\n\x1a" + Bytes("\x03\0\0\0\0", 5);
}

// The body end and the END marker.
inline Bytes archiveTrailer() {
  return Bytes(
      "\0\x03"
      "END\0\0",
      7);
}

struct EntryHeader {
  int32_t method = 0;
  int32_t day = 307;  // 1 January 1957
  int32_t hour = 12, minute = 30, second = 0;
  int32_t segment = 0;  // 0: no fifth value
  int32_t size = 0;
  uint8_t attributeSet = 0x80;
  std::string fullName;
};

// Items 1 to 5 of an entry header (no record tag).
inline Bytes headerItems(const EntryHeader& h) {
  Bytes out;
  out += '\x06' + varint(h.method);
  out += '\x46' + varint(h.segment ? 5 : 4) + varint(h.day) + varint(h.hour) + varint(h.minute) +
         varint(h.second);
  if (h.segment) out += varint(h.segment);
  out += '\x07' + varint(h.size);
  out += Bytes("\x08\x02", 2) + char(h.attributeSet) + '\0';
  out += '\x09' + lengthPrefixed(h.fullName);
  return out;
}

// A data list of the given blocks (each written as a varint length and its bytes).
inline Bytes dataList(const std::vector<Bytes>& blocks) {
  Bytes out = "\xce";
  for (const Bytes& b : blocks) out += varint(int32_t(b.size())) + b;
  out += '\0';
  return out;
}

// Splits data into blocks of at most `blockSize` bytes.
inline std::vector<Bytes> blocksOf(const Bytes& data, size_t blockSize) {
  std::vector<Bytes> blocks;
  for (size_t pos = 0; pos < data.size(); pos += blockSize)
    blocks.push_back(data.substr(pos, blockSize));
  return blocks;
}

// A named record (size not recorded) holding the given items.
inline Bytes record(const std::string& name, const Bytes& items) {
  return lengthPrefixed(name) + '\0' + '\xcf' + items + '\0';
}

inline Bytes entryRecord(const std::string& name, const EntryHeader& h,
                         const std::vector<Bytes>& blocks) {
  return record(name, headerItems(h) + dataList(blocks));
}

inline Bytes settingRecord(const std::string& name, const std::string& value) {
  return record(name, '\x09' + lengthPrefixed(value));
}

// The short continuation record: the data goes on in the next segment.
inline Bytes shortContinuation() {
  return Bytes("\x03...\x02\xcf\0", 7);
}

// The long continuation record: the next segment starts with this entry.
inline Bytes longContinuation(const EntryHeader& h) {
  return record("...", headerItems(h));
}

}  // namespace kvtest
