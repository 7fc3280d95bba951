/*
 * Gives tests a temporary folder made by mkdtemp under the system temp directory, deleted with its
 * contents by the destructor, with helpers to write and read files there. ScopedHostDir points
 * KV_HOST_DIR at such a folder. Its dir_ exists before the constructor body sets the variable and
 * is destroyed only after the destructor restores or unsets it.
 */
#include "tests/support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kvtest {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kvtest-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so tmpl then holds the folder's real name.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Read-only files inside must not stop the clean-up.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  // The error_code forms keep the destructor from throwing when a removal fails.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& relative, const std::string& bytes) const {
  std::filesystem::path p = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
  return p.string();
}

std::string readFile(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

ScopedHostDir::ScopedHostDir() {
  if (const char* old = std::getenv("KV_HOST_DIR")) {
    saved_ = old;
    hadSaved_ = true;
  }
  setenv("KV_HOST_DIR", dir_.path().c_str(), 1);
}

ScopedHostDir::~ScopedHostDir() {
  if (hadSaved_) {
    setenv("KV_HOST_DIR", saved_.c_str(), 1);
  } else {
    unsetenv("KV_HOST_DIR");
  }
}

}  // namespace kvtest
