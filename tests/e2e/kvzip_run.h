// Runs the built kvzip as a person would: in a working folder of its own, with its own host
// folder (KV_HOST_DIR) and KV.INI, standard input scripted, standard output and error captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/extractor/archive_builder.h"
#include "tests/support/test_support.h"

namespace kvtest {

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output: console lines and prompts
  std::string err;  // standard error: the message boxes
};

class KvzipRun : public ::testing::Test {
 protected:
  void SetUp() override;

  // Runs kvzip with these arguments in the working folder (or a folder below it); `input` is its
  // standard input, `environment` one more NAME=VALUE for its environment.
  RunResult kvzip(const std::vector<std::string>& args, const std::string& input = "",
                  const std::string& environment = "", const std::string& folder = "") const;

  // Host path of a file in the working folder, and its Windows path (drive C: is "/").
  std::string hostPath(const std::string& name) const { return work.path() + "/" + name; }
  static std::string winPath(const std::string& hostPath);
  std::string fileText(const std::string& name) const { return readFile(hostPath(name)); }
  bool exists(const std::string& name) const;

  // A one-file archive of these records in the working folder.
  void putArchive(const std::string& name, const std::vector<Bytes>& records) const;

  TempDir work;
  TempDir host;
};

// An entry record whose data is `content` stored as a zlib stream (method 3), cut into blocks.
Bytes deflatedEntry(const std::string& name, const std::string& fullName,
                    const std::string& content, size_t blockSize = 32767);
// The zlib stream of `content`.
Bytes zlibStream(const std::string& content);
// A stored entry record (method 0).
Bytes storedEntry(const std::string& name, const std::string& fullName, const std::string& content);

}  // namespace kvtest
