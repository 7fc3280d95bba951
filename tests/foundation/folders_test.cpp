/*
 * Tests the folder helpers on a throw-away machine where C: maps to the host root and D: and E:
 * map to fresh work folders. The helpers resolve drive-relative and folder-relative names against
 * each drive's current folder, create folders and read or set attributes and write times. Results
 * are held to 255 characters, and failures leave a code in FileErrorState.lastFileError. Most
 * tests first make E:\W current on E: and then switch back to D:\, so the two drives have
 * different current folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/fileman.h"
#include "host/files.h"
#include "host/paths.h"
#include "tests/foundation/foundation_fixture.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class FoldersTest : public kvtest::MachineTest {
 protected:
  FileErrorState state;
};

TEST_F(FoldersTest, CurrentFolderOfDrivesKeepsTheProcessFolder) {
  fs::create_directories(onE("W"));
  ASSERT_EQ(host::setCurrentFolder("E:\\W"), 0u);
  ASSERT_EQ(host::setCurrentFolder("D:\\"), 0u);
  // A blank drive letter means the current drive.
  EXPECT_EQ(currentFolder(state, ' ').str(), "D:\\");
  // Asking for another drive returns its current folder with a trailing backslash, and the next
  // call shows the process folder was restored.
  EXPECT_EQ(currentFolder(state, 'E').str(), "E:\\W\\");
  EXPECT_EQ(currentFolder(state, ' ').str(), "D:\\");  // restored
  EXPECT_EQ(state.lastFileError, 0);
  EXPECT_EQ(currentFolder(state, 'Q').str(), "");  // an unmapped drive
  EXPECT_NE(state.lastFileError, 0);
  EXPECT_EQ(currentFolder(state, ' ').str(), "D:\\");
}

struct FullPathCase {
  const char* spec;
  const char* result;
};

TEST_F(FoldersTest, FullPathResolvesAgainstTheCurrentFolders) {
  fs::create_directories(onE("W"));
  ASSERT_EQ(host::setCurrentFolder("E:\\W"), 0u);  // current drive E:, current folder E:\W
  // With upper-casing off, names keep their case and only the drive letter is raised, as "d:x"
  // becoming "D:\x" shows.
  state.upperCaseNames = false;
  const FullPathCase cases[] = {
      {"C:\\A\\B\\..\\C", "C:\\A\\C"},
      {"C:\\A\\B\\..", "C:\\A"},
      {"C:\\A\\.", "C:\\A"},
      {"C:\\..", "C:\\"},
      {"C:\\.", "C:\\."},
      {"\\X", "E:\\X"},
      {".\\Y", "E:\\W\\Y"},
      {"Y", "E:\\W\\Y"},
      {"..\\Z", "E:\\Z"},
      {"d:x", "D:\\x"},
      {"  \"C:\\My Docs\\a.txt\"  ", "C:\\My Docs\\a.txt"},
      {"\"C:\\open", "C:\\open"},
      {"\\\\SERVER\\SHARE\\X", "\\\\SERVER\\SHARE\\X"},
      {"", "E:\\W\\"},
  };
  for (const FullPathCase& c : cases) {
    EXPECT_EQ(fullPath(state, c.spec).str(), c.result) << c.spec;
    EXPECT_EQ(state.lastFileError, 0) << c.spec;
  }
  state.upperCaseNames = true;
  EXPECT_EQ(fullPath(state, "c:\\dir\\x.txt").str(), "C:\\DIR\\X.TXT");
}

TEST_F(FoldersTest, FullPathOfBadInputStaysWithinLimits) {
  const std::string inputs[] = {
      std::string(400, 'A'), std::string(400, '.'),       std::string(400, '\\'), "\"", "Q:\\X",
      std::string(1, ':'),   "C:" + std::string(300, '.')};
  for (const std::string& spec : inputs) {
    // Long runs of letters, dots or backslashes are cut to 255 characters, not rejected.
    EXPECT_LE(fullPath(state, spec).size(), 255u);
    EXPECT_LE(canonicalPath(state, spec).size(), 255u);
  }
  EXPECT_EQ(fullPath(state, "Q:\\X").str(), "Q:\\X");
  // An unmapped drive has no current folder, so a drive-relative name falls back to that drive's
  // root.
  EXPECT_EQ(fullPath(state, "Q:X").str(), "Q:\\X");  // no current folder: the drive's root
}

TEST_F(FoldersTest, CanonicalPathResolvesAndUpperCases) {
  fs::create_directories(onE("W"));
  ASSERT_EQ(host::setCurrentFolder("E:\\W"), 0u);
  // The trailing dot of the last name is dropped, and "." and ".." segments collapse before
  // upper-casing.
  EXPECT_EQ(canonicalPath(state, "C:\\A\\B\\..\\C\\.\\D.").str(), "C:\\A\\C\\D");
  EXPECT_EQ(canonicalPath(state, "C:\\..").str(), "C:\\");
  EXPECT_EQ(canonicalPath(state, "x").str(), "E:\\W\\X");
  EXPECT_EQ(canonicalPath(state, "\\x").str(), "E:\\X");
  // Forward slashes are kept as written, and no drive is added to such a path.
  EXPECT_EQ(canonicalPath(state, "/x/y").str(), "/X/Y");
  EXPECT_EQ(canonicalPath(state, "\\\\srv\\share").str(), "\\\\SRV\\SHARE");
}

TEST_F(FoldersTest, EnsureFolderCreatesTheMissingChain) {
  // Every missing folder along the chain is created; a trailing backslash is optional.
  EXPECT_TRUE(ensureFolder(state, "D:\\NEW\\SUB\\"));
  EXPECT_EQ(state.lastFileError, 0);
  EXPECT_TRUE(fs::is_directory(onD("NEW/SUB")));
  EXPECT_TRUE(ensureFolder(state, "D:\\NEW\\SUB"));  // already there
  EXPECT_TRUE(ensureFolder(state, "D:\\"));
  EXPECT_TRUE(ensureFolder(state, "D:"));

  EXPECT_FALSE(ensureFolder(state, "Q:\\NEW\\SUB\\"));  // no such drive
  EXPECT_NE(state.lastFileError, 0);

  std::ofstream(onD("FILE"), std::ios::binary) << "x";
  // A file in the chain makes creation fail, as does a path longer than 255 characters.
  EXPECT_FALSE(ensureFolder(state, "D:\\FILE\\SUB"));  // a file stands in the way
  EXPECT_FALSE(ensureFolder(state, "D:\\" + std::string(300, 'L') + "\\X"));
}

TEST_F(FoldersTest, CreateAndChangeFolder) {
  EXPECT_TRUE(createFolder(state, "D:\\ONE"));
  EXPECT_FALSE(createFolder(state, "D:\\ONE"));
  // Creating an existing folder fails with 183; createFolder does not treat it as already done.
  EXPECT_EQ(state.lastFileError, 183);
  // "D:\" plus 252 letters makes 255 characters, and that is refused with code 1.
  EXPECT_FALSE(createFolder(state, "D:\\" + std::string(252, 'L')));
  EXPECT_EQ(state.lastFileError, 1);
  EXPECT_FALSE(createFolder(state, "D:\\MISSING\\TWO"));
  EXPECT_EQ(state.lastFileError, 3);

  EXPECT_TRUE(changeFolder(state, "D:\\ONE\\"));
  EXPECT_EQ(currentFolder(state, ' ').str(), "D:\\ONE\\");
  EXPECT_TRUE(changeFolder(state, "D:\\"));
  EXPECT_EQ(currentFolder(state, ' ').str(), "D:\\");
  EXPECT_FALSE(changeFolder(state, "D:\\MISSING"));
  EXPECT_EQ(state.lastFileError, 3);
  // An overlong name is refused with code 1 rather than passed to the host.
  EXPECT_FALSE(changeFolder(state, std::string(300, 'L')));
  EXPECT_EQ(state.lastFileError, 1);
}

TEST_F(FoldersTest, AttributesAndFolderTest) {
  fs::create_directories(onD("DIR"));
  std::ofstream(onD("DIR/F.TXT"), std::ios::binary) << "x";
  EXPECT_TRUE(isFolder(state, "D:\\DIR"));
  EXPECT_FALSE(isFolder(state, "D:\\DIR\\F.TXT"));
  EXPECT_FALSE(isFolder(state, "D:\\NONE"));
  EXPECT_EQ(state.lastFileError, 2);

  EXPECT_TRUE(setAttributes(state, "D:\\DIR", "F.TXT", host::kAttrReadOnly));
  // The folder may be given with or without its trailing backslash.
  EXPECT_EQ(getAttributes(state, "D:\\DIR\\", "F.TXT") & host::kAttrReadOnly, host::kAttrReadOnly);
  EXPECT_EQ(state.lastFileError, 0);
  EXPECT_EQ(getAttributes(state, "D:\\DIR", "NONE"), host::kInvalidAttributes);
  EXPECT_EQ(state.lastFileError, 2);
  EXPECT_FALSE(setAttributes(state, "D:\\DIR", "NONE", 0));
  EXPECT_EQ(state.lastFileError, 2);
}

TEST_F(FoldersTest, SetWriteTimeOfAnOpenFile) {
  host::File file;
  ASSERT_EQ(file.open("D:\\T.BIN", host::Access::ReadWrite, host::Disposition::CreateAlways), 0u);
  // The result is compared exactly after closing, so the time must survive the close.
  const host::FileTime time = host::fileTimeFromUnix(1086566400, 0);  // 7 June 2004
  state.lastFileError = 77;
  EXPECT_TRUE(setWriteTime(state, file, time));
  EXPECT_EQ(state.lastFileError, 77);  // success leaves the code alone
  file.close();
  host::FindData info;
  ASSERT_EQ(host::getFileInfo("D:\\T.BIN", info), 0u);
  EXPECT_EQ(info.lastWriteTime, time);
  // On a closed file the call fails and replaces the code.
  EXPECT_FALSE(setWriteTime(state, file, time));  // closed
  EXPECT_NE(state.lastFileError, 77);
}

TEST_F(FoldersTest, DriveTypesFromTheHostMap) {
  // The [drive types] section of host.ini maps letters to types; a mapped letter not listed there
  // counts as fixed, and an unmapped one is unknown.
  writeHostIni("[drive types]\nD=cdrom\nE=remote\n");
  EXPECT_EQ(driveType('C'), kDriveFixed);
  EXPECT_EQ(driveType('D'), kDriveCdRom);
  EXPECT_EQ(driveType('E'), kDriveRemote);
  EXPECT_EQ(driveType('Q'), kDriveUnknown);
  // Rewriting host.ini changes the answers at once, so the map is read again. "ramdisk" comes back
  // as fixed.
  writeHostIni("[drive types]\nD=removable\nE=ramdisk\n");
  EXPECT_EQ(driveType('D'), kDriveRemovable);
  EXPECT_EQ(driveType('E'), kDriveFixed);
}

}  // namespace
}  // namespace kv
