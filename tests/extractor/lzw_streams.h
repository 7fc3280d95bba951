// LZW code streams written code by code for the decoder tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest {

// A code and the width it is written in.
struct WideCode {
  int32_t code;
  int width;
};

// Packs codes most significant bit first, without gaps, padded with zero bits to a whole byte.
inline std::string packCodes(const std::vector<WideCode>& codes) {
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (const WideCode& c : codes) {
    acc = (acc << c.width) | uint32_t(c.code);
    bits += c.width;
    while (bits >= 8) {
      bits -= 8;
      out.push_back(char((acc >> bits) & 0xFF));
    }
  }
  if (bits > 0) out.push_back(char((acc << (8 - bits)) & 0xFF));
  return out;
}

// Writes codes in the widths an encoder of the given growth margin uses: every data code after
// the first one following a clear defines one string, and the width grows once the newest code
// passes 2^width - 1 - margin. A clear goes back to 9 bits after it is written.
inline std::string packStream(const std::vector<int32_t>& codes, int margin) {
  std::vector<WideCode> wide;
  int width = 9;
  int32_t mask = 511;
  int32_t defined = 257;
  bool firstAfterClear = true;
  for (int32_t code : codes) {
    wide.push_back({code, width});
    if (code == 256) {
      width = 9;
      mask = 511;
      defined = 257;
      firstAfterClear = true;
    } else if (code != 257) {
      if (!firstAfterClear) {
        ++defined;
        if (mask - margin < defined) {
          ++width;
          mask = 2 * mask + 1;
        }
      }
      firstAfterClear = false;
    }
  }
  return packCodes(wide);
}

inline std::vector<WideCode> nineBit(const std::vector<int32_t>& codes) {
  std::vector<WideCode> wide;
  for (int32_t c : codes) wide.push_back({c, 9});
  return wide;
}

// n copies of a code.
inline std::vector<int32_t> repeated(int32_t code, size_t n) {
  return std::vector<int32_t>(n, code);
}

inline std::vector<int32_t> join(std::vector<std::vector<int32_t>> parts) {
  std::vector<int32_t> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace kvtest
