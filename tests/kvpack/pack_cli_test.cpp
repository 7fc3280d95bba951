// kvpack's command line: options, usage errors, unreadable inputs, and the segment names it
// steps through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/kvpack/pack_support.h"
#include "tests/support/test_support.h"
#include "tools/kvpack/pack_options.h"
#include "tools/kvpack/segment_names.h"

namespace kvtest {
namespace {

// Each name is stepped once. Only the part after the last "\", "/" or ":" may change, and a name
// with no next name must return false. For example, "X.ZZZ" carries into "Y.AAA", while "ZZ.Z9"
// and "C:\A1\ZZ" cannot step.
TEST(SegmentNames, StepLikeKvzipWithoutLeavingTheFileName) {
  struct Case {
    const char* name;
    const char* next;  // "" when there is none
  };
  const std::vector<Case> cases = {
      {"X.R01", "X.R02"},     {"X.R09", "X.R10"},          {"X.KVZ", "X.KWA"},   {"X.ZZZ", "Y.AAA"},
      {"out.kvz", "out.kwa"}, {"C:\\TMP\\A.Z99", "B.A00"}, {"d/sub/b.z", "c.a"}, {"ZZ.Z9", ""},
      {"C:\\A1\\ZZ", ""},     {"set.k-9", "set.l-0"},
  };
  for (const Case& c : cases) {
    std::string path = c.name;
    bool stepped = kvpack::nextSegmentFileName(path);
    // The "" marker becomes an expected false, so those cases demand that nextSegmentFileName
    // refuses.
    EXPECT_EQ(stepped, *c.next != '\0') << c.name;
    if (stepped) {
      // The bare name starts after the last separator, so "d/sub/b.z" is compared through its new
      // name "c.a".
      std::string name = path.substr(path.find_last_of("\\/:") + 1);
      if (path.find_last_of("\\/:") == std::string::npos) name = path;
      EXPECT_EQ(name, c.next) << c.name;
      // The folder part must be unchanged. For "C:\TMP\A.Z99" the new path is 12 bytes and its
      // name "B.A00" is 5, so the first 7 bytes, "C:\TMP\", must match the old path.
      EXPECT_EQ(path.substr(0, path.size() - name.size()),
                std::string(c.name).substr(0, path.size() - name.size()));
    }
  }
}

// Both "--name value" and "--name=value" forms are mixed here. "--set=EMPTY=" splits at the first
// "=" and leaves an empty value. The first plain argument is the archive and the rest are paths;
// after "--", "--odd-name" counts as a path.
TEST(PackOptions, ParsesEveryOption) {
  kvpack::PackOptions o;
  std::string problem;
  ASSERT_TRUE(kvpack::parsePackOptions(
      {"--method", "lzw1", "--level=9", "--block-size", "100", "--segment-size=1457664", "--set",
       "LANG=EN", "--set=EMPTY=", "--scramble", "a.kvz", "src", "--", "--odd-name"},
      o, problem))
      << problem;
  EXPECT_EQ(o.method, kvpack::Method::Lzw1);
  EXPECT_EQ(o.level, 9);
  EXPECT_EQ(o.blockSize, 100);
  EXPECT_EQ(o.segmentSize, 1457664);
  EXPECT_TRUE(o.scramble);
  // Settings keep their command-line order, so EMPTY, given second, is at index 1.
  ASSERT_EQ(o.settings.size(), 2u);
  EXPECT_EQ(o.settings[1].name, "EMPTY");
  EXPECT_EQ(o.settings[1].value, "");
  EXPECT_EQ(o.archive, "a.kvz");
  EXPECT_EQ(o.paths, (std::vector<std::string>{"src", "--odd-name"}));
}

// kvpack runs inside a fresh TempDir, so relative names such as "a.kvz" land there, beside in.txt,
// which holds "data".
class PackCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // A missing binary makes each test report as skipped instead of failing.
    if (!std::filesystem::exists(kvpackProgram())) GTEST_SKIP() << "kvpack has not been built";
    dir.write("in.txt", "data");
  }
  // The arguments are not quoted, so the shell splits them: "--level 10 a.kvz in.txt" becomes four
  // words. The output holds both standard output and error.
  int run(const std::string& arguments, std::string& output) {
    return runShell(
        "cd " + shellQuoted(dir.path()) + " && " + shellQuoted(kvpackProgram()) + " " + arguments,
        output);
  }
  ScopedHostDir hostDir;
  TempDir dir;
};

// The limits are probed just outside their ranges: 10 for --level, 0 and 32768 for --block-size,
// 1023 for --segment-size, and a 16-byte setting name. "5x" checks that trailing characters make a
// number invalid.
TEST_F(PackCommandLine, BadCommandLinesAreUsageErrors) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"", "kvpack: no archive named\n"},
      {"a.kvz", "kvpack: no files named\n"},
      {"--method zip a.kvz in.txt",
       "kvpack: unknown method 'zip' (stored, lzw1, lzw2 or deflate)\n"},
      {"--level 10 a.kvz in.txt", "kvpack: --level takes a number from 0 to 9\n"},
      {"--level 5x a.kvz in.txt", "kvpack: --level takes a number from 0 to 9\n"},
      {"--block-size 0 a.kvz in.txt", "kvpack: --block-size takes a number from 1 to 32767\n"},
      {"--block-size 32768 a.kvz in.txt", "kvpack: --block-size takes a number from 1 to 32767\n"},
      {"--segment-size 1023 a.kvz in.txt",
       "kvpack: --segment-size takes a number from 1024 to 2147483647\n"},
      {"--set LANG a.kvz in.txt", "kvpack: --set needs NAME=VALUE: LANG\n"},
      {"--set SIXTEEN_BYTES_XX=1 a.kvz in.txt",
       "kvpack: setting names have 1 to 15 bytes: SIXTEEN_BYTES_XX\n"},
      {"--set ...=1 a.kvz in.txt", "kvpack: setting name not allowed: ...\n"},
      {"--fast a.kvz in.txt", "kvpack: unknown option --fast\n"},
      {"a.kvz in.txt --level", "kvpack: option --level needs a value\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::string output;
    EXPECT_EQ(run(c.arguments, output), kvpack::kExitUsage);
    EXPECT_EQ(output, std::string(c.message) + "Try 'kvpack --help' for more information.\n");
    // Even with in.txt present, no usage error may create the archive.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/a.kvz"));
  }
}

TEST_F(PackCommandLine, HelpShowsTheUsage) {
  std::string output;
  // --help exits 0 and must print exactly packUsage(), so the tool and the test share one text.
  EXPECT_EQ(run("--help", output), 0);
  EXPECT_EQ(output, kvpack::packUsage());
}

// A file that cannot be packed stops the run before anything is left behind, also when earlier
// files and segments have been written already.
TEST_F(PackCommandLine, UnpackableInputsFailAndLeaveNoArchive) {
  dir.write("big.bin", noiseBytes(5000));
  dir.write("tree/abcdefghijklmnopqrstuvwxyz123456.txt", "long");
  struct Case {
    const char* arguments;
    const char* message;
  };
  // Errors name the path as it was reached ("tree/..." or "./tree/..."). These cases exit with
  // kExitFailure rather than the usage code, and a.kwa, the second segment name, must be gone as
  // well.
  const std::vector<Case> cases = {
      {"a.kvz in.txt missing.txt",
       "kvpack: cannot read missing.txt: The system cannot find the file specified.\n"},
      {"--segment-size 1024 a.kvz big.bin nowhere/x.txt",
       "kvpack: cannot read nowhere/x.txt: The system cannot find the path specified.\n"},
      {"a.kvz tree",
       "kvpack: cannot read tree/abcdefghijklmnopqrstuvwxyz123456.txt: file name longer than "
       "31 bytes\n"},
      {"a.kvz .",
       "kvpack: cannot read ./tree/abcdefghijklmnopqrstuvwxyz123456.txt: file name "
       "longer than 31 bytes\n"},
      {"nofolder/a.kvz in.txt",
       "kvpack: cannot write nofolder/a.kvz: The system cannot find the path specified.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::string output;
    EXPECT_EQ(run(c.arguments, output), kvpack::kExitFailure);
    EXPECT_EQ(output, c.message);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/a.kvz"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/a.kwa"));
  }
}

// An archive replaces an earlier archive, but never another file: a command line that forgot the
// archive name must not overwrite the first file named.
TEST_F(PackCommandLine, OnlyArchivesAreReplaced) {
  std::string output;
  // The second run must replace the archive the first run wrote.
  ASSERT_EQ(run("a.kvz in.txt", output), 0) << output;
  EXPECT_EQ(run("a.kvz in.txt", output), 0) << output;
  dir.write("other.txt", "other");
  // Without an archive name, in.txt is taken as the archive. The run is refused and in.txt keeps
  // "data".
  EXPECT_EQ(run("in.txt other.txt", output), kvpack::kExitFailure);
  EXPECT_EQ(output, "kvpack: in.txt exists and is not an archive; not replacing it\n");
  EXPECT_EQ(readFile(dir.path() + "/in.txt"), "data");
  // A later segment name that is taken by another file stops the run as well.
  dir.write("b.kwa", "not a segment");
  dir.write("big.bin", noiseBytes(5000));
  // b.kvz steps to b.kwa, and 5000 bytes at 1024 per segment need that second name. Because
  // another file holds it, the run stops, leaves no b.kvz, and keeps b.kwa's bytes.
  EXPECT_EQ(run("--segment-size 1024 b.kvz big.bin", output), kvpack::kExitFailure);
  EXPECT_EQ(output, "kvpack: b.kwa exists and is not an archive; not replacing it\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/b.kvz"));
  EXPECT_EQ(readFile(dir.path() + "/b.kwa"), "not a segment");
}

// "..." names continuation records, so a file of that name has no place in an archive.
TEST_F(PackCommandLine, AFileNamedThreeDotsIsRefused) {
  // The file sits inside a folder so the refusal comes from the tree walk, not from a name given
  // on the command line.
  dir.write("tree/...", "dots");
  std::string output;
  EXPECT_EQ(run("a.kvz tree", output), kvpack::kExitFailure);
  EXPECT_EQ(output, "kvpack: cannot read tree/...: a file named ... cannot be packed\n");
}

}  // namespace
}  // namespace kvtest
