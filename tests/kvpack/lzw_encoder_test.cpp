// The LZW encoder: its code streams for small inputs, where it widens codes and clears the table,
// and round trips through the extractor's decoder.
#include "tools/kvpack/lzw_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/extractor/archive_fixture.h"
#include "tests/extractor/lzw_streams.h"
#include "tests/kvpack/pack_support.h"

namespace kvtest {
namespace {

std::string encode(const std::string& input, int method) {
  auto coded = kvpack::LzwEncoder::compress(
      {reinterpret_cast<const uint8_t*>(input.data()), input.size()}, method);
  return std::string(coded.begin(), coded.end());
}

// The same encoding when the input arrives in pieces of `piece` bytes.
std::string encodeInPieces(const std::string& input, int method, size_t piece) {
  kvpack::LzwEncoder encoder(method);
  std::vector<uint8_t> out;
  for (size_t at = 0; at < input.size(); at += piece) {
    size_t n = std::min(piece, input.size() - at);
    encoder.encode({reinterpret_cast<const uint8_t*>(input.data() + at), n}, out);
  }
  encoder.finish(out);
  return std::string(out.begin(), out.end());
}

TEST(LzwEncoder, SmallInputsGiveTheExpectedCodes) {
  struct Case {
    const char* input;
    std::vector<int32_t> codes;
  };
  const std::vector<Case> cases = {
      {"", {256, 257}},
      {"A", {256, 65, 257}},
      {"ABAB", {256, 65, 66, 258, 257}},  // 258 = AB is defined after 65 and used at once
      {"AAA", {256, 65, 258, 257}},       // 258 = AA is used as it is being defined
      {"ABABABA", {256, 65, 66, 258, 260, 257}},
  };
  for (const Case& c : cases) {
    for (int method : {1, 2}) {
      SCOPED_TRACE(std::string(c.input) + " method " + std::to_string(method));
      EXPECT_EQ(encode(c.input, method), packCodes(nineBit(c.codes)));
    }
  }
}

// A de Bruijn sequence over all 256 byte values: no two neighbouring bytes repeat a pair, so the
// encoder writes one literal code per byte and its stream is predictable code for code. That
// shows where the width grows and where the table is cleared.
std::string distinctPairs(size_t n) {
  std::vector<int> a(3, 0);
  std::string seq;
  auto db = [&](auto&& self, int t, int p) -> void {
    if (seq.size() >= n) return;
    if (t > 2) {
      if (2 % p == 0)
        for (int j = 1; j <= p; ++j) seq.push_back(char(a[j]));
      return;
    }
    a[t] = a[t - p];
    self(self, t + 1, p);
    for (int j = a[t - p] + 1; j < 256; ++j) {
      a[t] = j;
      self(self, t + 1, t);
    }
  };
  db(db, 1, 1);
  seq.resize(n);
  return seq;
}

TEST(LzwEncoder, ClearsTheTableJustBeforeTheDecoderWouldNeedThirteenBits) {
  const std::string input = distinctPairs(9000);  // more than two full tables
  for (int method : {1, 2}) {
    SCOPED_TRACE("method " + std::to_string(method));
    const size_t perTable = method == 1 ? 3838 : 3837;
    std::vector<int32_t> codes = {256};
    for (size_t i = 0; i < input.size(); ++i) {
      codes.push_back(uint8_t(input[i]));
      if ((i + 1) % perTable == 0 && i + 1 < input.size()) codes.push_back(256);
    }
    codes.push_back(257);
    EXPECT_EQ(encode(input, method), packStream(codes, method));
    EXPECT_EQ(kvpack::LzwEncoder(method).codesPerTable(), perTable);
  }
}

TEST(LzwEncoder, PiecesOfAnySizeGiveTheSameStream) {
  const std::string input = textBytes(100000) + noiseBytes(20000);
  for (int method : {1, 2}) {
    const std::string whole = encode(input, method);
    for (size_t piece : {size_t(1), size_t(7), size_t(4096), size_t(65536)})
      EXPECT_EQ(encodeInPieces(input, method, piece), whole) << "piece " << piece;
  }
}

class LzwEncoderDecodeTest : public ArchiveTest {};

// Inputs that cross every width change and fill the table many times, decoded in-process by the
// extractor's LZW decoder from entries cut into blocks of several sizes.
TEST_F(LzwEncoderDecodeTest, TheExtractorsDecoderGivesTheInputBack) {
  struct Case {
    const char* name;
    std::string input;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"one byte", "x"},
      {"run of 100000", std::string(100000, 'A')},
      {"text 600 KB", textBytes(600000)},
      {"noise 300 KB", noiseBytes(300000)},
      {"zeros 2 MB", std::string(2000000, '\0')},
      {"distinct pairs", distinctPairs(20000)},
  };
  for (const Case& c : cases) {
    for (int method : {1, 2}) {
      for (int blockSize : {32767, 777}) {
        SCOPED_TRACE(std::string(c.name) + " method " + std::to_string(method) + " blocks " +
                     std::to_string(blockSize));
        boxes.clear();
        const std::string path = dir.path() + "/e.kvz";
        writeCodedArchive(path, method, encode(c.input, method), int32_t(c.input.size()), "E.BIN",
                          blockSize);
        std::vector<Extracted> got = extractAll(path);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(got[0].content == c.input);
        EXPECT_EQ(got[0].bytesWritten, int32_t(c.input.size()));
        EXPECT_TRUE(boxes.empty());
      }
    }
  }
}

// The two methods differ in when codes widen: a stream of one method read as the other breaks
// at the first width change.
TEST_F(LzwEncoderDecodeTest, AStreamReadWithTheOtherMethodFails) {
  const std::string input = textBytes(50000);
  for (int method : {1, 2}) {
    SCOPED_TRACE("written as method " + std::to_string(method));
    boxes.clear();
    const std::string path = dir.path() + "/x.kvz";
    writeCodedArchive(path, 3 - method, encode(input, method), int32_t(input.size()));
    bool failed = false;
    std::string content;
    try {
      std::vector<Extracted> got = extractAll(path);
      if (!got.empty()) content = got[0].content;
    } catch (const kv::EInvalidKFF&) {
      failed = true;
      reader.dbClose();
    }
    EXPECT_TRUE(failed || content != input);
  }
}

}  // namespace
}  // namespace kvtest
