// kvzip run as a program: the catalogue and extraction across two segment files, a later piece
// met first, a target named like the archive, and a corrupt LZW entry.
#include <filesystem>
#include <string>

#include "tests/e2e/kvzip_run.h"

namespace kvtest {
namespace {

const std::string kDate = " 01/01/1957 12:30 ";

class KvzipDriverE2E : public KvzipRun {
 protected:
  // TWO.KVZ holds A.TXT and the first half of B.BIN; TWO.KWA (the next name in sequence) the
  // second half of B.BIN and C.TXT.
  void putTwoSegments() const {
    EntryHeader b;
    b.size = 6;
    b.fullName = "DATA\\B.BIN";
    EntryHeader rest = b;
    rest.segment = 2;
    work.write("TWO.KVZ", archiveHeader() + storedEntry("A.TXT", "A.TXT", "a") +
                              entryRecord("B.BIN", b, {"bbb"}) + shortContinuation() +
                              archiveTrailer());
    work.write("TWO.KWA", archiveHeader() + entryRecord("B.BIN", rest, {"BBB"}) +
                              storedEntry("C.TXT", "C.TXT", "c") + archiveTrailer());
  }
};

TEST_F(KvzipDriverE2E, CatalogueAndExtractionAcrossTwoSegmentFiles) {
  putTwoSegments();
  RunResult r = kvzip({"CAT", "two.kvz"});
  EXPECT_EQ(r.exitCode, 0);
  // The continued piece is listed once more, with its piece number in front.
  EXPECT_EQ(r.out, "  A.TXT" + kDate + "1\n  DATA\\B.BIN" + kDate +
                       "6\nReading TWO.KWA\n2 DATA\\B.BIN" + kDate + "6\n  C.TXT" + kDate + "1\n");
  EXPECT_NE(r.err.find("4 files found"), std::string::npos) << r.err;

  r = kvzip({"UNPACK", "two.kvz"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(fileText("B.BIN"), "bbbBBB");
  EXPECT_EQ(fileText("C.TXT"), "c");
  EXPECT_NE(r.err.find("3 files found"), std::string::npos) << r.err;

  // The second file alone starts with a piece of a file that began earlier: not extracted.
  std::filesystem::remove(hostPath("B.BIN"));
  r = kvzip({"UNPACK", "two.kwa"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "DATA\\B.BIN" + kDate + "6\n*** TWO.KWA contains ZIP file segment 2 of file " +
                       "B.BIN\nC.TXT" + kDate + "1\nCreating file C.TXT\n");
  EXPECT_FALSE(exists("B.BIN"));
}

TEST_F(KvzipDriverE2E, TargetNamedLikeTheArchiveAsksForAnotherName) {
  putArchive("SELF.KVZ", {storedEntry("SELF.KVZ", "SELF.KVZ", "inner")});
  const RunResult r = kvzip({"UNPACK", "self.kvz"}, "OTHER.BIN\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "SELF.KVZ" + kDate + "5\nfile has same name as ZIP file - give another " +
                       "name: Creating file OTHER.BIN\n");
  EXPECT_EQ(fileText("OTHER.BIN"), "inner");
}

TEST_F(KvzipDriverE2E, CorruptLzwEntryIsReportedWithWhatItDecoded) {
  // The codes 65, 66, 257 without the clear code first: "A" is decoded, then the stream fails.
  EntryHeader bad;
  bad.method = 2;
  bad.size = 2;
  bad.fullName = "BAD.TXT";
  const Bytes codes("\x20\x90\xa0\x20", 4);
  putArchive("L.KVZ",
             {entryRecord("BAD.TXT", bad, {codes}), storedEntry("OK.TXT", "OK.TXT", "ok")});
  const RunResult r = kvzip({"UNPACK", "l.kvz"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("Illegal code"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("*** File size recorded as 2 but file is 1 bytes. Press return"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(fileText("BAD.TXT"), "A");
  EXPECT_FALSE(exists("OK.TXT"));  // a wildcard command stops after a size mismatch
}

}  // namespace
}  // namespace kvtest
