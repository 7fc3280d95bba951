/*
 * Tests how errno values become Windows error codes, where ENOENT and EEXIST also depend on
 * whether the parent exists and whether a new file is being created. It also checks that system
 * message texts are single lines and empty for unknown codes, and that the last error is kept per
 * thread.
 */
#include "host/win_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

namespace {

// ENOENT gives 2 when the parent exists and 3 when it does not. EEXIST gives 80 when creating a
// new file and 183 otherwise.
TEST(WinError, ErrnoMapsToWindowsCodes) {
  struct Case {
    int err;
    bool parentExists, creatingNew;
    host::WinError expected;
  } cases[] = {
      {ENOENT, true, true, 2},         {ENOENT, false, true, 3},     {ENOTDIR, true, true, 3},
      {EACCES, true, true, 5},         {EPERM, true, true, 5},       {EISDIR, true, true, 5},
      {EEXIST, true, true, 80},        {EEXIST, true, false, 183},   {ENOSPC, true, true, 112},
      {ENAMETOOLONG, true, true, 206}, {ENOTEMPTY, true, true, 145}, {EROFS, true, true, 19},
      {EMFILE, true, true, 4},         {EXDEV, true, true, 17},      {EIO, true, true, 31},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::winErrorFromErrno(c.err, c.parentExists, c.creatingNew), c.expected)
        << "errno " << c.err;
}

TEST(WinError, MessageTextsAreOneLineAndEmptyForUnknownCodes) {
  EXPECT_EQ(host::systemMessageText(2), "The system cannot find the file specified.");
  EXPECT_EQ(host::systemMessageText(3), "The system cannot find the path specified.");
  EXPECT_EQ(host::systemMessageText(5), "Access is denied.");
  EXPECT_EQ(host::systemMessageText(32),
            "The process cannot access the file because it is being used by another process.");
  EXPECT_EQ(host::systemMessageText(123),
            "The filename, directory name, or volume label syntax is incorrect.");
  // Unknown codes, including 0, give an empty text rather than a generic message.
  for (host::WinError unknown : {0u, 1912u, 1805u, 99999u})
    EXPECT_EQ(host::systemMessageText(unknown), "") << unknown;
  // Every listed code must have text, and none may contain CR or LF.
  for (host::WinError code : {1u, 4u, 15u, 18u, 19u, 53u, 80u, 112u, 123u, 145u, 183u, 206u}) {
    std::string text = host::systemMessageText(code);
    EXPECT_FALSE(text.empty()) << code;
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << code;
  }
}

// The new thread starts with a last error of 0. Its own setLastError(112) leaves the main thread's
// 5 untouched.
TEST(WinError, LastErrorBelongsToTheThread) {
  host::setLastError(5);
  host::WinError seenInThread = 1234;
  std::thread([&] {
    seenInThread = host::lastError();
    host::setLastError(112);
  }).join();
  EXPECT_EQ(seenInThread, 0u);
  EXPECT_EQ(host::lastError(), 5u);
}

}  // namespace
