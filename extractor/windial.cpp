// The extractor's message boxes over the host's box service.
#include "extractor/windial.h"

#include <string>

#include "host/message_box.h"
#include "host/process_info.h"

namespace kv {

namespace {

// A box shows its text as a zero-terminated string: a zero byte (from a typed line or an entry
// name) ends the text there.
std::string_view boxText(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

}  // namespace

bool askYesNo(std::string_view text) {
  return host::messageBox(boxText(text), "", host::kBoxYesNo | host::kBoxIconQuestion) ==
         host::kIdYes;
}

void showInfo(std::string_view text) {
  host::messageBox(boxText(text), "", host::kBoxOk | host::kBoxIconInformation);
}

void showInfoWithPath(std::string_view text) {
  host::messageBox(boxText(text), host::programFileName(),
                   host::kBoxOk | host::kBoxIconInformation);
}

bool showActionWithPath(std::string_view text) {
  return host::actionBox(boxText(text), host::programFileName());
}

}  // namespace kv
