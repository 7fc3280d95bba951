// A throw-away "Windows machine" for host tests: a fresh host folder, drive D: mapped to a
// fresh work folder and made current, name cache and current folders reset.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host/paths.h"
#include "tests/support/test_support.h"

namespace hosttest {

// Sets (or with nullptr removes) an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old, had_ = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, saved_.c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::string saved_;
  bool had_ = false;
};

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof buf)) savedCwd_ = buf;
    writeHostIni("[drives]\nD=" + work_.path() + "\n");
    host::resetCurrentFolders();
    host::clearNameCache();
    ASSERT_EQ(host::setCurrentFolder("D:\\"), 0u);
  }
  void TearDown() override {
    if (!savedCwd_.empty()) (void)chdir(savedCwd_.c_str());
    host::resetCurrentFolders();
    host::clearNameCache();
  }

  void writeHostIni(const std::string& text) {
    std::ofstream(hostDir_.path() + "/host.ini", std::ios::binary) << text;
  }
  // Host path of a path below the work folder (D:\).
  std::string onD(const std::string& relative) const { return work_.path() + "/" + relative; }
  const std::string& hostDirPath() const { return hostDir_.path(); }
  const kvtest::TempDir& work() const { return work_; }

 private:
  kvtest::TempDir work_;
  kvtest::ScopedHostDir hostDir_;
  std::string savedCwd_;
};

}  // namespace hosttest
