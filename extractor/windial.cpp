// The extractor's message boxes over the host's box service.
#include "extractor/windial.h"

#include <string>

#include "host/message_box.h"
#include "host/process_info.h"

namespace kv {

bool askYesNo(std::string_view text) {
  return host::messageBox(text, "", host::kBoxYesNo | host::kBoxIconQuestion) == host::kIdYes;
}

void showInfo(std::string_view text) {
  host::messageBox(text, "", host::kBoxOk | host::kBoxIconInformation);
}

void showInfoWithPath(std::string_view text) {
  host::messageBox(text, host::programFileName(), host::kBoxOk | host::kBoxIconInformation);
}

bool showActionWithPath(std::string_view text) {
  return host::actionBox(text, host::programFileName());
}

}  // namespace kv
