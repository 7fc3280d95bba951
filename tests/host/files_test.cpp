/*
 * Tests host::File and the free file functions against a temporary work folder mapped as drive D:.
 * Each operation must return the same numeric error a Windows program would get. The fixture seeds
 * a ten-byte data.bin, a read-only ro.txt and a folder dir holding one file. Each test then calls
 * the layer with Windows paths and inspects the real files through onD. System-call failures are
 * forced by swapping entries in host::Syscalls with ScopedSyscall for one block, so the
 * errno-to-code mapping is tested without a full disk or a read-only file system.
 */
#include "host/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "host/syscalls.h"
#include "tests/host/host_fixture.h"

namespace {

using host::Access;
using host::Disposition;
using hosttest::HostFixture;

class Files : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    work().write("data.bin", "0123456789");
    work().write("ro.txt", "keep");
    // Mode 0444 makes ro.txt read-only on the host, which the layer must report as 5 on writing,
    // create-always, deleting, moving onto and copying onto it.
    chmod(onD("ro.txt").c_str(), 0444);
    work().write("dir/inside.txt", "i");
  }
};

TEST_F(Files, OpenFollowsWindowsDispositionRules) {
  struct Case {
    const char* path;
    Access access;
    Disposition disposition;
    host::WinError expected;
  } cases[] = {
      {"D:\\none.bin", Access::Read, Disposition::OpenExisting, 2},
      {"D:\\nodir\\x.bin", Access::Write, Disposition::CreateAlways, 3},
      {"D:\\data.bin", Access::Write, Disposition::CreateNew, 80},
      {"D:\\DATA.BIN", Access::Read, Disposition::OpenExisting, 0},
      {"D:\\dir", Access::Read, Disposition::OpenExisting, 5},
      {"D:\\ro.txt", Access::Write, Disposition::OpenExisting, 5},  // read-only
      {"D:\\ro.txt", Access::Read, Disposition::CreateAlways, 5},
      {"D:\\ro.txt", Access::Read, Disposition::OpenExisting, 0},
      {"D:\\new?.bin", Access::Write, Disposition::CreateNew, 123},
      {"D:\\fresh.bin", Access::ReadWrite, Disposition::OpenAlways, 0},
  };
  // A fresh File per case means a failed open starts from a closed object, and isOpen must agree
  // with the returned code: true only on zero.
  for (const Case& c : cases) {
    host::File f;
    EXPECT_EQ(f.open(c.path, c.access, c.disposition), c.expected) << c.path;
    EXPECT_EQ(f.isOpen(), c.expected == 0) << c.path;
  }
  // None of the failing opens, notably CreateAlways with only Read access, may have truncated or
  // replaced the read-only file.
  EXPECT_EQ(kvtest::readFile(onD("ro.txt")), "keep");
}

TEST_F(Files, ReadWriteSeekAndSize) {
  host::File f;
  ASSERT_EQ(f.open("D:\\data.bin", Access::ReadWrite, Disposition::OpenExisting), 0u);
  char buf[16];
  size_t got = 0;
  // From position 4 a 16-byte read returns the six remaining bytes with code 0; a count below the
  // request, not an error, signals the end of the file.
  ASSERT_EQ(f.seek(4), 0u);
  ASSERT_EQ(f.read(buf, sizeof buf, got), 0u);
  EXPECT_EQ(std::string(buf, got), "456789");  // short only at the end
  ASSERT_EQ(f.seek(2), 0u);
  // Overwriting bytes 2 and 3 leaves the position at 4, and truncateHere makes that the size, so
  // the file becomes "01ab".
  ASSERT_EQ(f.write("ab", 2), 0u);
  int64_t pos = 0, size = 0;
  f.position(pos);
  EXPECT_EQ(pos, 4);
  ASSERT_EQ(f.truncateHere(), 0u);
  f.size(size);
  EXPECT_EQ(size, 4);
  ASSERT_EQ(f.seekToEnd(), 0u);
  // Appending at the end gives "01abZ". A negative absolute seek is then rejected with 131, and
  // the content checked after close is unaffected.
  ASSERT_EQ(f.write("Z", 1), 0u);
  EXPECT_EQ(f.seek(-1), 131u);
  EXPECT_EQ(f.flush(), 0u);
  EXPECT_EQ(f.close(), 0u);
  EXPECT_EQ(kvtest::readFile(onD("data.bin")), "01abZ");
  EXPECT_EQ(f.write("x", 1), 6u);  // closed
}

// System-call replacements: each sets errno to the template argument and reports failure, so a
// test picks which errno the layer must translate.
template <int Err>
ssize_t failingWrite(int, const void*, size_t) {
  errno = Err;
  return -1;
}
template <int Err>
int failingOpen(const char*, int, mode_t) {
  errno = Err;
  return -1;
}
template <int Err>
int failingMkdir(const char*, mode_t) {
  errno = Err;
  return -1;
}
template <int Err>
int failingRename(const char*, const char*) {
  errno = Err;
  return -1;
}

TEST_F(Files, SystemCallFailuresBecomeWindowsCodes) {
  host::File f;
  ASSERT_EQ(f.open("D:\\out.bin", Access::Write, Disposition::CreateAlways), 0u);
  {
    // While full lives, every write through host::Syscalls fails with ENOSPC; the layer returns
    // 112 and also records it as the last error.
    host::ScopedSyscall full(&host::Syscalls::write, &failingWrite<ENOSPC>);
    EXPECT_EQ(f.write("abc", 3), 112u);
    EXPECT_EQ(host::lastError(), 112u);
  }
  {
    host::ScopedSyscall io(&host::Syscalls::write, &failingWrite<EIO>);
    EXPECT_EQ(f.write("abc", 3), 31u);
  }
  EXPECT_EQ(f.write("abc", 3), 0u);  // the real call is back
  f.close();
  {
    // With open failing with EACCES, opening an existing file and creating a new one both report
    // 5, so the mapping does not depend on the disposition.
    host::ScopedSyscall denied(&host::Syscalls::open, &failingOpen<EACCES>);
    EXPECT_EQ(f.open("D:\\data.bin", Access::Read, Disposition::OpenExisting), 5u);
    EXPECT_EQ(f.open("D:\\new.bin", Access::Write, Disposition::CreateNew), 5u);
  }
  {
    host::ScopedSyscall full(&host::Syscalls::mkdir, &failingMkdir<ENOSPC>);
    EXPECT_EQ(host::createFolder("D:\\newdir"), 112u);
  }
  {
    // EROFS on mkdir maps to 19, distinct from the 112 produced by ENOSPC.
    host::ScopedSyscall readOnlyFs(&host::Syscalls::mkdir, &failingMkdir<EROFS>);
    EXPECT_EQ(host::createFolder("D:\\newdir"), 19u);
  }
  {
    host::ScopedSyscall denied(&host::Syscalls::rename, &failingRename<EACCES>);
    EXPECT_EQ(host::moveFile("D:\\data.bin", "D:\\moved.bin"), 5u);
  }
  // The forced rename failure left data.bin in place with its original content.
  EXPECT_EQ(kvtest::readFile(onD("data.bin")), "0123456789");
}

TEST_F(Files, FolderOperations) {
  struct Case {
    const char* what;
    host::WinError result, expected;
  } cases[] = {
      {"create new", host::createFolder("D:\\made"), 0},
      {"create existing", host::createFolder("D:\\MADE"), 183},
      {"create over a file", host::createFolder("D:\\data.bin"), 183},
      {"create without parent", host::createFolder("D:\\no\\made"), 3},
      {"create with wildcard", host::createFolder("D:\\ma*de"), 123},
      {"remove non-empty", host::removeFolder("D:\\dir"), 145},
      {"remove a file", host::removeFolder("D:\\data.bin"), 267},
      {"remove missing", host::removeFolder("D:\\gone"), 2},
      {"remove empty", host::removeFolder("D:\\made"), 0},
      {"delete a folder", host::deleteFile("D:\\dir"), 5},
      {"delete read-only", host::deleteFile("D:\\ro.txt"), 5},
      {"delete missing", host::deleteFile("D:\\gone.txt"), 2},
      {"delete in missing folder", host::deleteFile("D:\\gone\\x.txt"), 3},
      {"delete", host::deleteFile("D:\\dir\\INSIDE.txt"), 0},
  };
  // The calls run left to right while the array is built, so later cases see earlier effects. For
  // example, made exists for the duplicate case and is then removed, and dir loses inside.txt.
  // Names are matched ignoring case, as MADE and INSIDE.txt show.
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  struct stat st;
  // Afterwards made is gone and inside.txt is deleted, while ro.txt survived its refused delete.
  EXPECT_NE(stat(onD("made").c_str(), &st), 0);
  EXPECT_NE(stat(onD("dir/inside.txt").c_str(), &st), 0);
  EXPECT_EQ(stat(onD("ro.txt").c_str(), &st), 0);
}

TEST_F(Files, MoveAndCopy) {
  work().write("a.txt", "A");
  work().write("b.txt", "B");
  EXPECT_EQ(host::moveFile("D:\\a.txt", "D:\\B.TXT"), 0u);  // replaces
  EXPECT_EQ(kvtest::readFile(onD("b.txt")), "A");
  EXPECT_EQ(host::moveFile("D:\\b.txt", "D:\\B.txt"), 0u);  // a change of case renames
  EXPECT_EQ(kvtest::readFile(onD("B.txt")), "A");
  EXPECT_EQ(host::moveFile("D:\\gone.txt", "D:\\x.txt"), 2u);
  // Moving onto the read-only ro.txt or onto the folder dir fails with 5 instead of replacing the
  // target.
  EXPECT_EQ(host::moveFile("D:\\B.txt", "D:\\ro.txt"), 5u);
  EXPECT_EQ(host::moveFile("D:\\B.txt", "D:\\dir"), 5u);
  EXPECT_EQ(host::moveFile("D:\\dir", "D:\\dir2"), 0u);  // folders move too

  // The second timespec is the modification time; copyFile must carry it, nanoseconds included, to
  // the copy, as getFileInfo checks below.
  timespec old[2] = {{1000000000, 0}, {1086566400, 123456700}};
  utimensat(AT_FDCWD, onD("data.bin").c_str(), old, 0);
  EXPECT_EQ(host::copyFile("D:\\data.bin", "D:\\copy.bin", true), 0u);
  EXPECT_EQ(kvtest::readFile(onD("copy.bin")), "0123456789");
  host::FindData info;
  ASSERT_EQ(host::getFileInfo("D:\\copy.bin", info), 0u);
  EXPECT_EQ(info.lastWriteTime, host::fileTimeFromUnix(1086566400, 123456700));
  // With the flag set, copying again fails with 80 because copy.bin now exists; with the flag
  // clear, the next copy replaces it.
  EXPECT_EQ(host::copyFile("D:\\data.bin", "D:\\copy.bin", true), 80u);
  EXPECT_EQ(host::copyFile("D:\\B.txt", "D:\\copy.bin", false), 0u);
  EXPECT_EQ(kvtest::readFile(onD("copy.bin")), "A");
  EXPECT_EQ(host::copyFile("D:\\copy.bin", "D:\\COPY.BIN", false), 32u);  // onto itself
  EXPECT_EQ(kvtest::readFile(onD("copy.bin")), "A");
  EXPECT_EQ(host::copyFile("D:\\copy.bin", "D:\\ro.txt", false), 5u);
  // A folder cannot be a copy source, so the call returns 5.
  EXPECT_EQ(host::copyFile("D:\\dir2", "D:\\x", false), 5u);
  {
    host::ScopedSyscall full(&host::Syscalls::write, &failingWrite<ENOSPC>);
    // The failed write is reported as 112, and the partly written target is removed, as the stat
    // below confirms.
    EXPECT_EQ(host::copyFile("D:\\data.bin", "D:\\partial.bin", false), 112u);
  }
  struct stat st;
  EXPECT_NE(stat(onD("partial.bin").c_str(), &st), 0);  // no half-written target is left
}

}  // namespace
