// Real numbers of record-stream files (item type itReal).
//
// On file: a varint v; v = 0 is zero and nothing follows. Otherwise v gives the exponent byte E
// (E = 129 + v/2 for even v, 129 + (1 - v)/2 for odd v; E outside 0..255 is an error), followed
// by up to 8 mantissa groups of 7 bits, most significant first, bit 7 meaning "another group
// follows"; groups not written count as zero.
//
// In memory: RealBytes, 8 bytes: [0] = E, [7] down to [1] = the 56 mantissa bits ([7] holds the
// first 8). Their numeric meaning: E = 0 is zero; otherwise the value is
//   (-1)^s * (1 + f / 2^55) * 2^(E - 129)
// with s the first mantissa bit and f the other 55.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "recordstream/varint.h"

namespace kv {

using RealBytes = std::array<uint8_t, 8>;

constexpr int kRealMantissaGroups = 8;
constexpr int kRealExponentBias = 129;

// Decodes one real, taking bytes from `next()`. Nothing (and no mantissa byte read) when the
// exponent lies outside 0..255.
template <typename NextByte>
std::optional<RealBytes> decodeReal(NextByte&& next) {
  RealBytes out{};
  int64_t v = decodeVarint(next);
  if (v == 0) return out;
  int64_t e = (v % 2 == 0) ? kRealExponentBias + v / 2 : kRealExponentBias + (1 - v) / 2;
  if (e < 0 || e > 255) return std::nullopt;
  out[0] = uint8_t(e);
  uint64_t mantissa = 0;  // 56 bits, first group at the top
  for (int g = 0; g < kRealMantissaGroups; ++g) {
    uint8_t b = next();
    mantissa |= uint64_t(b & 0x7F) << (49 - 7 * g);
    if ((b & 0x80) == 0) break;
    if (g == kRealMantissaGroups - 1) {
      // More groups than the value can hold: read and drop them up to the last one.
      while (next() >= 0x80) {
      }
    }
  }
  for (int i = 1; i <= 7; ++i) out[i] = uint8_t(mantissa >> (8 * (i - 1)));
  return out;
}

// The shortest encoding of `r` (zero, E = 0 with an empty mantissa, is the single byte 00).
void appendReal(Bytes& out, const RealBytes& r);

// Conversions for the numeric meaning above. realFromDouble gives zero for values too small to
// hold and throws std::domain_error for infinities, NaN and values too large to hold.
RealBytes realFromDouble(double x);
double doubleFromReal(const RealBytes& r);

}  // namespace kv
