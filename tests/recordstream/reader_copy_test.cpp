#include <string>

#include "tests/recordstream/reader_fixture.h"

namespace kvtest {
namespace {

class ReaderCopy : public ReaderTest {
 protected:
  // A file holding a marker byte, `block`, and a second marker byte; opened, the first marker read.
  void openWithBlock(bool scrambled) {
    writeAndOpen(
        [&](kv::RecordWriter& w) {
          w.writeByte(0x11);
          w.writeBytes(block.data(), block.size());
          w.writeByte(0x22);
        },
        scrambled);
    ASSERT_EQ(reader.dbReadByte(), 0x11);
  }
  host::File target() {
    host::File f;
    EXPECT_EQ(f.open(pathOf("out.bin"), host::Access::Write, host::Disposition::CreateAlways), 0u);
    return f;
  }
  std::string block = [] {
    std::string b;
    for (int i = 0; i < 70000; ++i) b += char(i * 7 % 251);
    return b;
  }();
};

TEST_F(ReaderCopy, CopiesTheBlockAndReadsOnAfterIt) {
  for (bool scrambled : {false, true}) {
    openWithBlock(scrambled);
    // Copied in pieces: the first from the buffer, the others from the file.
    host::File out = target();
    int32_t pieces[] = {100, 30000, 39900};
    for (int32_t n : pieces) EXPECT_EQ(reader.dbCopyBlock(out, n), 0u);
    out.close();
    EXPECT_EQ(readFile(pathOf("out.bin")), block) << scrambled;
    EXPECT_EQ(reader.dbReadByte(), 0x22) << scrambled;
    reader.dbClose();
  }
}

TEST_F(ReaderCopy, ABlockCutShortEndsTheProgramWith199) {
  openWithBlock(false);
  host::File out = target();
  int code = 0;
  try {
    reader.dbCopyBlock(out, int32_t(block.size()) + 100);
  } catch (const kv::ProgramExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 199);
}

}  // namespace
}  // namespace kvtest
