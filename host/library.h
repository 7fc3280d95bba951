// Loading a shared library by its Windows file name and looking up exports by name.
#pragma once

#include <string_view>

#include "host/win_error.h"

namespace host {

class Library {
 public:
  Library() = default;
  ~Library() { unload(); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  WinError load(std::string_view winPath);  // 126 when it cannot be loaded
  void* symbol(const char* name) const;     // nullptr when absent
  void unload();
  bool isLoaded() const { return handle_ != nullptr; }

 private:
  void* handle_ = nullptr;
};

}  // namespace host
