// Reading values and tags.
#include <algorithm>
#include <cstring>
#include <string>

#include "recordstream/record_reader.h"

namespace kv {

namespace {
constexpr int32_t kSmallIntMin = -32768;
constexpr int32_t kSmallIntMax = 32767;
}  // namespace

uint16_t RecordReader::dbReadWord() {
  uint16_t low = dbReadByte();
  return uint16_t(low | (dbReadByte() << 8));
}

int32_t RecordReader::dbReadInt() {
  return decodeVarint([this] { return dbReadByte(); });
}

int32_t RecordReader::dbReadSmallInt() {
  int32_t v = dbReadInt();
  if (v < kSmallIntMin || v > kSmallIntMax) dbFormatError("Number out of range");
  return v;
}

uint32_t RecordReader::dbReadLong() {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(dbReadByte()) << (8 * i);
  return v;
}

RealBytes RecordReader::dbReadReal() {
  auto r = decodeReal([this] { return dbReadByte(); });
  if (!r) dbFormatError("Number out of range");
  return *r;
}

void RecordReader::dbReadStr(ShortString& dest, int max) {
  int length = dbReadByte();
  int keep = std::min(length, std::clamp(max, 0, int(ShortString::kLimit)));
  std::string text(size_t(keep), '\0');
  for (char& c : text) c = char(dbReadByte());
  skipBytes(length - keep);
  dest.assign(text);
}

void RecordReader::dbReadSet(uint8_t* dest, int setSize, int32_t& bitCount) {
  int length = dbReadByte();
  setSize = std::max(setSize, 0);
  int keep = std::min(length, setSize);
  for (int i = 0; i < keep; ++i) dest[i] = dbReadByte();
  if (length < setSize) std::memset(dest + length, 0, size_t(setSize - length));
  skipBytes(length - keep);
  bitCount = 8 * length;
}

void RecordReader::dbReadTag(uint8_t& type, uint8_t& mode) {
  uint8_t tag = dbReadByte();
  type = tagType(tag);
  mode = tagMode(tag);
}

void RecordReader::dbReadItemHead(BoundedString<kItemNameLimit>& name, int32_t& size) {
  ShortString text;
  dbReadStr(text, kItemNameLimit);
  name = text.view();
  int32_t v = dbReadInt();
  // The absolute value; the one pattern without a positive counterpart is taken as the largest
  // size, which reaches past the end of any file this reader can address.
  size = (v == INT32_MIN) ? INT32_MAX : (v < 0 ? -v : v);
}

bool RecordReader::dbTryTag(uint8_t type, uint8_t mode) {
  if (dbReadByte() == makeTag(type, mode)) return true;
  unreadByte();
  return false;
}

void RecordReader::dbExpect(uint8_t type, uint8_t mode) {
  uint8_t wanted = makeTag(type, mode);
  if (dbReadByte() != wanted) dbFormatError("expected item type " + std::to_string(wanted));
}

bool RecordReader::dbMoreItems() {
  if (dbReadByte() == 0) return false;
  unreadByte();
  return true;
}

}  // namespace kv
