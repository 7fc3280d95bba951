// One run of kvpack: collect the files, write the archive, report.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/kvpack/pack_options.h"

namespace kvpack {

struct PackResult {
  int exitCode = kExitOk;
  std::string message;                // what went wrong (empty on success)
  std::vector<std::string> segments;  // files written, first segment first
  uint64_t files = 0;
  uint64_t bytesIn = 0;
};

// Called as data is read: bytes done so far and the total of all files.
using ProgressFn = std::function<void(uint64_t done, uint64_t total)>;

// Paths in `options` are Windows paths in the ANSI code page ("/" is read as "\"). A failed run
// leaves no archive file behind.
PackResult runPack(const PackOptions& options, const ProgressFn& progress = {});

}  // namespace kvpack
