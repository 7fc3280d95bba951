/*
 * Tests for the wildcard routines in wildcard.h. matchFileName is run over one rule table for both
 * flavours. findSegment is checked on finding a pattern piece inside a range of a name.
 * buildTargetName is checked on forming a target name from a source and a rename pattern, with
 * rows that give both folders and drives. Positions are 1-based, and 0 means not found.
 */
#include "foundation/wildcard.h"

#include <gtest/gtest.h>

#include <string>

namespace kv {
namespace {

// Each row gives the expected result for the extractor and for the wizard separately, since the
// two differ on some patterns.
struct MatchCase {
  const char* pattern;
  const char* name;
  bool extractor;
  bool wizard;
};

TEST(MatchFileName, RuleTableForBothPrograms) {
  // Only a-z fold to upper case, and '?' matches any one character, the dot included. "*." matches
  // a name with no dot only in the extractor. An empty pattern matches only an empty name.
  const MatchCase cases[] = {
      {"*", "", true, true},
      {"*.*", "ABC", true, true},
      {"*.", "ABC", true, false},
      {"*.", "A.B", false, false},
      {"ABC", "abc", true, true},
      {"abc", "ABC", true, true},
      {"ABC", "ABC.TXT", false, false},
      {"A*", "A.TXT", true, true},
      {"A?TXT", "A.TXT", true, true},  // "?" may match the name's dot
      {"*.TXT", "README", false, false},
      {"A?C.*", "AC.X", false, false},
      {"*B*", "ABC", true, true},
      {"A**B", "AXB", false, false},
      {"A**B", "A*B", true, true},
      {"A*B*C*D", "AXBYCZD", false, false},
      {"A*B*C*D", "AXB*CZD", true, true},
      {"*.Z", "X.Y.Z", true, true},
      {"X.*", "X.Y.Z", false, false},
      {"??", "A", false, false},
      {"??", "AB", true, true},
      {"A*A", "A", false, false},
      {"A*A", "AA", true, true},
      {"A*BB*C", "ABBBC", true, true},
      {".TXT", "A.TXT", false, false},
      {"", "", true, true},
      {"", "A", false, false},
      {"*.TXT", "a.txt", true, true},
      {"\xE4*", "\xC4X", false, false},  // only a-z are folded
      {"*X?Z*", "AXYZB", true, true},
      {"*??Z*", "XYZ", true, true},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(matchFileName(c.pattern, c.name, Flavour::Extractor), c.extractor)
        << c.pattern << " / " << c.name;
    EXPECT_EQ(matchFileName(c.pattern, c.name, Flavour::Wizard), c.wizard)
        << c.pattern << " / " << c.name;
  }
}

TEST(MatchFileName, OverLongInputNeverMatches) {
  const std::string longName(300, 'A');
  // A name or pattern longer than 255 bytes never matches, while exactly 255 still does.
  EXPECT_FALSE(matchFileName("*", longName, Flavour::Extractor));
  EXPECT_FALSE(matchFileName(longName, "A", Flavour::Wizard));
  const std::string name255(255, 'A');
  EXPECT_TRUE(matchFileName("*", name255, Flavour::Extractor));
  EXPECT_TRUE(matchFileName(name255, name255, Flavour::Wizard));
}

TEST(FindSegment, FindsLeftmostPlaceInRange) {
  // pattern positions 2..3 are "BC"
  EXPECT_EQ(findSegment("xBCx", 2, 3, "ABCBC", 1, 4), 2);
  EXPECT_EQ(findSegment("xBCx", 2, 3, "ABCBC", 3, 4), 4);
  EXPECT_EQ(findSegment("xBCx", 2, 3, "ABCBC", 5, 4), 0);
  EXPECT_EQ(findSegment("x??x", 2, 3, "ABC", 2, 2), 2);  // all question marks: `from` at once
  EXPECT_EQ(findSegment("?C", 1, 2, "ABC", 1, 2), 2);    // leading "?" keeps alignment
  EXPECT_EQ(findSegment("BC", 1, 2, "AB", 1, 9), 0);     // range past the text is not read
}

struct TargetCase {
  const char* source;
  const char* pattern;
  const char* result;
};

TEST(BuildTargetName, DosRenameTable) {
  const TargetCase cases[] = {
      {"FOO.TXT", "*.BAK", "FOO.BAK"},
      {"FOO.TXT", "X*.*", "XOO.TXT"},
      {"FOO.TXT", "??X.*", "FOX.TXT"},
      {"FOO.TXT", "*2.*", "FOO2.TXT"},
      {"FOO.TXT", "*X.*", "FOOX.TXT"},
      {"FOO.TXT", "*.?", "FOO.T"},
      {"FOO.TXT", "NEW", "NEW"},
      {"FOO.TXT", "*", "FOO"},
      {"FOO.TXT", "A?", "AO"},
      {"FOO", "*.BAK", "FOO.BAK"},
      {"FOO", "*.*", "FOO."},
      {"LONGNAME.TXT", "????.*", "LONG.TXT"},
      {"A.B.C", "*.X", "A.B.X"},
      {"DIR\\FOO.TXT", "*.BAK", "DIR\\FOO.BAK"},
      {"C:\\DIR\\FOO.TXT", "D:*.*", "D:\\DIR\\FOO.TXT"},
      {"C:\\DIR\\FOO.TXT", "D:\\*\\*.*", "D:\\DIR\\FOO.TXT"},
      {"DIR\\SUB\\FOO.TXT", "X:*", "X:DIR\\SUB\\FOO"},
      {"DIR\\FOO.TXT", "", "DIR\\"},
      {"FOO.TXT", "", ""},
      {"FOO.TXT", "C:\\OUT\\*.*", "C:\\OUT\\FOO.TXT"},
      // A dot in a folder of the target is not taken for the target's extension.
      {"FOO.TXT", "C:\\OUT.V2\\*", "C:\\OUT.V2\\FOO"},
      {"FOO.TXT", "C:\\OUT.V2\\*.*", "C:\\OUT.V2\\FOO.TXT"},
  };
  for (const TargetCase& c : cases) {
    EXPECT_EQ(buildTargetName(c.source, c.pattern).str(), c.result)
        << c.source << " under " << c.pattern;
  }
}

TEST(BuildTargetName, StarThatWouldPassTheLimitStays) {
  // 100 + 240 + 100 bytes plus the extension would pass 255, so the star is left in the result as
  // a literal.
  const std::string source = std::string(240, 'S') + ".TXT";
  const std::string pattern = std::string(100, 'P') + "*" + std::string(100, 'Q') + ".*";
  EXPECT_EQ(buildTargetName(source, pattern).str(),
            std::string(100, 'P') + "*" + std::string(100, 'Q') + ".TXT");
}

TEST(BuildTargetName, OverLongInputIsCutNotOverrun) {
  const std::string source(400, 'X');
  const std::string pattern(400, '*');
  // Input of 400 bytes, or a source made only of backslashes, still gives at most 255 bytes.
  EXPECT_LE(buildTargetName(source, pattern).size(), 255u);
  EXPECT_LE(buildTargetName(std::string(300, '\\'), "A:*").size(), 255u);
}

}  // namespace
}  // namespace kv
