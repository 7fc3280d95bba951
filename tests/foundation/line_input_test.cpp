/*
 * Tests how LineInput takes command lines from the program's command line, the console or an open
 * list file. inputMode chooses the source, and readCommandLine moves it on: the command line is
 * given once, then the mode becomes kInputExhausted. Each source ends by setting inputEnded and
 * leaving " " as the line. FakeConsole supplies standard input and records the prompts. The tests
 * also cover the wording of reportOpenError and the log channel that writes to standard output
 * until a file is opened.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "foundation/failures.h"
#include "foundation/lineinput.h"
#include "tests/foundation/foundation_fixture.h"

namespace kv {
namespace {

class LineInputTest : public kvtest::MachineTest {
 protected:
  FileErrorState state;
  LineInput input;
};

TEST_F(LineInputTest, CommandLineOnceThenEnded) {
  kvtest::FakeConsole console("NEVER READ\n");
  // start removes the program name and keeps the rest for the first read.
  input.start("KVZIP UNPACK A.KVZ");
  input.readCommandLine();
  EXPECT_EQ(input.commandLine.str(), "UNPACK A.KVZ");
  EXPECT_FALSE(input.inputEnded);
  EXPECT_EQ(input.inputMode, kInputExhausted);
  // After the end, every further read repeats the same ended state: line " ", position 1,
  // inputEnded set.
  for (int i = 0; i < 2; ++i) {
    input.readCommandLine();
    EXPECT_EQ(input.commandLine.str(), " ");
    EXPECT_TRUE(input.inputEnded);
    EXPECT_EQ(input.commandPos, 1);
  }
  EXPECT_EQ(console.output(), "");  // no prompt
}

TEST_F(LineInputTest, ConsolePromptsAndEmptyLineEnds) {
  kvtest::FakeConsole console("cat x\n" + std::string(300, 'w') + "\n\n");
  input.start("\"C:\\Program Files\\KVZIP.EXE\"");
  EXPECT_EQ(input.savedCommandLine.str(), "");
  input.readCommandLine();
  EXPECT_EQ(console.output(), ": ");
  EXPECT_EQ(input.inputMode, kInputConsole);
  EXPECT_EQ(input.commandLine.str(), "cat x");
  EXPECT_FALSE(input.inputEnded);
  input.readCommandLine();
  // A 300-character console line is cut to 255 characters.
  EXPECT_EQ(input.commandLine.str(), std::string(255, 'w'));
  input.readCommandLine();
  EXPECT_TRUE(input.inputEnded);
  EXPECT_EQ(input.commandLine.str(), " ");
  // One ": " prompt is written for each of the three reads, the ending read included.
  EXPECT_EQ(console.output(), ": : : ");
}

TEST_F(LineInputTest, ConsoleIsReopenedAfterTheEndOfInput) {
  kvtest::FakeConsole console("");
  input.inputMode = kInputConsole;
  input.readCommandLine();
  EXPECT_TRUE(input.inputEnded);
  // After the end of input, the console is read again on the next call, so newly typed text is
  // taken.
  console.type("again\n");
  input.readCommandLine();
  EXPECT_FALSE(input.inputEnded);
  EXPECT_EQ(input.commandLine.str(), "again");
}

TEST_F(LineInputTest, ListFileLinesUntilItsEnd) {
  std::ofstream(onD("LIST.TXT"), std::ios::binary) << "A.TXT\r\n\r\nLABEL: B\n";
  TextFile list;
  ASSERT_TRUE(openTextFile(state, list, "D:\\LIST.TXT", 0));
  // Mode 0 opens the list source; the first read moves it to 1.
  input.inputMode = 0;
  input.readCommandLine(list);
  EXPECT_EQ(input.commandLine.str(), "A.TXT");
  EXPECT_EQ(input.inputMode, 1);
  input.readCommandLine(list);
  EXPECT_EQ(input.commandLine.str(), "");  // an empty line does not end the input
  EXPECT_FALSE(input.inputEnded);
  input.readCommandLine(list);
  input.nextCommandWord();
  EXPECT_EQ(input.commandWord.str(), "LABEL");  // ":" ends a word in a list file
  input.readCommandLine(list);
  EXPECT_TRUE(input.inputEnded);
  EXPECT_EQ(input.inputMode, kInputExhausted);
  EXPECT_EQ(input.commandLine.str(), " ");
}

TEST_F(LineInputTest, ListLineStartingWithZeroByteAtTheEnd) {
  // A line that starts with a zero byte ends the input, though more bytes follow in the file.
  std::ofstream(onD("Z.TXT"), std::ios::binary) << std::string("\0rest", 5);
  TextFile list;
  ASSERT_TRUE(openTextFile(state, list, "D:\\Z.TXT", 0));
  input.inputMode = 0;
  input.readCommandLine(list);
  EXPECT_TRUE(input.inputEnded);
  EXPECT_EQ(input.inputMode, kInputExhausted);
}

TEST_F(LineInputTest, ReportOpenErrorLines) {
  TextFile out;
  ASSERT_TRUE(openTextFile(state, out, "D:\\REPORT.TXT", 1));
  const std::string longName(70, 'n');
  // Each status is stored in ioStatus before the call, and the message wording is chosen from it.
  for (int32_t status : {2, 3, 5, -2}) {
    input.ioStatus = status;
    input.reportOpenError(out, status == 5 ? longName : "A.KVZ");
  }
  out.close();
  // Status 2 and 3 have their own wording; any other status, negative ones included, gives "I/O
  // error", with the name cut to 64 characters.
  EXPECT_EQ(kvtest::readFile(onD("REPORT.TXT")),
            "File not found: A.KVZ\r\n"
            "Illegal path: A.KVZ\r\n"
            "I/O error 5 opening " +
                std::string(64, 'n') +
                "\r\n"
                "I/O error -2 opening A.KVZ\r\n");
}

TEST_F(LineInputTest, LogChannelWritesToStandardOutputUntilOpened) {
  kvtest::FakeConsole console;
  input.logFile.writeLine("before LOG");
  ASSERT_TRUE(openTextFile(state, input.logFile, "D:\\RUN.LOG", 1));
  input.logFile.writeLine("in the log");
  input.logFile.close();
  // Before the file is opened, writeLine goes to standard output with a bare LF; once the file is
  // open, lines end with CRLF.
  EXPECT_EQ(console.output(), "before LOG\n");
  EXPECT_EQ(kvtest::readFile(onD("RUN.LOG")), "in the log\r\n");
}

}  // namespace
}  // namespace kv
