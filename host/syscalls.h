// The one table through which the posix host layer makes its system calls.
//
// Tests replace an entry to make a read, a write, a rename or a folder creation fail with a chosen
// errno, then check what the program does. `ScopedSyscall` restores the entry when it goes away.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

struct utsname;

namespace host {

struct Syscalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int fd);
  ssize_t (*read)(int fd, void* buf, size_t n);
  ssize_t (*write)(int fd, const void* buf, size_t n);
  off_t (*lseek)(int fd, off_t offset, int whence);
  int (*fstat)(int fd, struct stat* st);
  int (*stat)(const char* path, struct stat* st);
  int (*lstat)(const char* path, struct stat* st);
  int (*fsync)(int fd);
  int (*ftruncate)(int fd, off_t length);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*mkdir)(const char* path, mode_t mode);
  int (*rmdir)(const char* path);
  int (*chdir)(const char* path);
  int (*chmod)(const char* path, mode_t mode);
  int (*utimensat)(int dirfd, const char* path, const struct timespec times[2], int flags);
  int (*futimens)(int fd, const struct timespec times[2]);
  DIR* (*opendir)(const char* path);
  struct dirent* (*readdir)(DIR* dir);
  int (*closedir)(DIR* dir);
  int (*flock)(int fd, int operation);
  ssize_t (*getxattr)(const char* path, const char* name, void* value, size_t size);
  int (*setxattr)(const char* path, const char* name, const void* value, size_t size, int flags);
  char* (*getcwd)(char* buf, size_t size);
  ssize_t (*readlink)(const char* path, char* buf, size_t size);
  int (*isatty)(int fd);
  int (*uname)(struct utsname* name);
  void* (*dlopen)(const char* path, int flags);
  void* (*dlsym)(void* handle, const char* name);
  int (*dlclose)(void* handle);
};

// The live table. Entries start as the real calls.
Syscalls& syscalls();

// Replaces one entry for the lifetime of the object.
template <typename Fn>
class ScopedSyscall {
 public:
  ScopedSyscall(Fn Syscalls::*slot, Fn replacement) : slot_(slot), saved_(syscalls().*slot) {
    syscalls().*slot_ = replacement;
  }
  ~ScopedSyscall() { syscalls().*slot_ = saved_; }
  ScopedSyscall(const ScopedSyscall&) = delete;
  ScopedSyscall& operator=(const ScopedSyscall&) = delete;

 private:
  Fn Syscalls::*slot_;
  Fn saved_;
};

}  // namespace host
