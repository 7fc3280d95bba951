#include "recordstream/varint.h"

namespace kv {

namespace {

// Plain 7-bit groups of an unsigned pattern; the last byte has bit 7 clear.
void appendUnsignedGroups(Bytes& out, uint32_t u) {
  while (u >= 0x80) {
    out.push_back(uint8_t(0x80 | (u & 0x7F)));
    u >>= 7;
  }
  out.push_back(uint8_t(u));
}

}  // namespace

void appendVarint(Bytes& out, int32_t value) {
  if (value < 0 && value >= -kVarintNegatedLimit) {
    // Groups of the magnitude with bit 7 set, then the 0x00 that negates. Four groups at most.
    uint32_t m = uint32_t(-int64_t(value));
    do {
      out.push_back(uint8_t(0x80 | (m & 0x7F)));
      m >>= 7;
    } while (m != 0);
    out.push_back(0x00);
    return;
  }
  // Non-negative values, and negative ones beyond the negated range as their 32-bit pattern
  // (five bytes, the fifth holding the top four bits, never 0x00).
  appendUnsignedGroups(out, uint32_t(value));
}

size_t varintLength(int32_t value) {
  Bytes scratch;
  appendVarint(scratch, value);
  return scratch.size();
}

std::array<uint8_t, kVarintMaxBytes> fiveByteSize(int32_t size) {
  uint32_t u = uint32_t(size);
  return {uint8_t(0x80 | (u & 0x7F)), uint8_t(0x80 | ((u >> 7) & 0x7F)),
          uint8_t(0x80 | ((u >> 14) & 0x7F)), uint8_t(0x80 | ((u >> 21) & 0x7F)),
          uint8_t((u >> 28) & 0x0F)};
}

}  // namespace kv
