// The live system-call table. Every entry starts as the real call; `open` needs a wrapper
// because the real one is variadic.
#include "host/syscalls.h"

#include <dlfcn.h>
#include <sys/file.h>
#include <sys/utsname.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>

namespace host {
namespace {

// A fixed three-argument function can be stored in the table, which the variadic open cannot. The
// mode is always passed, and open uses it only when it creates a file.
int openWithMode(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}
int statPath(const char* path, struct stat* st) {
  return ::stat(path, st);
}
int lstatPath(const char* path, struct stat* st) {
  return ::lstat(path, st);
}
int unameOf(struct utsname* name) {
  return ::uname(name);
}

Syscalls makeRealTable() {
  // Value-initialized, so any entry not assigned below would stay null.
  Syscalls t{};
  t.open = openWithMode;
  t.close = ::close;
  t.read = ::read;
  t.write = ::write;
  t.lseek = ::lseek;
  t.fstat = ::fstat;
  t.stat = statPath;
  t.lstat = lstatPath;
  t.fsync = ::fsync;
  t.ftruncate = ::ftruncate;
  t.rename = ::rename;
  t.unlink = ::unlink;
  t.mkdir = ::mkdir;
  t.rmdir = ::rmdir;
  t.chdir = ::chdir;
  t.chmod = ::chmod;
  t.utimensat = ::utimensat;
  t.futimens = ::futimens;
  t.opendir = ::opendir;
  t.readdir = ::readdir;
  t.closedir = ::closedir;
  t.flock = ::flock;
  t.getxattr = ::getxattr;
  t.setxattr = ::setxattr;
  t.getcwd = ::getcwd;
  t.readlink = ::readlink;
  t.isatty = ::isatty;
  t.uname = unameOf;
  t.dlopen = ::dlopen;
  t.dlsym = ::dlsym;
  t.dlclose = ::dlclose;
  return t;
}

}  // namespace

// Built once on first use, and C++ makes that initialization thread-safe. The non-const reference
// lets callers replace entries in the live table.
Syscalls& syscalls() {
  static Syscalls table = makeRealTable();
  return table;
}

}  // namespace host
