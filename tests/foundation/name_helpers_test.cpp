/*
 * Tests for the path-name helpers: space trimming, finding wildcards, joining a folder and a name,
 * splitting a path into drive, folder, name and extension with three flags, and finding
 * extensions. Each check passes a literal string and compares the exact result, so the tables
 * record the helpers' rules, including where Flavour::Extractor and Flavour::Wizard differ. The
 * splitPath tests share a default FileErrorState, and its upperCaseNames field decides whether the
 * parts come back upper-cased.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/syst.h"

namespace kv {
namespace {

TEST(NameHelpers, TrimOnlySpaces) {
  EXPECT_EQ(trimSpaces("  a b  ").str(), "a b");
  EXPECT_EQ(trimSpaces("\ta\t").str(), "\ta\t");  // only 0x20 is trimmed
  EXPECT_EQ(trimSpaces("   ").str(), "");
  // trimUpper trims the same way and then upper-cases, but the byte 0xE4 comes back as it was, so
  // only ASCII letters are folded.
  EXPECT_EQ(trimUpper(" abc\xE4z ").str(), "ABC\xE4Z");
}

TEST(NameHelpers, WildcardPos) {
  // The result is the 1-based position of the first '?', '*' or doubled backslash, or 0 when there
  // is none. A doubled backslash at the very start does not count. In A\\B\*.X the pair at
  // position 2 comes before the star at 6.
  EXPECT_EQ(wildcardPos("A\\\\B\\*.X"), 2);
  EXPECT_EQ(wildcardPos("\\\\SERVER\\X"), 0);
  EXPECT_EQ(wildcardPos("A?B*"), 2);
  EXPECT_EQ(wildcardPos("ABC"), 0);
  EXPECT_EQ(wildcardPos("*\\\\"), 1);  // the wildcard comes first
  EXPECT_EQ(wildcardPos("C:\\OUT\\\\"), 7);
  // A trailing backslash (a whole folder) or a wildcard makes a name stand for several files. A
  // plain name or an empty string does not.
  EXPECT_TRUE(namesSeveral("DIR\\"));
  EXPECT_TRUE(namesSeveral("*.TXT"));
  EXPECT_FALSE(namesSeveral("A.TXT"));
  EXPECT_FALSE(namesSeveral(""));
}

TEST(NameHelpers, JoinFolderName) {
  // A backslash is added only when the folder lacks one. A name starting with a backslash or
  // slash, or carrying a drive such as E:, replaces the folder.
  EXPECT_EQ(joinFolderName("C:\\D", "X").str(), "C:\\D\\X");
  EXPECT_EQ(joinFolderName("C:\\D\\", "\\X").str(), "\\X");
  EXPECT_EQ(joinFolderName("", "X").str(), "X");
  EXPECT_EQ(joinFolderName("C:\\D", "E:Y").str(), "E:Y");
  EXPECT_EQ(joinFolderName("C:\\D\\", "X").str(), "C:\\D\\X");
  EXPECT_EQ(joinFolderName("C:\\D", "/X").str(), "/X");
  // 250 folder bytes, 1 backslash and 4 name bytes give exactly 255.
  EXPECT_EQ(joinFolderName(std::string(250, 'F'), "NAME").size(), 255u);
}

// One row per input: the four expected parts, followed by validity, wildcard presence and whether
// the text names a single file.
struct SplitCase {
  const char* text;
  const char* drive;
  const char* folder;
  const char* name;
  const char* ext;
  bool valid;
  bool hasWildcard;
  bool namesFile;
};

TEST(SplitPath, PartsAndFlags) {
  // The rows show these rules. "." and ".." become folders with a backslash added. An extension
  // with no name, a digit before the colon, or a name after a device drive such as LPT1: makes a
  // row invalid. A leading slash is kept inside the name and is invalid. Surrounding spaces are
  // trimmed and the text upper-cased. Only the last dot starts the extension.
  const SplitCase cases[] = {
      {"C:\\DIR\\NAME.TXT", "C:", "\\DIR\\", "NAME", ".TXT", true, false, true},
      {"..", "", "..\\", "", "", true, false, false},
      {".", "", ".\\", "", "", true, false, false},
      {".TXT", "", "", "", ".TXT", false, false, false},
      {"1:\\X", "1:", "\\", "X", "", false, false, false},
      {"LPT1:", "LPT1:", "", "", "", true, false, true},
      {"LPT1:X", "LPT1:", "", "X", "", false, false, false},
      {"DIR\\*.TXT", "", "DIR\\", "*", ".TXT", true, true, false},
      {"/X", "", "", "/X", "", false, false, false},
      {"//SERVER/X.TXT", "", "//SERVER/\\", "X", ".TXT", true, false, true},
      {"NAME", "", "", "NAME", "", true, false, true},
      {"C:NAME.TXT", "C:", "", "NAME", ".TXT", true, false, true},
      {"  a.b  ", "", "", "A", ".B", true, false, true},
      {"", "", "", "", "", false, false, false},
      {"C:\\", "C:", "\\", "", "", true, false, false},
      {"A.B.C", "", "", "A.B", ".C", true, false, true},
  };
  FileErrorState state;  // upperCaseNames set, as in the wizard
  for (const SplitCase& c : cases) {
    const PathParts p = splitPath(state, c.text, Flavour::Extractor);
    // Streaming c.text names the row whenever a check fails.
    EXPECT_EQ(p.drive.str(), c.drive) << c.text;
    EXPECT_EQ(p.folder.str(), c.folder) << c.text;
    EXPECT_EQ(p.name.str(), c.name) << c.text;
    EXPECT_EQ(p.ext.str(), c.ext) << c.text;
    EXPECT_EQ(p.valid, c.valid) << c.text;
    EXPECT_EQ(p.hasWildcard, c.hasWildcard) << c.text;
    EXPECT_EQ(p.namesFile, c.namesFile) << c.text;
  }
}

TEST(SplitPath, CaseFollowsUpperCaseNames) {
  FileErrorState state;
  state.upperCaseNames = false;
  const PathParts p = splitPath(state, "c:\\Dir\\Name.txt", Flavour::Extractor);
  EXPECT_EQ(p.drive.str(), "c:");
  EXPECT_EQ(p.folder.str(), "\\Dir\\");
  EXPECT_EQ(p.name.str(), "Name");
  // With upperCaseNames off, every part keeps its case, and the drive is still recognised.
  EXPECT_TRUE(p.valid);  // a lower-case drive letter is a drive letter
  // folderOf trims the leading space and returns the drive joined to the folder.
  EXPECT_EQ(folderOf(state, " c:\\Dir\\Name.txt").str(), "c:\\Dir\\");
  state.upperCaseNames = true;
  EXPECT_EQ(folderOf(state, "c:\\Dir\\Name.txt").str(), "C:\\DIR\\");
}

TEST(SplitPath, FieldWidthsPerProgram) {
  FileErrorState state;
  const std::string text = "C:\\" + std::string(100, 'N') + "." + std::string(50, 'E');
  const PathParts extractor = splitPath(state, text, Flavour::Extractor);
  // The extractor keeps all 100 name bytes and the extension as the dot plus 50.
  EXPECT_EQ(extractor.name.size(), 100u);
  EXPECT_EQ(extractor.ext.size(), 51u);
  const PathParts wizard = splitPath(state, text, Flavour::Wizard);
  // The wizard cuts the name to 63 and the extension, dot included, to 31.
  EXPECT_EQ(wizard.name.size(), 63u);
  EXPECT_EQ(wizard.ext.size(), 31u);
  // 94 is the wizard's 63 + 31.
  EXPECT_EQ(nameAndExt(state, text).size(), 94u);
}

// Each input is built to push one field: runs of separators, colons or dots, a long name after a
// drive, and a single NUL byte. The checks only bound each field's length.
TEST(SplitPath, OverLongAndOddInputStaysWithinItsFields) {
  FileErrorState state;
  const std::string inputs[] = {std::string(300, 'A'),
                                std::string(300, '\\'),
                                std::string(300, ':'),
                                std::string(300, '.'),
                                "X:" + std::string(280, 'B') + ".C",
                                std::string(1, '\0')};
  for (const std::string& text : inputs) {
    const PathParts p = splitPath(state, text, Flavour::Extractor);
    EXPECT_LE(p.drive.size(), 31u);
    EXPECT_LE(p.folder.size(), 255u);
    EXPECT_LE(p.name.size(), 250u);
    EXPECT_LE(p.ext.size(), 250u);
  }
}

TEST(Extensions, InstallerHelpers) {
  // The result is the 1-based position of the extension's dot, or 0 when the last dot lies in a
  // folder. The extractor stops only at a backslash, so DIR.X/NAME gives 4 there. The wizard also
  // stops at a slash and gives 0.
  EXPECT_EQ(extensionPos("C:\\DIR.X\\NAME", Flavour::Extractor), 0);
  EXPECT_EQ(extensionPos("NAME.TXT", Flavour::Extractor), 5);
  EXPECT_EQ(extensionPos("A.B.C", Flavour::Extractor), 4);
  EXPECT_EQ(extensionPos("DIR.X/NAME", Flavour::Extractor), 4);
  EXPECT_EQ(extensionPos("DIR.X/NAME", Flavour::Wizard), 0);
  EXPECT_EQ(extensionOf("menu.scp").str(), ".scp");
  // extensionUpper drops the dot and upper-cases. extensionOf keeps the dot and the case and, like
  // the wizard, treats a slash as a separator.
  EXPECT_EQ(extensionUpper("menu.scp").str(), "SCP");
  EXPECT_EQ(extensionUpper("menu").str(), "");
  EXPECT_EQ(extensionOf("a.b/c").str(), "");
}

}  // namespace
}  // namespace kv
