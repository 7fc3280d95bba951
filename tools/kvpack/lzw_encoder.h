// LZW encoder for archive methods 1 and 2: the code stream that kvzip's LZW decoder reads.
//
// Codes are 9 to 12 bits wide, packed most significant bit first without gaps. Code 256 clears
// the table, code 257 ends the data, new strings get the codes from 258 on. Every stream starts
// with a clear code and ends with the end code, padded with zero bits to a whole byte.
//
// The two methods differ only in when the code width grows. The decoder defines one code for
// every data code it reads (except the first after a clear) and widens after defining code
// 2^w - margin, where the margin is 1 for method 1 and 2 for method 2 (the TIFF convention). The
// encoder mirrors that count, so it never depends on its own table to choose a width.
//
// The decoder fails when it would need a 13th bit, so the encoder clears the table one data code
// before that happens: after 3838 data codes (method 1) or 3837 (method 2) since the last clear.
//
// Use: construct, call encode() with the input in as many pieces as convenient, then finish().
// Compressed bytes are appended to the caller's vector, which the caller may drain at any time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kvpack {

class LzwEncoder {
 public:
  static constexpr uint32_t kClearCode = 256;
  static constexpr uint32_t kEndCode = 257;
  static constexpr uint32_t kFirstFreeCode = 258;
  static constexpr uint32_t kMaxWidth = 12;

  // method: 1 (width grows one code later) or 2 (TIFF style); anything else is treated as 2.
  explicit LzwEncoder(int method);

  void encode(std::span<const uint8_t> input, std::vector<uint8_t>& out);
  // Writes the last string, the end code and the padding. The encoder is then spent.
  void finish(std::vector<uint8_t>& out);

  // Data codes allowed between two clear codes for this method.
  uint32_t codesPerTable() const { return codesPerTable_; }

  // One-shot helper.
  static std::vector<uint8_t> compress(std::span<const uint8_t> input, int method);

 private:
  static constexpr uint32_t kHashBits = 14;
  static constexpr uint32_t kHashSize = 1u << kHashBits;
  static constexpr uint32_t kNoString = 0xFFFFFFFFu;

  void resetTable();
  void emitData(uint32_t code, std::vector<uint8_t>& out);
  void putCode(uint32_t code, std::vector<uint8_t>& out);
  uint32_t widthForNextCode() const;
  // Slot of (prefix, byte): either the slot holding it or the empty slot where it would go.
  uint32_t findSlot(uint32_t key) const;

  uint32_t margin_;
  uint32_t codesPerTable_;
  uint32_t dataCodes_ = 0;  // data codes written since the last clear
  uint32_t nextFree_ = kFirstFreeCode;
  uint32_t current_ = kNoString;  // code of the string matched so far
  uint64_t bitBuffer_ = 0;
  uint32_t bitCount_ = 0;
  bool finished_ = false;

  // Open-addressed table of (prefix code << 8 | byte) -> code. A slot is live only when its
  // generation matches, so clearing the table is one increment.
  std::vector<uint32_t> keys_;
  std::vector<uint16_t> codes_;
  std::vector<uint32_t> generations_;
  uint32_t generation_ = 1;
};

}  // namespace kvpack
