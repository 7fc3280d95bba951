// A one-line progress bar for a terminal: percentage, a bar and the bytes done, redrawn in place
// at most once per percent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kvpack {

class ProgressBar {
 public:
  // `write` puts text on the terminal (standard error).
  explicit ProgressBar(std::function<void(std::string_view)> write) : write_(std::move(write)) {}

  void update(uint64_t done, uint64_t total);
  // Clears the line, if anything was drawn.
  void finish();

  // The line for a state, without the carriage return (for tests).
  static std::string line(uint64_t done, uint64_t total);

 private:
  std::function<void(std::string_view)> write_;
  int shownPermille_ = -1;
  bool drawn_ = false;
};

}  // namespace kvpack
