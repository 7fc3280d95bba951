/*
 * Tests the pure text functions profileLookup and profileUpdate on INI text held in memory. Tables
 * of cases fix trimming, quote removal, case-insensitive names, repeated sections and keys, line
 * endings, a leading byte-order mark and refused injections. A seeded random loop then feeds
 * malformed text to both functions.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "host/profile.h"

namespace {

// The sample has two sections whose names differ only in case, a key given twice, values in
// double, single and unbalanced quotes, and a line with no '='.
const std::string kIni =
    "; maker settings\n"
    "[Other]\n"
    "Name=other\n"
    "\n"
    "[KESTROVA]\n"
    "  Name  =  first value  \n"
    "name=second\n"
    "Quoted=\"  spaced  \"\n"
    "Single='x'\n"
    "Half=\"open\n"
    "no equals sign\n"
    "Empty=\n"
    "\n"
    "[kestrova]\n"
    "Late=from the second section\n";

// The case for Late shows that sections with the same name in another case are searched as one
// section. A lookup of the text of a line with no '=' gives empty.
TEST(ProfileText, Lookup) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"KESTROVA", "name", "first value"},  // trimmed; the first occurrence wins
      {"kestrova", "NAME", "first value"},
      {"Other", "Name", "other"},
      {"KESTROVA", "Quoted", "  spaced  "},  // one pair of quotes removed
      {"KESTROVA", "Single", "x"},
      {"KESTROVA", "Half", "\"open"},
      {"KESTROVA", "Empty", ""},
      {"KESTROVA", "Late", "from the second section"},
      {"KESTROVA", "no equals sign", ""},
      {"KESTROVA", "missing", ""},
      {"Missing", "Name", ""},
      {"", "Name", ""},
      {"KESTROVA", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::profileLookup(kIni, c.section, c.key), c.value) << c.section << "/" << c.key;
}

// Updates replace a value in place and add a new key after the section's last key, before the
// blank line. A new section follows a blank line and uses the file's own line ending. Removal
// drops the key from every same-named section but keeps the headers. A newline in a value cuts the
// value there. A key containing '=' or a section containing ']' leaves the text unchanged.
TEST(ProfileText, UpdateKeepsEveryOtherLine) {
  struct Case {
    std::string text, section, key;
    std::optional<std::string> value;
    std::string expected;
  } cases[] = {
      {"; c\n[S]\nA=1\n\n[T]\nB=2\n", "s", "a", "9", "; c\n[S]\nA=9\n\n[T]\nB=2\n"},
      {"[S]\nA=1\n\n[T]\nB=2\n", "S", "New", "x", "[S]\nA=1\nNew=x\n\n[T]\nB=2\n"},
      {"[S]\r\nA=1\r\n", "T", "K", "v", "[S]\r\nA=1\r\n\r\n[T]\r\nK=v\r\n"},
      {"[S]\nA=1", "S", "B", "2", "[S]\nA=1\nB=2"},
      {"[S]\nA=1", "T", "B", "2", "[S]\nA=1\n\n[T]\nB=2\n"},
      {"", "S", "K", "v", "[S]\nK=v\n"},
      {"[S]\nA=1\nB=2\n[S]\nA=3\n", "S", "a", std::nullopt, "[S]\nB=2\n[S]\n"},
      {"[S]\nA=1\n", "S", "Z", std::nullopt, "[S]\nA=1\n"},
      {"[S]\nA=1\n", "S", "A", "line\nInjected=1", "[S]\nA=line\n"},
      {"[S]\n", "S", "K=bad", "v", "[S]\n"},
      {"[S]\n", "S]x", "K", "v", "[S]\n"},
      {"\xEF\xBB\xBF[S]\nA=1\n", "S", "A", "2", "\xEF\xBB\xBF[S]\nA=2\n"},
  };
  for (const Case& c : cases) {
    // The optional string_view points into the case's own string, which outlives the call.
    std::optional<std::string_view> value;
    if (c.value) value = *c.value;
    EXPECT_EQ(host::profileUpdate(c.text, c.section, c.key, value), c.expected)
        << c.section << "/" << c.key;
  }
}

// Outside input never crashes the parser, and whatever is written can be read back.
TEST(ProfileText, MalformedTextNeverCrashes) {
  // A fixed seed makes every run produce the same 2000 texts.
  std::mt19937 rng(42);
  const std::string alphabet = "[]=;\"' \t\r\nabAB\xEF\xBB\xBF\0";
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int n = rng() % 64; n > 0; --n) text += alphabet[rng() % alphabet.size()];
    std::string updated = host::profileUpdate(text, "a", "B", "value");
    // The section and key are given in a different case than when written. Whatever random text
    // surrounds it, the value must read back.
    EXPECT_EQ(host::profileLookup(updated, "A", "b"), "value") << testing::PrintToString(text);
    // The result of the removal is not checked; the call only has to return.
    host::profileUpdate(text, "a", "b", std::nullopt);
  }
}

}  // namespace
