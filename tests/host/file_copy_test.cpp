/*
 * Tests for host::File::copyTo, which copies a number of bytes from the current source position
 * into a target. The copy uses copy_file_range in the kernel and reads and writes through memory
 * when that call fails. The helper copies from offset 3 of a 300,000-byte file and checks that the
 * source position moved by the count copied. Syscall stubs force the memory path and make writes
 * or reads fail, so the Windows-style error codes each side reports can be checked.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "host/files.h"
#include "host/syscalls.h"
#include "tests/host/host_fixture.h"

namespace {

using host::Access;
using host::Disposition;

// Failing with EXDEV makes copyTo fall back to copying through memory.
ssize_t noKernelCopy(int, off64_t*, int, off64_t*, size_t, unsigned) {
  errno = EXDEV;
  return -1;
}
ssize_t diskFull(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}
ssize_t badRead(int, void*, size_t) {
  errno = EIO;
  return -1;
}

class FileCopy : public hosttest::HostFixture {
 protected:
  // Copies `count` bytes from offset 3 of a 300,000-byte source into a fresh target.
  host::File::CopyResult copy(int64_t count) {
    host::File from, to;
    EXPECT_EQ(from.open("D:\\src.bin", Access::Read, Disposition::OpenExisting), 0u);
    EXPECT_EQ(to.open("D:\\dst.bin", Access::Write, Disposition::CreateAlways), 0u);
    EXPECT_EQ(from.seek(3), 0u);
    host::File::CopyResult r = from.copyTo(to, count);
    int64_t at = 0;
    from.position(at);
    // The position is checked only when neither side failed.
    if (r.readError == 0 && r.writeError == 0) {
      EXPECT_EQ(at, 3 + r.copied);  // the source moved on by the copy
    }
    return r;
  }
  void SetUp() override {
    HostFixture::SetUp();
    // A repeating run of 23 letters makes any shift in offset show up when the target is compared.
    for (int i = 0; i < 300000; ++i) source += char('a' + i % 23);
    work().write("src.bin", source);
  }
  std::string source;
};

TEST_F(FileCopy, CopiesInTheKernelOrThroughMemory) {
  for (bool kernel : {true, false}) {
    std::optional<host::ScopedSyscall<decltype(host::Syscalls::copy_file_range)>> off;
    if (!kernel) off.emplace(&host::Syscalls::copy_file_range, &noKernelCopy);
    host::File::CopyResult r = copy(250000);
    EXPECT_EQ(r.copied, 250000) << kernel;
    EXPECT_EQ(r.readError, 0u);
    EXPECT_EQ(r.writeError, 0u);
    EXPECT_EQ(kvtest::readFile(onD("dst.bin")), source.substr(3, 250000)) << kernel;
  }
}

TEST_F(FileCopy, StopsAtTheSourceEndAndTellsTheFailingSide) {
  // Asking for 400,000 bytes copies the 299,997 left after offset 3 and reports no error.
  host::File::CopyResult r = copy(400000);
  EXPECT_EQ(r.copied, 300000 - 3);  // the source ended: no error
  EXPECT_EQ(r.readError + r.writeError, 0u);

  host::ScopedSyscall off(&host::Syscalls::copy_file_range, &noKernelCopy);
  {
    host::ScopedSyscall full(&host::Syscalls::write, &diskFull);
    r = copy(1000);
    // ENOSPC on write comes back as writeError 112, and EIO on read comes back as readError 31.
    EXPECT_EQ(r.writeError, 112u);
    EXPECT_EQ(r.readError, 0u);
  }
  {
    host::ScopedSyscall bad(&host::Syscalls::read, &badRead);
    r = copy(1000);
    EXPECT_EQ(r.readError, 31u);
    EXPECT_EQ(r.writeError, 0u);
  }
}

}  // namespace
