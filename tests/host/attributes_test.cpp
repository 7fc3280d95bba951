/*
 * Tests for the host layer's file attributes and file times on a POSIX file system, where
 * HostFixture maps drive D: to a work folder reached through onD. The read-only bit follows the
 * write permission bits, the directory bit follows the file type, and a leading dot in a name
 * means hidden. The other bits are stored as text in the user extended attribute
 * user.kestrova.attributes. Syscall stubs that fail with ENOTSUP show the fallback when extended
 * attributes are missing. The time checks set and read times in 100-nanosecond units through both
 * the path and open-file calls.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>

#include "host/files.h"
#include "host/syscalls.h"
#include "tests/host/host_fixture.h"

namespace {

using hosttest::HostFixture;

class Attributes : public HostFixture {
 protected:
  // Two files, one with a dot name, and a folder are created. Then a probe attribute write records
  // whether the file system accepts user extended attributes.
  void SetUp() override {
    HostFixture::SetUp();
    work().write("f.txt", "x");
    work().write(".dot", "x");
    work().write("dir/x", "");
    // Where the file system has no user attributes only read-only and directory remain.
    xattrs_ = setxattr(onD("f.txt").c_str(), "user.kvtest", "1", 1, 0) == 0;
  }
  uint32_t attributesOf(const char* path) {
    uint32_t a = 0;
    EXPECT_EQ(host::getAttributes(path, a), 0u) << path;
    return a;
  }
  bool xattrs_ = false;
};

TEST_F(Attributes, SettingAndReadingBack) {
  if (!xattrs_) GTEST_SKIP() << "no user extended attributes on this file system";
  // A fresh file reports archive only, and a fresh dot file reports archive and hidden.
  EXPECT_EQ(attributesOf("D:\\f.txt"), host::kAttrArchive);  // a new file
  EXPECT_EQ(attributesOf("D:\\dir"), host::kAttrDirectory);
  EXPECT_EQ(attributesOf("D:\\.dot"), host::kAttrArchive | host::kAttrHidden);
  struct Case {
    uint32_t set, get;
  } cases[] = {
      {0x21, 0x21}, {0x11, 0x01},  // the directory bit is ignored
      {0x80, 0x80}, {0x00, 0x80}, {0x06, 0x06}, {0x27, 0x27}, {0x20, 0x20},
  };
  // Each written value is read back, and write permission must be off exactly when the read-only
  // bit is set. Setting 0 reads back as 0x80, and the directory bit of 0x11 is dropped.
  for (const Case& c : cases) {
    ASSERT_EQ(host::setAttributes("D:\\F.TXT", c.set), 0u) << c.set;
    EXPECT_EQ(attributesOf("D:\\f.txt"), c.get) << c.set;
    struct stat st;
    stat(onD("f.txt").c_str(), &st);
    EXPECT_EQ((st.st_mode & 0222) == 0, (c.get & host::kAttrReadOnly) != 0) << c.set;
  }
  ASSERT_EQ(host::setAttributes("D:\\.dot", 0x20), 0u);
  // Writing 0x20 to a dot file still reads back hidden, 0x22.
  EXPECT_EQ(attributesOf("D:\\.dot"), 0x22u);  // a dot name is always hidden
  ASSERT_EQ(host::setAttributes("D:\\dir", 0x12), 0u);
  EXPECT_EQ(attributesOf("D:\\dir"), 0x12u);
  char value[16] = {};
  getxattr(onD("dir").c_str(), "user.kestrova.attributes", value, sizeof value - 1);
  // The folder's stored text has no 0x10, because the directory bit comes from the file type.
  EXPECT_STREQ(value, "0x02");
  work().write("fresh.txt", "x");
  // Even the default archive value is written to a file that had no stored value yet.
  ASSERT_EQ(host::setAttributes("D:\\fresh.txt", 0x20), 0u);  // kept even when it is the default
  char fresh[16] = {};
  getxattr(onD("fresh.txt").c_str(), "user.kestrova.attributes", fresh, sizeof fresh - 1);
  EXPECT_STREQ(fresh, "0x20");
}

int noXattr(const char*, const char*, const void*, size_t, int) {
  errno = ENOTSUP;
  return -1;
}
ssize_t noXattrGet(const char*, const char*, void*, size_t) {
  errno = ENOTSUP;
  return -1;
}

TEST_F(Attributes, WithoutUserAttributesOnlyReadOnlyRemains) {
  host::ScopedSyscall set(&host::Syscalls::setxattr, &noXattr);
  host::ScopedSyscall get(&host::Syscalls::getxattr, &noXattrGet);
  // Without extended attributes, only read-only survives, through the permission bits. 0x07 reads
  // back as 0x21, with archive reported.
  EXPECT_EQ(host::setAttributes("D:\\f.txt", 0x07), 0u);  // silently degrades
  EXPECT_EQ(attributesOf("D:\\f.txt"), 0x21u);
  EXPECT_EQ(host::setAttributes("D:\\f.txt", 0x00), 0u);
  EXPECT_EQ(attributesOf("D:\\f.txt"), 0x20u);
}

TEST_F(Attributes, MissingPathsAndErrors) {
  uint32_t a = 0;
  // A missing file gives 2 and the invalid-attributes value. A missing folder in the path gives 3,
  // as does a drive with no mapping.
  EXPECT_EQ(host::getAttributes("D:\\none", a), 2u);
  EXPECT_EQ(a, host::kInvalidAttributes);
  EXPECT_EQ(host::getAttributes("D:\\none\\x", a), 3u);
  EXPECT_EQ(host::setAttributes("D:\\none", 0x20), 2u);
  EXPECT_EQ(host::getAttributes("Q:\\x", a), 3u);
}

TEST_F(Attributes, FileTimesKeep100Nanoseconds) {
  const host::FileTime write = host::fileTimeFromUnix(1086566400, 123456700);
  // access lies 9 ticks (900 ns) after write, which shows the stored precision.
  const host::FileTime access = write + 9;
  ASSERT_EQ(host::setFileTimes("D:\\f.txt", nullptr, &access, &write), 0u);
  host::FindData d;
  // Looking up D:\F.txt returns the name as it is stored on disk, f.txt.
  ASSERT_EQ(host::getFileInfo("D:\\F.txt", d), 0u);
  EXPECT_EQ(d.name, "f.txt");
  EXPECT_EQ(d.lastWriteTime, write);
  EXPECT_EQ(d.lastAccessTime, access);
  const host::FileTime zero = 0;
  // A zero time leaves that stamp unchanged.
  ASSERT_EQ(host::setFileTimes("D:\\f.txt", nullptr, &zero, nullptr), 0u);  // 0: unchanged
  ASSERT_EQ(host::getFileInfo("D:\\f.txt", d), 0u);
  EXPECT_EQ(d.lastAccessTime, access);

  host::File f;
  ASSERT_EQ(f.open("D:\\f.txt", host::Access::Write, host::Disposition::OpenExisting), 0u);
  // 10,000,000 ticks are one second.
  const host::FileTime later = write + 10'000'000;
  ASSERT_EQ(f.setTimes(nullptr, nullptr, &later), 0u);
  f.close();
  ASSERT_EQ(host::getFileInfo("D:\\f.txt", d), 0u);
  EXPECT_EQ(d.lastWriteTime, later);
  EXPECT_EQ(host::setFileTimes("D:\\none", nullptr, nullptr, &later), 2u);
}

}  // namespace
