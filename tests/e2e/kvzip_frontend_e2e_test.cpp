// kvzip's command front end run as a program: the lines typed at its prompts, unknown words, the
// setting references of the first line, and UNZIP's change to the program's folder in the log.
#include <filesystem>
#include <string>

#include "tests/e2e/kvzip_run.h"

namespace kvtest {
namespace {

const std::string kBanner =
    "KVZIP version 3.17\nThis program compresses or decompresses files\nOptions (HELP for list): ";
const std::string kNextPrompt = "Option (HELP for list): ";
const std::string kHelp =
    "KVZIP version 3.17\n"
    "Options are:\n"
    "X         to exit\n"
    "NEW       to query overwriting existing files (must be the first command on line)\n"
    "UNPACK [<packfile> [<spec> [<outspec>]]]  to decompress file[s] from <packfile>\n"
    "UNZIP     like UNPACK but switches to the directory from which the program came\n"
    "CAT [<zipfile> [spec]] to list name of files in the ZIP file with sizes & dates\n"
    "          no path is listed unless [spec] contains a \\\n"
    "MD        before UNPACK or UNZIP to create folders if required\n"
    "CD <dir>  to change directory\n"
    "<spec> may be an explicit file name, a wildcard or ^ followed\n"
    "by the name of a file containing a list of files to be processes\n";

class KvzipFrontendE2E : public KvzipRun {
 protected:
  // The folder of the kvzip program as it names itself.
  static std::string programFolder() {
    return winPath(std::filesystem::canonical(KV_BUILD_DIR "/extractor").string());
  }
};

TEST_F(KvzipFrontendE2E, TypedLines) {
  struct Case {
    std::string input;
    std::string out;  // everything after the banner and first prompt
    std::string err;  // expected in standard error
  } cases[] = {
      {"X\nHELP\n", "", ""},                           // a lone X ends the run
      {"help x\nx\nHELP\n", kHelp + kNextPrompt, ""},  // X after HELP does not
      {"x \n\n", kNextPrompt, ""},                     // nor does "x" with a space
      {"/help\n\n", kHelp + kNextPrompt, ""},          // the slash is dropped
      {"\n\nHELP\n", kNextPrompt, ""},                 // two empty lines end it
      {"FOO NEW\n\n", kHelp + kNextPrompt, "Unknown option FOO "},
      // A line is cut at 255 bytes: the word after the spaces is cut to "FO".
      {"HELP" + std::string(249, ' ') + "FOO\n\n", kHelp + kHelp + kNextPrompt,
       "Unknown option FO "},
  };
  for (const Case& c : cases) {
    const RunResult r = kvzip({}, c.input);
    EXPECT_EQ(r.exitCode, 0) << c.input;
    EXPECT_EQ(r.out, kBanner + c.out) << c.input;
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "") << c.input;
    } else {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << c.input << r.err;
    }
  }
}

TEST_F(KvzipFrontendE2E, UnknownWordOnTheCommandLineEndsTheRunAfterItsBox) {
  const RunResult r = kvzip({"foo", "NEW", "HELP"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, kHelp);  // once: the rest of the line was dropped, and no prompt follows
  EXPECT_NE(r.err.find("| Unknown option FOO "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("[Information] " + programFolder() + "\\kvzip "), std::string::npos)
      << r.err;
}

TEST_F(KvzipFrontendE2E, OnlyTheFirstTypedLineHasItsSettingsReplaced) {
  putArchive("A.KVZ", {storedEntry("A.TXT", "A.TXT", "a")});
  const RunResult r =
      kvzip({}, "CAT %KVT_ARC%\nCAT %KVT_ARC%\n\n", "KVT_ARC=" + winPath(hostPath("A.KVZ")));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, kBanner + "  A.TXT 01/01/1957 12:30 1\n" + kNextPrompt + kNextPrompt);
  EXPECT_NE(r.err.find("| 1 files found "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("%KVT_ARC%"), std::string::npos) << r.err;  // the second CAT's name
}

TEST_F(KvzipFrontendE2E, UnzipChangesToTheProgramFolderAndSaysSoInAnOpenLog) {
  putArchive("A.KVZ", {storedEntry("A.TXT", "A.TXT", "a")});
  work.write("RUN.LOG", "");  // LOG appends to an existing file: both openings stay
  const std::string archive = winPath(hostPath("A.KVZ"));
  const RunResult r = kvzip({"LOG", winPath(hostPath("RUN.LOG")), "CAT", archive, "NONE.TXT", "x",
                             "UNZIP", archive, "NONE.TXT"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string log = fileText("RUN.LOG");
  const std::string change = "\r\nChange to directory " + programFolder().substr(0, 64) + "\r\n";
  const size_t at = log.find(change);
  ASSERT_NE(at, std::string::npos) << log;
  // The second opening's header names the program's folder as the current one.
  EXPECT_EQ(log.find("KVZIP version 3.17\r\n", at), at + change.size()) << log;
  EXPECT_NE(log.find(" current directory " + programFolder() + "\r\nUnzipping " + archive, at),
            std::string::npos)
      << log;
  EXPECT_FALSE(exists("NONE.TXT"));
}

}  // namespace
}  // namespace kvtest
