// Segment files: next names in sequence, the name prompt, wrong segments, diskette drives, and
// the continuation records that link the segments of an archive.
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/syst.h"
#include "host/process_info.h"
#include "recordstream/archive_writer.h"
#include "tests/extractor/archive_fixture.h"

namespace kvtest {
namespace {

struct NameCase {
  const char* before;
  const char* after;
  bool result;
};

// The cases show the rule: lower case comes back upper case, Z wraps to A and 9 to 0 with a carry
// into the character before, and the carry skips a dot, so "X.ZZ9" becomes "Y.AA0". The result is
// false only when the carry runs past the first character, as in "ZZ.Z9" and "9.9", though the
// name is still rewritten.
TEST(NextSegmentNameTest, RaisesTheLastLetterOrDigitWithCarry) {
  const NameCase cases[] = {
      {"X.R01", "X.R02", true},  {"X.R09", "X.R10", true}, {"x.kvz", "X.KWA", true},
      {"X.ZZZ", "Y.AAA", true},  {"X.ZZ9", "Y.AA0", true}, {"C:\\D\\A.R99", "C:\\D\\A.S00", true},
      {"ZZ.Z9", "AA.A0", false}, {"9.9", "0.0", false},
  };
  int32_t ioStatus = 0;
  kv::LineInput input;
  kv::RecordReader reader(ioStatus);
  kv::DecodeIo io;
  kv::Archive archive(reader, input, io);
  for (const NameCase& c : cases) {
    archive.archiveName = c.before;
    EXPECT_EQ(archive.nextSegmentName(), c.result) << c.before;
    EXPECT_EQ(archive.archiveName, c.after) << c.before;
  }
}

// One segment of the entry BIG.DAT: the piece with the given number and its data, followed by a
// short continuation when the data goes on.
std::string splitSegment(int32_t piece, bool continues, const std::string& data) {
  EntryHeader h;
  // 12 is the length of "first-" plus "second", the whole entry once both pieces are joined.
  h.size = 12;
  h.fullName = "BIG.DAT";
  // Piece 1 is recorded with segment 0, and every later piece with its own number.
  h.segment = piece == 1 ? 0 : piece;
  return archiveHeader() + entryRecord("BIG.DAT", h, {data}) +
         (continues ? shortContinuation() : "") + archiveTrailer();
}

class SegmentChainTest : public ArchiveTest {
 protected:
  std::string wrongArchive() {
    EntryHeader h;
    // 4 is the length of "oops", the entry's only data.
    h.size = 4;
    h.fullName = "OTHER.DAT";
    return archiveHeader() + entryRecord("OTHER.DAT", h, {"oops"}) + archiveTrailer();
  }
  void expectBigExtracted(const std::vector<Extracted>& got) {
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].content, "first-second");
  }
};

TEST_F(SegmentChainTest, TypedNameWithSlashesFollowsAFailedAutomaticName) {
  put("FIRST.KVZ", splitSegment(1, true, "first-"));
  put("sub/SECOND.KVZ", splitSegment(2, false, "second"));
  const std::string typed = dir.path() + "/sub/SECOND.KVZ";  // a host path: "/" for "\"
  // This line answers the name prompt that follows the failed automatic name.
  typeLines(typed + "\n");
  expectBigExtracted(extractAll(winPath("FIRST.KVZ")));
  // Raising FIRST.KVZ gives FIRST.KWA, which was never written, so the box shows the error text
  // for code 2 with that upper-cased path.
  const std::string missing = kv::upperAscii(winPath("FIRST.KWA"));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{kv::errorText(2, missing).str()});
  std::string shown = kv::upperAscii(typed);
  // The console echoes the typed path in upper case with backslashes.
  std::replace(shown.begin(), shown.end(), '/', '\\');
  EXPECT_EQ(consoleOutput(), "Name of next ZIP file: Reading " + shown + "\n");
}

TEST_F(SegmentChainTest, WrongSegmentIsShownThenTheRightOneIsAskedFor) {
  // Raising A.R01 finds A.R02, so the wrong archive is opened before any question is asked.
  put("A.R01", splitSegment(1, true, "first-"));
  put("A.R02", wrongArchive());
  put("RIGHT.KVZ", splitSegment(2, false, "second"));
  typeLines(winPath("RIGHT.KVZ") + "\n");
  expectBigExtracted(extractAll(winPath("A.R01")));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"Wrong ZIP file"});
  kv::ArchiveEntry other;
  other.size = 4;
  other.fullName = "OTHER.DAT";
  // The builder's date: day 307 (1 January 1957), 12:30:00.
  host::SystemTime st{1957, 1, 0, 1, 12, 30, 0, 0};
  host::systemTimeToFileTime(st, other.writeTime);
  // big copies other, so both entry lines carry the same date and time.
  kv::ArchiveEntry big = other;
  big.size = 12;
  big.fullName = "BIG.DAT";
  EXPECT_EQ(consoleOutput(),
            "Reading " + kv::upperAscii(winPath("A.R02")) + "\n" + "Read segment 1 of " +
                kv::entryLine(other).str() + "Want segment 2 of " + kv::entryLine(big).str() +
                "Name of next ZIP file: Reading " + kv::upperAscii(winPath("RIGHT.KVZ")) + "\n");
}

TEST_F(SegmentChainTest, NoNameForTheNextSegmentEndsTheProgram) {
  for (const char* answer : {"\n", ""}) {  // an empty line, then the end of input
    SCOPED_TRACE(*answer ? "empty line" : "end of input");
    // Each pass resets the scripted input and reopens the console, so the answer is read from the
    // start.
    ScriptedConsole::input() = answer;
    ScriptedConsole::inputPos() = 0;
    host::consoleReopenInput();
    // The only segment says that data goes on, and ONLY.KWA does not exist, so the prompt is
    // reached.
    put("ONLY.KVZ", splitSegment(1, true, "first-"));
    try {
      extractAll(winPath("ONLY.KVZ"));
      ADD_FAILURE() << "the run went on";
    } catch (const kv::ProgramExit& e) {
      EXPECT_EQ(e.code, 199);
    }
  }
}

class DisketteTest : public SegmentChainTest {
 protected:
  void SetUp() override {
    SegmentChainTest::SetUp();
    // Writing a placeholder creates the floppy folder before host.ini maps drive A to it.
    put("floppy/.keep", "");
    // Drive A: of this test's machine is the floppy folder.
    std::ofstream(hostDir.path() + "/host.ini") << "[drives]\nA=" << dir.path() << "/floppy\n";
  }
  // Each insert overwrites SET.KVZ, which works like swapping the diskette in the drive.
  void insert(const std::string& bytes) { put("floppy/SET.KVZ", bytes); }
};

TEST_F(DisketteTest, WrongThenRightDiskette) {
  insert(splitSegment(1, true, "first-"));
  std::vector<std::string> diskettes = {splitSegment(3, false, "third"),
                                        splitSegment(2, false, "second")};
  // The first Enter brings segment 3, which is rejected as "Wrong diskette". The second brings
  // segment 2. Once the list is empty the action returns false.
  onAction = [&] {
    if (diskettes.empty()) return false;
    insert(diskettes.front());
    diskettes.erase(diskettes.begin());
    return true;
  };
  expectBigExtracted(extractAll("A:\\SET.KVZ"));
  const std::string ask = "Please insert diskette 2 in drive A and press Enter";
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{ask, "Wrong diskette", ask}));
  // The request is an action box titled with the program's file name, while the rejection is a
  // plain box.
  EXPECT_EQ(boxes[0].kind, "action");
  EXPECT_EQ(boxes[0].caption, host::programFileName());
  EXPECT_EQ(boxes[1].kind, "box");
}

TEST_F(DisketteTest, GivingUpAtTheDisketteBoxEndsTheProgram) {
  insert(splitSegment(1, true, "first-"));
  // Returning false gives up at the first diskette request, so only that one box appears before
  // the exit.
  onAction = [] { return false; };
  try {
    extractAll("A:\\SET.KVZ");
    ADD_FAILURE() << "the run went on";
  } catch (const kv::ProgramExit& e) {
    EXPECT_EQ(e.code, 199);
  }
  EXPECT_EQ(boxes.size(), 1u);
}

std::string deflated(const std::string& data) {
  uLongf n = compressBound(uLong(data.size()));
  std::string out(n, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(data.data()),
            uLong(data.size()), 6);
  // n now holds the length compress2 actually wrote, which drops the unused tail of the bound.
  out.resize(n);
  return out;
}

// The same seed always gives the same text. The text is cut to exactly n bytes, so it may end in
// the middle of a word.
std::string pseudoText(size_t n, unsigned seed) {
  std::string s;
  while (s.size() < n) {
    seed = seed * 1103515245u + 12345u;
    s += "line " + std::to_string(seed % 1000) + (seed & 0x10000 ? "\n" : ", ");
  }
  s.resize(n);
  return s;
}

// An archive written by the archive writer over many small segments with automatic names: every
// entry, stored or deflated, small or spread over several segments, extracts without a question.
TEST_F(SegmentChainTest, WriterSegmentsWithAutomaticNames) {
  struct File {
    std::string name;
    int32_t method;
    std::string data;
  };
  const std::vector<File> files = {
      {"A.TXT", 0, pseudoText(100, 1)},
      {"B.TXT", 3, pseudoText(5000, 2)},
      {"C.BIN", 0, pseudoText(3000, 3)},
      {"D.TXT", 3, pseudoText(20000, 4)},
      {"E.TXT", 0, ""},
      {"F.TXT", 3, pseudoText(700, 5)},
  };
  {
    kv::ArchiveOptions options;
    options.segmentLimit = 1024;
    // This raises the last digit and carries into the one before it, so "W.R09" is followed by
    // "W.R10". That matches the extractor's own next name, so no prompt is needed.
    options.nextSegmentPath = [](const std::string& previous) {
      std::string next = previous;
      next.back() = char(next.back() + 1);
      if (next.back() > '9') {
        next.back() = '0';
        next[next.size() - 2] = char(next[next.size() - 2] + 1);
      }
      return next;
    };
    kv::ArchiveWriter w(winPath("W.R01"), options);
    w.addSetting("LANG", "EN");
    for (const File& f : files) {
      kv::EntryHeader h;
      h.name = f.name;
      h.method = f.method;
      h.dayNumber = 307;
      h.size = int32_t(f.data.size());
      h.fullName = "DIR\\" + f.name;
      w.beginEntry(h);
      // Method 3 entries store zlib data, while h.size keeps the uncompressed length that the
      // extractor checks.
      const std::string bytes = f.method == 3 ? deflated(f.data) : f.data;
      w.writeData(bytes.data(), bytes.size());
      w.endEntry();
    }
    w.finish();
    // The block closes here, so the writer is destroyed before its segments are read.
    ASSERT_GT(w.segmentPaths().size(), 10u);
  }
  std::vector<Extracted> got = extractAll(winPath("W.R01"));
  ASSERT_EQ(got.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(got[i].name, files[i].name);
    EXPECT_EQ(got[i].content, files[i].data) << files[i].name;
    EXPECT_EQ(got[i].bytesWritten, got[i].recordedSize) << files[i].name;
  }
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(consoleOutput().find("Name of next"), std::string::npos);
}

}  // namespace
}  // namespace kvtest
