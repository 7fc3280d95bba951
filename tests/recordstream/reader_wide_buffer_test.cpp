#include <string>

#include "tests/recordstream/reader_fixture.h"

namespace kvtest {
namespace {

// A widened buffer changes how many bytes each reload takes, never which bytes are delivered.
class WideBuffer : public ReaderTest {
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
    reader.dbWidenBuffer();
  }
  std::string block = [] {
    std::string b;
    for (int i = 0; i < 3000000; ++i) b += char(i * 7 % 251);
    return b;
  }();
};

TEST_F(WideBuffer, DeliversTheSameBytesAndReadsOnAfterThem) {
  for (bool scrambled : {false, true}) {
    openWithBlock(scrambled);
    std::string got(block.size(), '\0');
    size_t at = 0;
    for (int32_t n : {100, 30000, 2000000}) {  // from the old buffer, then through wide reloads
      reader.dbReadBlock(&got[at], n);
      at += size_t(n);
    }
    reader.dbReadBlock(&got[at], int32_t(block.size() - at));
    EXPECT_TRUE(got == block) << scrambled;
    EXPECT_EQ(reader.dbReadByte(), 0x22) << scrambled;
    reader.dbClose();
  }
}

TEST_F(WideBuffer, ABlockCutShortStillEndsTheProgramWith199) {
  openWithBlock(false);
  std::string got(block.size() + 100, '\0');
  int code = 0;
  try {
    reader.dbReadBlock(got.data(), int32_t(got.size()));
  } catch (const kv::ProgramExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 199);
}

}  // namespace
}  // namespace kvtest
