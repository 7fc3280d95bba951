// Shared fixtures for the test suites: a throw-away "Windows machine" per test.
#pragma once

#include <string>

namespace kvtest {

// A fresh temporary folder (host path, no trailing slash), removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file below the folder (creating parent folders) and returns its host path.
  std::string write(const std::string& relative, const std::string& bytes) const;

 private:
  std::string path_;
};

// Reads a whole host file; empty when it cannot be read.
std::string readFile(const std::string& hostPath);

// Sets KV_HOST_DIR to a fresh folder for the lifetime of the object and restores the old value.
class ScopedHostDir {
 public:
  ScopedHostDir();
  ~ScopedHostDir();
  const std::string& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::string saved_;
  bool hadSaved_ = false;
};

}  // namespace kvtest
