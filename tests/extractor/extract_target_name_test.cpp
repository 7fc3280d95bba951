// Target names of extracted entries, and the refusal of names that would leave the output folder.
#include <gtest/gtest.h>

#include <string>

#include "extractor/extract.h"

namespace {

kv::FileErrorState extractorFiles() {
  kv::FileErrorState files;
  files.upperCaseNames = false;  // as kvzip runs
  return files;
}

TEST(ExtractTargetName, OutputSpecWithAndWithoutTheStoredFolder) {
  const kv::FileErrorState files = extractorFiles();
  struct Case {
    std::string outSpec, entryName, fullName, target;
  } cases[] = {
      {"*.*", "README.TXT", "DOCS\\README.TXT", "README.TXT"},
      {"C:\\OUT\\*.*", "README.TXT", "DOCS\\README.TXT", "C:\\OUT\\README.TXT"},
      {"*.BAK", "FOO.TXT", "FOO.TXT", "FOO.BAK"},
      // Two backslashes in a row: the stored folder goes there.
      {"C:\\OUT\\\\*.*", "README.TXT", "DOCS\\README.TXT", "C:\\OUT\\DOCS\\README.TXT"},
      {"C:\\OUT\\\\*.*", "TOP.TXT", "TOP.TXT", "C:\\OUT\\TOP.TXT"},
      {"\\\\*.*", "README.TXT", "Docs\\Sub\\README.TXT", "Docs\\Sub\\README.TXT"},
      {"C:\\OUT\\\\*.BAK", "A.TXT", "D\\A.TXT", "C:\\OUT\\D\\A.BAK"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kv::targetNameFor(files, c.outSpec, c.entryName, c.fullName).str(), c.target)
        << c.outSpec << " " << c.fullName;
  }
}

TEST(ExtractTargetName, NamesThatLeaveTheFolder) {
  struct Case {
    std::string path;
    bool escapes;
  } cases[] = {
      {"..\\X", true},    {"C:\\X", true},        {"\\X", true},
      {"/X", true},       {"../x", true},         {"A\\..\\..\\X", true},
      {"...\\X", true},   {".. \\X", true},       {"A/..", true},
      {"LPT1:", true},    {"X:Y", true},          {"A..B", false},
      {"..A", false},     {"A\\B\\C.TXT", false}, {".", false},
      {"X.TXT", false},   {"DOCS\\", false},      {"", false},
      {"A\\.\\B", false},
  };
  for (const Case& c : cases) EXPECT_EQ(kv::escapesFolder(c.path), c.escapes) << c.path;
}

TEST(ExtractTargetName, EntryChecksUseTheStoredFolderOnlyWhenTheSpecDoes) {
  const kv::FileErrorState files = extractorFiles();
  kv::ShortString offending;
  EXPECT_FALSE(kv::entryIsUnsafe(files, "*.*", "A.TXT", "..\\..\\A.TXT", offending));
  EXPECT_TRUE(kv::entryIsUnsafe(files, "OUT\\\\*.*", "A.TXT", "..\\..\\A.TXT", offending));
  EXPECT_EQ(offending, "..\\..\\A.TXT");
  EXPECT_TRUE(kv::entryIsUnsafe(files, "OUT\\\\*.*", "A.TXT", "C:\\WINDOWS\\A.TXT", offending));
  EXPECT_TRUE(kv::entryIsUnsafe(files, "*.*", "..\\A.TXT", "A.TXT", offending));
  EXPECT_EQ(offending, "..\\A.TXT");
  EXPECT_TRUE(kv::entryIsUnsafe(files, "*.*", "  ", "A.TXT", offending));  // no name at all
  EXPECT_FALSE(kv::entryIsUnsafe(files, "OUT\\\\*.*", "A.TXT", "DOCS\\A.TXT", offending));
  // Wildcards in a stored folder would be read as such in the target pattern: "..*" gives "..".
  EXPECT_EQ(kv::targetNameFor(files, "OUT\\\\*.*", "A.TXT", "..*\\A.TXT"), "OUT\\..\\A.TXT");
  EXPECT_TRUE(kv::entryIsUnsafe(files, "OUT\\\\*.*", "A.TXT", "..*\\A.TXT", offending));
  EXPECT_TRUE(kv::entryIsUnsafe(files, "OUT\\\\*.*", "A.TXT", "D?\\A.TXT", offending));
  // A "." folder followed by the spec's "*.*" would become "..". A zero byte ends a name for the
  // system, and a drive behind a long first part is cut off by the split, so both are refused.
  const std::string zero("\0", 1);
  const std::string hidden = std::string(40, 'X') + "\\..\\A.TXT:";
  for (const std::string& full : {std::string("DOCS\\.\\A.TXT"), std::string(". \\A.TXT"),
                                  "DOCS" + zero + "\\A.TXT", hidden}) {
    EXPECT_TRUE(kv::entryIsUnsafe(files, "OUT\\\\*.*", "A.TXT", full, offending)) << full;
  }
  EXPECT_TRUE(kv::entryIsUnsafe(files, "*.*", zero + "A.TXT", "A.TXT", offending));
  EXPECT_FALSE(kv::entryIsUnsafe(files, "*.*", "A" + zero + "..\\X", "A.TXT", offending));  // "A"
  EXPECT_TRUE(kv::escapesFolder(".." + zero + "X"));  // the system sees ".."
}

}  // namespace
