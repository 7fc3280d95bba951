/*
 * Checks how fileExists, openTextFile and openDataFile treat names, open modes and failures on a
 * throw-away machine. Each open reports through FileErrorState.lastFileError: 1 for an empty name,
 * 2 for a missing file and 3 for a missing folder. put writes raw bytes below D:, and get reads
 * them back, so the exact line endings can be compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/syst.h"
#include "tests/foundation/foundation_fixture.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class FileOpenTest : public kvtest::MachineTest {
 protected:
  void put(const std::string& relative, const std::string& bytes) {
    std::ofstream(onD(relative), std::ios::binary) << bytes;
  }
  std::string get(const std::string& relative) { return kvtest::readFile(onD(relative)); }
  FileErrorState state;
};

TEST_F(FileOpenTest, FileExistsUsesADirectorySearch) {
  put("A.TXT", "x");
  fs::create_directories(onD("DIR"));
  // Spaces around the name are trimmed, and matching ignores case: a.txt finds A.TXT.
  EXPECT_TRUE(fileExists(state, " D:\\a.txt "));
  EXPECT_EQ(state.lastFileError, 0);
  EXPECT_TRUE(fileExists(state, "D:\\DIR"));  // folders count
  EXPECT_TRUE(fileExists(state, "D:\\*.TXT"));
  EXPECT_FALSE(fileExists(state, "D:\\B.TXT"));
  EXPECT_EQ(state.lastFileError, 2);
  EXPECT_FALSE(fileExists(state, "D:\\NONE\\B.TXT"));
  EXPECT_EQ(state.lastFileError, 3);
  state.lastFileError = 99;
  // A name of only spaces returns false without setting a code, so the 99 set just before
  // survives.
  EXPECT_FALSE(fileExists(state, "   "));
  EXPECT_EQ(state.lastFileError, 99);  // an empty name leaves the code alone
  EXPECT_FALSE(fileExists(state, std::string(300, 'N')));
}

TEST_F(FileOpenTest, TextModes) {
  TextFile file;
  EXPECT_FALSE(openTextFile(state, file, "", 0));
  EXPECT_EQ(state.lastFileError, 1);

  EXPECT_FALSE(openTextFile(state, file, "D:\\LOG.TXT", 2));  // append needs the file
  EXPECT_EQ(state.lastFileError, 2);
  // Mode 2 fails on a missing file, while mode 7 creates it; writeLine ends each line with CRLF.
  EXPECT_TRUE(openTextFile(state, file, "D:\\LOG.TXT", 7));  // ... mode 7 creates it
  file.writeLine("one");
  file.close();
  EXPECT_TRUE(openTextFile(state, file, "D:\\LOG.TXT", 2));
  // write adds no line break, so "two" followed by an empty writeLine gives one "two\r\n".
  file.write("two");
  file.writeLine("");
  file.close();
  EXPECT_EQ(get("LOG.TXT"), "one\r\ntwo\r\n");

  EXPECT_TRUE(openTextFile(state, file, "D:\\LOG.TXT", 1));  // create empties it
  file.close();
  EXPECT_EQ(get("LOG.TXT"), "");

  // Mode 4 stores the name for a later open and reports success without touching the disk.
  EXPECT_TRUE(openTextFile(state, file, "D:\\NOT-YET.TXT", 4));  // bound only
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.name().str(), "D:\\NOT-YET.TXT");
  EXPECT_FALSE(fs::exists(onD("NOT-YET.TXT")));

  EXPECT_FALSE(openTextFile(state, file, "D:\\MISSING.TXT", 0));
  EXPECT_EQ(state.lastFileError, 2);
  EXPECT_FALSE(openTextFile(state, file, "D:\\NO\\X.TXT", 1));
  EXPECT_EQ(state.lastFileError, 3);
}

TEST_F(FileOpenTest, TextLinesEndAtAnyLineBreak) {
  // CRLF, a bare LF and a bare CR each end a line. A blank line is kept, and the 300-character
  // last line is read whole without a break.
  put("LINES.TXT", "a\r\nb\nc\rd\r\n\r\n" + std::string(300, 'L'));
  TextFile file;
  ASSERT_TRUE(openTextFile(state, file, "D:\\LINES.TXT", 0));
  std::string line;
  std::vector<std::string> lines;
  while (!file.eof()) {
    ASSERT_EQ(file.readLine(line), 0u);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", std::string(300, 'L')}));
  // Past the end, readLine still returns 0 and clears the line, so a loop that stops on eof cannot
  // pick up stale text.
  EXPECT_EQ(file.readLine(line), 0u);  // at the end: empty lines
  EXPECT_EQ(line, "");
  EXPECT_NE(file.write("x"), 0u);  // not open for writing
}

TEST_F(FileOpenTest, DataModes) {
  DataFile file;
  EXPECT_FALSE(openDataFile(state, file, "", 1));
  EXPECT_EQ(state.lastFileError, 1);

  EXPECT_TRUE(openDataFile(state, file, "D:\\D.BIN", 1));
  ASSERT_EQ(file.file.write("abc", 3), 0u);
  file.file.close();
  EXPECT_EQ(get("D.BIN"), "abc");

  EXPECT_TRUE(openDataFile(state, file, "D:\\D.BIN", 0));
  EXPECT_NE(file.file.write("x", 1), 0u);  // read only
  char buffer[8];
  size_t got = 0;
  ASSERT_EQ(file.file.read(buffer, sizeof buffer, got), 0u);
  EXPECT_EQ(std::string(buffer, got), "abc");

  // Mode 2 keeps the old bytes and writes from the start, so "X" replaces only the first of "abc".
  EXPECT_TRUE(openDataFile(state, file, "D:\\D.BIN", 2));  // read and write, kept
  ASSERT_EQ(file.file.write("X", 1), 0u);
  file.file.close();
  EXPECT_EQ(get("D.BIN"), "Xbc");

  // Modes 3, 5 and 6 each empty an existing file on opening.
  for (int mode : {3, 5, 6}) {
    put("D.BIN", "old");
    EXPECT_TRUE(openDataFile(state, file, "D:\\D.BIN", mode)) << mode;
    file.file.close();
    EXPECT_EQ(get("D.BIN"), "") << mode;
  }
  EXPECT_TRUE(openDataFile(state, file, "D:\\LATER.BIN", 4));
  EXPECT_FALSE(file.file.isOpen());
  EXPECT_EQ(file.name.str(), "D:\\LATER.BIN");

  EXPECT_FALSE(openDataFile(state, file, "D:\\MISSING.BIN", 0));
  EXPECT_EQ(state.lastFileError, 2);
  // Mode 2 does not create a missing file, unlike mode 1.
  EXPECT_FALSE(openDataFile(state, file, "D:\\MISSING.BIN", 2));
  EXPECT_EQ(state.lastFileError, 2);
}

}  // namespace
}  // namespace kv
