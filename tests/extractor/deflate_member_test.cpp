// Method 3 entries: zlib streams through the inflate adapter and the chunk supply.
#include <zlib.h>

#include <string>
#include <vector>

#include "foundation/syst.h"
#include "tests/extractor/archive_fixture.h"

namespace kvtest {
namespace {

std::string sampleText(size_t n) {
  std::string s;
  uint32_t x = 12345;
  while (s.size() < n) {
    x = x * 1103515245u + 12345u;
    s += "word" + std::to_string((x >> 16) % 97) + (x & 0x100 ? "\n" : " ");
  }
  s.resize(n);
  return s;
}

std::string zlibStream(const std::string& data, int windowBits = 15) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string storedEntry(const std::string& name, const std::string& data) {
  EntryHeader h;
  h.size = int32_t(data.size());
  h.fullName = name;
  return entryRecord(name, h, {data});
}

std::string deflateArchive(const std::vector<Bytes>& blocks, int32_t size) {
  EntryHeader h;
  h.method = 3;
  h.size = size;
  h.fullName = "DOCS\\D.TXT";
  return archiveHeader() + entryRecord("D.TXT", h, blocks) + storedEntry("NEXT.TXT", "next") +
         archiveTrailer();
}

class DeflateMemberTest : public ArchiveTest {
 protected:
  // The console lines inflateMember writes for a zlib message and a result code.
  std::string errorLine(int32_t code) {
    return kv::errorText(code, archive.archiveName).str() + "\n";
  }
};

struct GoodCase {
  const char* name;
  std::string data;
  size_t blockSize;
};

// A stream that decodes to the recorded size: no console lines, the list's end byte taken, the
// record and the next entry read normally.
TEST_F(DeflateMemberTest, GoodStreamsDecodeWhateverTheBlocks) {
  const std::vector<GoodCase> cases = {
      {"one block", sampleText(60000), 32767},
      {"100-byte blocks", sampleText(60000), 100},
      {"1-byte blocks", sampleText(3000), 1},
      {"empty file", "", 32767},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedConsole::output().clear();
    const std::string z = zlibStream(c.data);
    put("d.kvz", deflateArchive(blocksOf(z, c.blockSize), int32_t(c.data.size())));
    std::vector<Extracted> got = extractAll(winPath("d.kvz"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].content, c.data);
    EXPECT_EQ(got[0].bytesWritten, int32_t(c.data.size()));
    EXPECT_EQ(got[1].content, "next");
    EXPECT_EQ(consoleOutput(), "");
    EXPECT_TRUE(boxes.empty());
  }
}

// Broken streams: zlib's message and the error text line; the rest of the entry's data is
// passed over (no format error on the unread blocks) and the next entry extracts.
TEST_F(DeflateMemberTest, BrokenStreamsAreReportedAndSkipped) {
  const std::string data = sampleText(40000);
  const std::string z = zlibStream(data);
  std::string badType = z;
  badType[2] = 0x07;  // final block of the invalid type 3
  std::string badCheck = z;
  badCheck.back() = char(badCheck.back() ^ 0x55);
  struct Case {
    const char* name;
    std::string stream;
    const char* message;  // zlib's, or empty
    int32_t code;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"raw deflate without the header", zlibStream(data, -15), "incorrect header check", -3, ""},
      {"invalid block type", badType, "invalid block type", -3, ""},
      {"wrong data check", badCheck, "incorrect data check", -3, data},
      {"data cut short", z.substr(0, z.size() / 2), "", -5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedConsole::output().clear();
    put("b.kvz", deflateArchive(blocksOf(c.stream, 100), int32_t(data.size())));
    std::vector<Extracted> got = extractAll(winPath("b.kvz"));
    ASSERT_EQ(got.size(), 2u);
    if (c.code == -5) {
      EXPECT_LT(got[0].content.size(), data.size());
      EXPECT_EQ(got[0].content, data.substr(0, got[0].content.size()));
    } else {
      EXPECT_EQ(got[0].content, c.written);
    }
    EXPECT_EQ(got[0].bytesWritten, int32_t(got[0].content.size()));
    EXPECT_EQ(got[1].content, "next");
    const std::string messageLine = *c.message ? std::string(c.message) + "\n" : "";
    EXPECT_EQ(consoleOutput(), messageLine + errorLine(c.code));
    EXPECT_TRUE(boxes.empty());
  }
}

// Bytes after the end of the stream, in a block of their own, are not part of any entry: the
// list's end byte must follow the stream.
TEST_F(DeflateMemberTest, BlockAfterTheStreamIsAFormatError) {
  const std::string z = zlibStream("abc");
  put("t.kvz", deflateArchive({z, "junk"}, 3));
  EXPECT_THROW(extractAll(winPath("t.kvz")), kv::EInvalidKFF);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"expected item type 0"});
}

}  // namespace
}  // namespace kvtest
