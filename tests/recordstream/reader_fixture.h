// Shared set-up of the record-stream tests: a host folder, a temporary folder for files, a
// reader with its own ioStatus, and the message boxes captured instead of drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/failures.h"
#include "host/message_box.h"
#include "recordstream/item_types.h"
#include "recordstream/record_reader.h"
#include "recordstream/record_writer.h"
#include "recordstream/scramble_table.h"
#include "tests/support/test_support.h"

namespace kvtest {

struct CapturedBox {
  std::string text;
  std::string caption;
  unsigned flags;
};

// The header of a plain file with the type text "ZIP" (" ZIP"), as raw bytes: 20 bytes.
inline std::string rawHeader(const std::string& typeText = " ZIP", uint8_t flags = 0x03) {
  return "KESTROVA" + typeText + std::string("\x0D\x0A\x1A", 3) + char(flags) +
         std::string(4, '\0');
}

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::setBoxHandler(
        [this](std::string_view, std::string_view text, std::string_view caption, unsigned flags) {
          boxes.push_back({std::string(text), std::string(caption), flags});
          return host::kIdOk;
        });
  }
  void TearDown() override { host::setBoxHandler({}); }

  // Writes raw bytes to a file of the temporary folder; returns its path.
  std::string rawFile(const std::string& bytes, const std::string& name = "raw.kvz") {
    return dir.write(name, bytes);
  }
  std::string pathOf(const std::string& name) const { return dir.path() + "/" + name; }

  // Opens a file that must open; fails the test otherwise.
  void openGood(const std::string& path) {
    reader.dbOpen(path, kv::kQuietMark);
    ASSERT_EQ(ioStatus, 0) << path;
    ASSERT_NE(reader.currentReader, nullptr);
  }

  // Writes a record-stream file through `body`, then opens it.
  template <typename Body>
  void writeAndOpen(Body&& body, bool scrambled = false, const std::string& name = "w.kvz") {
    kv::RecordWriter w;
    w.create(pathOf(name), "TEST", scrambled);
    body(w);
    w.close();
    openGood(pathOf(name));
  }

  ScopedHostDir hostDir;
  TempDir dir;
  std::vector<CapturedBox> boxes;
  int32_t ioStatus = -99;
  kv::RecordReader reader{ioStatus};
};

}  // namespace kvtest
