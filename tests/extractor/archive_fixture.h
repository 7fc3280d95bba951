// Shared set-up of the extractor's container and decoder tests: a throw-away host folder, the
// program-wide state of the container as the extractor's main builds it, the message boxes and
// the console taken over by the test, and a small walk over an archive that extracts every entry
// the way the extraction driver does.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "extractor/archive.h"
#include "extractor/decode_io.h"
#include "extractor/deflate.h"
#include "extractor/lzw.h"
#include "foundation/failures.h"
#include "foundation/lineinput.h"
#include "host/message_box.h"
#include "host/paths.h"
#include "host/syscalls.h"
#include "recordstream/item_types.h"
#include "recordstream/record_reader.h"
#include "tests/extractor/archive_builder.h"
#include "tests/support/test_support.h"

namespace kvtest {

struct SeenBox {
  std::string kind;  // "box" or "action"
  std::string text;
  std::string caption;
  unsigned flags;
};

// Standard input scripted by the test, standard output captured (through the host's system call
// table, so the host's console code runs as it does in the program).
class ScriptedConsole {
 public:
  ScriptedConsole()
      : keep_(saved()),
        read_(&host::Syscalls::read, &ScriptedConsole::fakeRead),
        write_(&host::Syscalls::write, &ScriptedConsole::fakeWrite),
        isatty_(&host::Syscalls::isatty, &ScriptedConsole::fakeIsatty) {
    input().clear();
    inputPos() = 0;
    output().clear();
    host::consoleReopenInput();
  }
  ~ScriptedConsole() { host::consoleReopenInput(); }

  static std::string& input() {
    static std::string text;
    return text;
  }
  static size_t& inputPos() {
    static size_t pos = 0;
    return pos;
  }
  static std::string& output() {
    static std::string text;
    return text;
  }

 private:
  static ssize_t fakeRead(int fd, void* buf, size_t n) {
    if (fd != 0) return saved().read(fd, buf, n);
    if (inputPos() >= input().size() || n == 0) return 0;
    static_cast<char*>(buf)[0] = input()[inputPos()++];
    return 1;
  }
  static ssize_t fakeWrite(int fd, const void* buf, size_t n) {
    if (fd != 1) return saved().write(fd, buf, n);
    output().append(static_cast<const char*>(buf), n);
    return static_cast<ssize_t>(n);
  }
  static int fakeIsatty(int fd) { return fd <= 2 ? 0 : saved().isatty(fd); }
  static const host::Syscalls& saved() {
    static const host::Syscalls real = host::syscalls();
    return real;
  }

  // The real calls are kept before the table is changed.
  const host::Syscalls& keep_;
  host::ScopedSyscall<ssize_t (*)(int, void*, size_t)> read_;
  host::ScopedSyscall<ssize_t (*)(int, const void*, size_t)> write_;
  host::ScopedSyscall<int (*)(int)> isatty_;
};

// One extracted entry.
struct Extracted {
  std::string name;
  std::string content;
  int32_t bytesWritten = 0;
  int32_t recordedSize = 0;
};

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::setBoxHandler([this](std::string_view kind, std::string_view text,
                               std::string_view caption, unsigned flags) {
      boxes.push_back({std::string(kind), std::string(text), std::string(caption), flags});
      if (kind == "action") return onAction() ? host::kIdOk : host::kIdCancel;
      if ((flags & 0xF) == host::kBoxYesNo) {
        bool yes = !yesNoAnswers.empty() && yesNoAnswers.front();
        if (!yesNoAnswers.empty()) yesNoAnswers.pop_front();
        return yes ? host::kIdYes : host::kIdNo;
      }
      return host::kIdOk;
    });
  }
  void TearDown() override { host::setBoxHandler({}); }

  // Windows path of a file in the test's folder.
  std::string winPath(const std::string& name) const {
    return host::toWindowsPath(dir.path() + "/" + name);
  }
  // Writes a file in the test's folder.
  void put(const std::string& name, const std::string& bytes) const { dir.write(name, bytes); }

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const SeenBox& b : boxes) texts.push_back(b.text);
    return texts;
  }
  const std::string& consoleOutput() const { return ScriptedConsole::output(); }
  void typeLines(const std::string& lines) { ScriptedConsole::input() += lines; }

  // Extracts every file entry of the archive the way the extraction driver does: settings and
  // later pieces are passed over, each entry's data goes through the decoder of its method into
  // a file of the "out" folder, then the rest of the record is skipped.
  std::vector<Extracted> extractAll(const std::string& archivePath) {
    std::vector<Extracted> result;
    archive.archiveName = archivePath;
    if (!archive.openArchive()) return result;
    while (reader.dbMoreItems()) {
      archive.nextEntry(false);
      if (archive.currentEntry.attributes == kv::kSettingAttributes || archive.wantedSegment != 1) {
        reader.dbSkipRecord();
        continue;
      }
      result.push_back(extractEntry());
      reader.dbSkipRecord();
    }
    reader.dbFind(kv::kEndMarkerName);
    reader.dbClose();
    return result;
  }

  Extracted extractEntry() {
    Extracted e;
    e.name = archive.entryName.str();
    e.recordedSize = archive.currentEntry.size;
    std::string target = dir.path() + "/out/" + e.name;
    dir.write("out/" + e.name, "");
    EXPECT_EQ(io.outputFile.open(host::toWindowsPath(target), host::Access::Write,
                                 host::Disposition::CreateAlways),
              0u);
    io.inputIndex = 1;
    io.inputCount = 0;
    io.outputCount = 0;
    io.bytesWritten = 0;
    reader.dbExpect(kv::itBlock, kv::modeList);
    lzw.lzwStart(io);
    if (archive.entryMethod == 3) {
      kv::inflateMember(archive);
    } else if (archive.entryMethod > 0) {
      lzw.lzwDecode(archive);
    } else {
      storedCopy();
    }
    io.outputFile.close();
    e.bytesWritten = io.bytesWritten;
    e.content = readFile(target);
    return e;
  }

  void storedCopy() {
    io.chunkRemaining = 0;
    for (;;) {
      archive.fillInput();
      if (io.inputCount == 0) break;
      io.bytesWritten += io.inputCount;
      kv::writeOutput(io, io.inputBuffer.data(), io.inputCount);
    }
  }

  ScopedHostDir hostDir;
  TempDir dir;
  ScriptedConsole console;
  std::vector<SeenBox> boxes;
  std::deque<bool> yesNoAnswers;
  std::function<bool()> onAction = [] { return false; };

  kv::LineInput input;
  kv::RecordReader reader{input.ioStatus};
  kv::DecodeIo io;
  kv::Archive archive{reader, input, io};
  kv::LzwDecoder lzw;
};

}  // namespace kvtest
