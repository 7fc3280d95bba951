// The state of one archive command and its steps, shared by the driver's source files.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/bounded_string.h"
#include "foundation/text_file.h"

namespace kv {

struct KvzipContext;

class ExtractCommand {
 public:
  ExtractCommand(KvzipContext& ctx, bool listOnly) : ctx_(ctx), listOnly_(listOnly) {}
  void run();

 private:
  // extract.cpp: the command's frame.
  bool start();  // false: go straight to the end of the command
  void openList();
  void mainLoop();
  bool scanForMatch();
  void reportNotFound();
  void finish();

  // list_file_specs.cpp: where the next spec comes from.
  void nextSpecFromList();
  void normaliseSpec();

  // file_entry.cpp and setting_record.cpp: one matched record.
  void fileEntry();
  bool refuseUnsafeEntry();
  bool mayWriteTarget();
  bool openTarget();
  void decodeEntry();
  void decodeLzw();
  void copyStored();
  void checkSize();
  void finishTarget();
  void settingRecord();

  KvzipContext& ctx_;
  const bool listOnly_;

  ShortString fileSpec;
  ShortString outSpec;
  ShortString targetName;
  TextFile listFile;
  bool usingList = false;
  bool severalFiles = false;
  int32_t startPos = 0;
  bool notFound = true;
  int32_t filesFound = 0;
  int32_t specMatches = 0;
  int32_t settingsSeen = 0;
  int32_t reportedCount = 0;
};

}  // namespace kv
