// Helpers shared by the foundation tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/message_box.h"
#include "host/paths.h"
#include "host/syscalls.h"
#include "tests/support/test_support.h"

namespace kvtest {

// The Windows path under which the programs see a host path.
inline std::string winPath(const std::string& hostPath) {
  return host::toWindowsPath(hostPath);
}

// Takes over the message boxes for its lifetime and records them; every box answers OK.
class BoxRecorder {
 public:
  struct Box {
    std::string text;
    std::string caption;
    unsigned flags;
  };
  BoxRecorder() {
    host::setBoxHandler(
        [this](std::string_view, std::string_view text, std::string_view caption, unsigned flags) {
          boxes.push_back({std::string(text), std::string(caption), flags});
          return host::kIdOk;
        });
  }
  ~BoxRecorder() { host::setBoxHandler({}); }
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  std::vector<Box> boxes;
};

// Stands in for the console: standard input reads from a given text, standard output is
// collected. Other descriptors go to the real calls.
class FakeConsole {
 public:
  explicit FakeConsole(std::string input = {}) {
    input_ = std::move(input);
    position_ = 0;
    output_.clear();
    host::consoleReopenInput();
  }
  ~FakeConsole() { host::consoleReopenInput(); }
  FakeConsole(const FakeConsole&) = delete;
  FakeConsole& operator=(const FakeConsole&) = delete;

  // More typed input, as after the person pressed the end-of-input key.
  void type(std::string more) {
    input_ = std::move(more);
    position_ = 0;
  }
  const std::string& output() const { return output_; }

 private:
  static ssize_t read(int fd, void* buffer, size_t size) {
    if (fd != 0) return realRead_(fd, buffer, size);
    const size_t n = std::min(size, input_.size() - position_);
    std::copy_n(input_.data() + position_, n, static_cast<char*>(buffer));
    position_ += n;
    return static_cast<ssize_t>(n);
  }
  static ssize_t write(int fd, const void* buffer, size_t size) {
    if (fd != 1) return realWrite_(fd, buffer, size);
    output_.append(static_cast<const char*>(buffer), size);
    return static_cast<ssize_t>(size);
  }

  static inline std::string input_;
  static inline size_t position_ = 0;
  static inline std::string output_;
  static inline decltype(host::Syscalls::read) realRead_ = host::syscalls().read;
  static inline decltype(host::Syscalls::write) realWrite_ = host::syscalls().write;
  host::ScopedSyscall<decltype(host::Syscalls::read)> readSlot_{&host::Syscalls::read,
                                                                &FakeConsole::read};
  host::ScopedSyscall<decltype(host::Syscalls::write)> writeSlot_{&host::Syscalls::write,
                                                                  &FakeConsole::write};
};

// A throw-away machine: a fresh host folder whose host.ini maps D: and E: to two fresh work
// folders (writeHostIni may add sections), with D:\ current. The process's current folder, the
// per-drive current folders and the name cache are restored afterwards.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCwd_ = std::filesystem::current_path();
    writeHostIni("");
    host::resetCurrentFolders();
    host::clearNameCache();
    ASSERT_EQ(host::setCurrentFolder("D:\\"), 0u);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::current_path(savedCwd_, ec);
    host::resetCurrentFolders();
    host::clearNameCache();
  }
  void writeHostIni(const std::string& extra) {
    std::ofstream(hostDir_.path() + "/host.ini", std::ios::binary)
        << "[drives]\nC=/\nD=" << d_.path() << "\nE=" << e_.path() << "\n"
        << extra;
  }
  // Host paths below D:\ and E:\.
  std::string onD(const std::string& relative) const { return d_.path() + "/" + relative; }
  std::string onE(const std::string& relative) const { return e_.path() + "/" + relative; }
  const std::string& hostDirPath() const { return hostDir_.path(); }

 private:
  kvtest::ScopedHostDir hostDir_;
  kvtest::TempDir d_;
  kvtest::TempDir e_;
  std::filesystem::path savedCwd_;
};

}  // namespace kvtest
