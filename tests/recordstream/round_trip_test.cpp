// Every item kind written by RecordWriter reads back through RecordReader, by value, skipped by
// parsing and skipped by its recorded size; plain and scrambled; at several buffer alignments.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "tests/recordstream/reader_fixture.h"

namespace {

using kv::RecordReader;
using kv::RecordWriter;
using namespace kv;  // item types and modes

// One item kind. write puts its bytes on the stream, and read must take back exactly those bytes,
// or the sentinel read after it fails.
struct ItemCase {
  const char* name;
  std::function<void(RecordWriter&)> write;
  std::function<void(RecordReader&)> read;
};

// The pattern (i * 7 + 3) & 0xFF repeats only every 256 bytes: byte 0 is 3, byte 1 is 10, byte 37
// is 262 & 0xFF = 6. A shifted or lost byte therefore changes the compared text.
std::string blockBytes(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char((i * 7 + 3) & 0xFF);
  return s;
}

// Builds the list afresh on each call. Callers rely on it giving the same cases in the same order
// for writing and for reading.
std::vector<ItemCase> itemCases() {
  return {
      {"empty", [](RecordWriter& w) { w.writeTag(itEmpty, modeSingle); },
       [](RecordReader& r) { r.dbExpect(itEmpty, modeSingle); }},
      {"byte",
       [](RecordWriter& w) {
         w.writeTag(itByte, modeSingle);
         w.writeByte(0xAB);
       },
       [](RecordReader& r) {
         r.dbExpect(itByte, modeSingle);
         EXPECT_EQ(r.dbReadByte(), 0xAB);
       }},
      {"counted alternate bytes",
       [](RecordWriter& w) {
         w.writeTag(itByteAlt, modeCounted);
         // A counted item stores its count before the values, and the reader takes that count with
         // dbReadInt.
         w.writeInt(3);
         for (uint8_t b : {1, 0, 255}) w.writeByte(b);
       },
       [](RecordReader& r) {
         r.dbExpect(itByteAlt, modeCounted);
         ASSERT_EQ(r.dbReadInt(), 3);
         for (uint8_t b : {1, 0, 255}) EXPECT_EQ(r.dbReadByte(), b);
       }},
      {"word",
       [](RecordWriter& w) {
         w.writeTag(itWord, modeSingle);
         w.writeWord(0xBEEF);
       },
       [](RecordReader& r) {
         r.dbExpect(itWord, modeSingle);
         EXPECT_EQ(r.dbReadWord(), 0xBEEF);
       }},
      {"reals",
       [](RecordWriter& w) {
         w.writeTag(itReal, modeCounted);
         w.writeInt(2);
         w.writeReal(realFromDouble(-2.5));
         // A default-constructed RealBytes is written and compared byte for byte, not through a
         // double.
         w.writeReal(RealBytes{});
       },
       [](RecordReader& r) {
         r.dbExpect(itReal, modeCounted);
         ASSERT_EQ(r.dbReadInt(), 2);
         EXPECT_EQ(doubleFromReal(r.dbReadReal()), -2.5);
         EXPECT_EQ(r.dbReadReal(), RealBytes{});
       }},
      {"counted integers",
       [](RecordWriter& w) {
         w.writeTag(itInteger, modeCounted);
         w.writeInt(5);
         // Small, negative and extreme 32-bit values, down to INT32_MIN, each read back in order.
         for (int32_t v : {0, 127, -300, -16777217, INT32_MIN}) w.writeInt(v);
       },
       [](RecordReader& r) {
         r.dbExpect(itInteger, modeCounted);
         ASSERT_EQ(r.dbReadInt(), 5);
         for (int32_t v : {0, 127, -300, -16777217, INT32_MIN}) EXPECT_EQ(r.dbReadInt(), v);
       }},
      {"list of alternate integers",
       [](RecordWriter& w) {
         // A list has no count: the values run until writeEnd. The reader's loop relies on
         // dbMoreItems returning false at the end byte and taking it, since the sentinel is read
         // next.
         w.writeTag(itIntegerAlt, modeList);
         for (int32_t v : {5, 300, -1}) w.writeInt(v);
         w.writeEnd();
       },
       [](RecordReader& r) {
         r.dbExpect(itIntegerAlt, modeList);
         std::vector<int32_t> got;
         while (r.dbMoreItems()) got.push_back(r.dbReadInt());
         EXPECT_EQ(got, (std::vector<int32_t>{5, 300, -1}));
       }},
      {"set",
       [](RecordWriter& w) {
         const uint8_t bits[3] = {0x81, 0x00, 0x7E};
         w.writeTag(itSet, modeSingle);
         w.writeSet(bits, 3);
       },
       [](RecordReader& r) {
         r.dbExpect(itSet, modeSingle);
         uint8_t bits[5] = {9, 9, 9, 9, 9};
         int32_t count = 0;
         // Three bytes on file give a count of 24 bits. The two bytes the file lacks are set to
         // zero over the 9s put there beforehand.
         r.dbReadSet(bits, 5, count);  // shorter on file: zero-filled
         EXPECT_EQ(count, 24);
         EXPECT_EQ(std::vector<uint8_t>(bits, bits + 5),
                   (std::vector<uint8_t>{0x81, 0x00, 0x7E, 0, 0}));
       }},
      {"string cut on reading",
       [](RecordWriter& w) {
         w.writeTag(itString, modeSingle);
         w.writeStr("hello, world");
       },
       [](RecordReader& r) {
         r.dbExpect(itString, modeSingle);
         ShortString s;
         r.dbReadStr(s, 5);  // the rest is read and dropped
         EXPECT_EQ(s, "hello");
       }},
      {"runs of strings",
       [](RecordWriter& w) {
         // The bytes follow the pattern: a byte giving how many strings follow, an integer, then
         // those strings; a zero byte ends the runs. Here that is 2, 10, "a", "" and then 1, -3,
         // "d", and the reader takes the same fields one by one.
         w.writeTag(itString, modeRuns);
         w.writeByte(2);
         w.writeInt(10);
         w.writeStr("a");
         w.writeStr("");
         w.writeByte(1);
         w.writeInt(-3);
         w.writeStr("d");
         w.writeByte(0);
       },
       [](RecordReader& r) {
         r.dbExpect(itString, modeRuns);
         ShortString s;
         EXPECT_EQ(r.dbReadByte(), 2);
         EXPECT_EQ(r.dbReadInt(), 10);
         r.dbReadStr(s, 255);
         EXPECT_EQ(s, "a");
         r.dbReadStr(s, 255);
         EXPECT_EQ(s, "");
         EXPECT_EQ(r.dbReadByte(), 1);
         EXPECT_EQ(r.dbReadInt(), -3);
         r.dbReadStr(s, 255);
         EXPECT_EQ(s, "d");
         EXPECT_EQ(r.dbReadByte(), 0);
       }},
      {"list of alternate strings",
       [](RecordWriter& w) {
         w.writeTag(itStringAlt, modeList);
         w.writeStr("x");
         w.writeStr("yz");
         w.writeEnd();
       },
       [](RecordReader& r) {
         r.dbExpect(itStringAlt, modeList);
         ShortString s;
         ASSERT_TRUE(r.dbMoreItems());
         r.dbReadStr(s, 255);
         EXPECT_EQ(s, "x");
         ASSERT_TRUE(r.dbMoreItems());
         r.dbReadStr(s, 255);
         EXPECT_EQ(s, "yz");
         EXPECT_FALSE(r.dbMoreItems());
       }},
      {"string and integer",
       [](RecordWriter& w) {
         w.writeTag(itStringInt, modeSingle);
         w.writeStr("name");
         w.writeInt(42);
       },
       [](RecordReader& r) {
         r.dbExpect(itStringInt, modeSingle);
         ShortString s;
         r.dbReadStr(s, 255);
         EXPECT_EQ(s, "name");
         EXPECT_EQ(r.dbReadInt(), 42);
       }},
      {"named items with and without size",
       [](RecordWriter& w) {
         w.writeTag(itNamed, modeCounted);
         w.writeInt(2);
         // Exact records the item's size, which reads back as 3 for the tag and word inside.
         // Unrecorded, below, reads back as 0, and its empty name comes back as a single space.
         w.beginNamed("sized", SizeField::Exact);
         w.writeTag(itWord, modeSingle);
         w.writeWord(7);
         w.endNamed();
         w.beginNamed("", SizeField::Unrecorded);  // an empty name is stored as a space
         w.writeTag(itByte, modeSingle);
         w.writeByte(8);
         w.endNamed();
       },
       [](RecordReader& r) {
         r.dbExpect(itNamed, modeCounted);
         ASSERT_EQ(r.dbReadInt(), 2);
         BoundedString<31> name;
         int32_t size = -1;
         r.dbReadItemHead(name, size);
         EXPECT_EQ(name, "sized");
         EXPECT_EQ(size, 3);
         r.dbExpect(itWord, modeSingle);
         EXPECT_EQ(r.dbReadWord(), 7);
         r.dbReadItemHead(name, size);
         EXPECT_EQ(name, " ");
         EXPECT_EQ(size, 0);
         r.dbExpect(itByte, modeSingle);
         EXPECT_EQ(r.dbReadByte(), 8);
       }},
      {"word pair",
       [](RecordWriter& w) {
         w.writeTag(itWordPair, modeSingle);
         w.writeWord(1);
         w.writeWord(2);
       },
       [](RecordReader& r) {
         r.dbExpect(itWordPair, modeSingle);
         EXPECT_EQ(r.dbReadWord(), 1);
         EXPECT_EQ(r.dbReadWord(), 2);
       }},
      {"list of blocks",
       [](RecordWriter& w) {
         w.writeTag(itBlock, modeList);
         for (size_t n : {size_t(1), size_t(3000), size_t(100)}) {
           std::string b = blockBytes(n);
           w.writeInt(int32_t(n));
           w.writeBytes(b.data(), n);
         }
         w.writeEnd();
       },
       [](RecordReader& r) {
         r.dbExpect(itBlock, modeList);
         for (size_t n : {size_t(1), size_t(3000), size_t(100)}) {
           ASSERT_TRUE(r.dbMoreItems());
           ASSERT_EQ(r.dbReadInt(), int32_t(n));
           std::string got(n, '\0');
           r.dbReadBlock(got.data(), int32_t(n));
           EXPECT_EQ(got, blockBytes(n));
         }
         EXPECT_FALSE(r.dbMoreItems());
       }},
      {"record of typed items",
       [](RecordWriter& w) {
         // A record starts with the raw kTagRecord byte, which the reader accepts as a list of
         // typed items. The nested typed item holds a tagged string, and writeEnd closes the
         // record.
         w.writeByte(kTagRecord);
         w.writeTag(itInteger, modeSingle);
         w.writeInt(-5);
         w.writeTag(itTyped, modeSingle);
         w.writeTag(itString, modeSingle);
         w.writeStr("in");
         w.writeEnd();
       },
       [](RecordReader& r) {
         r.dbExpect(itTyped, modeList);
         r.dbExpect(itInteger, modeSingle);
         EXPECT_EQ(r.dbReadInt(), -5);
         r.dbExpect(itTyped, modeSingle);
         r.dbExpect(itString, modeSingle);
         ShortString s;
         r.dbReadStr(s, 255);
         EXPECT_EQ(s, "in");
         EXPECT_FALSE(r.dbMoreItems());
       }},
      {"a vast count of empty values",
       [](RecordWriter& w) {
         // Empty values take no bytes, so the sentinel follows the count directly even for
         // INT32_MAX of them. A read or skip reaches it only if it takes no bytes for the values.
         w.writeTag(itEmpty, modeCounted);
         w.writeInt(INT32_MAX);
       },
       [](RecordReader& r) {
         r.dbExpect(itEmpty, modeCounted);
         EXPECT_EQ(r.dbReadInt(), INT32_MAX);
       }},
  };
}

// Written after every case; 0x5A must turn up exactly where each read or skip stops.
constexpr uint8_t kSentinel = 0x5A;

// Padding block sizes that put the items at different places relative to the 2048-byte buffer.
struct Layout {
  // Bytes in the leading block item, which shift every later item by that much.
  size_t padding;
  bool scrambled;
};

class RoundTrip : public kvtest::ReaderTest, public ::testing::WithParamInterface<Layout> {
 protected:
  void writePadding(RecordWriter& w) {
    // Even zero padding writes a tag and a length of 0, so every layout starts with one block item
    // for skipPadding to pass.
    w.writeTag(itBlock, modeSingle);
    std::string pad = blockBytes(GetParam().padding);
    w.writeInt(int32_t(pad.size()));
    w.writeBytes(pad.data(), pad.size());
  }
  void skipPadding() {
    reader.dbExpect(itBlock, modeSingle);
    reader.dbSkipValue(itBlock, modeSingle, 0);
  }
  // Each case followed by a sentinel byte, so a read or skip that takes too much or too little
  // shows at once.
  void writeCasesWithSentinels() {
    writeAndOpen(
        [&](RecordWriter& w) {
          writePadding(w);
          for (const ItemCase& c : itemCases()) {
            c.write(w);
            w.writeByte(kSentinel);
          }
        },
        GetParam().scrambled);
    skipPadding();
  }
};

TEST_P(RoundTrip, EveryKindReadsBack) {
  writeCasesWithSentinels();
  for (const ItemCase& c : itemCases()) {
    SCOPED_TRACE(c.name);
    c.read(reader);
    ASSERT_EQ(reader.dbReadByte(), kSentinel);
  }
}

// Only the tag is read. dbSkipValue must work out from type and mode alone how many bytes the
// value takes, ending at the sentinel.
TEST_P(RoundTrip, EveryKindIsSkippedByParsing) {
  writeCasesWithSentinels();
  for (const ItemCase& c : itemCases()) {
    SCOPED_TRACE(c.name);
    uint8_t type = 0, mode = 0;
    reader.dbReadTag(type, mode);
    reader.dbSkipValue(type, mode, 0);
    ASSERT_EQ(reader.dbReadByte(), kSentinel);
  }
}

// The cases as named items of one list, with the size recorded exactly, reserved or not at all;
// dbFind reaches each from the start of the list, and the END marker after it.
TEST_P(RoundTrip, NamedItemsAreFoundBySizeAndByParsing) {
  // Item i gets sizings[i % 3], so the sizings are spread across the kinds: item0 exact, item1
  // reserved, item2 unrecorded, item3 exact again.
  const SizeField sizings[] = {SizeField::Exact, SizeField::Reserved, SizeField::Unrecorded};
  auto cases = itemCases();
  writeAndOpen(
      [&](RecordWriter& w) {
        writePadding(w);
        for (size_t i = 0; i < cases.size(); ++i) {
          w.beginNamed("item" + std::to_string(i), sizings[i % 3]);
          cases[i].write(w);
          w.endNamed();
        }
        w.writeEndMarker();
      },
      GetParam().scrambled);
  skipPadding();
  int32_t listStart = reader.dbPos();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Each search starts again from the first item, so dbFindQuiet has to pass every earlier item,
    // with whichever sizing it was written.
    reader.dbSeek(listStart);
    ASSERT_TRUE(reader.dbFindQuiet("item" + std::to_string(i)));
    cases[i].read(reader);
  }
  reader.dbSeek(listStart);
  EXPECT_FALSE(reader.dbFindQuiet("absent"));  // stops after the list's end byte ...
  reader.dbFind("END");                        // ... where the END marker is found
  // No error box came from either search or from the reads.
  EXPECT_TRUE(boxes.empty());
}

// Plain files with paddings 0, 2030 and 2047, and scrambled files with 0, 2030 and 5000; each
// layout runs all three tests.
INSTANTIATE_TEST_SUITE_P(Layouts, RoundTrip,
                         ::testing::Values(Layout{0, false}, Layout{2030, false},
                                           Layout{2047, false}, Layout{0, true}, Layout{2030, true},
                                           Layout{5000, true}));

// A recorded size is trusted: an item whose value could not be parsed is still passed.
class SkipBySize : public kvtest::ReaderTest {};

// With an Exact size, dbFindQuiet passes "odd" by its size and finds "next". Unrecorded, it has to
// parse the type-40 tag, which throws kv::EInvalidKFF and shows one "Illegal item type" box.
TEST_F(SkipBySize, SizedItemsArePassedWithoutParsing) {
  auto writeItems = [](SizeField sizing) {
    return [sizing](RecordWriter& w) {
      w.beginNamed("odd", sizing);
      w.writeByte(makeTag(40, modeSingle));  // an illegal type, and bytes no parser knows
      w.writeBytes("\x01\x02\x03", 3);
      w.endNamed();
      w.beginNamed("next", SizeField::Exact);
      w.writeTag(itByte, modeSingle);
      w.writeByte(1);
      w.endNamed();
      w.writeEnd();
    };
  };
  // Each writing goes to its own file name.
  writeAndOpen(writeItems(SizeField::Exact), false, "sized.kvz");
  EXPECT_TRUE(reader.dbFindQuiet("next"));
  reader.dbClose();
  writeAndOpen(writeItems(SizeField::Unrecorded), false, "unsized.kvz");
  EXPECT_THROW(reader.dbFindQuiet("next"), kv::EInvalidKFF);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Illegal item type");
}

}  // namespace
