// kvpack then kvzip: for every method, block size and segmentation the files come back with the
// same names, bytes, times and attributes; the segments keep to their size and to the layout
// kvzip follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/file_time.h"
#include "host/files.h"
#include "host/paths.h"
#include "tests/kvpack/pack_support.h"
#include "tests/support/test_support.h"
#include "tools/kvpack/archive_output.h"
#include "tools/kvpack/segment_names.h"

namespace kvtest {
namespace {

struct SourceFile {
  std::string path;  // below the source folder, "/" between parts (UTF-8 on disk)
  std::string bytes;
  host::SystemTime time;  // UTC
  uint32_t attributes;    // besides the archive bit that every written file has
};

host::SystemTime utc(int y, int mo, int d, int h, int mi, int s) {
  host::SystemTime st;
  st.year = uint16_t(y), st.month = uint16_t(mo), st.day = uint16_t(d);
  st.hour = uint16_t(h), st.minute = uint16_t(mi), st.second = uint16_t(s);
  return st;
}

const std::vector<SourceFile>& sourceFiles() {
  static const std::vector<SourceFile> files = {
      {"EMPTY.TXT", "", utc(1980, 1, 1, 0, 0, 0), 0},
      {"ONE.BIN", "1", utc(1999, 12, 31, 23, 59, 59), 0},
      {"text.txt", textBytes(60000), utc(2001, 9, 9, 1, 46, 40), 0},
      {"RO.TXT", textBytes(3000, 2), utc(2024, 2, 29, 12, 0, 1), host::kAttrReadOnly},
      {"abcdefghijklmnopqrstuvwxyz12.ab", "31 bytes of name", utc(1957, 1, 1, 0, 0, 0), 0},
      {"sub/noise.bin", noiseBytes(30000), utc(2038, 1, 19, 3, 14, 8), 0},
      {"sub/caf\xC3\xA9 au lait.txt", "accent", utc(2010, 7, 4, 9, 8, 7), 0},
      {"sub/deeper/README", textBytes(2000, 3), utc(1955, 6, 15, 10, 20, 30), 0},
  };
  return files;
}

class PackRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kvzipProgram()) || !std::filesystem::exists(kvpackProgram()))
      GTEST_SKIP() << "kvzip and kvpack must be built";
  }

  std::string hostPath(const std::string& relative) const { return dir.path() + "/" + relative; }

  // Writes the source tree into `folder` with its times and attributes.
  void makeSources(const std::string& folder) {
    for (const SourceFile& f : sourceFiles()) {
      std::string path = dir.write(folder + "/" + f.path, f.bytes);
      std::string win = host::toWindowsPath(path);
      host::FileTime ft = 0;
      ASSERT_TRUE(host::systemTimeToFileTime(f.time, ft));
      ASSERT_EQ(host::setFileTimes(win, nullptr, &ft, &ft), 0u);
      if (f.attributes) {
        ASSERT_EQ(host::setAttributes(win, f.attributes | host::kAttrArchive), 0u);
      }
    }
  }

  int pack(const std::string& options, std::string& output, const std::string& env = "") {
    return runShell("cd " + shellQuoted(dir.path()) + " && " + env + " " +
                        shellQuoted(kvpackProgram()) + " " + options,
                    output);
  }

  // The segment files of an archive: the first name, then the stepped names while files exist.
  std::vector<std::string> segmentsOf(const std::string& first) const {
    std::vector<std::string> paths;
    std::string name = first;
    while (std::filesystem::exists(hostPath(name))) {
      paths.push_back(hostPath(name));
      if (!kvpack::nextSegmentFileName(name)) break;
    }
    return paths;
  }

  // Every source file is back below out/src with its bytes, time and attributes.
  void expectSourcesBack(const std::string& out) {
    for (const SourceFile& f : sourceFiles()) {
      SCOPED_TRACE(f.path);
      std::string path = hostPath(out + "/src/" + f.path);
      EXPECT_TRUE(readFile(path) == f.bytes);
      host::FindData found;
      ASSERT_EQ(host::getFileInfo(host::toWindowsPath(path), found), 0u);
      host::FileTime expected = 0;
      host::systemTimeToFileTime(f.time, expected);
      EXPECT_EQ(found.lastWriteTime, expected);
      uint32_t wanted = f.attributes | host::kAttrArchive;
      EXPECT_EQ(found.attributes & 0x37, wanted & 0x37);
    }
  }

  ScopedHostDir hostDir;
  TempDir dir;
};

// What every archive must look like: segments within the limit and ended by the END marker,
// blocks within the block size, pieces of an entry numbered on from one segment to the next
// behind short continuation records, long continuation records naming the next segment's
// first entry, and at least kSplitTail coded bytes in the last piece of a split entry.
void checkLayout(const std::vector<WalkedSegment>& segments, int blockSize, int64_t limit) {
  for (size_t s = 0; s < segments.size(); ++s) {
    const WalkedSegment& seg = segments[s];
    SCOPED_TRACE(seg.path);
    EXPECT_LE(seg.fileSize, limit);
    EXPECT_TRUE(seg.endMarker);
    ASSERT_FALSE(seg.records.empty());
    for (size_t r = 0; r < seg.records.size(); ++r) {
      const WalkedRecord& rec = seg.records[r];
      for (size_t b : rec.blocks) EXPECT_LE(b, size_t(blockSize));
      bool last = r + 1 == seg.records.size();
      if (rec.kind == WalkedRecord::ShortLink || rec.kind == WalkedRecord::LongLink) {
        EXPECT_TRUE(last) << "a continuation record ends its segment";
        ASSERT_LT(s + 1, segments.size()) << "a continuation record needs a next segment";
        const WalkedRecord& first = segments[s + 1].records.front();
        const WalkedRecord& before = rec.kind == WalkedRecord::ShortLink ? seg.records[r - 1] : rec;
        EXPECT_EQ(first.fullName, before.fullName);
        EXPECT_EQ(std::vector<int32_t>(first.timeValues.begin(), first.timeValues.begin() + 4),
                  std::vector<int32_t>(before.timeValues.begin(), before.timeValues.begin() + 4));
        EXPECT_EQ(first.piece(), rec.kind == WalkedRecord::ShortLink ? before.piece() + 1 : 1);
        if (rec.kind == WalkedRecord::ShortLink) {
          // The rest of the entry: the following pieces, up to the one not followed by a link.
          size_t tail = 0;
          for (size_t t = s + 1; t < segments.size(); ++t) {
            tail = segments[t].records.front().data.size();
            if (segments[t].records.size() > 1 ||
                segments[t].records.back().kind != WalkedRecord::ShortLink)
              break;
          }
          EXPECT_GE(tail, kvpack::kSplitTail);
        }
      }
      if (rec.piece() > 1) {
        EXPECT_EQ(r, 0u) << "a later piece starts its segment";
      }
    }
  }
}

struct Layout {
  const char* method;
  int blockSize;
  int64_t segmentSize;  // 0: one file
};

TEST_F(PackRoundTrip, EveryMethodBlockSizeAndSegmentationGivesTheFilesBack) {
  makeSources("src");
  std::vector<Layout> layouts;
  for (const char* method : {"stored", "lzw1", "lzw2", "deflate"})
    for (int block : {1, 100, 32767})
      for (int64_t segment : {int64_t(0), int64_t(1024), int64_t(7000)})
        layouts.push_back({method, block, segment});
  int n = 0;
  for (const Layout& l : layouts) {
    std::string name = "a" + std::to_string(n++) + ".kvz";
    SCOPED_TRACE(std::string(l.method) + " block " + std::to_string(l.blockSize) + " segment " +
                 std::to_string(l.segmentSize));
    std::string options =
        std::string("--method ") + l.method + " --block-size " + std::to_string(l.blockSize);
    if (l.segmentSize) options += " --segment-size " + std::to_string(l.segmentSize);
    std::string output;
    ASSERT_EQ(pack(options + " " + name + " src", output, "TZ=Asia/Tokyo"), 0) << output;
    std::vector<std::string> segments = segmentsOf(name);
    if (l.segmentSize == 0) {
      EXPECT_EQ(segments.size(), 1u);
    }
    checkLayout(walkArchive(segments), l.blockSize, l.segmentSize ? l.segmentSize : INT32_MAX);
    // kvzip runs in another time zone and never has to ask for a segment (no input).
    std::string out = "out" + std::to_string(n);
    ASSERT_EQ(unpackWithKvzip(dir.path(), name, out, output, "TZ=America/New_York"), 0) << output;
    EXPECT_EQ(output.find("***"), std::string::npos) << output;
    EXPECT_EQ(output.find("Name of next ZIP file"), std::string::npos) << output;
    expectSourcesBack(out);
    if (HasFailure()) break;
  }
}

// The full names keep the folders as given; the entry names are the bare names.
TEST_F(PackRoundTrip, NamesAreTheRelativePathsAndTheBareNames) {
  makeSources("src");
  std::string output;
  ASSERT_EQ(pack("--method stored a.kvz src/sub ./src/ONE.BIN", output), 0) << output;
  std::vector<std::pair<std::string, std::string>> names;
  const WalkedSegment seg = walkArchive({hostPath("a.kvz")})[0];
  for (const WalkedRecord& rec : seg.records) names.push_back({rec.name, rec.fullName});
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"caf\xE9 au lait.txt", "src\\sub\\caf\xE9 au lait.txt"},
      {"README", "src\\sub\\deeper\\README"},
      {"noise.bin", "src\\sub\\noise.bin"},
      {"ONE.BIN", "src\\ONE.BIN"},
  };
  EXPECT_EQ(names, expected);
}

TEST_F(PackRoundTrip, SettingsComeFirstAndKvzipShowsThem) {
  dir.write("src/a.txt", "a");
  std::string output;
  ASSERT_EQ(
      pack("--set LANG=EN --set 'GROUP=Kestrova Tools' --segment-size 1024 a.kvz src", output), 0)
      << output;
  const WalkedSegment seg = walkArchive({hostPath("a.kvz")})[0];
  ASSERT_EQ(seg.records.size(), 3u);
  EXPECT_EQ(seg.records[0].kind, WalkedRecord::Setting);
  EXPECT_EQ(seg.records[0].name, "LANG");
  EXPECT_EQ(seg.records[0].fullName, "EN");
  EXPECT_EQ(seg.records[1].name, "GROUP");
  EXPECT_EQ(seg.records[1].fullName, "Kestrova Tools");
  runShell("cd " + shellQuoted(dir.path()) + " && " + shellQuoted(kvzipProgram()) +
               " CAT a.kvz </dev/null",
           output);
  EXPECT_NE(output.find("Set LANG=EN\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Set GROUP=Kestrova Tools\n"), std::string::npos) << output;
}

TEST_F(PackRoundTrip, ScrambledArchivesHideTheirNamesAndUnpack) {
  makeSources("src");
  std::string output;
  ASSERT_EQ(pack("--scramble --method lzw2 --segment-size 9000 a.kvz src", output), 0) << output;
  for (const std::string& path : segmentsOf("a.kvz"))
    EXPECT_EQ(readFile(path).find("noise.bin"), std::string::npos);
  ASSERT_EQ(unpackWithKvzip(dir.path(), "a.kvz", "out", output), 0) << output;
  expectSourcesBack("out");
}

// An archive inside a folder being packed is not packed into itself.
TEST_F(PackRoundTrip, TheArchiveIsLeftOutOfItsOwnFolder) {
  dir.write("src/a.txt", "a");
  std::string output;
  ASSERT_EQ(pack("src/self.kvz src", output), 0) << output;
  ASSERT_EQ(pack("src/self.kvz src", output), 0) << output;  // now it exists while listed
  const WalkedSegment seg = walkArchive({hostPath("src/self.kvz")})[0];
  ASSERT_EQ(seg.records.size(), 1u);
  EXPECT_EQ(seg.records[0].name, "a.txt");
}

// Entries too short to split are never cut: an empty file (a few coded bytes) placed at every
// distance from the end of a segment starts the next segment whole instead.
TEST_F(PackRoundTrip, ShortEntriesAreNeverSplit) {
  for (int method : {0, 1, 3}) {
    for (size_t lead = 300; lead < 420; ++lead) {
      SCOPED_TRACE("method " + std::to_string(method) + " lead " + std::to_string(lead));
      std::string path = hostPath("s.kvz");
      kvpack::ArchiveOutput output({path, 1024, 32767, false, nullptr});
      output.open();
      for (int i = 0; i < 2; ++i) {
        kv::EntryHeader h;
        h.name = h.fullName = i ? "EMPTY" : "LEAD";
        h.method = method;
        h.size = i ? 0 : int32_t(lead);
        output.beginEntry(h);
        std::string coded = i ? std::string(method == 3 ? 8
                                            : method    ? 3
                                                        : 0,
                                            'c')
                              : std::string(lead, 'x');
        output.data({reinterpret_cast<const uint8_t*>(coded.data()), coded.size()});
        output.endEntry();
      }
      output.finish();
      int pieces = 0;
      for (const WalkedSegment& seg : walkArchive(output.segmentPaths()))
        for (const WalkedRecord& rec : seg.records) pieces += rec.name == "EMPTY";
      EXPECT_EQ(pieces, 1);
      checkLayout(walkArchive(output.segmentPaths()), 32767, 1024);
    }
  }
}

}  // namespace
}  // namespace kvtest
