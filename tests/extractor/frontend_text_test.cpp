// The argument reader and the expansion of setting references in the first command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "extractor/frontend.h"
#include "foundation/lineinput.h"
#include "foundation/settings.h"
#include "tests/support/test_support.h"

namespace {

std::vector<std::string> argumentsOf(const std::string& line) {
  kv::LineInput input;
  input.commandLine = line;
  input.commandPos = 1;
  std::vector<std::string> args;
  for (int i = 0; i < 8; ++i) {
    const kv::ShortString arg = kv::nextArgument(input);
    if (arg.empty()) break;
    args.push_back(arg.str());
  }
  return args;
}

TEST(FrontendArguments, QuotesSpacesAndSlashes) {
  struct Case {
    std::string line;
    std::vector<std::string> args;
  } cases[] = {
      {"a \"b c\" 'd e'  f", {"a", "b c", "d e", "f"}},
      {"\"it's\" 'say \"hi\"'", {"it's", "say \"hi\""}},
      {"\"unterminated x", {"unterminated x"}},
      {"\"a\"\"b\"", {"a", "b"}},  // no escaping: a doubled quote ends one argument
      {"   ", {}},
      // Paths typed as on Linux: each "/" is a "\".
      {"/tmp/a.kvz *.* /tmp/out/", {"\\tmp\\a.kvz", "*.*", "\\tmp\\out\\"}},
      {"'C:/my dir/x'", {"C:\\my dir\\x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(argumentsOf(c.line), c.args) << c.line;
}

class SettingRefs : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KESTROVA", (host.path() + "/KV.INI").c_str(), 1);  // a KV.INI that is not there
    setenv("KVT_ARC", "D:\\A.KVZ", 1);
    setenv("ABCDEFGHIJKLMNO", "15", 1);
    setenv("R", "ar", 1);
    setenv("KVT_LONG", std::string(200, 'v').c_str(), 1);
  }
  void TearDown() override {
    for (const char* name : {"KESTROVA", "KVT_ARC", "ABCDEFGHIJKLMNO", "R", "KVT_LONG"}) {
      unsetenv(name);
    }
  }
  std::string expand(const std::string& line) {
    kv::ShortString text(line);
    kv::expandSettingRefs(settings, text);
    return text.str();
  }
  kvtest::ScopedHostDir host;
  kv::SettingsStore settings{kv::Flavour::Extractor};
};

TEST_F(SettingRefs, ReplacesNamesBetweenPercentSigns) {
  struct Case {
    std::string line, expanded;
  } cases[] = {
      {"UNPACK %KVT_ARC%", "UNPACK D:\\A.KVZ"},
      {"UNPACK %KVT_UNSET% X", "UNPACK  X"},
      {"A%%B", "AB"},
      {"%ABCDEFGHIJKLMNO%!", "15!"},  // a 15-byte name closed right after
      // No closing "%" within 15 bytes: the scan goes on after the 15th, a later "%" starts anew.
      {"%ABCDEFGHIJKLMNOPQ%R%", "15PQar"},
      {"50% off", "50"},  // the name " off" is not set; the % never stays
      // A value that would take the line past 255 bytes is left out.
      {std::string(100, 'x') + "%KVT_LONG%", std::string(100, 'x')},
      {std::string(50, 'x') + "%KVT_LONG%", std::string(50, 'x') + std::string(200, 'v')},
  };
  for (const Case& c : cases) EXPECT_EQ(expand(c.line), c.expanded) << c.line;
}

}  // namespace
