/*
 * Tests INI files written through the host layer against a real folder tree. win.ini is kept in
 * the host folder, and drive-letter paths map into the fixture's folders. A symlinked file is
 * updated at its target, and each failure maps to a Windows code. The tests fail write, rename and
 * fsync through the syscall table, both in-process and in forked children that are killed midway.
 * They check that the old file survives whole, that no temporary files are left, and that two
 * concurrent writers lose no keys.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/files.h"
#include "host/profile.h"
#include "host/syscalls.h"
#include "tests/host/host_fixture.h"

namespace {

using hosttest::HostFixture;

class ProfileFiles : public HostFixture {};

TEST_F(ProfileFiles, WinIniLivesInTheHostFolder) {
  // When win.ini does not exist yet, reading it gives an empty string rather than an error.
  EXPECT_EQ(host::readWinIniString("KESTROVA", "KESTROVA"), "");  // missing file reads empty
  ASSERT_EQ(host::writeWinIniString("KESTROVA", "KESTROVA", "C:\\tmp\\KV.INI"), 0u);
  EXPECT_EQ(kvtest::readFile(hostDirPath() + "/win.ini"), "[KESTROVA]\nKESTROVA=C:\\tmp\\KV.INI\n");
  // Section and key names match without regard to case.
  EXPECT_EQ(host::readWinIniString("kestrova", "Kestrova"), "C:\\tmp\\KV.INI");
  // Passing nullopt removes the key, so a later read gives empty.
  ASSERT_EQ(host::writeWinIniString("KESTROVA", "KESTROVA", std::nullopt), 0u);
  EXPECT_EQ(host::readWinIniString("KESTROVA", "KESTROVA"), "");
  // An empty section name is refused with 87 before the file is touched.
  EXPECT_EQ(host::writeWinIniString("", "K", "v"), 87u);
}

TEST_F(ProfileFiles, ALinkedFileIsWrittenWhereTheLinkPoints) {
  work().write("shared/KV.INI", "[S]\nA=1\n");
  ASSERT_EQ(symlink("shared/KV.INI", onD("KV.INI").c_str()), 0);
  // The write goes through the link. The lstat below proves the link itself was not replaced by a
  // plain file.
  ASSERT_EQ(host::writeProfileString("D:\\KV.INI", "S", "B", "2"), 0u);
  struct stat st;
  ASSERT_EQ(lstat(onD("KV.INI").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(kvtest::readFile(onD("shared/KV.INI")), "[S]\nA=1\nB=2\n");
}

TEST_F(ProfileFiles, FilesAtWindowsPaths) {
  ASSERT_EQ(host::writeProfileString("D:\\KV.INI", "KESTROVA", "A", "1"), 0u);
  EXPECT_EQ(kvtest::readFile(onD("KV.INI")), "[KESTROVA]\nA=1\n");
  EXPECT_EQ(host::readProfileString("d:\\kv.ini", "KESTROVA", "a"), "1");
  EXPECT_EQ(host::readProfileString("D:\\none.ini", "KESTROVA", "A"), "");
  // An unmapped drive letter reads as empty, the same as a missing file.
  EXPECT_EQ(host::readProfileString("Q:\\none.ini", "KESTROVA", "A"), "");
  // A missing folder and an unmapped drive both give 3, the code that win_error_test maps from
  // ENOENT when the parent is missing.
  EXPECT_EQ(host::writeProfileString("D:\\no\\KV.INI", "S", "K", "v"), 3u);
  EXPECT_EQ(host::writeProfileString("Q:\\KV.INI", "S", "K", "v"), 3u);
  // A path that names the drive's folder rather than a file gives 5.
  EXPECT_EQ(host::writeProfileString("D:\\", "S", "K", "v"), 5u);
  chmod(onD("KV.INI").c_str(), 0444);
  // Once the file is read-only the write fails with 5, and the read below shows the old value is
  // kept.
  EXPECT_EQ(host::writeProfileString("D:\\KV.INI", "KESTROVA", "A", "2"), 5u);  // read-only
  EXPECT_EQ(host::readProfileString("D:\\KV.INI", "KESTROVA", "A"), "1");
}

// Each replacement fails the way the real call does, by setting errno and returning -1, so the
// host layer's errno mapping is what the test exercises.
template <int Err>
int failingRename(const char*, const char*) {
  errno = Err;
  return -1;
}
template <int Err>
ssize_t failingWrite(int, const void*, size_t) {
  errno = Err;
  return -1;
}

TEST_F(ProfileFiles, AFailedWriteLeavesTheOldFileAndNoLitter) {
  ASSERT_EQ(host::writeProfileString("D:\\KV.INI", "S", "A", "old"), 0u);
  const std::string before = kvtest::readFile(onD("KV.INI"));
  {
    host::ScopedSyscall full(&host::Syscalls::write, &failingWrite<ENOSPC>);
    // ENOSPC during the write is reported as 112.
    EXPECT_EQ(host::writeProfileString("D:\\KV.INI", "S", "A", "new"), 112u);
  }
  {
    host::ScopedSyscall denied(&host::Syscalls::rename, &failingRename<EACCES>);
    // EACCES from rename is reported as 5.
    EXPECT_EQ(host::writeProfileString("D:\\KV.INI", "S", "A", "new"), 5u);
  }
  EXPECT_EQ(kvtest::readFile(onD("KV.INI")), before);
  host::FindHandle h;
  host::FindData d;
  // first returning 2, the not-found code, means no *.tmp file is left in D: after either failure.
  EXPECT_EQ(h.first("D:\\*.tmp", d), 2u);  // temporary files were removed
}

// Children write through the host layer and end with _exit, never returning into the test.
template <typename Body>
pid_t runChild(Body body) {
  // In the child, fork returns 0, so the body runs there alone. A successful body ends with exit
  // status 0.
  pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  return pid;
}

// Each of the two processes adds 500 keys of its own to the same file. If one writer's
// read-modify-write overwrote the other's, some keys would be missing, so the count of missing
// keys must stay zero.
TEST_F(ProfileFiles, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kKeys = 500;
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = runChild([w] {
      for (int i = 0; i < kKeys; ++i) {
        std::string key = "W" + std::to_string(w) + "K" + std::to_string(i);
        // Any non-zero Windows code makes the child exit with status 1, which the WEXITSTATUS
        // check below catches.
        if (host::writeProfileString("D:\\SHARED.INI", "S", key, std::to_string(i))) _exit(1);
      }
    });
    ASSERT_GT(writers[w], 0);
  }
  for (pid_t pid : writers) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  int missing = 0;
  for (int w = 0; w < 2; ++w)
    for (int i = 0; i < kKeys; ++i)
      if (host::readProfileString("D:\\SHARED.INI", "S",
                                  "W" + std::to_string(w) + "K" + std::to_string(i)) !=
          std::to_string(i))
        ++missing;
  EXPECT_EQ(missing, 0);
}

// The killing point inside a child's write: each replacement writes or does half its work
// and then the process dies at once, as a crash or a SIGKILL would end it.
ssize_t dieInWrite(int fd, const void* buf, size_t n) {
  (void)!::write(fd, buf, n / 2);
  kill(getpid(), SIGKILL);
  return -1;
}
int dieInFsync(int) {
  kill(getpid(), SIGKILL);
  return -1;
}
int dieBeforeRename(const char*, const char*) {
  kill(getpid(), SIGKILL);
  return -1;
}

TEST_F(ProfileFiles, AWriterKilledMidwayLeavesTheOldFileWhole) {
  // Twenty keys of 4000 bytes make the file large. A write cut in half would leave a visibly
  // different file, so any partial write is caught.
  const std::string big(4000, 'v');
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(host::writeProfileString("D:\\KV.INI", "S", "K" + std::to_string(i), big), 0u);
  const std::string before = kvtest::readFile(onD("KV.INI"));
  struct Case {
    const char* where;
    void (*arm)();
  } cases[] = {
      {"write", [] { host::syscalls().write = dieInWrite; }},
      {"fsync", [] { host::syscalls().fsync = dieInFsync; }},
      {"rename", [] { host::syscalls().rename = dieBeforeRename; }},
  };
  for (const Case& c : cases) {
    pid_t pid = runChild([&] {
      c.arm();
      host::writeProfileString("D:\\KV.INI", "S", "K5", "changed");
    });
    int status = 0;
    waitpid(pid, &status, 0);
    // WIFSIGNALED shows the child died inside the armed call and did not return normally.
    EXPECT_TRUE(WIFSIGNALED(status)) << c.where;
    EXPECT_EQ(kvtest::readFile(onD("KV.INI")), before) << c.where;
  }
  // The lock died with the writer: the next write goes through.
  ASSERT_EQ(host::writeProfileString("D:\\KV.INI", "S", "K5", "changed"), 0u);
  EXPECT_EQ(host::readProfileString("D:\\KV.INI", "S", "K5"), "changed");
  // K19 was never rewritten, so this checks that the rest of the file survived the later write.
  EXPECT_EQ(host::readProfileString("D:\\KV.INI", "S", "K19"), big);
}

}  // namespace
