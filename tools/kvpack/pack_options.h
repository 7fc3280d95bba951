// The command line of kvpack:  kvpack [options] ARCHIVE PATH...
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/kvpack/entry_coder.h"

namespace kvpack {

// Data blocks hold 1 to 32767 bytes (their length is read as a 16-bit signed number).
constexpr int kMaxBlockSize = 32767;
// kvzip keeps file positions in signed 32-bit numbers, so no segment file may reach 2 GiB.
constexpr int64_t kMaxSegmentSize = 0x7FFFFFFF;
// Room for a header, an entry's first record and its continuation links.
constexpr int64_t kMinSegmentSize = 1024;
constexpr size_t kMaxSettingNameBytes = 15;
constexpr size_t kMaxSettingValueBytes = 255;

struct Setting {
  std::string name;
  std::string value;
};

struct PackOptions {
  Method method = Method::Deflate;
  int level = kDefaultDeflateLevel;
  int blockSize = kMaxBlockSize;
  int64_t segmentSize = kMaxSegmentSize;
  bool splitRequested = false;  // --segment-size was given
  bool scramble = false;
  bool help = false;
  std::vector<Setting> settings;
  std::string archive;
  std::vector<std::string> paths;
};

// Exit codes of kvpack.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // a file could not be read or the archive not written
constexpr int kExitUsage = 2;    // a bad command line

// Parses the arguments after the program name. False with a message for a bad command line.
// "--" ends the options; "--name=value" and "--name value" are both accepted.
bool parsePackOptions(const std::vector<std::string>& args, PackOptions& options,
                      std::string& problem);

std::string packUsage();

}  // namespace kvpack
