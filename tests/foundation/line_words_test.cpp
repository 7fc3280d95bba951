/*
 * Tests how LineInput splits a line into words, quoted arguments and single characters, and two
 * string helpers. commandPos counts from 1, and inputMode changes how words end: a ":" ends a word
 * in a list file but not on the console. Each test sets its line directly through setLine, so no
 * input source is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/lineinput.h"

namespace kv {
namespace {

void setLine(LineInput& input, std::string_view line, int32_t mode = kInputConsole) {
  input.commandLine = line;
  // Positions start at 1, so this points at the first character.
  input.commandPos = 1;
  input.inputMode = mode;
}

TEST(LineInputStart, ProgramNameIsPassedOver) {
  LineInput input;
  // A quoted program path and the spaces after it are removed; the trailing space of the rest is
  // kept.
  input.start("\"C:\\Program Files\\KV\\KVZIP.EXE\"   UNPACK A.KVZ ");
  EXPECT_EQ(input.savedCommandLine.str(), "UNPACK A.KVZ ");
  EXPECT_EQ(input.commandLine.str(), "UNPACK A.KVZ ");
  EXPECT_EQ(input.commandPos, 1);
  EXPECT_EQ(input.inputMode, kInputCommandLine);

  input.start("\"C:\\Program Files\\KV\\KVZIP.EXE\"");
  EXPECT_EQ(input.savedCommandLine.str(), "");
  input.start("KVZIP.EXE    ");
  EXPECT_EQ(input.savedCommandLine.str(), "");
  input.start("");
  EXPECT_EQ(input.savedCommandLine.str(), "");
  input.start("KVZIP X");
  EXPECT_EQ(input.savedCommandLine.str(), "X");
}

TEST(NextCommandWord, WordsAndStops) {
  LineInput input;
  setLine(input, "  unpack  x");
  input.nextCommandWord();
  EXPECT_EQ(input.commandWord.str(), "UNPACK");
  input.nextCommandWord();
  EXPECT_EQ(input.commandWord.str(), "X");
  input.nextCommandWord();
  EXPECT_EQ(input.commandWord.str(), "");

  LineInput list;
  // Mode 3 counts as a list file here, so the ":" ends "LABEL" and is passed over.
  setLine(list, "LABEL: REST", 3);
  list.nextCommandWord();
  EXPECT_EQ(list.commandWord.str(), "LABEL");
  list.nextCommandWord();
  EXPECT_EQ(list.commandWord.str(), "REST");

  LineInput console;
  setLine(console, "c:\\x");
  console.nextCommandWord();
  // On the console, "c:\x" stays one word; words are upper-cased.
  EXPECT_EQ(console.commandWord.str(), "C:\\X");
}

TEST(NextCommandWord, LongWordLosesOneCharacter) {
  std::string word;
  for (int i = 0; i < 70; ++i) word += static_cast<char>('A' + i % 26);
  LineInput input;
  setLine(input, word);
  input.nextCommandWord();
  // Only 64 characters fit in a word; the 65th is lost, and the next word starts at the 66th.
  EXPECT_EQ(input.commandWord.str(), word.substr(0, 64));
  input.nextCommandWord();
  EXPECT_EQ(input.commandWord.str(), word.substr(65));
}

TEST(NextQuotedArgument, Tokens) {
  LineInput input;
  setLine(input, " \"A B\" plain 'it''s' \"open");
  EXPECT_EQ(input.nextQuotedArgument().str(), "A B");
  EXPECT_EQ(input.nextQuotedArgument().str(), "plain");
  // Single quotes do not group: doubled single quotes stay in the argument.
  EXPECT_EQ(input.nextQuotedArgument().str(), "it''s");  // both quote characters stay
  EXPECT_EQ(input.nextQuotedArgument().str(), "open");   // an open quote runs to the end
  EXPECT_EQ(input.nextQuotedArgument().str(), "");

  LineInput adjacent;
  setLine(adjacent, "\"A\"B C");
  EXPECT_EQ(adjacent.nextQuotedArgument().str(), "A");
  // After a closing quote, only that quote is consumed, so "B" is not joined to "A".
  EXPECT_EQ(adjacent.nextChar(), 'B');  // the closing quote was taken, nothing more

  LineInput empty;
  setLine(empty, "\"\" X");
  EXPECT_EQ(empty.nextQuotedArgument().str(), "");
  EXPECT_EQ(empty.nextQuotedArgument().str(), "X");
}

TEST(LineCharacters, SpacesAtTheEnd) {
  LineInput input;
  setLine(input, "a  ");
  EXPECT_EQ(input.skipSpaces(), 'a');
  // Past the last non-space, skipSpaces and nextChar both return a space rather than failing.
  EXPECT_EQ(input.skipSpaces(), ' ');
  EXPECT_EQ(input.nextChar(), ' ');
  EXPECT_EQ(input.nextChar(), ' ');
}

TEST(LineHelpers, UpperCaseAndExtensionPos) {
  ShortString text("a.b\xE4z");
  upperCase(text);
  // Only ASCII letters are raised; a byte above 127 is left unchanged.
  EXPECT_EQ(text.str(), "A.B\xE4Z");
  // extensionPos gives the 1-based position of the last dot in the last name, and 0 when that name
  // has none: 5 for "NAME.TXT", 4 for "A.B.C".
  EXPECT_EQ(extensionPos("C:\\DIR.X\\NAME"), 0);
  EXPECT_EQ(extensionPos("NAME.TXT"), 5);
  EXPECT_EQ(extensionPos("A.B.C"), 4);
}

}  // namespace
}  // namespace kv
