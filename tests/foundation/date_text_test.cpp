/*
 * Formats a fixed moment, 7 June 2004 at 09:05, under locales written into host.ini.
 * resetDateFormat makes the next call read the locale again; without it, the format fetched first
 * stays for the rest of the run. TearDown resets it, so no later test sees a format cached here.
 */
#include <gtest/gtest.h>

#include "foundation/fileman.h"
#include "tests/foundation/foundation_fixture.h"

namespace kv {
namespace {

class DateTextTest : public kvtest::MachineTest {
 protected:
  void TearDown() override {
    resetDateFormat();
    MachineTest::TearDown();
  }
  // Month and day differ, so their order shows in the text, and each field is padded to two
  // digits: 6 becomes "06".
  static host::SystemTime june7() {
    host::SystemTime t;
    t.year = 2004;
    t.month = 6;
    t.day = 7;
    t.hour = 9;
    t.minute = 5;
    return t;
  }
};

TEST_F(DateTextTest, OrderAndSeparatorFollowTheLocale) {
  writeHostIni("[locale]\nShortDate=M/d/yyyy\nDateSeparator=/\nTimeSeparator=:\n");
  resetDateFormat();
  EXPECT_EQ(formatDate(june7()).str(), "06/07/2004");
  EXPECT_EQ(formatTime(june7()).str(), "09:05");

  writeHostIni("[locale]\nShortDate=dd.MM.yyyy\nDateSeparator=.\nTimeSeparator=.\n");
  resetDateFormat();
  EXPECT_EQ(formatDate(june7()).str(), "07.06.2004");
  EXPECT_EQ(formatTime(june7()).str(), "09.05");

  writeHostIni("[locale]\nShortDate=yyyy-MM-dd\nDateSeparator=-\n");
  resetDateFormat();
  // "d" after "M": month first; where the year stands is not looked at.
  EXPECT_EQ(formatDate(june7()).str(), "06-07-2004");
}

TEST_F(DateTextTest, FormatIsFetchedOncePerRun) {
  writeHostIni("[locale]\nShortDate=M/d/yyyy\nDateSeparator=/\n");
  resetDateFormat();
  EXPECT_EQ(formatDate(june7()).str(), "06/07/2004");
  writeHostIni("[locale]\nShortDate=dd.MM.yyyy\nDateSeparator=.\n");
  EXPECT_EQ(formatDate(june7()).str(), "06/07/2004");
}

// The whole date text stops at twelve bytes: "07" + "<-->" + "06" + "<-->" is 2 + 4 + 2 + 4 = 12,
// so the year is lost.
TEST_F(DateTextTest, LongSeparatorIsCutAtTwelveBytes) {
  writeHostIni("[locale]\nShortDate=d/M/yyyy\nDateSeparator=<-->\n");
  resetDateFormat();
  EXPECT_EQ(formatDate(june7()).str(), "07<-->06<-->");
}

}  // namespace
}  // namespace kv
