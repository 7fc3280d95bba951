/*
 * Tests the process layer of the host: how argument lists are joined into one command line, the
 * program name and command line after initProcess, environment variables passed across as UTF-8,
 * and loading a shared library named by a Windows path. The library test swaps the dlopen entry of
 * the host syscall table to force a load failure.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/command_line_text.h"
#include "host/library.h"
#include "host/paths.h"
#include "host/process_info.h"
#include "host/syscalls.h"
#include "tests/host/host_fixture.h"

namespace {

using hosttest::ScopedEnv;

// Each case pins one quoting rule. Spaces, tabs and empty arguments get double quotes. An argument
// holding both a double quote and a space is wrapped in single quotes. A double quote with no
// whitespace is left bare.
TEST(CommandLine, ArgumentsAreJoinedWithQuotesWhereNeeded) {
  struct Case {
    std::vector<std::string> args;
    const char* line;
  } cases[] = {
      {{"C:\\kvzip", "UNPACK", "A.KVZ"}, "C:\\kvzip UNPACK A.KVZ"},
      {{"C:\\my dir\\kvzip", "A B.KVZ"}, "\"C:\\my dir\\kvzip\" \"A B.KVZ\""},
      {{"p", ""}, "p \"\""},
      {{"p", "say \"hi there\""}, "p 'say \"hi there\"'"},
      {{"p", "a\tb"}, "p \"a\tb\""},
      {{"p", "with\"quote"}, "p with\"quote"},
  };
  for (const Case& c : cases) EXPECT_EQ(host::joinCommandLine(c.args), c.line) << c.line;
}

TEST(ProcessInfo, ProgramNameAndCommandLine) {
  std::string program = host::programFileName();
  EXPECT_EQ(program.substr(0, 3), "C:\\");
  // programFileName ends in the test binary's name with nothing after it, so the substring of the
  // last ten characters must match exactly.
  EXPECT_EQ(program.substr(program.size() - 10), "host_tests");
  std::vector<std::string> args = {"host_tests", "UNPACK", "A B.KVZ", "caf\xC3\xA9"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  // initProcess must run before commandLine is read. The expected line starts with programFileName
  // rather than argv[0], and the UTF-8 pair C3 A9 comes back as the single byte E9.
  host::initProcess(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(host::commandLine(), program + " UNPACK \"A B.KVZ\" caf\xE9");
}

TEST(ProcessInfo, EnvironmentCrossesAsUtf8) {
  ScopedEnv clean("KV_TEST_VALUE", nullptr);
  // ScopedEnv with a null value makes the variable start out unset here.
  EXPECT_FALSE(host::getEnvironment("KV_TEST_VALUE"));
  ASSERT_TRUE(host::setEnvironment("KV_TEST_VALUE", "caf\xE9"));
  // The real environment holds the UTF-8 form, while getEnvironment hands back the single-byte
  // form.
  EXPECT_STREQ(std::getenv("KV_TEST_VALUE"), "caf\xC3\xA9");
  EXPECT_EQ(*host::getEnvironment("KV_TEST_VALUE"), "caf\xE9");
  ASSERT_TRUE(host::setEnvironment("KV_TEST_VALUE", std::nullopt));
  EXPECT_FALSE(host::getEnvironment("KV_TEST_VALUE"));
  // Names that contain '=' or are empty are refused, and an empty name always reads as unset.
  EXPECT_FALSE(host::setEnvironment("A=B", "x"));
  EXPECT_FALSE(host::setEnvironment("", "x"));
  EXPECT_FALSE(host::getEnvironment(""));
}

void* failingDlopen(const char*, int) {
  return nullptr;
}

TEST(Library, LoadsByWindowsPath) {
  Dl_info info{};
  // The cast picks the double overload of cos, so that dladdr can report the file of the library
  // that defines it.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&::cos)), &info), 0);
  std::string winPath = host::toWindowsPath(info.dli_fname);
  host::Library lib;
  ASSERT_EQ(lib.load(winPath), 0u) << winPath;
  EXPECT_TRUE(lib.isLoaded());
  EXPECT_NE(lib.symbol("cos"), nullptr);
  EXPECT_EQ(lib.symbol("no_such_export_here"), nullptr);
  lib.unload();
  EXPECT_FALSE(lib.isLoaded());
  // A missing file and a path that names a folder both fail with the same code, 126.
  EXPECT_EQ(lib.load("C:\\no\\such\\ZIZID32.DLL"), 126u);
  EXPECT_EQ(lib.load("C:\\"), 126u);
  // ScopedSyscall swaps the dlopen entry only for this scope, so even the real path now fails with
  // 126 and leaves no symbol to find.
  host::ScopedSyscall broken(&host::Syscalls::dlopen, &failingDlopen);
  EXPECT_EQ(lib.load(winPath), 126u);
  EXPECT_EQ(lib.symbol("cos"), nullptr);
}

}  // namespace
