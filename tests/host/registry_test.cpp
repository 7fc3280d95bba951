/*
 * Tests the registry emulation. Each hive is a .reg text file under the host folder's registry
 * directory, and RegKey creates, opens, sets, queries and enumerates values in it. The format and
 * parse functions must round-trip every value byte for byte and survive malformed or UTF-16 input.
 * Proxy settings come from the hive when it has them, and otherwise from the http_proxy
 * environment variables.
 */
#include "host/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "tests/host/host_fixture.h"

namespace {

using host::Hive;
using host::RegKey;
using host::RegValue;
using hosttest::HostFixture;
using hosttest::ScopedEnv;

// The helpers reach the hive files directly, so tests can check the exact text written or supply
// hand-edited text.
class Registry : public HostFixture {
 protected:
  std::string hive(const char* name) {
    return kvtest::readFile(hostDirPath() + "/registry/" + name + ".reg");
  }
  void writeHive(const char* name, const std::string& text) {
    std::string folder = hostDirPath() + "/registry";
    // The mkdir result is ignored because the folder may already exist.
    mkdir(folder.c_str(), 0777);
    std::ofstream(folder + "/" + name + ".reg", std::ios::binary) << text;
  }
};

TEST_F(Registry, CreateSetAndReadBack) {
  RegKey key;
  // A trailing backslash is accepted. The expected text below shows that create also writes a
  // section for the parent SOFTWARE key.
  ASSERT_EQ(key.create(Hive::CurrentUser, "SOFTWARE\\KESTROVA\\"), 0u);
  ASSERT_EQ(key.setString("KESTROVA", "C:\\tmp\\KV.INI"), 0u);
  ASSERT_EQ(key.setString("", "default"), 0u);
  // DWORD data is four little-endian bytes, so this is the value 5.
  ASSERT_EQ(key.setValue("Count", host::kRegDword, std::string("\x05\0\0\0", 4)), 0u);
  ASSERT_EQ(key.setValue("Blob", host::kRegBinary, std::string("\x01\xff", 2)), 0u);
  // Writing under a name in another case overwrites the existing value, which keeps its first
  // spelling and its place in the list.
  ASSERT_EQ(key.setString("kestrova", "C:\\other \"quoted\""), 0u);  // same value, any case
  // The file uses CRLF line ends and a blank line before each key. Backslashes and quotes are
  // escaped, the unnamed value is written as @, a DWORD as eight hex digits and binary data as
  // comma-separated hex bytes.
  EXPECT_EQ(hive("HKEY_CURRENT_USER"),
            "Windows Registry Editor Version 5.00\r\n"
            "\r\n[HKEY_CURRENT_USER\\SOFTWARE]\r\n"
            "\r\n[HKEY_CURRENT_USER\\SOFTWARE\\KESTROVA]\r\n"
            "\"KESTROVA\"=\"C:\\\\other \\\"quoted\\\"\"\r\n"
            "@=\"default\"\r\n"
            "\"Count\"=dword:00000005\r\n"
            "\"Blob\"=hex:01,ff\r\n");

  RegKey reader;
  ASSERT_EQ(reader.open(Hive::CurrentUser, "software\\kestrova"), 0u);
  RegValue v;
  ASSERT_EQ(reader.enumValue(0, v), 0u);
  EXPECT_EQ(v.name, "KESTROVA");
  EXPECT_EQ(v.type, host::kRegSz);
  // The length 18 is the 17 characters plus the terminating zero that string data carries.
  EXPECT_EQ(v.data, std::string("C:\\other \"quoted\"\0", 18));  // the zero byte counts
  ASSERT_EQ(reader.enumValue(1, v), 0u);
  EXPECT_EQ(v.name, "");
  // Only indices 0 to 3 exist, so index 4 is past the end and gives 259.
  EXPECT_EQ(reader.enumValue(4, v), 259u);
  // Value names are also matched without regard to case.
  ASSERT_EQ(reader.queryValue("COUNT", v), 0u);
  EXPECT_EQ(v.type, host::kRegDword);
  EXPECT_EQ(v.data, std::string("\x05\0\0\0", 4));
  EXPECT_EQ(reader.queryValue("none", v), 2u);
  // A key obtained with open is read-only, so writes give 5.
  EXPECT_EQ(reader.setString("X", "y"), 5u);  // opened for reading
  EXPECT_EQ(reader.open(Hive::CurrentUser, "SOFTWARE\\NONE"), 2u);
  // SOFTWARE opens because create wrote a section for it.
  EXPECT_EQ(reader.open(Hive::CurrentUser, "SOFTWARE"), 0u);             // a parent key exists
  EXPECT_EQ(reader.open(Hive::LocalMachine, "SOFTWARE\\KESTROVA"), 2u);  // other hive
  // A value name containing a newline is refused with 87.
  EXPECT_EQ(key.setString("bad\nname", "y"), 87u);
}

// The hand-written hive uses LF endings, a comment, a hex value continued with a trailing
// backslash, malformed lines that are skipped, and a type keyword in capitals.
TEST_F(Registry, HandEditedHivesAreRead) {
  writeHive("HKEY_LOCAL_MACHINE",
            "Windows Registry Editor Version 5.00\n"
            "; a comment\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KESTROVA\\SORREL]\n"
            "\"Path\"=\"C:\\\\Apps\"\n"
            "\"Wrapped\"=hex(2):41,42,\\\n"
            "  43,00\n"
            "\"Bad\"=dword:xyz\n"
            "garbage line\n"
            "\"Unterminated=\"x\n"
            "\"Upper\"=DWORD:0000000A\n");
  RegKey key;
  ASSERT_EQ(key.open(Hive::LocalMachine, "SOFTWARE\\KESTROVA\\SORREL"), 0u);
  RegValue v;
  ASSERT_EQ(key.queryValue("path", v), 0u);
  // The doubled backslash in the file is unescaped to one, and a terminating zero is added.
  EXPECT_EQ(v.data, std::string("C:\\Apps\0", 8));
  ASSERT_EQ(key.queryValue("Wrapped", v), 0u);
  // hex(2) gives the expand-string type, and the continued line is joined before the bytes are
  // parsed.
  EXPECT_EQ(v.type, host::kRegExpandSz);
  EXPECT_EQ(v.data, std::string("ABC\0", 4));
  // A DWORD with bad digits is dropped entirely rather than read as zero.
  EXPECT_EQ(key.queryValue("Bad", v), 2u);
  ASSERT_EQ(key.queryValue("upper", v), 0u);
  EXPECT_EQ(v.data, std::string("\x0a\0\0\0", 4));
}

// The values include data that a plain quoted string could not carry: CR LF inside, no terminating
// zero, no data at all and a two-byte DWORD. Each must still come back with its type and bytes
// unchanged.
TEST(RegText, FormatAndParseRoundTrip) {
  std::vector<host::RegSection> sections = {
      {"HKEY_CLASSES_ROOT\\.kvz", {{"", host::kRegSz, std::string("KestrovaZip\0", 12)}}},
      {"HKEY_CLASSES_ROOT\\KestrovaZip\\shell\\open\\command",
       {{"", host::kRegSz, std::string("\"C:\\kvzip\" \"%1\"\0", 17)},
        {"multi", host::kRegSz, std::string("two\r\nlines\0", 11)},  // kept as hex(1)
        {"no zero", host::kRegSz, "abc"},
        {"none", host::kRegNone, ""},
        {"odd dword", host::kRegDword, "\x01\x02"}}},
  };
  std::vector<host::RegSection> back = host::parseRegText(host::formatRegText(sections));
  ASSERT_EQ(back.size(), sections.size());
  for (size_t s = 0; s < sections.size(); ++s) {
    EXPECT_EQ(back[s].path, sections[s].path);
    ASSERT_EQ(back[s].values.size(), sections[s].values.size());
    for (size_t i = 0; i < sections[s].values.size(); ++i) {
      EXPECT_EQ(back[s].values[i].name, sections[s].values[i].name);
      EXPECT_EQ(back[s].values[i].type, sections[s].values[i].type);
      EXPECT_EQ(back[s].values[i].data, sections[s].values[i].data) << sections[s].values[i].name;
    }
  }
}

TEST(RegText, MalformedTextNeverCrashes) {
  const char* samples[] = {
      "",
      "[",
      "]",
      "[-HKEY_CURRENT_USER\\X]\n\"a\"=\"b\"",
      "\"a\"=\"b\"",
      "[K]\n\"a\"=hex(",
      "[K]\n\"a\"=hex(zz):00",
      "[K]\n\"a\"=hex:0g",
      "[K]\n@=",
      "[K]\n\"a\"",
      "[K]\n\"a\"=hex:\\",
      "\xFF\xFE[\0K\0]\0",
      "[K]\n\"a\"=dword:123456789",
  };
  // The parser only has to return for these samples; the results are not checked.
  for (const char* s : samples) host::parseRegText(s);
  std::mt19937 rng(7);
  const std::string alphabet = "[]\"=@\\:,()-;hexdword0123456789abcdef \r\n";
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (int n = rng() % 80; n > 0; --n) text += alphabet[rng() % alphabet.size()];
    // Whatever the parser returns from random text must also be accepted by the formatter.
    host::formatRegText(host::parseRegText(text));
  }
  std::vector<host::RegSection> parsed = host::parseRegText("[-HKEY_CURRENT_USER\\X]\n\"a\"=\"b\"");
  // A section whose name starts with '-' produces no section, and the values under it are dropped
  // as well.
  EXPECT_TRUE(parsed.empty());
  // A hive saved as UTF-16 by an editor on Windows.
  const char utf16[] = "\xFF\xFE[\0K\0]\0\n\0@\0=\0\"\0v\0\"\0";
  // Subtracting one removes the literal's own terminating zero; string_view keeps the embedded
  // zero bytes.
  parsed = host::parseRegText(std::string_view(utf16, sizeof utf16 - 1));
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(parsed[0].path, "K");
  ASSERT_EQ(parsed[0].values.size(), 1u);
  EXPECT_EQ(parsed[0].values[0].data, std::string("v\0", 2));
}

TEST_F(Registry, ProxySettingsFromTheHiveOrTheEnvironment) {
  ScopedEnv lower("http_proxy", "http://user:pw@proxy.example:3128/");
  ScopedEnv upper("HTTP_PROXY", nullptr);
  // Only the lower-case variable is set. Its scheme, credentials and trailing path are dropped,
  // leaving host:port.
  host::ProxySettings p = host::readProxySettings();
  EXPECT_TRUE(p.enabled);
  EXPECT_EQ(p.server, "proxy.example:3128");
  {
    ScopedEnv none("http_proxy", nullptr);
    ScopedEnv upperSet("HTTP_PROXY", "cache.local");
    p = host::readProxySettings();
    EXPECT_TRUE(p.enabled);
    // When the variable has no port, :80 is added.
    EXPECT_EQ(p.server, "cache.local:80");
  }
  RegKey key;
  ASSERT_EQ(key.create(Hive::CurrentUser,
                       "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"),
            0u);
  ASSERT_EQ(key.setString("ProxyServer", "http=hive:8080"), 0u);
  ASSERT_EQ(key.setValue("ProxyEnable", host::kRegDword, std::string("\0\0\0\0", 4)), 0u);
  p = host::readProxySettings();  // the hive says off: the environment is not asked
  EXPECT_FALSE(p.enabled);
  // The hive's server string is returned exactly as stored, without parsing.
  EXPECT_EQ(p.server, "http=hive:8080");
  ASSERT_EQ(key.setValue("ProxyEnable", host::kRegDword, std::string("\1\0\0\0", 4)), 0u);
  p = host::readProxySettings();
  EXPECT_TRUE(p.enabled);
}

}  // namespace
