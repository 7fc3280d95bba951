// Shared libraries by Windows path: the file at the path's host location, loaded with dlopen.
#include "host/library.h"

#include <dlfcn.h>

#include "host/posix/host_io.h"
#include "host/posix/resolve.h"
#include "host/syscalls.h"

namespace host {

WinError Library::load(std::string_view winPath) {
  unload();
  posix::Resolved r = posix::resolveWindowsPath(winPath, false, true);
  if (r.error || !r.exists || S_ISDIR(r.st.st_mode)) return posix::record(kErrModNotFound);
  handle_ = syscalls().dlopen(r.hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  return posix::record(handle_ ? kErrSuccess : kErrModNotFound);
}

void* Library::symbol(const char* name) const {
  if (!handle_ || !name) return nullptr;
  return syscalls().dlsym(handle_, name);
}

void Library::unload() {
  if (!handle_) return;
  syscalls().dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace host
