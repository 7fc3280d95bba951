/*
 * Tests Windows-style wildcard matching and the FindHandle folder enumeration that uses it.
 * matchesSearchPattern is checked alone against a table. The Find fixture then lays out a small
 * tree on drive D: and lists it through first and next. These fill one FindData per entry and
 * return nonzero once nothing is left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/files.h"
#include "host/fs_wildcard.h"
#include "tests/host/host_fixture.h"

namespace {

using hosttest::HostFixture;

TEST(SearchPattern, WindowsWildcardRule) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "README", true},    {"*.*", "a.b.c", true},      {"*.*", ".", true},
      {"*", "anything.x", true},  {"*.txt", "A.TXT", true},    {"*.txt", "a.txt.bak", false},
      {"*.txt", "a.b.txt", true}, {"*.", "README", true},      {"*.", "a.txt", false},
      {"a?", "a", true},          {"a?", "ab", true},          {"a?", "abc", false},
      {"a?.txt", "a.txt", true},  {"a?.txt", "ab.txt", true},  {"a?c", "a.c", false},
      {"?", "x", true},           {"???", "ab", true},         {"*.?", "abc", true},
      {"*.?", "abc.d", true},     {"*.?", "abc.de", false},    {"name", "NAME", true},
      {"name.", "name", true},    {"name", "name.x", false},   {"*a*", "bab", true},
      {"x*.kvz", "X1.KVZ", true}, {"x*.kvz", "y1.kvz", false}, {"*.k*", "a.kvz", true},
      {"", "x", false},
  };
  // The table shows several rules. A pattern ending in a dot matches names without an extension. A
  // '?' may match nothing at the end of a name part but never a dot. Letter case is ignored.
  for (const Case& c : cases)
    EXPECT_EQ(host::matchesSearchPattern(c.pattern, c.name), c.match)
        << c.pattern << " vs " << c.name;
}

class Find : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // The entry d/..\out creates a file literally named "..\out" inside d on the host; it is
    // absent from every expected listing below.
    for (const char* f :
         {"d/README", "d/b.TXT", "d/a.txt", "d/.hidden", "d/sub/x", "top.txt", "d/..\\out"})
      work().write(f, "12345");
  }
  std::vector<std::string> names(const std::string& pattern, host::WinError& first) {
    std::vector<std::string> out;
    host::FindHandle h;
    host::FindData d;
    first = h.first(pattern, d);
    // A failing first leaves out empty and returns its code. Otherwise entries are collected until
    // next fails, which at the regular end must set the last error to 18.
    if (first) return out;
    do out.push_back(d.name);
    while (h.next(d) == 0);
    EXPECT_EQ(host::lastError(), 18u);
    return out;
  }
};

TEST_F(Find, ListsMatchesInFolderOrder) {
  struct Case {
    const char* pattern;
    host::WinError first;
    std::vector<std::string> names;
  } cases[] = {
      {"D:\\d\\*.*", 0, {".", "..", ".hidden", "a.txt", "b.TXT", "README", "sub"}},
      {"D:\\d\\*.txt", 0, {"a.txt", "b.TXT"}},
      {"d/*.", 0, {".", "..", "README", "sub"}},
      {"D:\\D\\readme", 0, {"README"}},
      {"D:\\*", 0, {"d", "top.txt"}},  // a drive root has no "." and ".."
      {"\\*.txt", 0, {"top.txt"}},
      {"D:*.txt", 0, {"top.txt"}},
      {"D:\\d\\*.doc", 2, {}},
      {"D:\\d\\", 2, {}},
      {"D:\\nothere\\*.*", 3, {}},
      {"D:\\top.txt\\*", 3, {}},
      {"\\\\server\\share\\*", 53, {}},
  };
  // In the expected lists, '.' and '..' come first only for a subfolder, and names keep their
  // on-disk case. The remaining names appear in case-insensitive order. A trailing backslash with
  // no name gives 2, a missing folder or a file used as a folder gives 3, and a share path gives
  // 53.
  for (const Case& c : cases) {
    host::WinError first;
    EXPECT_EQ(names(c.pattern, first), c.names) << c.pattern;
    EXPECT_EQ(first, c.first) << c.pattern;
  }
}

TEST_F(Find, ReportsSizeAttributesAndTimes) {
  host::FindHandle h;
  host::FindData d;
  // A pattern without wildcards finds the entry itself; a folder reports the directory attribute
  // and a size of 0.
  ASSERT_EQ(h.first("D:\\d\\sub", d), 0u);
  EXPECT_EQ(d.name, "sub");
  EXPECT_TRUE(d.attributes & host::kAttrDirectory);
  EXPECT_EQ(d.size, 0u);
  ASSERT_EQ(h.first("D:\\d\\.hidden", d), 0u);
  EXPECT_EQ(d.size, 5u);
  // A host name with a leading dot is reported with the hidden attribute, and shortName stays
  // empty.
  EXPECT_TRUE(d.attributes & host::kAttrHidden);
  EXPECT_EQ(d.shortName, "");
  EXPECT_GT(d.lastWriteTime, host::fileTimeFromUnix(1000000000, 0));
  h.close();
  // Once the handle is closed, next returns 6.
  EXPECT_EQ(h.next(d), 6u);
}

}  // namespace
