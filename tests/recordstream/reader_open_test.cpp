// Opening and checking files: the header rules, ioStatus, the console line, the type text.
#include <string>

#include "tests/recordstream/reader_fixture.h"

namespace {

using kvtest::rawHeader;

// Adds one helper to kvtest::ReaderTest, whose reader, ioStatus, boxes and file helpers the tests
// below use.
class OpenTest : public kvtest::ReaderTest {
 protected:
  // Opens and returns what the console showed.
  std::string openCapturingConsole(const std::string& path, std::string_view quietMark) {
    ::testing::internal::CaptureStdout();
    reader.dbOpen(path, quietMark);
    // Flushed before the capture stops, so that console text the open produced is on stdout when
    // it is collected.
    host::consoleFlush();
    return ::testing::internal::GetCapturedStdout();
  }
};

// Neither failure prints anything, even with an empty mark rather than kQuietMark. Each sets its
// own status: kIoStatusEmptyName for the empty name and 2 for the missing file.
TEST_F(OpenTest, EmptyNameAndMissingFileLeaveNothingOpenAndSayNothing) {
  EXPECT_EQ(openCapturingConsole("", ""), "");
  EXPECT_EQ(ioStatus, kv::kIoStatusEmptyName);
  EXPECT_EQ(reader.currentReader, nullptr);

  EXPECT_EQ(openCapturingConsole(pathOf("missing.kvz"), ""), "");
  EXPECT_EQ(ioStatus, 2);
  EXPECT_EQ(reader.currentReader, nullptr);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(OpenTest, BadHeadersAreNotDatabaseFiles) {
  const std::string sig = "KESTROVA";
  // These are the eight bytes after the signature. With sig they make the 16-byte header, so the
  // first case is that header cut short by one byte.
  const std::string end = std::string("\x0D\x0A\x1A\x03", 4) + std::string(4, '\0');
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"15 bytes, header otherwise good", (sig + end).substr(0, 15)},
      {"one letter differs", "KESTRUVA" + end + "\x02\x01"},
      {"lower-case signature", "kestrova" + end + "\x02\x01"},
      {"0A in place of 0D", sig + std::string("\x0A\x0A\x1A\x03", 4) + std::string(8, '\0')},
      {"word other than 0A 1A", sig + std::string("\x0D\x0A\x1B\x03", 4) + std::string(8, '\0')},
      // Printable text up to offset 254: the 0D at 255 comes too late.
      {"text past offset 254", sig + std::string(247, 'T') + end},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = rawFile(c.bytes);
    // Without the quiet mark, the open prints one line naming the path as given. With the quiet
    // mark, the same status is set and nothing is printed.
    EXPECT_EQ(openCapturingConsole(path, "x"), path + " is not a Kestrova database file!\n");
    EXPECT_EQ(ioStatus, kv::kIoStatusNotDatabase);
    EXPECT_EQ(reader.currentReader, nullptr);
    EXPECT_EQ(openCapturingConsole(path, kv::kQuietMark), "");  // the quiet mark
    EXPECT_EQ(ioStatus, kv::kIoStatusNotDatabase);
  }
  EXPECT_TRUE(boxes.empty());
}

// The 0D sits at offset 8 + 246 = 254, the last place accepted. The rest of rawHeader's 16 bytes
// follows, then the byte item 02 07.
TEST_F(OpenTest, TerminatorAtOffset254IsStillGood) {
  std::string bytes = "KESTROVA" + std::string(246, 'T') + rawHeader("").substr(8) + "\x02\x07";
  openGood(rawFile(bytes));
  // 8 signature bytes, 246 text bytes and 8 end bytes put the body at 262.
  EXPECT_EQ(reader.dbPos(), 262);
  reader.dbExpect(kv::itByte, kv::modeSingle);
  EXPECT_EQ(reader.dbReadByte(), 7);
}

TEST_F(OpenTest, HeaderOnlyFileOpensAndRunsOutAtOnce) {
  std::string path = rawFile(rawHeader(""));
  ASSERT_EQ(kvtest::readFile(path).size(), 16u);
  openGood(path);
  EXPECT_EQ(reader.dbPos(), 16);
  // A 16-byte file has no body, so the first read ends the program with code 199 and one error
  // box. The box text names byte 15, while dbPos reported 16.
  try {
    reader.dbReadByte();
    FAIL() << "no exit";
  } catch (const kv::ProgramExit& e) {
    EXPECT_EQ(e.code, 199);
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unexpected EOF at byte 15");
  EXPECT_EQ(boxes[0].caption, "reading file " + path);
  EXPECT_EQ(boxes[0].flags, host::kBoxOk | host::kBoxIconError | host::kBoxTaskModal);

  boxes.clear();
  openGood(path);
  EXPECT_THROW(reader.dbSeek(16), kv::ProgramExit);  // a seek to the end of the file, too
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unexpected EOF at byte 15");
}

// Type text comes back without its leading space, and reading it does not move the position: after
// " ZIP" the body starts at 20, after "ZIP" at 19.
TEST_F(OpenTest, TypeTextWithOrWithoutSpaceAndPositionKept) {
  for (const char* text : {" ZIP", "ZIP"}) {
    openGood(rawFile(rawHeader(text) + "\x02\x2A"));
    kv::BoundedString<64> type;
    reader.dbTypeText(type);
    EXPECT_EQ(type, "ZIP");
    EXPECT_EQ(reader.dbPos(), int32_t(16 + std::string(text).size()));
    reader.dbExpect(kv::itByte, kv::modeSingle);
    EXPECT_EQ(reader.dbReadByte(), 0x2A);
    reader.dbClose();
  }
  // 101 characters of text are cut to the 64 that BoundedString<64> holds.
  openGood(rawFile(rawHeader(" " + std::string(100, 'L')) + "\x01"));
  kv::BoundedString<64> type;
  reader.dbTypeText(type);
  EXPECT_EQ(type, std::string(64, 'L'));
}

TEST_F(OpenTest, FlagsBitZeroClearMeansScrambledBody) {
  // The body bytes 02 41 (a byte item holding 0x41), stored through the substitution table.
  std::string scrambledBody = {char(kv::scrambleByte(0x02)), char(kv::scrambleByte(0x41))};
  // 0x00, 0x02 and 0xFE all have bit 0 clear. Only 0x01, below, marks a plain body, which is
  // written unscrambled.
  for (uint8_t flags : {0x00, 0x02, 0xFE}) {
    openGood(rawFile(rawHeader(" ZIP", flags) + scrambledBody));
    EXPECT_TRUE(reader.currentReader->scrambled);
    kv::BoundedString<64> type;
    reader.dbTypeText(type);  // header bytes are never mapped
    EXPECT_EQ(type, "ZIP");
    reader.dbExpect(kv::itByte, kv::modeSingle);
    EXPECT_EQ(reader.dbReadByte(), 0x41);
  }
  openGood(rawFile(rawHeader(" ZIP", 0x01) + "\x02\x41"));
  EXPECT_FALSE(reader.currentReader->scrambled);
  reader.dbExpect(kv::itByte, kv::modeSingle);
  EXPECT_EQ(reader.dbReadByte(), 0x41);
}

// A seek back into the header reloads it; in a scrambled file those bytes stay unmapped.
TEST_F(OpenTest, TypeTextOfAScrambledFileAfterTheFirstBuffer) {
  writeAndOpen(
      [](kv::RecordWriter& w) {
        std::string block(5000, 'b');
        w.writeBytes(block.data(), block.size());
      },
      true);
  // After this seek, dbTypeText has to reload the header. Afterwards the position is back at 4000,
  // with the body byte 'b' next.
  reader.dbSeek(4000);
  kv::BoundedString<64> type;
  reader.dbTypeText(type);
  EXPECT_EQ(type, "TEST");
  EXPECT_EQ(reader.dbPos(), 4000);
  EXPECT_EQ(reader.dbReadByte(), 'b');
}

TEST_F(OpenTest, HeaderLongIsKept) {
  std::string bytes = rawHeader(" ZIP");
  // The last four header bytes, 78 56 34 12, are read least-significant first, giving headerLong
  // 0x12345678.
  bytes.replace(bytes.size() - 4, 4, "\x78\x56\x34\x12");
  openGood(rawFile(bytes + "\x01"));
  EXPECT_EQ(reader.currentReader->headerLong, 0x12345678u);
}

// Each open replaces the current reader, so after b is opened, reads come from b. A failed quiet
// open then leaves no reader current, and dbClose and dbPos still work with none open, dbPos
// giving 0.
TEST_F(OpenTest, OnlyTheLastOpenedFileIsCurrent) {
  std::string a = rawFile(rawHeader(" ZIP") + "\x02\x0A", "a.kvz");
  std::string b = rawFile(rawHeader(" ZIP") + "\x02\x0B", "b.kvz");
  openGood(a);
  openGood(b);
  EXPECT_EQ(reader.currentReader->fileName, b);
  reader.dbExpect(kv::itByte, kv::modeSingle);
  EXPECT_EQ(reader.dbReadByte(), 0x0B);
  reader.dbOpen(pathOf("missing.kvz"), kv::kQuietMark);  // a failed open leaves none current
  EXPECT_EQ(reader.currentReader, nullptr);
  reader.dbClose();  // nothing to close: no effect
  EXPECT_EQ(reader.dbPos(), 0);
}

}  // namespace
