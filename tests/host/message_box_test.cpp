/*
 * Tests the console form of message boxes and the console text helpers. FakeConsole replaces read,
 * write and isatty in the system-call table for standard input, output and error. It feeds canned
 * input and captures output in memory, while other descriptors still reach the real calls. Each
 * test starts with empty buffers, no terminals, a reopened input and LANG set to a UTF-8 English
 * locale. TearDown removes any box handler a test installed.
 */
#include "host/message_box.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "host/syscalls.h"
#include "tests/host/host_fixture.h"

namespace {

using hosttest::ScopedEnv;

// Standard input, output and error of the process, replaced through the system-call table.
struct FakeConsole {
  // Text handed to reads of descriptor 0; taken counts the bytes already given out, so tests can
  // see whether and how far a box read its answer.
  static inline std::string input;
  static inline size_t taken = 0;
  static inline std::string out, err;
  // Whether each of descriptors 0, 1 and 2 claims to be a terminal.
  static inline bool tty[3] = {false, false, false};

  static ssize_t read(int fd, void* buf, size_t n) {
    if (fd != 0) return ::read(fd, buf, n);
    // Hands out at most n of the remaining bytes. Once everything is taken it returns 0, which the
    // layer treats as end of input.
    size_t k = std::min(n, input.size() - taken);
    std::memcpy(buf, input.data() + taken, k);
    taken += k;
    return static_cast<ssize_t>(k);
  }
  static ssize_t write(int fd, const void* buf, size_t n) {
    if (fd != 1 && fd != 2) return ::write(fd, buf, n);
    (fd == 1 ? out : err).append(static_cast<const char*>(buf), n);
    return static_cast<ssize_t>(n);
  }
  static int isatty(int fd) { return fd >= 0 && fd < 3 && tty[fd]; }
};

class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeConsole::input.clear();
    FakeConsole::taken = 0;
    FakeConsole::out.clear();
    FakeConsole::err.clear();
    for (bool& t : FakeConsole::tty) t = false;
    // Input that has reached its end stays ended until reopened, so each test reopens it.
    host::consoleReopenInput();
  }
  void TearDown() override {
    host::setBoxHandler(nullptr);
    host::consoleReopenInput();
  }
  static void feed(const std::string& text) { FakeConsole::input = text; }

  host::ScopedSyscall<ssize_t (*)(int, void*, size_t)> read_{&host::Syscalls::read,
                                                             &FakeConsole::read};
  host::ScopedSyscall<ssize_t (*)(int, const void*, size_t)> write_{&host::Syscalls::write,
                                                                    &FakeConsole::write};
  host::ScopedSyscall<int (*)(int)> isatty_{&host::Syscalls::isatty, &FakeConsole::isatty};
  ScopedEnv lang_{"LANG", "en_US.UTF-8"};
  ScopedEnv lcAll_{"LC_ALL", nullptr};
  ScopedEnv lcCtype_{"LC_CTYPE", nullptr};
};

TEST_F(Console, AHandlerTakesOverEveryBox) {
  std::string seen;
  host::setBoxHandler(
      [&](std::string_view kind, std::string_view text, std::string_view caption, unsigned flags) {
        seen += std::string(kind) + "|" + std::string(text) + "|" + std::string(caption) + "|" +
                std::to_string(flags) + ";";
        // The handler receives every box with its kind, text, caption and flags, and its return
        // value decides the result. Here action boxes get kIdCancel, which actionBox turns into
        // false.
        return kind == "action" ? host::kIdCancel : host::kIdYes;
      });
  EXPECT_EQ(host::messageBox("Overwrite?", "", host::kBoxYesNo | host::kBoxIconQuestion),
            host::kIdYes);
  EXPECT_FALSE(host::actionBox("Insert disk 2", "A.KVZ"));
  // The question box passes its flags unchanged as 36, and actionBox supplies 49 itself. Nothing
  // is written to standard error while a handler is set.
  EXPECT_EQ(seen, "box|Overwrite?||36;action|Insert disk 2|A.KVZ|49;");
  EXPECT_EQ(FakeConsole::err, "");
}

TEST_F(Console, BoxIsAFramedBlockWithTheTextUnwrapped) {
  // A line of 150 characters shows the box text is never wrapped, whatever its length.
  const std::string longLine(150, 'x');
  feed("y\n");
  EXPECT_EQ(host::messageBox("First line\n" + longLine, "Caption", host::kBoxIconInformation),
            host::kIdOk);
  EXPECT_EQ(FakeConsole::taken, 0u);  // an OK box off a terminal does not wait
  const std::string& e = FakeConsole::err;
  EXPECT_NE(e.find("| [Information] Caption "), std::string::npos) << e;
  EXPECT_NE(e.find("| First line "), std::string::npos) << e;
  EXPECT_NE(e.find("| " + longLine + " |\n"), std::string::npos) << e;
  EXPECT_NE(e.find("| [ OK ] "), std::string::npos) << e;
  EXPECT_EQ(e.substr(0, 3), "+--");
  // The first row is the frame starting with +--. Its length is the 150-character line plus two
  // borders and two spaces, 154.
  EXPECT_EQ(e.find('\n'), longLine.size() + 4);  // every row is as wide as the longest line
}

TEST_F(Console, QuestionsOffATerminalReadOneLine) {
  struct Case {
    const char* input;
    int result;
    size_t taken;
  } cases[] = {
      {"y\n", host::kIdYes, 2},   {"YES\n", host::kIdYes, 4},  {" Yes \n", host::kIdYes, 6},
      {"n\ny\n", host::kIdNo, 2}, {"maybe\n", host::kIdNo, 6}, {"", host::kIdNo, 0},
      {"y", host::kIdYes, 1},
  };
  for (const Case& c : cases) {
    // Each case needs empty buffers and a reopened input, so SetUp runs again.
    SetUp();
    feed(c.input);
    EXPECT_EQ(host::messageBox("Go?", "", host::kBoxYesNo), c.result) << c.input;
    // Off a terminal exactly one line is read, up to its first newline. After trimming and
    // ignoring case, y or yes gives Yes; anything else, or no input at all, gives No.
    EXPECT_EQ(FakeConsole::taken, c.taken) << c.input;
  }
}

TEST_F(Console, QuestionsOnATerminalWaitForAnAnswer) {
  // With stdin and stderr as terminals, an unclear answer is asked again, so both lines are
  // consumed before N gives No.
  FakeConsole::tty[0] = FakeConsole::tty[2] = true;
  feed("maybe\nN\n");
  EXPECT_EQ(host::messageBox("Go?", "", host::kBoxYesNo), host::kIdNo);
  EXPECT_EQ(FakeConsole::taken, FakeConsole::input.size());
  feed("\n");
  FakeConsole::taken = 0;
  EXPECT_EQ(host::messageBox("Done", "", host::kBoxOk), host::kIdOk);
  EXPECT_EQ(FakeConsole::taken, 1u);  // waited for Enter
  feed("c\n");
  FakeConsole::taken = 0;
  // Typing c answers Cancel in an OK/Cancel box.
  EXPECT_EQ(host::messageBox("Go on?", "", host::kBoxOkCancel), host::kIdCancel);
}

TEST_F(Console, ActionBoxReadsOneLineAndEndOfInputGivesUp) {
  feed("\n");
  // An empty line confirms the action box; the following call finds no input left.
  EXPECT_TRUE(host::actionBox("Insert the next disk", "A.KVZ"));
  EXPECT_NE(FakeConsole::err.find("[ OK ]  [ Cancel ]"), std::string::npos);
  EXPECT_FALSE(host::actionBox("Insert the next disk", "A.KVZ"));  // input has ended
}

TEST_F(Console, TextIsConvertedOnlyForAUtf8Terminal) {
  // Output is converted from the single-byte code page to UTF-8 only when stdout is a terminal and
  // the locale is UTF-8. The pipe and the ISO-8859-1 locale both receive the single byte
  // unchanged.
  host::consoleWrite("caf\xE9\n");
  EXPECT_EQ(FakeConsole::out, "caf\xE9\n");  // a pipe gets the bytes
  FakeConsole::tty[1] = true;
  host::consoleWrite("caf\xE9\n");
  EXPECT_EQ(FakeConsole::out, "caf\xE9\ncaf\xC3\xA9\n");
  ScopedEnv latin("LANG", "de_DE.ISO-8859-1");
  host::consoleWrite("\xE9");
  EXPECT_EQ(FakeConsole::out.back(), '\xE9');

  // The CR LF is stripped. A terminal with a UTF-8 locale has its input converted back to the
  // single-byte form, as the last read shows.
  feed("caf\xC3\xA9\r\nnext");
  std::string line;
  ASSERT_TRUE(host::consoleReadLine(line));
  EXPECT_EQ(line, "caf\xC3\xA9");  // not a terminal: unchanged, without its CR LF
  FakeConsole::tty[0] = true;
  ScopedEnv utf8("LANG", "en_US.UTF-8");
  ASSERT_TRUE(host::consoleReadLine(line));
  EXPECT_EQ(line, "next");
  // After next is read, the input has reached its end.
  EXPECT_FALSE(host::consoleReadLine(line));
  feed("\xC3\xA9\n");
  FakeConsole::taken = 0;
  EXPECT_FALSE(host::consoleReadLine(line));  // ended until reopened
  host::consoleReopenInput();
  ASSERT_TRUE(host::consoleReadLine(line));
  EXPECT_EQ(line, "\xE9");
  EXPECT_TRUE(host::consoleInputIsTerminal());
}

// Read replacement that always fails with EIO.
ssize_t unreadable(int, void*, size_t) {
  errno = EIO;
  return -1;
}

TEST_F(Console, AFailedReadIsNotTheEndOfInput) {
  std::string line;
  {
    host::ScopedSyscall<ssize_t (*)(int, void*, size_t)> broken(&host::Syscalls::read, &unreadable);
    // A failed read returns false just like the end of input; the two are told apart only by
    // lastError, 31 for the failure and 0 for the end.
    EXPECT_FALSE(host::consoleReadLine(line));
    EXPECT_EQ(host::lastError(), 31u);  // the failure's code, to be reported as an I/O error
  }
  feed("after\n");
  ASSERT_TRUE(host::consoleReadLine(line));  // the input did not end
  EXPECT_EQ(line, "after");
  EXPECT_FALSE(host::consoleReadLine(line));
  EXPECT_EQ(host::lastError(), 0u);  // the end of input
}

}  // namespace
