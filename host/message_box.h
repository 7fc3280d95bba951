// Message boxes and the console.
//
// A box is drawn on standard error as a framed block: caption, text (never re-wrapped), buttons.
// On a terminal an OK box waits for Enter and a Yes/No box for y or n. Otherwise an OK box does
// not wait, and a Yes/No box reads one line from standard input (y/yes in any case is Yes;
// anything else, or the end of input, is No).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace host {

// Button and icon flags, with the Windows values.
enum : unsigned {
  kBoxOk = 0x0,
  kBoxOkCancel = 0x1,
  kBoxYesNo = 0x4,
  kBoxIconError = 0x10,
  kBoxIconQuestion = 0x20,
  kBoxIconWarning = 0x30,
  kBoxIconInformation = 0x40,
  kBoxTaskModal = 0x2000,
};

// Results, with the Windows values.
enum : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

int messageBox(std::string_view text, std::string_view caption, unsigned flags);

// A box that asks the person to act before the program can go on (insert a diskette): it always
// waits for one line of standard input. False when the input has ended (the person gave up).
bool actionBox(std::string_view text, std::string_view caption);

// Tests and a future graphical front end may take over all boxes. The handler gets the kind
// ("box" or "action"), text, caption and flags and returns the result; an action box's result is
// kIdOk to go on or kIdCancel to give up.
using BoxHandler = std::function<int(std::string_view kind, std::string_view text,
                                     std::string_view caption, unsigned flags)>;
void setBoxHandler(BoxHandler handler);  // an empty handler restores the default

// The console: standard output and input, converted between the ANSI code page and a UTF-8
// terminal.
void consoleWrite(std::string_view ansiText);
void consoleFlush();
// Reads one line without its line break. False at the end of input, or when reading failed: then
// lastError() holds the failure's code (it is 0 at the end of input).
bool consoleReadLine(std::string& ansiLine);
// Clears an end-of-input state so the console can be read again.
void consoleReopenInput();
bool consoleInputIsTerminal();
// Standard error is a terminal (for progress displays that only make sense there).
bool consoleErrorIsTerminal();

}  // namespace host
