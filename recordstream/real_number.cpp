/*
 * Converts between the in-memory RealBytes form, its shortest file encoding and double. The
 * exponent byte is biased by 129, and the 56 mantissa bits hold a sign bit on top and a 55-bit
 * fraction below an implicit leading 1.
 */
#include "recordstream/real_number.h"

#include <cmath>
#include <stdexcept>

namespace kv {

namespace {

// r[7] becomes the top byte and r[1] the lowest, so bit 55 of the result is the sign bit.
uint64_t mantissaOf(const RealBytes& r) {
  uint64_t m = 0;
  for (int i = 7; i >= 1; --i) m = (m << 8) | r[i];
  return m;
}

constexpr uint64_t kSignBit = uint64_t(1) << 55;

}  // namespace

void appendReal(Bytes& out, const RealBytes& r) {
  uint64_t m = mantissaOf(r);
  if (r[0] == 0 && m == 0) {
    out.push_back(0x00);
    return;
  }
  int d = int(r[0]) - kRealExponentBias;  // -129 .. 126
  // Folds the exponent into a varint that decodeReal inverts: positive d becomes even 2d, zero or
  // negative d becomes odd 1-2d; E=130 gives 2, E=129 gives 1, E=126 gives 7.
  appendVarint(out, d > 0 ? 2 * d : 1 - 2 * d);
  int last = 0;  // the last non-zero group; at least one group is always written
  for (int g = 0; g < kRealMantissaGroups; ++g)
    if (((m >> (49 - 7 * g)) & 0x7F) != 0) last = g;
  for (int g = 0; g <= last; ++g) {
    uint8_t group = uint8_t((m >> (49 - 7 * g)) & 0x7F);
    out.push_back(g < last ? uint8_t(0x80 | group) : group);
  }
}

RealBytes realFromDouble(double x) {
  if (!std::isfinite(x)) throw std::domain_error("real number not finite");
  RealBytes r{};
  if (x == 0) return r;
  int e = 0;
  double m = std::frexp(std::fabs(x), &e);  // |x| = m * 2^e, 0.5 <= m < 1
  int exponentByte = e - 1 + kRealExponentBias;
  if (exponentByte > 255) throw std::domain_error("real number too large");
  if (exponentByte < 1) return r;                    // too small: zero
  // For x=-3, frexp gives m=0.75 and e=2, so E=130 and f=2^54, then the sign bit is added.
  uint64_t f = uint64_t(std::ldexp(2 * m - 1, 55));  // exact: a double has 53 bits
  if (x < 0) f |= kSignBit;
  r[0] = uint8_t(exponentByte);
  for (int i = 1; i <= 7; ++i) r[i] = uint8_t(f >> (8 * (i - 1)));
  return r;
}

double doubleFromReal(const RealBytes& r) {
  if (r[0] == 0) return 0;
  uint64_t m = mantissaOf(r);
  double magnitude = 1 + std::ldexp(double(m & (kSignBit - 1)), -55);
  double value = std::ldexp(magnitude, int(r[0]) - kRealExponentBias);
  return (m & kSignBit) ? -value : value;
}

}  // namespace kv
