// The command table of kvzip run in-process: flags, the log request, CD, HELP, unknown words and
// the interactive prompts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/process_info.h"
#include "tests/extractor/extract_fixture.h"

namespace kvtest {
namespace {

using FrontendCommands = KvzipTest;

TEST_F(FrontendCommands, SwitchesSetFlagsAndARunOfThemEndsQuietly) {
  EXPECT_EQ(run("new /md Prompt ini LOG \"run log.txt\""), 0);
  EXPECT_TRUE(ctx->front.quietRun);
  EXPECT_TRUE(ctx->front.askOverwrite);
  EXPECT_TRUE(ctx->front.makeFolders);
  EXPECT_TRUE(ctx->front.promptForSpecs);
  EXPECT_TRUE(ctx->front.listSettingsOnly);
  EXPECT_EQ(ctx->front.logMode, kv::kLogAppend);
  EXPECT_EQ(ctx->front.logFileName, "run log.txt");
  EXPECT_EQ(output(), "");  // nothing is opened or printed by switches alone
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(exists("run log.txt"));

  EXPECT_EQ(run("TO out/new.log"), 0);
  EXPECT_EQ(ctx->front.logMode, kv::kLogCreate);
  EXPECT_EQ(ctx->front.logFileName, "out\\new.log");
}

TEST_F(FrontendCommands, UnknownWordShowsHelpAndBoxAndDropsTheRestOfTheLine) {
  EXPECT_EQ(run("foo NEW"), 0);
  EXPECT_FALSE(ctx->front.askOverwrite);
  EXPECT_EQ(output().rfind("KVZIP version 3.17\nOptions are:\nX         to exit\n", 0), 0u);
  EXPECT_NE(output().find("by the name of a file containing a list of files to be processes\n"),
            std::string::npos);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unknown option FOO");
  EXPECT_EQ(boxes[0].caption, host::programFileName());

  boxes.clear();
  run(std::string(70, 'Z'));  // the word is cut to 64 bytes, the box text to 79
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unknown option " + std::string(64, 'Z'));

  // A box text ends at a zero byte, as a zero-terminated string does.
  boxes.clear();
  typeLines(std::string("foo\0bar\n\n", 9));
  run("");
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"Unknown option FOO"});
}

TEST_F(FrontendCommands, HelpWithLeadingSlashPrintsTwelveLines) {
  EXPECT_EQ(run("/HELP"), 0);
  EXPECT_EQ(std::count(output().begin(), output().end(), '\n'), 12);
  EXPECT_NE(output().find("          no path is listed unless [spec] contains a \\\n"),
            std::string::npos);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FrontendCommands, ChangeDirectoryTakesQuotedNamesAndReportsFailure) {
  std::filesystem::create_directories(dir.path() + "/my dir");
  EXPECT_EQ(run("CD \"my dir\""), 0);
  std::string current;
  host::getCurrentFolder(current);
  EXPECT_EQ(current, winPath("my dir"));
  EXPECT_TRUE(boxes.empty());

  EXPECT_EQ(run("CD nowhere"), 0);
  EXPECT_EQ(run("CD"), 0);
  EXPECT_EQ(boxTexts(),
            (std::vector<std::string>{"Failed to change directory", "Failed to change directory"}));
  host::getCurrentFolder(current);
  EXPECT_EQ(current, winPath("my dir"));
}

TEST_F(FrontendCommands, InteractiveRunPromptsUntilAnEmptyLineOrALoneX) {
  typeLines("\n\n");
  EXPECT_EQ(run(""), 0);
  EXPECT_FALSE(ctx->front.quietRun);
  EXPECT_EQ(output(),
            "KVZIP version 3.17\nThis program compresses or decompresses files\n"
            "Options (HELP for list): Option (HELP for list): ");

  ScriptedConsole::output().clear();
  typeLines("help x\nNEW\nx\nNEW\n");
  EXPECT_EQ(run(""), 0);
  EXPECT_TRUE(ctx->front.askOverwrite);
  // HELP X printed the help and went on; the line "x" ended the run before the second NEW.
  EXPECT_EQ(std::count(output().begin(), output().end(), '\n'), 2 + 12);
  EXPECT_EQ(ScriptedConsole::inputPos(), ScriptedConsole::input().size() - 4);
}

TEST_F(FrontendCommands, EndOfConsoleInputEndsTheRun) {
  EXPECT_EQ(run(""), 0);  // nothing typed at all
  EXPECT_EQ(output(),
            "KVZIP version 3.17\nThis program compresses or decompresses files\n"
            "Options (HELP for list): Option (HELP for list): ");
}

}  // namespace
}  // namespace kvtest
