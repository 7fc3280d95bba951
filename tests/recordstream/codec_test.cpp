// The pure encodings: varints, reals, the substitution table and the archive field helpers.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "recordstream/archive_records.h"
#include "recordstream/real_number.h"
#include "recordstream/scramble_table.h"
#include "recordstream/varint.h"

namespace {

using kv::Bytes;

// Decodes from a byte vector; reports how many bytes were taken.
int32_t decode(const Bytes& bytes, size_t& taken) {
  taken = 0;
  return kv::decodeVarint([&] { return bytes.at(taken++); });
}

TEST(Varint, DecodesTheDocumentedForms) {
  struct Case {
    Bytes bytes;
    int32_t value;
  };
  const Case cases[] = {
      {{0x00}, 0},
      {{0x7F}, 127},
      {{0x80, 0x01}, 128},
      {{0x05}, 5},
      {{0xAC, 0x02}, 300},
      {{0x85, 0x00}, -5},
      {{0xAC, 0x82, 0x00}, -300},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, -1},  // positive form of the 32-bit pattern
      {{0x80, 0x80, 0x00}, 0},
      // The fifth byte ends the number whatever its bit 7; its bits beyond the 32nd are lost.
      {{0x81, 0x80, 0x80, 0x80, 0xF0}, 1},
      {{0x80, 0x80, 0x80, 0x80, 0x08}, INT32_MIN},
      {{0x80, 0x80, 0x80, 0x80, 0x00}, 0},
  };
  for (const Case& c : cases) {
    size_t taken = 0;
    EXPECT_EQ(decode(c.bytes, taken), c.value);
    EXPECT_EQ(taken, c.bytes.size()) << c.value;
  }
}

TEST(Varint, EncodesShortestFormsThatReadBack) {
  const int32_t values[] = {0,         1,         63,        127,       128,
                            300,       16383,     16384,     32767,     -1,
                            -5,        -300,      -32768,    -16777216, -16777217,
                            INT32_MAX, INT32_MIN, 268435455, 268435456, -268435456};
  for (int32_t v : values) {
    Bytes out;
    kv::appendVarint(out, v);
    size_t taken = 0;
    EXPECT_EQ(decode(out, taken), v);
    EXPECT_EQ(taken, out.size());
    EXPECT_EQ(kv::varintLength(v), out.size());
  }
  Bytes out;
  kv::appendVarint(out, -300);
  EXPECT_EQ(out, (Bytes{0xAC, 0x82, 0x00}));
  out.clear();
  kv::appendVarint(out, -16777217);  // beyond the negated range: the five-byte pattern
  EXPECT_EQ(out.size(), 5u);
}

TEST(Varint, FiveByteSizeReadsBackAsTheSizeInAbsoluteValue) {
  for (int32_t size : {0, 1, 2, 300, 268435455, 268435456, INT32_MAX}) {
    auto field = kv::fiveByteSize(size);
    Bytes bytes(field.begin(), field.end());
    size_t taken = 0;
    int64_t v = decode(bytes, taken);
    EXPECT_EQ(taken, 5u);
    EXPECT_EQ(v < 0 ? -v : v, size);
  }
}

std::optional<kv::RealBytes> decodeRealFrom(const Bytes& bytes, size_t& taken) {
  taken = 0;
  return kv::decodeReal([&] { return bytes.at(taken++); });
}

TEST(Real, ZeroIsOneByte) {
  size_t taken = 0;
  auto r = decodeRealFrom({0x00, 0x55}, taken);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, kv::RealBytes{});
  EXPECT_EQ(taken, 1u);
}

TEST(Real, ExponentOutsideTheByteIsRefusedBeforeTheMantissa) {
  // v even: E = 129 + v/2; v = 254 gives 256. v odd: E = 129 + (1 - v)/2; v = 261 gives -1.
  for (int32_t v : {254, 261, INT32_MAX, INT32_MIN}) {
    Bytes bytes;
    kv::appendVarint(bytes, v);
    size_t varintBytes = bytes.size();
    bytes.push_back(0x01);
    size_t taken = 0;
    EXPECT_FALSE(decodeRealFrom(bytes, taken)) << v;
    EXPECT_EQ(taken, varintBytes);
  }
  // The edges themselves are in range.
  for (int32_t v : {252, 259}) {
    Bytes bytes;
    kv::appendVarint(bytes, v);
    bytes.push_back(0x01);
    size_t taken = 0;
    auto r = decodeRealFrom(bytes, taken);
    ASSERT_TRUE(r) << v;
    EXPECT_EQ((*r)[0], v == 252 ? 255 : 0);
  }
}

TEST(Real, MantissaGroupsFillFromTheTopAndExtraGroupsAreDropped) {
  // v = 1: E = 129. Eight groups all with bit 7 set, then two more bytes to drop.
  Bytes bytes = {0x01, 0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x81, 0x85, 0x7F, 0x42};
  size_t taken = 0;
  auto r = decodeRealFrom(bytes, taken);
  ASSERT_TRUE(r);
  EXPECT_EQ(taken, bytes.size() - 1);  // up to and including the first byte below 0x80
  EXPECT_EQ((*r)[0], 129);
  EXPECT_EQ((*r)[7], 0xFE);  // first group 0x7F in the top 7 bits
  EXPECT_EQ((*r)[1], 0x01);  // last group 0x01 in the lowest bits
  // A byte with bit 7 clear ends the mantissa early.
  r = decodeRealFrom({0x01, 0x40, 0x99}, taken);
  ASSERT_TRUE(r);
  EXPECT_EQ(taken, 2u);
  EXPECT_EQ((*r)[7], 0x80);
}

TEST(Real, DoublesRoundTripThroughBytesAndEncoding) {
  for (double x : {0.0, 1.0, -1.0, 0.5, 3.141592653589793, -1e30, 1e-30, 12345.678}) {
    kv::RealBytes r = kv::realFromDouble(x);
    EXPECT_EQ(kv::doubleFromReal(r), x);
    Bytes encoded;
    kv::appendReal(encoded, r);
    size_t taken = 0;
    auto back = decodeRealFrom(encoded, taken);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
    EXPECT_EQ(taken, encoded.size());
  }
  EXPECT_THROW(kv::realFromDouble(1e300), std::domain_error);
  EXPECT_EQ(kv::realFromDouble(1e-300), kv::RealBytes{});
}

TEST(ScrambleTable, IsItsOwnInverseAndMovesEveryByte) {
  std::set<uint8_t> images;
  for (int b = 0; b < 256; ++b) {
    uint8_t s = kv::scrambleByte(uint8_t(b));
    EXPECT_NE(s, b);
    EXPECT_EQ(kv::scrambleByte(s), b);
    images.insert(s);
  }
  EXPECT_EQ(images.size(), 256u);
}

TEST(ArchiveFields, DayNumbersCountFrom29February1956) {
  EXPECT_EQ(kv::dayNumberOf(1956, 2, 29), 0);
  EXPECT_EQ(kv::dayNumberOf(1956, 3, 1), 1);
  EXPECT_EQ(kv::dayNumberOf(1957, 1, 1), 307);
  EXPECT_EQ(kv::dayNumberOf(1960, 2, 29), 4 * 365 + 1);
  EXPECT_EQ(kv::dayNumberOf(1956, 2, 28), -1);
  EXPECT_EQ(kv::dayNumberOf(2000, 1, 1) - kv::dayNumberOf(1999, 12, 31), 1);
}

TEST(ArchiveFields, AttributeSetBits) {
  EXPECT_EQ(kv::attributeSetOf(0x11), 0x28);  // read-only folder
  EXPECT_EQ(kv::attributeSetOf(0x01 | 0x02 | 0x04 | 0x20), 0x20 | 0x10 | 0x40 | 0x80);
  EXPECT_EQ(kv::attributeSetOf(0x80), 0);  // "normal" is not stored
}

}  // namespace
