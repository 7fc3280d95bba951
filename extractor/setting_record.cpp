// A setting record of an archive: stored in the settings store and printed, or with INI only
// printed as NAME=VALUE.
#include <string>

#include "extractor/archive.h"
#include "extractor/extract_command.h"
#include "extractor/frontend.h"
#include "extractor/kvzip_context.h"

namespace kv {

namespace {

constexpr size_t kIniNameLimit = 32;  // "NAME=" of an INI line
constexpr size_t kSetNameLimit = 35;  // "Set NAME"
constexpr size_t kSetHeadLimit = 36;  // "Set NAME="

std::string cut(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace

void ExtractCommand::settingRecord() {
  const Archive& archive = ctx_.archive;
  std::string value = archive.currentEntry.fullName.str();
  value.erase(value.find_last_not_of(' ') + 1);
  ++settingsSeen;
  const std::string name = archive.entryName.str();
  std::string line;
  if (ctx_.front.listSettingsOnly) {
    line = cut(name + "=", kIniNameLimit) + value;
  } else {
    if (!listOnly_) ctx_.settings.writeSetting(name, value);
    line = cut(cut("Set " + name, kSetNameLimit) + "=", kSetHeadLimit) + value;
  }
  printLine(ctx_, ShortString(line));
}

}  // namespace kv
