// LZW streams made by outside encoders from known bytes, wrapped as archive entries of the
// matching method and unpacked by the built kvzip: TIFF LZW (PIL and libtiff's tiffcp) is
// method 2, the PostScript LZWEncode filter of Ghostscript with /EarlyChange 0 is method 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/kvpack/pack_support.h"
#include "tests/support/test_support.h"
#include "tools/kvpack/lzw_encoder.h"

namespace kvtest {
namespace {

struct DataSet {
  const char* name;
  std::string bytes;
};

// Several sizes up to a few MB, so that the table fills and is cleared many times.
const std::vector<DataSet>& dataSets() {
  static const std::vector<DataSet> sets = {
      {"one byte", "x"},
      {"short text", textBytes(1000)},
      {"text 3 MB", textBytes(3000000)},
      {"noise 1 MB", noiseBytes(1000000)},
      {"zeros 2 MB", std::string(2000000, '\0')},
  };
  return sets;
}

uint32_t readLe(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(b.at(at + size_t(i)));
  return v;
}

// The one strip of a little-endian TIFF, checked to be LZW without predictor in the default fill
// order. Empty when the file is not such a TIFF.
std::string lzwStripOf(const std::string& tiff) {
  if (tiff.size() < 8 || tiff.compare(0, 4, "II*\0", 4) != 0) return "";
  size_t ifd = readLe(tiff, 4, 4);
  uint32_t entries = readLe(tiff, ifd, 2);
  uint32_t compression = 1, predictor = 1, fillOrder = 1, offset = 0, count = 0, strips = 0;
  for (uint32_t i = 0; i < entries; ++i) {
    size_t e = ifd + 2 + 12 * i;
    uint32_t tag = readLe(tiff, e, 2), type = readLe(tiff, e + 2, 2), n = readLe(tiff, e + 4, 4);
    uint32_t value = type == 3 ? readLe(tiff, e + 8, 2) : readLe(tiff, e + 8, 4);
    if (tag == 259) compression = value;
    if (tag == 317) predictor = value;
    if (tag == 266) fillOrder = value;
    if (tag == 273) offset = value, strips = n;
    if (tag == 279) count = value;
  }
  if (compression != 5 || predictor != 1 || fillOrder != 1 || strips != 1) return "";
  return tiff.substr(offset, count);
}

// An uncompressed 8-bit grey TIFF of one row holding the bytes, for tiffcp to compress.
std::string plainTiff(const std::string& bytes) {
  std::string t("II*\0", 4);
  auto le = [&t](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) t.push_back(char(v >> (8 * i)));
  };
  const uint32_t dataAt = 8;
  le(dataAt + uint32_t(bytes.size()), 4);  // the directory follows the pixels
  t += bytes;
  const uint32_t tags[][3] = {{256, 4, uint32_t(bytes.size())},  // width
                              {257, 4, 1},                       // length
                              {258, 3, 8},                       // bits per sample
                              {259, 3, 1},                       // no compression
                              {262, 3, 1},                       // black is zero
                              {273, 4, dataAt},                  // strip offset
                              {277, 3, 1},                       // samples per pixel
                              {278, 4, 1},                       // rows per strip
                              {279, 4, uint32_t(bytes.size())}};
  le(9, 2);
  for (const auto& tag : tags) {
    le(tag[0], 2);
    le(tag[1], 2);
    le(1, 4);
    le(tag[2], 4);
  }
  le(0, 4);
  return t;
}

class LzwCrossCheck : public ::testing::Test {
 protected:
  // Wraps the stream as the one entry of an archive and unpacks it with kvzip.
  int unpack(int method, const std::string& coded, const std::string& original, std::string& result,
             std::string& output) {
    std::filesystem::remove_all(dir.path() + "/out");
    writeCodedArchive(dir.path() + "/x.kvz", method, coded, int32_t(original.size()));
    int code = unpackWithKvzip(dir.path(), "x.kvz", "out", output);
    result = readFile(dir.path() + "/out/DATA.BIN");
    return code;
  }

  void expectKvzipGivesBack(int method, const std::string& coded, const std::string& original) {
    std::string result, output;
    EXPECT_EQ(unpack(method, coded, original, result, output), 0) << output;
    EXPECT_TRUE(result == original)
        << "decoded " << result.size() << " of " << original.size() << " bytes";
    EXPECT_EQ(output.find("***"), std::string::npos) << output;
  }

  // The LZWEncode filter's output for the file `in`.
  std::string ghostscriptLzw(const std::string& in, int earlyChange) {
    std::string out = dir.path() + "/gs.lzw";
    std::string ps = "/in (" + in + ") (r) file def /out (" + out +
                     ") (w) file def /enc out << /EarlyChange " + std::to_string(earlyChange) +
                     " >> /LZWEncode filter def { in 65536 string readstring exch enc exch "
                     "writestring not {exit} if } loop enc closefile out closefile quit";
    std::string log;
    EXPECT_EQ(runShell("gs -q -dNOSAFER -dNODISPLAY -c " + shellQuoted(ps), log), 0) << log;
    return readFile(out);
  }

  void SetUp() override {
    if (!std::filesystem::exists(kvzipProgram()))
      GTEST_SKIP() << "kvzip has not been built at " << kvzipProgram();
  }

  ScopedHostDir hostDir;
  TempDir dir;
};

TEST_F(LzwCrossCheck, TiffLzwFromPilIsMethod2) {
  const std::string python = pythonWithPil();
  if (python.empty()) GTEST_SKIP() << "no python3 with PIL (package python3-pil)";
  for (const DataSet& set : dataSets()) {
    SCOPED_TRACE(set.name);
    dir.write("in.bin", set.bytes);
    std::string log;
    const std::string script =
        "import sys\nfrom PIL import Image\nd = open(sys.argv[1], 'rb').read()\n"
        "Image.frombytes('L', (len(d), 1), d).save(sys.argv[2], compression='tiff_lzw')\n";
    dir.write("make.py", script);
    ASSERT_EQ(
        runShell("cd " + shellQuoted(dir.path()) + " && " + python + " make.py in.bin pil.tif",
                 log),
        0)
        << log;
    const std::string strip = lzwStripOf(readFile(dir.path() + "/pil.tif"));
    ASSERT_FALSE(strip.empty()) << "not a one-strip LZW TIFF";
    expectKvzipGivesBack(2, strip, set.bytes);
  }
}

TEST_F(LzwCrossCheck, TiffLzwFromTiffcpIsMethod2) {
  if (!haveProgram("tiffcp")) GTEST_SKIP() << "no tiffcp (package libtiff-tools)";
  for (const DataSet& set : dataSets()) {
    SCOPED_TRACE(set.name);
    dir.write("plain.tif", plainTiff(set.bytes));
    std::string log;
    ASSERT_EQ(
        runShell("cd " + shellQuoted(dir.path()) + " && tiffcp -c lzw plain.tif lzw.tif", log), 0)
        << log;
    const std::string strip = lzwStripOf(readFile(dir.path() + "/lzw.tif"));
    ASSERT_FALSE(strip.empty()) << "not a one-strip LZW TIFF";
    expectKvzipGivesBack(2, strip, set.bytes);
  }
}

// EarlyChange 0 widens codes one code later than TIFF: method 1. Our encoder writes the very same
// stream (same widths, table cleared at the same point).
TEST_F(LzwCrossCheck, GhostscriptEarlyChange0IsMethod1) {
  if (!haveProgram("gs")) GTEST_SKIP() << "no gs (package ghostscript)";
  for (const DataSet& set : dataSets()) {
    SCOPED_TRACE(set.name);
    const std::string in = dir.write("in.bin", set.bytes);
    const std::string coded = ghostscriptLzw(in, 0);
    ASSERT_FALSE(coded.empty());
    expectKvzipGivesBack(1, coded, set.bytes);
    auto ours = kvpack::LzwEncoder::compress(
        {reinterpret_cast<const uint8_t*>(set.bytes.data()), set.bytes.size()}, 1);
    EXPECT_TRUE(std::string(ours.begin(), ours.end()) == coded);
  }
}

// EarlyChange 1 widens like TIFF but lets the table grow one code further than the decoder
// allows before clearing it, so once the table fills the method 2 decoder stops with its format
// error box; kvzip passes over the rest of the entry and reports the short file.
TEST_F(LzwCrossCheck, GhostscriptEarlyChange1OverflowsTheTable) {
  if (!haveProgram("gs")) GTEST_SKIP() << "no gs (package ghostscript)";
  for (const DataSet& set : dataSets()) {
    if (set.bytes.size() < 1000000) continue;  // only large inputs fill the table
    if (set.bytes == std::string(set.bytes.size(), '\0')) continue;  // few codes, never full
    SCOPED_TRACE(set.name);
    const std::string in = dir.write("in.bin", set.bytes);
    std::string result, output;
    EXPECT_EQ(unpack(2, ghostscriptLzw(in, 1), set.bytes, result, output), 0) << output;
    EXPECT_NE(output.find("Too large a code"), std::string::npos) << output;
    EXPECT_NE(output.find("*** File size recorded as " + std::to_string(set.bytes.size())),
              std::string::npos)
        << output;
    EXPECT_LT(result.size(), set.bytes.size());
    EXPECT_EQ(result, set.bytes.substr(0, result.size()));  // right up to the failure
  }
}

}  // namespace
}  // namespace kvtest
