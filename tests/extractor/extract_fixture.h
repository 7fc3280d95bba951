// In-process runs of kvzip's front end and driver on a fresh program state: a throw-away host
// folder and working folder, the console scripted through the host's system call table, and the
// message boxes answered and recorded by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "extractor/frontend.h"
#include "extractor/kvzip_context.h"
#include "foundation/fileman.h"
#include "host/message_box.h"
#include "host/paths.h"
#include "tests/extractor/archive_builder.h"
#include "tests/extractor/archive_fixture.h"
#include "tests/support/test_support.h"

namespace kvtest {

class KvzipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Dates as on an English machine, whatever the test host's locale.
    std::ofstream(hostDir.path() + "/host.ini")
        << "[locale]\nShortDate=M/d/yyyy\nDateSeparator=/\nTimeSeparator=:\n";
    kv::resetDateFormat();
    host::getCurrentFolder(savedFolder_);
    ASSERT_EQ(host::setCurrentFolder(winPath("")), 0u);
    // KV.INI lives in the test's folder, not beside the test program.
    setenv("KESTROVA", winPath("KV.INI").c_str(), 1);
    host::setBoxHandler([this](std::string_view kind, std::string_view text,
                               std::string_view caption, unsigned flags) {
      boxes.push_back({std::string(kind), std::string(text), std::string(caption), flags});
      if ((flags & 0xF) != host::kBoxYesNo) return host::kIdOk;
      const bool yes = !yesNoAnswers.empty() && yesNoAnswers.front();
      if (!yesNoAnswers.empty()) yesNoAnswers.pop_front();
      return yes ? host::kIdYes : host::kIdNo;
    });
  }
  void TearDown() override {
    host::setBoxHandler({});
    host::setCurrentFolder(savedFolder_);
    unsetenv("KESTROVA");
  }

  // Runs kvzip with these arguments (as typed after the program name); returns the exit code.
  int run(const std::string& arguments) {
    ctx = std::make_unique<kv::KvzipContext>();
    ctx->input.start("kvzip " + arguments);
    try {
      return kv::runKvzip(*ctx);
    } catch (const kv::ProgramExit& e) {
      return e.code;
    } catch (const kv::EInvalidKFF&) {
      return kv::kExitFormatError;
    }
  }

  std::string winPath(const std::string& name) const {
    return host::toWindowsPath(dir.path() + (name.empty() ? "" : "/" + name));
  }
  std::string fileText(const std::string& name) const { return readFile(dir.path() + "/" + name); }
  bool exists(const std::string& name) const {
    return std::filesystem::exists(dir.path() + "/" + name);
  }
  const std::string& output() const { return ScriptedConsole::output(); }
  void typeLines(const std::string& lines) { ScriptedConsole::input() += lines; }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const SeenBox& b : boxes) texts.push_back(b.text);
    return texts;
  }

  // A one-file archive of these records.
  void putArchive(const std::string& name, const std::vector<Bytes>& records) const {
    Bytes bytes = archiveHeader();
    for (const Bytes& r : records) bytes += r;
    dir.write(name, bytes + archiveTrailer());
  }
  // A stored entry record holding `content`.
  static Bytes storedEntry(const std::string& name, const std::string& content,
                           const std::string& fullName = "") {
    EntryHeader h;
    h.size = static_cast<int32_t>(content.size());
    h.fullName = fullName.empty() ? name : fullName;
    return entryRecord(name, h,
                       content.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{content});
  }

  ScopedHostDir hostDir;
  TempDir dir;
  ScriptedConsole console;
  std::vector<SeenBox> boxes;
  std::deque<bool> yesNoAnswers;
  std::unique_ptr<kv::KvzipContext> ctx;

 private:
  std::string savedFolder_;
};

}  // namespace kvtest
