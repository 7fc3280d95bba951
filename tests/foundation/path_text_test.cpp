/*
 * Tests for the path text helpers in fileman.h and path_resolve.h. joinPath is checked on joining,
 * replacing and dropping trailing backslashes. resolveComponents is checked on its handling of dot
 * components and its 255-byte cap. dayNumberToDate is checked on its calendar, where day 1 is 1
 * March 1956.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/fileman.h"
#include "foundation/path_resolve.h"

namespace kv {
namespace {

TEST(JoinPath, Cases) {
  EXPECT_EQ(joinPath("C:\\A", "B.TXT").str(), "C:\\A\\B.TXT");
  EXPECT_EQ(joinPath("C:\\A\\", "D:\\X").str(), "D:\\X");
  EXPECT_EQ(joinPath("C:\\A", "").str(), "C:\\A");
  EXPECT_EQ(joinPath("", "").str(), "");
  EXPECT_EQ(joinPath("C:\\A", "\\B").str(), "\\B");
  EXPECT_EQ(joinPath("C:\\A", "/B").str(), "/B");
  EXPECT_EQ(joinPath("C:\\", "").str(), "C:");
  EXPECT_EQ(joinPath("", "X\\").str(), "X");
  const std::string folder(255, 'F');
  const std::string name(255, 'N');
  // 255 + 1 + 255 = 511: joinPath itself has no 255-byte cap.
  EXPECT_EQ(joinPath(folder, name).size(), 511u);
}

struct ResolveCase {
  const char* start;
  const char* rest;
  const char* result;
};

TEST(ResolveComponents, DotsAndFinalDot) {
  // Each row starts from the first text, applies the second, and expects the third. One dot stays
  // in place, two dots go up one folder, and three dots go up two. Going above the root stops at
  // the root.
  const ResolveCase cases[] = {
      {"C:", "\\A\\B\\..\\C", "C:\\A\\C"},
      {"C:", "\\A\\B\\..", "C:\\A"},
      {"C:", "\\A\\.", "C:\\A"},
      {"C:", "\\..", "C:\\"},
      {"C:", "\\.", "C:\\."},  // a drive root with a final dot stays as it is
      {"C:", "\\A\\..\\B", "C:\\B"},
      {"C:", "\\A\\B\\C\\...", "C:\\A"},  // a third dot goes up once more
      {"C:", "\\A\\B\\...\\X", "C:\\X"},
      {"C:", "\\A\\B\\..\\C\\.\\D.", "C:\\A\\C\\D"},
      {"E:\\W\\", ".\\Y", "E:\\W\\Y"},
      {"E:\\W\\", "..\\..\\..\\Y", "E:\\Y"},
      {"C:", "\\A.B\\C", "C:\\A.B\\C"},
      {"", "\\\\SERVER\\SHARE\\X", "\\\\SERVER\\SHARE\\X"},
  };
  for (const ResolveCase& c : cases) {
    EXPECT_EQ(resolveComponents(c.start, c.rest, false).str(), c.result)
        << c.start << " + " << c.rest;
  }
  // With the last argument true the result is upper-cased.
  EXPECT_EQ(resolveComponents("C:", "\\a\\b", true).str(), "C:\\A\\B");
}

TEST(ResolveComponents, NeverPassesTheLimit) {
  const std::string rest = "\\" + std::string(300, 'X') + "YZ";
  const std::string result = resolveComponents("C:", rest, false).str();
  // "\" plus 302 characters after C: would pass 255, so the result stops at 255, and the final Z
  // ends up in the last place.
  ASSERT_EQ(result.size(), 255u);
  EXPECT_EQ(result.back(), 'Z');  // further characters overwrite the last position
  EXPECT_LE(resolveComponents(std::string(300, 'S'), "\\..\\..", false).size(), 255u);
}

TEST(DayNumberToDate, Calendar) {
  struct Case {
    int32_t day;
    int32_t d, m, y;
  } cases[] = {
      {1, 1, 3, 1956},     {0, 29, 2, 1956},  {307, 1, 1, 1957},   {366, 1, 3, 1957},
      {1461, 29, 2, 1960}, {-1, 28, 2, 1956}, {306, 31, 12, 1956}, {17500, 28, 1, 2004},
  };
  for (const Case& c : cases) {
    const CalendarDate date = dayNumberToDate(c.day);
    EXPECT_EQ(date.day, c.d) << c.day;
    EXPECT_EQ(date.month, c.m) << c.day;
    EXPECT_EQ(date.year, c.y) << c.day;
  }
}

}  // namespace
}  // namespace kv
