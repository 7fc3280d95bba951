// An entry whose data is split between two segment files at every possible point, for each
// decoder: the chunk supply follows the short continuation record into the next segment, so the
// decoder never notices, wherever the boundary falls (also between the last output byte and a
// stream's trailer or end code, and with an empty piece on either side).
#include <zlib.h>

#include <string>
#include <vector>

#include "tests/extractor/archive_fixture.h"
#include "tests/extractor/lzw_streams.h"

namespace kvtest {
namespace {

std::string zlibOf(const std::string& data) {
  uLongf n = compressBound(uLong(data.size()));
  std::string out(n, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &n,
                      reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), 9),
            Z_OK);
  out.resize(n);
  return out;
}

// "A", "AA", "AAA" ...: every code repeats the one being defined.
std::string growingRunStream(int n) {
  std::vector<int32_t> codes = {256, 65};
  for (int32_t c = 258; c < 258 + n - 1; ++c) codes.push_back(c);
  codes.push_back(257);
  return packStream(codes, 2);
}

struct SplitCase {
  const char* name;
  int32_t method;
  std::string stream;
  std::string expected;
};

class ArchiveSplitTest : public ArchiveTest {
 protected:
  // Segment 1 holds the entry's first piece and the short continuation; segment 2 the second
  // piece (same name, date and time, piece number 2) and one more entry.
  void writeSegments(const SplitCase& c, size_t split) {
    EntryHeader h;
    h.method = c.method;
    h.size = int32_t(c.expected.size());
    h.fullName = "DATA\\SPLIT.TXT";
    EntryHeader piece = h;
    piece.segment = 2;
    EntryHeader after;
    after.size = 5;
    after.fullName = "AFTER.TXT";
    put("X.R01", archiveHeader() +
                     entryRecord("SPLIT.TXT", h, blocksOf(c.stream.substr(0, split), 7)) +
                     shortContinuation() + archiveTrailer());
    put("X.R02", archiveHeader() +
                     entryRecord("SPLIT.TXT", piece, blocksOf(c.stream.substr(split), 7)) +
                     entryRecord("AFTER.TXT", after, {"after"}) + archiveTrailer());
  }
};

TEST_F(ArchiveSplitTest, EveryBoundaryExtractsBothEntries) {
  const std::string text =
      "Hello, hello, hello world! 0123456789 Hello, hello, hello world! 0123456789 "
      "the end.";
  const std::vector<SplitCase> cases = {
      {"deflate", 3, zlibOf(text), text},
      {"lzw", 2, growingRunStream(20), std::string(210, 'A')},
      {"stored", 0, text, text},
  };
  for (const SplitCase& c : cases) {
    for (size_t split = 0; split <= c.stream.size(); ++split) {
      SCOPED_TRACE(std::string(c.name) + " split at " + std::to_string(split));
      ScriptedConsole::output().clear();
      writeSegments(c, split);
      std::vector<Extracted> got = extractAll(winPath("X.R01"));
      ASSERT_EQ(got.size(), 2u);
      EXPECT_EQ(got[0].name, "SPLIT.TXT");
      EXPECT_EQ(got[0].content, c.expected);
      EXPECT_EQ(got[0].bytesWritten, int32_t(c.expected.size()));
      EXPECT_EQ(got[1].name, "AFTER.TXT");
      EXPECT_EQ(got[1].content, "after");
      EXPECT_EQ(consoleOutput(), "Reading " + kv::upperAscii(winPath("X.R02")) + "\n");
      EXPECT_TRUE(boxes.empty());
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace kvtest
