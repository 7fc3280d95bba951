// Variable-length integers of record-stream files.
//
// A varint is a signed 32-bit value in 1 to 5 bytes: 7 bits per byte, least significant group
// first, bit 7 set when another byte follows. Reading stops after a byte with bit 7 clear or
// after the fifth byte whatever its bit 7 (bits beyond the 32nd are lost). When the last byte
// read is exactly 0x00 the value is negated, which is how small negative values are written:
// the groups of the magnitude, all with bit 7 set, then 0x00 (-5 is 85 00). Other values are
// written as their unsigned 32-bit groups.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv {

using Bytes = std::vector<uint8_t>;

constexpr int kVarintMaxBytes = 5;
// The largest magnitude written in the negated form; smaller values take the unsigned form.
constexpr int32_t kVarintNegatedLimit = 16777216;

// Decodes one varint, taking bytes from `next()` (a callable returning uint8_t).
template <typename NextByte>
int32_t decodeVarint(NextByte&& next) {
  uint32_t value = 0;
  uint8_t b = 0;
  for (int k = 0; k < kVarintMaxBytes; ++k) {
    b = next();
    value |= uint32_t(b & 0x7F) << (7 * k);  // the fifth group's high bits fall off the top
    if ((b & 0x80) == 0) break;
  }
  if (b == 0) value = 0u - value;  // wraps as two's complement, also for the 0x80000000 pattern
  return int32_t(value);
}

// The canonical (shortest) encoding of `value`.
void appendVarint(Bytes& out, int32_t value);
size_t varintLength(int32_t value);

// A fixed five-byte encoding of a non-negative size, for a size field that is reserved before
// the size is known and patched later. It reads back as the size, or as its negation when the
// size is below 2^28 (the fifth byte is then 0x00); item sizes are taken as absolute values, so
// both readings give the size.
std::array<uint8_t, kVarintMaxBytes> fiveByteSize(int32_t size);

}  // namespace kv
