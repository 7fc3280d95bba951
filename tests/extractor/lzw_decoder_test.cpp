// The LZW decoder on small code streams written code by code, inside one-entry archives.
#include <string>
#include <vector>

#include "tests/extractor/archive_fixture.h"
#include "tests/extractor/lzw_streams.h"

namespace kvtest {
namespace {

// Builds a whole archive with one entry, E.BIN, of the given method and declared size, its data
// list made of `blocks`. `after` goes between that record and the trailer, so a second entry can
// follow and show whether the reader stopped at the right place after the LZW data.
std::string oneEntryArchive(int32_t method, const std::vector<Bytes>& blocks, int32_t size,
                            const Bytes& after = "") {
  EntryHeader h;
  h.method = method;
  h.size = size;
  h.fullName = "E.BIN";
  return archiveHeader() + entryRecord("E.BIN", h, blocks) + after + archiveTrailer();
}

// A stored record whose declared size is the length of `data`, with `data` as its one block. It is
// spliced in as NEXT.TXT after the entry under test.
std::string storedEntry(const std::string& name, const std::string& data) {
  EntryHeader h;
  h.size = int32_t(data.size());
  h.fullName = name;
  return entryRecord(name, h, {data});
}

// For streams whose widths are set by hand rather than by packStream. For example,
// withWidths({{256,9}}, 254, 65, 9, {{66,10},{257,10}}) writes a clear, then 254 'A' codes at 9
// bits, then B and the end code at 10 bits.
std::vector<WideCode> withWidths(std::vector<WideCode> head, size_t repeats, int32_t code,
                                 int width, std::vector<WideCode> tail) {
  for (size_t i = 0; i < repeats; ++i) head.push_back({code, width});
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// A case either decodes to `expected` or must throw and show one box whose text is `error`.
struct StreamCase {
  const char* name;
  int32_t method;
  std::string stream;
  std::string expected;  // decoded bytes when error is empty
  std::string error;     // the format error's message, or empty
};

// In "clear mid-stream", 65 and 66 give "AB" and define 258 = "AB". The clear drops that table, so
// after 67 ('C') the code 258 is the one being defined: "C" plus its own first byte gives "CC",
// for "ABCCC" in all. In the width cases, the 254 A codes after a clear define 258..510 (the first
// defines nothing). Method 2 then widens, since 511 - 2 = 509 < 510. Method 1 needs 255 codes to
// reach 511. In the same way, 3838 codes under method 1 define up to 4094, and one more would need
// 13 bits.
std::vector<StreamCase> streamCases() {
  const std::string a254(254, 'A'), a255(255, 'A');
  return {
      {"ABAB", 2, packCodes(nineBit({256, 65, 66, 258, 257})), "ABAB", ""},
      {"AAA uses the code being defined", 2, packCodes(nineBit({256, 65, 258, 257})), "AAA", ""},
      {"clear and end only", 1, packCodes(nineBit({256, 257})), "", ""},
      {"clear mid-stream", 1, packCodes(nineBit({256, 65, 66, 256, 67, 258, 257})), "ABCCC", ""},
      {"no clear first", 2, packCodes(nineBit({65, 66, 257})), "", "Illegal code"},
      {"string code after clear", 2, packCodes(nineBit({256, 258, 257})), "", "Illegal code"},
      {"clear after clear", 2, packCodes(nineBit({256, 256, 257})), "", "Illegal code"},
      {"undefined code past the next", 2, packCodes(nineBit({256, 65, 300, 257})), "",
       "Illegal code"},
      // Method 2 widens after defining 510, method 1 after 511.
      {"method 2 widens after 510", 2,
       packCodes(withWidths({{256, 9}}, 254, 65, 9, {{66, 10}, {257, 10}})), a254 + "B", ""},
      {"method 1 widens after 511", 1,
       packCodes(withWidths({{256, 9}}, 255, 65, 9, {{66, 10}, {257, 10}})), a255 + "B", ""},
      {"clear at 10 bits goes back to 9", 2,
       packCodes(withWidths({{256, 9}}, 254, 65, 9, {{256, 10}, {66, 9}, {67, 9}, {257, 9}})),
       a254 + "BC", ""},
      // The 13th bit is never reached: 3838 data codes fill a method 1 table, 3837 method 2.
      {"method 1 full table", 1, packStream(join({{256}, repeated(65, 3838), {257}}), 1),
       std::string(3838, 'A'), ""},
      {"method 1 table overflow", 1, packStream(join({{256}, repeated(65, 3839), {257}}), 1), "",
       "Too large a code"},
      {"method 2 full table", 2, packStream(join({{256}, repeated(65, 3837), {257}}), 2),
       std::string(3837, 'A'), ""},
      {"method 2 table overflow", 2, packStream(join({{256}, repeated(65, 3838), {257}}), 2), "",
       "Too large a code"},
  };
}

class LzwStreamTest : public ArchiveTest {};

// Each case rewrites s.kvz and clears the boxes of the one before.
TEST_F(LzwStreamTest, DecodesOrRefusesEachStream) {
  for (const StreamCase& c : streamCases()) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    const std::string name = "s.kvz";
    // The declared size is the expected length, which is 0 for the refused streams. NEXT.TXT
    // afterwards shows the data list was used up exactly.
    put(name, oneEntryArchive(c.method, {c.stream}, int32_t(c.expected.size()),
                              storedEntry("NEXT.TXT", "next")));
    if (c.error.empty()) {
      std::vector<Extracted> got = extractAll(winPath(name));
      ASSERT_EQ(got.size(), 2u);
      EXPECT_EQ(got[0].content, c.expected);
      EXPECT_EQ(got[0].bytesWritten, int32_t(c.expected.size()));
      EXPECT_EQ(got[1].content, "next");
      EXPECT_TRUE(boxes.empty());
    } else {
      EXPECT_THROW(extractAll(winPath(name)), kv::EInvalidKFF);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.error);
      // The caption tells where in the archive the bad code was found.
      EXPECT_NE(boxes[0].caption.find(" at byte "), std::string::npos);
      // The throw left the archive open, so it is closed before the next case writes s.kvz again.
      reader.dbClose();
    }
  }
}

// Strings that repeat the code being defined grow by one byte each: 300 codes give 45150 bytes,
// several output buffers and a code width of 10.
TEST_F(LzwStreamTest, LongOutputCrossesOutputBuffers) {
  // Each code from 258 on is the code being defined: the previous string plus its first byte, so
  // one byte longer. The 300 data codes give 1 + 2 + ... + 300 = 300 * 301 / 2 = 45150 bytes.
  // Codes past 510 are written at 10 bits.
  std::vector<int32_t> codes = {256, 65};
  for (int32_t c = 258; c < 258 + 299; ++c) codes.push_back(c);
  codes.push_back(257);
  const std::string stream = packStream(codes, 2);
  const std::string expected(300 * 301 / 2, 'A');
  put("long.kvz", oneEntryArchive(2, blocksOf(stream, 100), int32_t(expected.size())));
  std::vector<Extracted> got = extractAll(winPath("long.kvz"));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].content, expected);
  EXPECT_TRUE(boxes.empty());
}

struct EndCase {
  const char* name;
  std::vector<Bytes> blocks;
  std::string expected;
};

// Data that runs out before the end code, also in the middle of a code: the box, the bytes
// decoded so far, and nothing read past the data list (the next entry extracts).
TEST_F(LzwStreamTest, DataEndingEarlyIsReportedAndTheNextEntryExtracts) {
  // Five 9-bit codes are 45 bits, padded to 6 bytes.
  const std::string abab = packCodes(nineBit({256, 65, 66, 258, 257}));
  // Dropping the last byte leaves 40 bits: four whole codes ("ABAB") and 4 bits of the end code.
  // The first 3 bytes are 24 bits: the clear, 65 and 6 bits of 66, so only "A". Those bytes are
  // given as 1-byte blocks, so the cut code spans blocks.
  const std::vector<EndCase> cases = {
      {"no end code", {packCodes(nineBit({256, 65, 66}))}, "AB"},
      {"cut inside the end code", {abab.substr(0, abab.size() - 1)}, "ABAB"},
      {"cut inside a code, over blocks", blocksOf(abab.substr(0, 3), 1), "A"},
      {"no data at all", {}, ""},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    ScriptedConsole::output().clear();
    // The declared size is 4 in every case, whatever the data holds.
    put("e.kvz", oneEntryArchive(1, c.blocks, 4, storedEntry("NEXT.TXT", "next")));
    std::vector<Extracted> got = extractAll(winPath("e.kvz"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].content, c.expected);
    EXPECT_EQ(got[1].content, "next");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"***Unexpected end of data"});
    // No bytes follow an end code here, so no residual count may be printed.
    EXPECT_EQ(consoleOutput().find("residual"), std::string::npos);
  }
}

// Bytes after the end code: the count, the question, and with Yes the rest of the data list is
// passed over so the following entry extracts.
TEST_F(LzwStreamTest, ResidualBytesAskToContinue) {
  const std::string abab = packCodes(nineBit({256, 65, 66, 258, 257}));
  struct Case {
    const char* name;
    std::vector<Bytes> blocks;
    const char* line;
  };
  // Only the bytes left in the current block are counted: "xy" gives 2. With Yes, the "more" block
  // is passed over.
  const std::vector<Case> cases = {
      {"spare bytes in the block", {abab + "xyz"}, "residual byte count=3\n"},
      {"spare bytes and another block", {abab + "xy", "more"}, "residual byte count=2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    ScriptedConsole::output().clear();
    // Answers the "Continue?" question with Yes.
    yesNoAnswers = {true};
    put("r.kvz", oneEntryArchive(2, c.blocks, 4, storedEntry("NEXT.TXT", "next")));
    std::vector<Extracted> got = extractAll(winPath("r.kvz"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].content, "ABAB");
    EXPECT_EQ(got[1].content, "next");
    EXPECT_EQ(consoleOutput(), c.line);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Continue?");
    EXPECT_EQ(boxes[0].flags & 0xF, unsigned(host::kBoxYesNo));
  }
}

// With No, the spare bytes become a format error. The "ABAB" decoded before the question stays
// written in out/E.BIN.
TEST_F(LzwStreamTest, ResidualBytesAndNoIsAFormatError) {
  const std::string abab = packCodes(nineBit({256, 65, 66, 258, 257}));
  put("r.kvz", oneEntryArchive(2, {abab + "xyz"}, 4));
  yesNoAnswers = {false};
  EXPECT_THROW(extractAll(winPath("r.kvz")), kv::EInvalidKFF);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Continue?", "Wrongly formatted data"}));
  EXPECT_EQ(readFile(dir.path() + "/out/E.BIN"), "ABAB");
}

}  // namespace
}  // namespace kvtest
