// The substitution table through which the bodies of scrambled record-stream files are stored.
//
// The table is part of the file format: every program that reads or writes these files must use
// this one. It pairs the 256 byte values (no value maps to itself) so that it is its own inverse:
// the same mapping scrambles and unscrambles.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kv {

extern const std::array<uint8_t, 256> kScrambleTable;

inline uint8_t scrambleByte(uint8_t b) {
  return kScrambleTable[b];
}

// Maps `count` bytes in place (scrambling and unscrambling are the same operation).
void scrambleBytes(uint8_t* bytes, size_t count);

}  // namespace kv
