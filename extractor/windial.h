// The extractor's message boxes. All are modal, have no owner window, and the program waits for
// them. Texts are byte strings; callers cut them where a limit applies.
#pragma once

#include <string_view>

namespace kv {

// Question box (question icon, Yes and No), empty caption. True when Yes was pressed.
bool askYesNo(std::string_view text);

// Information box (information icon, OK), empty caption.
void showInfo(std::string_view text);

// Information box (information icon, OK) whose caption is the full file name of the running
// program.
void showInfoWithPath(std::string_view text);

// A box that asks the person to act before the program can go on (insert a diskette), captioned
// like showInfoWithPath. It always waits for the person. False when the person gave up (the
// console input has ended); the caller decides how the program ends then.
bool showActionWithPath(std::string_view text);

}  // namespace kv
