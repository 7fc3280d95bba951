/*
 * Checks how errorText turns an error code and a name into a message. A text from the library next
 * to the program comes first, then the system message table, then built-in wording chosen by the
 * code's range. SetUp requires the library file and clears the version variable. TearDown clears
 * it again, so a test that sets it cannot reach the next test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/settings.h"
#include "foundation/syst.h"
#include "host/process_info.h"
#include "host/win_error.h"

namespace kv {
namespace {

// The stand-in ZIZID32.DLL next to this test program has a text for code 4242 only; every
// other code exercises the built-in wording behind a library with no text.
class ErrorTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileErrorState state;
    ASSERT_TRUE(fileExists(state, SettingsStore::programFolder().str() + "ZIZID32.DLL"))
        << "the test library must be built next to the test program";
    host::setEnvironment("KVTEST_ZIZID_VERSION", std::nullopt);
  }
  void TearDown() override { host::setEnvironment("KVTEST_ZIZID_VERSION", std::nullopt); }

  // A code in [from, to) for which the system table has no text.
  static int32_t codeWithoutSystemText(int32_t from, int32_t to) {
    // Returns the first code in the range whose system text is empty, or -1 when every code has
    // text; callers assert a positive result before using it.
    for (int32_t code = from; code < to; ++code) {
      if (host::systemMessageText(static_cast<host::WinError>(code)).empty()) return code;
    }
    return -1;
  }
};

TEST_F(ErrorTextTest, LibraryAnswerComesFirst) {
  EXPECT_EQ(errorText(4242, "A.KVZ").str(), "Library text for A.KVZ");
  // A 300-character name still yields exactly 255 characters, so the library's answer is cut to
  // the string limit.
  EXPECT_EQ(errorText(4242, std::string(300, 'c')).size(), 255u);
}

TEST_F(ErrorTextTest, LibraryWithVersionZeroIsNotAsked) {
  // With the version set to 0, the library is not asked, so code 4242 falls to the system table
  // or, failing that, to the built-in "concerning" wording.
  host::setEnvironment("KVTEST_ZIZID_VERSION", "0");
  const int32_t code = 4242;
  const std::string system = host::systemMessageText(code);
  EXPECT_EQ(errorText(code, "A.KVZ").str(),
            system.empty() ? "Error 4242 concerning A.KVZ" : system + " A.KVZ");
}

TEST_F(ErrorTextTest, BuiltInRules) {
  const std::string text2 = host::systemMessageText(2);
  ASSERT_FALSE(text2.empty());
  EXPECT_EQ(errorText(2, "A.KVZ").str(), text2 + " A.KVZ");
  EXPECT_EQ(errorText(2, "").str(), text2);
  // 1805 and 1899 drop 1800 and say "calling": 1805 - 1800 gives "Error 5", and 1899 gives "Error
  // 99".
  EXPECT_EQ(errorText(1805, "X.DLL").str(), "Error 5 calling X.DLL");
  EXPECT_EQ(errorText(1899, "X.DLL").str(), "Error 99 calling X.DLL");
  // 1900 and 1911 drop 1900 and say "from"; 1912 lies past that band and takes the general rule
  // below.
  EXPECT_EQ(errorText(1900, "Y").str(), "Error 0 from Y");
  EXPECT_EQ(errorText(1911, "Y").str(), "Error 11 from Y");
  const std::string text1912 = host::systemMessageText(1912);
  EXPECT_EQ(errorText(1912, "Y").str(),
            text1912.empty() ? "Error 1912 concerning Y" : text1912 + " Y");

  const int32_t small = codeWithoutSystemText(100, 200);
  ASSERT_GT(small, 0);
  // A code from 100 to 199 with no system text reads as an I/O error "on" the name, and the
  // trailing "on " stays even when the name is empty.
  EXPECT_EQ(errorText(small, "").str(), "I/O error " + std::to_string(small) + " on ");
  EXPECT_EQ(errorText(small, "F").str(), "I/O error " + std::to_string(small) + " on F");
  const int32_t large = codeWithoutSystemText(9000, 10000);
  ASSERT_GT(large, 0);
  // Without a name, a code outside those bands reads as a runtime error; with a name it takes the
  // "concerning" form.
  EXPECT_EQ(errorText(large, "").str(), "Runtime Error " + std::to_string(large));
  EXPECT_EQ(errorText(large, "F").str(), "Error " + std::to_string(large) + " concerning F");
  EXPECT_EQ(errorText(-3, "").str(), "Runtime Error -3");
  EXPECT_EQ(errorText(large, std::string(300, 'c')).size(), 255u);
}

}  // namespace
}  // namespace kv
