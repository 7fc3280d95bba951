/*
 * Tests the translation between Windows paths and host paths. resolvePath maps drive letters
 * through host.ini and matches each component to the on-disk name ignoring case. It returns
 * Windows error codes for bad input. setCurrentFolder keeps a current folder per drive and also
 * moves the process working folder. The file also tests toWindowsPath, drive types, code page
 * conversion of names and the cached folder listings.
 */
#include "host/paths.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "host/files.h"
#include "host/syscalls.h"
#include "tests/host/host_fixture.h"

namespace {

using hosttest::HostFixture;

class Paths : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    work().write("Mixed/File.TXT", "x");
    work().write("sub/deep/a.txt", "a");
    work().write("plain.txt", "p");
  }
};

TEST_F(Paths, WindowsPathsResolveToHostPaths) {
  // The relative cases below resolve against D:\sub.
  ASSERT_EQ(host::setCurrentFolder("D:\\sub"), 0u);
  struct Case {
    std::string win;
    std::string host;
  } cases[] = {
      {"D:\\sub\\deep\\a.txt", onD("sub/deep/a.txt")},
      {"D:/sub/deep/a.txt", onD("sub/deep/a.txt")},
      {"d:\\SUB\\Deep\\A.TXT", onD("sub/deep/a.txt")},  // case-insensitive per component
      {"D:\\mixed\\file.txt", onD("Mixed/File.TXT")},
      {"\\plain.txt", onD("plain.txt")},        // root of the current drive
      {"deep\\a.txt", onD("sub/deep/a.txt")},   // relative to the current folder
      {"D:deep/a.txt", onD("sub/deep/a.txt")},  // relative to D:'s folder
      {"..\\plain.txt", onD("plain.txt")},
      {"D:\\..\\..\\plain.txt", onD("plain.txt")},             // never above the root
      {"D:\\sub\\.\\deep\\a.txt. . ", onD("sub/deep/a.txt")},  // trailing dots and spaces
      {"D:\\sub\\New Name.TXT", onD("sub/New Name.TXT")},      // new names keep their case
      {"D:\\", work().path()},
      {std::string("D:\\plain.txt\0junk", 17), onD("plain.txt")},  // cut at a zero byte
  };
  for (const Case& c : cases) {
    std::string host;
    // The flags are forCreate and requireParent, in the order the second table names them. Names
    // not found on disk, such as New Name.TXT, are kept as written.
    EXPECT_EQ(host::resolvePath(c.win, host, false, true), 0u) << c.win;
    EXPECT_EQ(host, c.host) << c.win;
  }
}

TEST_F(Paths, BadPathsGiveWindowsErrors) {
  struct Case {
    std::string win;
    bool forCreate, requireParent;
    host::WinError expected;
  } cases[] = {
      {"", false, false, 3},
      {"\\\\server\\share\\x", false, false, 53},
      {"//server/share", false, false, 53},
      {"Q:\\x", false, false, 3},  // unmapped drive
      {"1:\\x", false, false, 123},
      {"D:\\a:b", false, false, 123},
      {"D:\\a*b", true, false, 123},
      {"D:\\a?b", true, false, 123},
      {"D:\\dir*\\x", true, false, 123},
      {"D:\\a|b", true, false, 123},
      {"D:\\missing\\x", false, true, 3},
      {"D:\\plain.txt\\x", false, true, 3},  // a file on the way
      {"D:\\" + std::string(256, 'n'), true, false, 206},
      {"D:\\" + std::string(300, 'n') + "\\x", false, false, 206},
  };
  for (const Case& c : cases) {
    std::string host = "unchanged";
    // On failure the code is both returned and stored as the last error.
    EXPECT_EQ(host::resolvePath(c.win, host, c.forCreate, c.requireParent), c.expected) << c.win;
    EXPECT_EQ(host::lastError(), c.expected);
  }
  std::string host;
  // A 255-character name is accepted, while 256 characters gave 206 above.
  EXPECT_EQ(host::resolvePath("D:\\" + std::string(255, 'n'), host, true, true), 0u);
  EXPECT_EQ(host::resolvePath("D:\\a*b", host, false, false), 0u);  // only names to create
}

TEST_F(Paths, CurrentFoldersAreKeptPerDrive) {
  work().write("e/inner/x", "");
  // E: is mapped to a folder inside D:'s tree, so both drives share the work files.
  writeHostIni("[drives]\nD=" + work().path() + "\nE=" + onD("e") + "\n");
  std::string cur;
  ASSERT_EQ(host::setCurrentFolder("d:\\SUB\\deep"), 0u);
  host::getCurrentFolder(cur);
  EXPECT_EQ(cur, "D:\\sub\\deep");  // the names as on disk
  ASSERT_EQ(host::setCurrentFolder("E:\\inner"), 0u);
  ASSERT_EQ(host::setCurrentFolder("D:"), 0u);  // D:'s own folder again
  host::getCurrentFolder(cur);
  EXPECT_EQ(cur, "D:\\sub\\deep");
  ASSERT_EQ(host::setCurrentFolder("E:"), 0u);
  host::getCurrentFolder(cur);
  EXPECT_EQ(cur, "E:\\inner");
  std::string host;
  // A drive-relative path uses D:'s own current folder, even though E: is now current.
  ASSERT_EQ(host::resolvePath("D:a.txt", host), 0u);
  EXPECT_EQ(host, onD("sub/deep/a.txt"));
  char buf[4096];
  ASSERT_TRUE(getcwd(buf, sizeof buf));
  EXPECT_EQ(std::string(buf), onD("e/inner"));  // programs started now inherit it
  ASSERT_EQ(host::setCurrentFolder("E:\\"), 0u);
  host::getCurrentFolder(cur);
  EXPECT_EQ(cur, "E:\\");

  // A bare unmapped drive gives 15, while full paths on it give 3. A file named as the target
  // gives 267.
  EXPECT_EQ(host::setCurrentFolder("Q:"), 15u);
  EXPECT_EQ(host::setCurrentFolder("Q:\\x"), 3u);
  EXPECT_EQ(host::setCurrentFolder("D:\\missing"), 3u);
  EXPECT_EQ(host::setCurrentFolder("D:\\plain.txt"), 267u);
  host::getCurrentFolder(cur);
  EXPECT_EQ(cur, "E:\\");  // failures change nothing
}

TEST_F(Paths, DriveMapGivesWindowsPathsAndTypes) {
  work().write("floppy/x", "");
  // A mapping may end in a slash. N: points at a folder that does not exist, and [drive types]
  // overrides the type of each listed letter.
  writeHostIni("[drives]\nD=" + work().path() + "\nA=" + onD("floppy") +
               "/\nN=/nonexistent-kv-drive\n[drive types]\nA=removable\nN=remote\nD=cdrom\n");
  EXPECT_EQ(host::toWindowsPath(onD("sub/deep")), "D:\\sub\\deep");
  EXPECT_EQ(host::toWindowsPath(onD("floppy/x")), "A:\\x");  // the longest mapping wins
  EXPECT_EQ(host::toWindowsPath(onD("floppy")), "A:\\");
  // Host paths outside every mapping appear under C:, with '.' and '..' resolved away.
  EXPECT_EQ(host::toWindowsPath("/usr/lib"), "C:\\usr\\lib");
  EXPECT_EQ(host::toWindowsPath("/usr/./lib/../bin"), "C:\\usr\\bin");
  EXPECT_EQ(*host::driveRoot('a'), onD("floppy"));
  EXPECT_FALSE(host::driveRoot('Q'));
  struct Case {
    const char* root;
    unsigned type;
  } cases[] = {{"A:\\", 2}, {"C:\\", 3}, {"c:", 3}, {"D:\\", 5},
               {"N:\\", 4}, {"Q:\\", 1}, {"", 0},   {"?:\\", 0}};
  // Unmapped letters give 1 and malformed roots give 0; C: gives 3 with or without its backslash.
  for (const Case& c : cases) EXPECT_EQ(host::driveTypeOf(c.root), c.type) << c.root;
  std::string host;
  EXPECT_EQ(host::resolvePath("N:\\x", host), 21u);  // mapped, but no medium

  writeHostIni("[drives]\nC=\nD=" + work().path() + "\n");  // C: unmapped on purpose
  // With C: mapped to an empty value, such paths have no Windows form, and paths on C: fail with
  // 3.
  EXPECT_EQ(host::toWindowsPath("/usr/lib"), "");
  EXPECT_EQ(host::resolvePath("C:\\usr", host), 3u);
}

TEST_F(Paths, ShortNamesAreTheLongNames) {
  std::string shortPath;
  // An existing path comes back unchanged, its case and trailing backslash included. A missing
  // last name gives 2, and a missing folder gives 3.
  EXPECT_EQ(host::shortPathName("d:\\SUB\\deep\\", shortPath), 0u);
  EXPECT_EQ(shortPath, "d:\\SUB\\deep\\");
  EXPECT_EQ(host::shortPathName("D:\\sub\\none", shortPath), 2u);
  EXPECT_EQ(host::shortPathName("D:\\none\\none", shortPath), 3u);
}

TEST_F(Paths, NamesCrossAsUtf8AndComeBackAsAnsi) {
  // By default names use Windows-1252. Characters it lacks become '?', broken UTF-8 becomes one
  // '?' per bad byte, and bytes it leaves undefined survive a round trip.
  EXPECT_EQ(host::ansiToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(host::utf8ToAnsi("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
  EXPECT_EQ(host::utf8ToAnsi("\xC4\x89x"), "?x");   // a letter Windows-1252 lacks
  EXPECT_EQ(host::utf8ToAnsi("a\xFF\xC3"), "a??");  // broken UTF-8
  EXPECT_EQ(host::utf8ToAnsi(host::ansiToUtf8("\x81\x8D")), "\x81\x8D");  // undefined bytes

  host::File f;
  // The created file gets a UTF-8 host name, and a later open in different case still finds it
  // through the converted listing.
  ASSERT_EQ(f.open("D:\\Caf\xE9.txt", host::Access::Write, host::Disposition::CreateNew), 0u);
  EXPECT_EQ(f.hostPath(), onD("Caf\xC3\xA9.txt"));
  f.close();
  EXPECT_EQ(f.open("D:\\CAF\xE9.TXT", host::Access::Read, host::Disposition::OpenExisting), 0u);
  EXPECT_EQ(host::toWindowsPath(onD("Caf\xC3\xA9.txt")), "D:\\Caf\xE9.txt");

  // The [code page] section selects another single-byte code page, which changes how the same byte
  // converts.
  writeHostIni("[drives]\nD=" + work().path() + "\n[code page]\nANSI=1250\n");
  EXPECT_EQ(host::ansiToUtf8("\xE6"), "\xC4\x87");  // c with acute in Central European
}

// Counts folder scans, to see that the cached listing is used.
int gOpendirCalls = 0;
// Counts each opendir made through the system-call table and passes it on to the real call.
DIR* countingOpendir(const char* path) {
  ++gOpendirCalls;
  return ::opendir(path);
}

TEST_F(Paths, CreatingManyFilesInOneFolderScansItOnce) {
  host::ScopedSyscall counting(&host::Syscalls::opendir, &countingOpendir);
  gOpendirCalls = 0;
  ASSERT_EQ(host::createFolder("D:\\many"), 0u);
  // The test allows at most two scans for 2000 creations in one new folder. This requires the
  // cached listing to take in each new name without rescanning.
  for (int i = 0; i < 2000; ++i) {
    host::File f;
    ASSERT_EQ(f.open("D:\\many\\F" + std::to_string(i), host::Access::Write,
                     host::Disposition::CreateNew),
              0u)
        << i;
  }
  EXPECT_LE(gOpendirCalls, 2);
  // The listing still knows every name, whatever its case.
  std::string host;
  ASSERT_EQ(host::resolvePath("D:\\MANY\\f1999", host), 0u);
  EXPECT_EQ(host, onD("many/F1999"));
}

TEST_F(Paths, ChangesBehindTheLayerAreSeen) {
  std::string host;
  ASSERT_EQ(host::resolvePath("D:\\sub\\LATER.txt", host), 0u);  // caches sub's listing
  EXPECT_EQ(host, onD("sub/LATER.txt"));
  // The file is created directly on the host, bypassing the layer, so the cached listing of sub
  // does not yet know it.
  work().write("sub/later.TXT", "");
  // A later change: the folder's time surely differs from the cached one.
  timespec past[2] = {{1, 0}, {1, 0}};
  // Because sub's time now differs, the next lookup rescans the folder and returns the name in its
  // on-disk case.
  utimensat(AT_FDCWD, onD("sub").c_str(), past, 0);
  ASSERT_EQ(host::resolvePath("D:\\sub\\LATER.txt", host), 0u);
  EXPECT_EQ(host, onD("sub/later.TXT"));
}

}  // namespace
