/*
 * Tests the directory listing built by initSearch and buildFileList on a throw-away machine.
 * initSearch splits a spec into folder, spec and pattern list and resolves the folder against the
 * drives' current folders; a spec starting with "^" or "<" names a list file whose lines are
 * searched one by one. buildFileList links FileEntry nodes through next, and entries of one folder
 * share one refcounted folder node. findFile fills the search record with one entry's data. Each
 * test starts from a fresh D: and E:, so touch builds only the files it needs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/fileman.h"
#include "host/paths.h"
#include "tests/foundation/foundation_fixture.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class FileListTest : public kvtest::MachineTest {
 protected:
  void touch(const std::string& relative, const std::string& bytes = "x") {
    // Creates any missing parent folders first, so a nested relative path can be written in one
    // call.
    fs::create_directories(fs::path(onD(relative)).parent_path());
    std::ofstream(onD(relative), std::ios::binary) << bytes;
  }
  // "folder|name" of every entry, in list order.
  static std::vector<std::string> entries(const FileList& list) {
    std::vector<std::string> out;
    for (const FileEntry* e = list.get(); e != nullptr; e = e->next.get()) {
      out.push_back(entryFolder(*e).str() + "|" + e->name.str());
    }
    return out;
  }
  FileErrorState state;
  FileSearch search;
  FileList list;
};

TEST_F(FileListTest, AllNamesWithFoldersFirstAndNeverDots) {
  touch("TOP/b.txt");
  touch("TOP/A.TXT");
  fs::create_directories(onD("TOP/zsub"));
  fs::create_directories(onD("TOP/Msub"));
  initSearch(state, search, "", "D:\\TOP\\*.*");
  // Excluding only system files and volume labels lets folders into the list, unlike the default
  // exclusions.
  search.excludedAttributes = host::kAttrSystem | host::kAttrVolumeLabel;
  EXPECT_EQ(buildFileList(state, list, search, 0), 2);
  // Folders come before files, and each group keeps the order given here.
  EXPECT_EQ(entries(list), (std::vector<std::string>{"D:\\TOP\\|Msub", "D:\\TOP\\|zsub",
                                                     "D:\\TOP\\|A.TXT", "D:\\TOP\\|b.txt"}));
  EXPECT_EQ(list->flags, kFlagAlways | kFlagDirectory);
  // Four entries each hold one reference to the shared folder node.
  EXPECT_EQ(list->folder->refCount, 4);  // the search record let go of its reference
}

TEST_F(FileListTest, DefaultSearchSkipsFoldersAndHiddenFiles) {
  touch("TOP/a.txt");
  touch("TOP/.hidden");
  touch("TOP/ro.txt");
  fs::create_directories(onD("TOP/sub"));
  // Marking the file read-only checks that the default exclusions keep it and that its flags carry
  // kFlagReadOnly.
  setAttributes(state, "D:\\TOP", "ro.txt", host::kAttrReadOnly);
  initSearch(state, search, "D:\\TOP", "*");
  EXPECT_EQ(search.excludedAttributes, kDefaultExcludedAttributes);
  EXPECT_EQ(buildFileList(state, list, search, 0), 2);
  // A folder given with its drive and root is searched as it is written.
  EXPECT_EQ(entries(list), (std::vector<std::string>{"D:\\TOP|a.txt", "D:\\TOP|ro.txt"}));
  EXPECT_EQ(list->next->flags, kFlagAlways | kFlagReadOnly);
}

TEST_F(FileListTest, PatternListAndQuotedSpecs) {
  touch("DOCS/a.txt");
  touch("DOCS/b.doc");
  touch("DOCS/c.xls");
  // A ";" in the name part makes the search use "*.*" and filter by the pattern list, so c.xls is
  // left out.
  initSearch(state, search, "", "D:\\DOCS\\*.TXT;*.DOC");
  EXPECT_EQ(search.folder.str(), "D:\\DOCS\\");
  EXPECT_EQ(search.spec.str(), "*.*");
  EXPECT_EQ(search.patternList.str(), "*.TXT;*.DOC");
  EXPECT_EQ(buildFileList(state, list, search, 0), 2);
  EXPECT_EQ(entries(list), (std::vector<std::string>{"D:\\DOCS\\|a.txt", "D:\\DOCS\\|b.doc"}));

  touch("MY DOCS/n.txt");
  touch("MY DOCS/n.doc");
  // Surrounding spaces and quotes are removed, so the space inside "MY DOCS" survives and no
  // pattern list is made.
  initSearch(state, search, "", "  \"D:\\MY DOCS\\*.TXT\" ");
  EXPECT_EQ(search.folder.str(), "D:\\MY DOCS\\");
  EXPECT_EQ(search.spec.str(), "*.TXT");
  EXPECT_EQ(buildFileList(state, list, search, 0), 2);
  // The return value is not the entry count: one entry is listed, yet 2 is expected.
  EXPECT_EQ(entries(list), (std::vector<std::string>{"D:\\MY DOCS\\|n.txt"}));
}

TEST_F(FileListTest, FolderFormsAreMadeAbsolute) {
  fs::create_directories(onE("W"));
  ASSERT_EQ(host::setCurrentFolder("E:\\W"), 0u);
  ASSERT_EQ(host::setCurrentFolder("D:\\"), 0u);
  struct Case {
    const char* folder;
    const char* spec;
    const char* searched;
  } cases[] = {
      {"", "X.TXT", "D:\\"},
      {"", "\\SUB\\X.TXT", "D:\\SUB\\"},
      {"", "E:SUB\\X", "E:\\W\\SUB\\"},
      {"", "SUB\\X", "D:\\SUB\\"},
      {"E:\\", "X", "E:\\"},
      {"\\\\SRV\\SHARE\\", "X", "\\\\SRV\\SHARE\\"},
      {"", "^LIST\\NAMES", "D:\\"},  // a list-file spec keeps its folder
  };
  for (const Case& c : cases) {
    initSearch(state, search, c.folder, c.spec);
    EXPECT_EQ(search.folder.str(), c.searched) << c.folder << " + " << c.spec;
  }
}

TEST_F(FileListTest, ListFileLinesShareTheFolderOfTheLineBefore) {
  touch("A/one.txt");
  touch("A/two.doc");
  touch("A/three.xls");
  touch("B/four.txt");
  // Lines may end in CRLF or a bare LF, and a blank line is skipped.
  touch("LIST.TXT",
        "D:\\A\\*.TXT\r\n"
        "\r\n"
        "*.DOC\r\n"
        "%1 \"*.XLS\" trailing words\r\n"
        "\"D:\\B\\\";*.txt\r\n"
        "NOTHING.*\n");
  initSearch(state, search, "", "^D:\\LIST.TXT");
  EXPECT_EQ(buildFileList(state, list, search, 0), 1);  // NOTHING.* matched nothing
  EXPECT_EQ(entries(list), (std::vector<std::string>{"D:\\A\\|one.txt", "D:\\A\\|two.doc",
                                                     "D:\\A\\|three.xls", "D:\\B\\|four.txt"}));
  // Entries of one folder share its node; the search record holds none any more.
  EXPECT_EQ(list->folder.get(), list->next->folder.get());
  EXPECT_FALSE(search.folderNode);
}

TEST_F(FileListTest, OnlyOneArgumentNumberIsPassedOverPerLine) {
  touch("A/one.txt");
  // Only "%1" is passed over, so "%2" becomes the spec and nothing matches.
  touch("LIST.TXT", "%1 %2 D:\\A\\*.TXT\r\n");
  initSearch(state, search, "", "^D:\\LIST.TXT");
  EXPECT_EQ(buildFileList(state, list, search, 0), 0);  // "%2" is the file spec
  touch("LIST.TXT", "%1 D:\\A\\*.TXT\r\n");
  initSearch(state, search, "", "^D:\\LIST.TXT");
  EXPECT_EQ(buildFileList(state, list, search, 0), 2);
  EXPECT_EQ(entries(list), (std::vector<std::string>{"D:\\A\\|one.txt"}));
}

TEST_F(FileListTest, MissingListFileGivesAnEmptyList) {
  initSearch(state, search, "", "<NOLIST.TXT");
  EXPECT_EQ(buildFileList(state, list, search, 0), 0);
  // A missing list file sets code 2 and leaves the list null rather than failing the build.
  EXPECT_EQ(state.lastFileError, 2);
  EXPECT_FALSE(list);

  initSearch(state, search, "D:\\", "NONE.*");
  EXPECT_EQ(buildFileList(state, list, search, 0), 0);
}

TEST_F(FileListTest, FindFileReportsFoundData) {
  touch("DIR/data.bin", std::string(1000, 'z'));
  EXPECT_TRUE(findFile(state, search, "D:\\DIR", "DATA.BIN"));
  // The name comes back as it is stored, lowercase, although it was asked for in capitals.
  EXPECT_EQ(search.name.str(), "data.bin");
  EXPECT_EQ(search.sizeLow, 1000u);
  EXPECT_EQ(search.sizeHigh, 0u);
  EXPECT_EQ(search.shortName.str(), "data.bin");
  EXPECT_NE(search.lastWriteTime, 0u);
  EXPECT_FALSE(search.findHandle.isOpen());

  // A spec that ends in a backslash asks whether the folder has any entry at all; the empty folder
  // below answers no.
  EXPECT_TRUE(findFile(state, search, "", "D:\\DIR\\"));  // has the folder any entry?
  fs::create_directories(onD("EMPTY"));
  EXPECT_FALSE(findFile(state, search, "", "D:\\EMPTY\\"));
  EXPECT_TRUE(findFile(state, search, "D:\\", "DIR"));  // a folder is found too
  EXPECT_EQ(search.attributes & host::kAttrDirectory, host::kAttrDirectory);
  EXPECT_FALSE(findFile(state, search, "D:\\", "MISSING"));
  EXPECT_EQ(state.lastFileError, 2);
}

TEST_F(FileListTest, OddSpecsDoNotCrash) {
  const std::string specs[] = {"",     "\"",       "\"\"", ";",
                               ";;;",  "^",        "<",    std::string(300, 'a'),
                               "a:b:", "\\\\",     "*.*;", std::string(300, '\\'),
                               "^<",   "\"a;b\";", "%1 %2"};
  for (const std::string& spec : specs) {
    initSearch(state, search, "", spec);
    buildFileList(state, list, search, 0);
    // Freeing after each build means every odd spec starts from an empty list.
    freeFileList(list);
  }
  // An overlong line, an unterminated quote and control bytes all give no entries instead of an
  // error.
  touch("L.TXT", std::string(400, 'q') + "\n\"unterminated\n'';\n\x01\x02\n");
  initSearch(state, search, "", "^D:\\L.TXT");
  EXPECT_EQ(buildFileList(state, list, search, 0), 0);
}

}  // namespace
}  // namespace kv
