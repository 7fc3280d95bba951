#include "tools/kvpack/lzw_encoder.h"

#include <algorithm>

namespace kvpack {

namespace {

// The decoder widens to 13 bits after defining code 4096 - margin; it defines code 256 + k on
// reading the k-th data code after a clear, so k must stay below 3840 - margin.
constexpr uint32_t kTableLimitBase = 3839;
constexpr uint32_t kFirstWidth = 9;

uint32_t hashOf(uint32_t key) {
  return (key * 2654435761u) >> (32 - 14);  // Fibonacci hashing into kHashBits bits
}

}  // namespace

LzwEncoder::LzwEncoder(int method)
    : margin_(method == 1 ? 1 : 2),
      codesPerTable_(kTableLimitBase - margin_),
      keys_(kHashSize, 0),
      codes_(kHashSize, 0),
      generations_(kHashSize, 0) {
  static_assert(kHashBits == 14, "hashOf assumes 14 bits");
  // The stream opens with a clear code: the decoder rejects any data code before it. It stays in
  // the bit buffer until the first bytes are written out.
  bitBuffer_ = kClearCode;
  bitCount_ = kFirstWidth;
}

void LzwEncoder::resetTable() {
  ++generation_;
  if (generation_ == 0) {  // wrapped: old stamps could look live again
    std::fill(generations_.begin(), generations_.end(), 0);
    generation_ = 1;
  }
  nextFree_ = kFirstFreeCode;
  dataCodes_ = 0;
}

// The width the decoder will use for the next code it reads. After k data codes since a clear it
// has defined codes up to 256 + k and widened whenever that reached 2^w - margin.
uint32_t LzwEncoder::widthForNextCode() const {
  uint32_t highest = 256 + dataCodes_ + margin_;
  uint32_t width = kFirstWidth;
  while ((1u << width) <= highest) ++width;
  return width;
}

void LzwEncoder::putCode(uint32_t code, std::vector<uint8_t>& out) {
  uint32_t width = widthForNextCode();
  bitBuffer_ = (bitBuffer_ << width) | code;
  bitCount_ += width;
  while (bitCount_ >= 8) {
    bitCount_ -= 8;
    out.push_back(static_cast<uint8_t>(bitBuffer_ >> bitCount_));
  }
  bitBuffer_ &= (uint64_t{1} << bitCount_) - 1;
}

// A data code makes the decoder define one more code (except the first after a clear), so the
// count decides both the width and when the table must be cleared.
void LzwEncoder::emitData(uint32_t code, std::vector<uint8_t>& out) {
  putCode(code, out);
  ++dataCodes_;
}

uint32_t LzwEncoder::findSlot(uint32_t key) const {
  uint32_t slot = hashOf(key);
  while (generations_[slot] == generation_ && keys_[slot] != key)
    slot = (slot + 1) & (kHashSize - 1);
  return slot;
}

void LzwEncoder::encode(std::span<const uint8_t> input, std::vector<uint8_t>& out) {
  if (finished_ || input.empty()) return;
  size_t i = 0;
  if (current_ == kNoString) current_ = input[i++];
  for (; i < input.size(); ++i) {
    uint8_t byte = input[i];
    uint32_t key = (current_ << 8) | byte;
    uint32_t slot = findSlot(key);
    if (generations_[slot] == generation_) {
      current_ = codes_[slot];
      continue;
    }
    emitData(current_, out);
    if (dataCodes_ == codesPerTable_) {
      // One more definition would push the decoder past 12 bits: start a fresh table instead.
      putCode(kClearCode, out);
      resetTable();
    } else {
      keys_[slot] = key;
      codes_[slot] = static_cast<uint16_t>(nextFree_++);
      generations_[slot] = generation_;
    }
    current_ = byte;
  }
}

void LzwEncoder::finish(std::vector<uint8_t>& out) {
  if (finished_) return;
  finished_ = true;
  if (current_ != kNoString) emitData(current_, out);
  putCode(kEndCode, out);
  if (bitCount_ > 0) out.push_back(static_cast<uint8_t>(bitBuffer_ << (8 - bitCount_)));
  bitBuffer_ = 0;
  bitCount_ = 0;
}

std::vector<uint8_t> LzwEncoder::compress(std::span<const uint8_t> input, int method) {
  LzwEncoder encoder(method);
  std::vector<uint8_t> out;
  out.reserve(input.size() / 2 + 16);
  encoder.encode(input, out);
  encoder.finish(out);
  return out;
}

}  // namespace kvpack
