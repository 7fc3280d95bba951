// The two ways a failure leaves the program's normal flow.
//
// EInvalidKFF: a malformed record-stream file. The error box has already been shown; `main`
// catches it last and ends the program with kExitFormatError.
// ProgramExit: a read failure (or another fatal condition) that ends the program with a given
// exit code. The box, if any, has been shown. Nothing deep in the code calls exit().
#pragma once

#include <stdexcept>
#include <string>

namespace kv {

// The exit code of a run ended by a format error in an archive.
constexpr int kExitFormatError = 217;

class EInvalidKFF : public std::runtime_error {
 public:
  explicit EInvalidKFF(const std::string& message) : std::runtime_error(message) {}
};

struct ProgramExit {
  int code;
};

// A failed read of an input line (console or list file): the run-time I/O error that ends the
// program the way any other unexpected exception does (main treats it like EInvalidKFF). The
// code is the system error code of the read.
class EInOutError : public std::runtime_error {
 public:
  explicit EInOutError(int code)
      : std::runtime_error("I/O error " + std::to_string(code)), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace kv
