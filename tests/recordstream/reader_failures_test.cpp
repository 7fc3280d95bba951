// Format errors (box, then EInvalidKFF, reader still usable), read failures (box, then the exit
// code), block reads and seeks around the buffer.
#include <cerrno>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "host/syscalls.h"
#include "tests/recordstream/reader_fixture.h"

namespace {

using kv::RecordWriter;
using kvtest::rawHeader;
using namespace kv;

// Fixture for errors that must leave the reader usable: each must raise EInvalidKFF and show
// exactly one box whose text is the exception's message.
class FormatErrorTest : public kvtest::ReaderTest {
 protected:
  // Runs `op`, which must raise a format error, and returns its one box.
  template <typename Op>
  kvtest::CapturedBox formatError(Op&& op) {
    // Cleared first so that only the boxes raised by `op` are counted.
    boxes.clear();
    try {
      op();
      ADD_FAILURE() << "no format error";
    } catch (const EInvalidKFF& e) {
      EXPECT_EQ(boxes.size(), 1u);
      if (!boxes.empty()) {
        EXPECT_EQ(boxes.back().text, e.what());
      }
    }
    // An empty box is returned when none was shown, so the caller's text and caption checks fail
    // instead of reading past the end of the vector.
    return boxes.empty() ? kvtest::CapturedBox{} : boxes.back();
  }
};

TEST_F(FormatErrorTest, WrongTagNamesTheExpectedTagAndTheOffendingByte) {
  // rawHeader is 20 bytes, so the tag 0x0E is at offset 20; the next two bytes are used below as a
  // byte item with value 7.
  std::string path = rawFile(rawHeader(" ZIP") + "\x0E\x02\x07");  // body starts at offset 20
  openGood(path);
  auto box = formatError([&] { reader.dbExpect(itTyped, modeList); });
  EXPECT_EQ(box.text, "expected item type 207");
  // The caption names the offset of the mismatching tag byte (20), not the position after it.
  EXPECT_EQ(box.caption, path + " at byte 20");
  EXPECT_EQ(box.flags, host::kBoxOk | host::kBoxIconError | host::kBoxTaskModal);
  // The reader survives, positioned after the consumed byte.
  ASSERT_NE(reader.currentReader, nullptr);
  // The tag byte was consumed before the error was raised, so reading resumes at 21, where 0x02
  // 0x07 decodes as a single byte item of value 7.
  EXPECT_EQ(reader.dbPos(), 21);
  reader.dbExpect(itByte, modeSingle);
  EXPECT_EQ(reader.dbReadByte(), 7);
}

TEST_F(FormatErrorTest, NumbersOutOfRange) {
  writeAndOpen([](RecordWriter& w) {
    // 32767 and -32768 are the 16-bit limits; 32768 and -32769 are each one beyond them, so only
    // the first two small-int reads succeed.
    for (int32_t v : {32767, -32768, 32768, -32769}) w.writeInt(v);
    // As in the codec test, E = 129 + 254/2 = 256, which does not fit the exponent byte.
    w.writeInt(254);  // a real whose exponent byte would be 256
    w.writeByte(0x01);
  });
  EXPECT_EQ(reader.dbReadSmallInt(), 32767);
  EXPECT_EQ(reader.dbReadSmallInt(), -32768);
  // Each failed read consumes its number, so the next call reads the following value rather than
  // the same one again.
  EXPECT_EQ(formatError([&] { reader.dbReadSmallInt(); }).text, "Number out of range");
  EXPECT_EQ(formatError([&] { reader.dbReadSmallInt(); }).text, "Number out of range");
  EXPECT_EQ(formatError([&] { reader.dbReadReal(); }).text, "Number out of range");
}

TEST_F(FormatErrorTest, SkippingRefusesWhatCannotBeSkipped) {
  struct Case {
    const char* what;
    std::string body;  // tag and value(s)
    const char* message;
  };
  // Bytes 0x82 0x00 form the varint -2, the same pattern as 0x85 0x00 for -5 in the codec test.
  const Case cases[] = {
      {"type 16", "\x10", "Illegal item type"},
      {"type 63 in a list", "\xFF\x01", "Illegal item type"},
      {"end tag as a value", std::string("\xCF\x0F\x00", 3), "Illegal item type"},
      // A negative block length would walk backwards over the same bytes for ever.
      {"negative block length", std::string("\x0E\x82\x00", 3), "Number out of range"},
      {"list of empty values not ended at once", "\xC1\x01", "expected item type 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Eight trailing 0x01 bytes keep the skip within the data, so it stops on the format error and
    // not on the end of the file, which would exit with 199.
    openGood(rawFile(rawHeader(" ZIP") + c.body + std::string(8, '\x01')));
    auto box = formatError([&] {
      uint8_t type = 0, mode = 0;
      reader.dbReadTag(type, mode);
      reader.dbSkipValue(type, mode, 0);
    });
    EXPECT_EQ(box.text, c.message);
  }
}

TEST_F(FormatErrorTest, FindReportsAnAbsentNameAfterTheListEnd) {
  std::string path = pathOf("w.kvz");
  writeAndOpen([](RecordWriter& w) {
    w.beginNamed("ONE", SizeField::Exact);
    w.writeTag(itByte, modeSingle);
    w.writeByte(1);
    w.endNamed();
    w.writeEndMarker();
  });
  int32_t start = reader.dbPos();
  auto box = formatError([&] { reader.dbFind("TWO"); });
  EXPECT_EQ(box.text, "TWO not found");
  int32_t afterListEnd = start + 8;  // 03 'ONE' 02 02 01, then the end byte
  EXPECT_EQ(reader.dbPos(), afterListEnd);
  // The caption points at the end byte, the last one consumed while looking for the name.
  EXPECT_EQ(box.caption, path + " at byte " + std::to_string(afterListEnd - 1));

  reader.dbSeek(start);
  // Here the search simply runs to the list end with no box, leaving the same position as the
  // failed search.
  reader.dbFind("");  // the empty name is never reported
  EXPECT_EQ(reader.dbPos(), afterListEnd);

  reader.dbSeek(start);
  // The name plus " not found" is 70 bytes, which is cut to 63.
  std::string longName(60, 'N');  // messages are cut to 63 bytes
  box = formatError([&] { reader.dbFind(longName); });
  EXPECT_EQ(box.text, (longName + " not found").substr(0, 63));
}

TEST_F(FormatErrorTest, WithoutACurrentReaderTheCaptionHasOnlyThePosition) {
  // The reader was never opened, so the caption has no path and the position is -1.
  auto box = formatError([&] { reader.dbFormatError("decoder failed"); });
  EXPECT_EQ(box.text, "decoder failed");
  EXPECT_EQ(box.caption, " at byte -1");
}

// --- read failures, block reads and seeks ---

// Counts the bytes asked of each read system call while installed.
std::vector<size_t> readRequests;
// Captured when the file is loaded, before any ScopedSyscall replaces the entry, so countingRead
// still reaches the real call.
ssize_t (*const realRead)(int, void*, size_t) = host::syscalls().read;
ssize_t countingRead(int fd, void* buf, size_t n) {
  readRequests.push_back(n);
  return realRead(fd, buf, n);
}
// Stands in for a read that fails with EIO; it returns -1 without touching the buffer.
ssize_t failingRead(int, void*, size_t) {
  errno = EIO;
  return -1;
}
off_t failingSeek(int, off_t, int) {
  errno = EIO;
  return -1;
}

class ReadTest : public kvtest::ReaderTest {
 protected:
  // A file whose body is `n` bytes 0, 1, 2, ... (mod 251), starting at offset 20.
  std::string patternFile(size_t n, bool scrambled = false) {
    std::string body(n, '\0');
    for (size_t i = 0; i < n; ++i) body[i] = char(i % 251);
    if (scrambled)
      for (char& c : body) c = char(scrambleByte(uint8_t(c)));
    // The header flag byte is 0x02 for a scrambled body and 0x03 for a plain one.
    return rawFile(rawHeader(" ZIP", scrambled ? 0x02 : 0x03) + body);
  }
  // Maps a file offset back to the pattern, e.g. offset 1000 gives (980 % 251) = 227.
  static uint8_t patternAt(int32_t offset) { return uint8_t((offset - 20) % 251); }

  // Returns the ProgramExit code, or -1 when `op` finishes without exiting.
  int exitCodeOf(const std::function<void()>& op) {
    try {
      op();
    } catch (const ProgramExit& e) {
      return e.code;
    }
    return -1;
  }
};

TEST_F(ReadTest, LongBlockFromMidBufferBypassesTheBufferAndContinues) {
  for (bool scrambled : {false, true}) {
    SCOPED_TRACE(scrambled);
    openGood(patternFile(9000, scrambled));
    reader.dbSeek(1000);
    std::vector<uint8_t> block(5000);
    {
      readRequests.clear();
      // Counting is active only for this block read; the guard restores the real call at the end
      // of the block.
      host::ScopedSyscall counting(&host::Syscalls::read, &countingRead);
      reader.dbReadBlock(block.data(), 5000);
      // The 1048 buffered bytes are copied, the remaining 3952 come in one direct read.
      EXPECT_EQ(readRequests, (std::vector<size_t>{3952}));
    }
    for (int32_t i = 0; i < 5000; ++i) ASSERT_EQ(block[size_t(i)], patternAt(1000 + i)) << i;
    // The position is 1000 + 5000, and the bytes that follow match the pattern, so the buffer is
    // reloaded after the direct read.
    EXPECT_EQ(reader.dbPos(), 6000);
    EXPECT_EQ(reader.dbReadByte(), patternAt(6000));
    EXPECT_EQ(reader.dbReadByte(), patternAt(6001));
  }
}

TEST_F(ReadTest, ShortBlockRemainderGoesThroughTheBuffer) {
  openGood(patternFile(9000));
  reader.dbSeek(2000);
  std::vector<uint8_t> block(1000);
  // Offsets 2000 to 2047 come from the buffer loaded at open; the remaining 952 bytes are read
  // through a reloaded buffer.
  reader.dbReadBlock(block.data(), 1000);
  for (int32_t i = 0; i < 1000; ++i) ASSERT_EQ(block[size_t(i)], patternAt(2000 + i));
  EXPECT_EQ(reader.dbPos(), 3000);
  EXPECT_EQ(reader.dbReadByte(), patternAt(3000));
  reader.dbReadBlock(block.data(), 0);  // nothing at all
  reader.dbReadBlock(block.data(), -5);
  // Zero and negative lengths move nothing, so only the single byte read at 3000 advances the
  // position.
  EXPECT_EQ(reader.dbPos(), 3001);
}

TEST_F(ReadTest, SeeksInsideTheBufferTouchNoFile) {
  openGood(patternFile(9000));
  readRequests.clear();
  host::ScopedSyscall counting(&host::Syscalls::read, &countingRead);
  // Offsets 20 to 2047 are all in the buffer filled at open, so neither this seek nor the seek
  // back to 20 issues a read.
  reader.dbSeek(2047);
  EXPECT_EQ(reader.dbReadByte(), patternAt(2047));
  reader.dbSeek(20);
  EXPECT_EQ(reader.dbReadByte(), patternAt(20));
  EXPECT_TRUE(readRequests.empty());
  reader.dbSeek(2048);  // just past the buffer: reloaded from there
  EXPECT_EQ(readRequests.size(), 1u);
  EXPECT_EQ(reader.dbReadByte(), patternAt(2048));
  // A seek back below 2048 is outside the reloaded buffer and reloads again.
  reader.dbSeek(30);
  EXPECT_EQ(reader.dbReadByte(), patternAt(30));
}

TEST_F(ReadTest, DataRunningOutEndsTheProgramWith199) {
  // 5000 body bytes starting at offset 20 make 5019 the last offset in the file.
  std::string path = patternFile(5000);  // the file ends at offset 5019
  struct Case {
    const char* what;
    std::function<void()> op;
    const char* lastByte;  // a seek names the byte before its target; reads the last one there was
  };
  std::vector<uint8_t> block(8000);
  const Case cases[] = {
      {"seek past the end", [&] { reader.dbSeek(7000); }, "6999"},
      {"direct block read ending part-way", [&] { reader.dbReadBlock(block.data(), 6000); },
       "5019"},
      {"buffered block read ending part-way",
       [&] {
         reader.dbSeek(4000);
         reader.dbReadBlock(block.data(), 1500);
       },
       "5019"},
      {"bytes read past the end",
       [&] {
         reader.dbSeek(5019);
         reader.dbReadByte();
         reader.dbReadByte();
       },
       "5019"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case reopens the file, so the state left by the previous exit does not carry over.
    openGood(path);
    boxes.clear();
    EXPECT_EQ(exitCodeOf(c.op), 199);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::string("Unexpected EOF at byte ") + c.lastByte);
    EXPECT_EQ(boxes[0].caption, "reading file " + path);
  }
}

TEST_F(ReadTest, ReadErrorEndsTheProgramWithItsCode) {
  std::string path = patternFile(5000);
  openGood(path);
  host::ScopedSyscall failing(&host::Syscalls::read, &failingRead);
  // The seek target is outside the buffer, so it forces a read, and that read fails.
  int code = exitCodeOf([&] { reader.dbSeek(3000); });
  EXPECT_EQ(code, int(host::winErrorFromErrno(EIO)));
  EXPECT_NE(code, 0);
  ASSERT_EQ(boxes.size(), 1u);
  // As with the end of the data, the message names the byte before the seek target.
  EXPECT_EQ(boxes[0].text, "I/O error " + std::to_string(code) + " at byte 2999");
  EXPECT_EQ(boxes[0].caption, "reading file " + path);
  EXPECT_EQ(boxes[0].flags, host::kBoxOk | host::kBoxIconError | host::kBoxTaskModal);
}

TEST_F(ReadTest, FailedRepositioningIsThePlatformsIoError) {
  openGood(patternFile(5000));
  {
    // A failed lseek raises the platform's EInOutError instead of showing a box and exiting.
    host::ScopedSyscall failing(&host::Syscalls::lseek, &failingSeek);
    try {
      reader.dbSeek(3000);
      ADD_FAILURE() << "no I/O error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.code(), int(host::winErrorFromErrno(EIO)));
    }
  }
  EXPECT_TRUE(boxes.empty());                     // not a read failure: no box of the reader's own
  // The buffer from opening is kept, so the next byte is still the first body byte at offset 20.
  EXPECT_EQ(reader.dbReadByte(), patternAt(20));  // the buffer is as it was
}

TEST_F(ReadTest, ReadingWithNoFileOpenIsTheEndOfTheData) {
  // With no file open, both a read and a seek report the end of the data at byte -1, each with its
  // own box.
  EXPECT_EQ(exitCodeOf([&] { reader.dbReadByte(); }), 199);
  EXPECT_EQ(exitCodeOf([&] { reader.dbSeek(10); }), 199);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Unexpected EOF at byte -1");
  EXPECT_EQ(boxes[0].caption, "reading file ");
}

}  // namespace
