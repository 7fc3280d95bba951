// Archives written by ArchiveWriter, read back record by record the way the extractor walks
// them: header items in order, data lists, continuation records, segments within their limit.
#include "recordstream/archive_writer.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/recordstream/reader_fixture.h"

namespace {

using namespace kv;

struct ReadRecord {
  std::string name;
  int32_t headSize = 0;
  bool hasHeader = false;  // item 1 present (an entry, or a long continuation)
  bool empty = false;      // no items at all (a short continuation)
  int32_t method = 0;
  std::vector<int32_t> dateValues;  // day, hour, minute, second [, piece]
  int32_t entrySize = 0;
  std::vector<uint8_t> attributeSet;
  std::string fullName;  // or a setting's value
  bool hasData = false;
  std::string data;
};

EntryHeader header(const std::string& name, int32_t size, int32_t method = 0) {
  EntryHeader h;
  h.name = name;
  h.method = method;
  h.dayNumber = dayNumberOf(1997, 6, 15);
  h.hour = 13;
  h.minute = 45;
  h.second = 30;
  h.size = size;
  h.attributeSet = attributeSetOf(0x21);
  h.fullName = "DOCS\\" + name;
  return h;
}

std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = char(gen());
  return s;
}

class ArchiveTest : public kvtest::ReaderTest {
 protected:
  // Reads one segment file completely: its records, the end of the body and the END marker.
  std::vector<ReadRecord> readSegment(const std::string& path) {
    openGood(path);
    BoundedString<64> type;
    reader.dbTypeText(type);
    EXPECT_EQ(type, "ZIP");
    std::vector<ReadRecord> records;
    while (reader.dbMoreItems()) {
      ReadRecord rec;
      BoundedString<31> name;
      reader.dbReadItemHead(name, rec.headSize);
      rec.name = name.str();
      expectSizeMatchesContent(rec.headSize);
      readRecordBody(rec);
      records.push_back(rec);
    }
    reader.dbFind("END");
    EXPECT_EQ(reader.dbPos(), int32_t(kvtest::readFile(path).size()));
    reader.dbClose();
    return records;
  }

  // A recorded size must end where parsing ends.
  void expectSizeMatchesContent(int32_t size) {
    if (size == 0) return;
    int32_t tagPos = reader.dbPos();
    uint8_t type = 0, mode = 0;
    reader.dbReadTag(type, mode);
    reader.dbSkipValue(type, mode, 0);
    EXPECT_EQ(reader.dbPos(), tagPos + size);
    reader.dbSeek(tagPos);
  }

  void readRecordBody(ReadRecord& rec) {
    reader.dbExpect(itTyped, modeList);
    if (!reader.dbMoreItems()) {
      rec.empty = true;
      return;
    }
    if (reader.dbTryTag(itInteger, modeSingle)) {
      rec.hasHeader = true;
      rec.method = reader.dbReadSmallInt();
      reader.dbExpect(itInteger, modeCounted);
      int32_t n = reader.dbReadInt();
      for (int32_t i = 0; i < n; ++i) rec.dateValues.push_back(reader.dbReadInt());
      reader.dbExpect(itIntegerAlt, modeSingle);
      rec.entrySize = reader.dbReadInt();
      reader.dbExpect(itSet, modeSingle);
      rec.attributeSet.resize(2);
      int32_t bits = 0;
      reader.dbReadSet(rec.attributeSet.data(), 2, bits);
      EXPECT_EQ(bits, 16);
    }
    reader.dbExpect(itString, modeSingle);
    ShortString text;
    reader.dbReadStr(text, 255);
    rec.fullName = text.str();
    if (reader.dbTryTag(itBlock, modeList)) {
      rec.hasData = true;
      while (reader.dbMoreItems()) {
        int32_t length = reader.dbReadInt();
        EXPECT_GE(length, 1);
        EXPECT_LE(length, kMaxDataBlock);
        std::string block(size_t(length), '\0');
        reader.dbReadBlock(block.data(), length);
        rec.data += block;
      }
    }
    reader.dbExpect(itEnd, modeSingle);
  }

  // All records of all segments, and the segment paths, with their limits checked.
  std::vector<std::vector<ReadRecord>> readArchive(const ArchiveWriter& w, int64_t limit) {
    std::vector<std::vector<ReadRecord>> segments;
    for (const std::string& path : w.segmentPaths()) {
      if (limit != 0) {
        EXPECT_LE(int64_t(kvtest::readFile(path).size()), limit) << path;
      }
      segments.push_back(readSegment(path));
    }
    return segments;
  }

  ArchiveOptions segmented(int64_t limit, bool scrambled = false) {
    ArchiveOptions o;
    o.scrambled = scrambled;
    o.segmentLimit = limit;
    o.nextSegmentPath = [this](const std::string&) {
      return pathOf("SET.R" + std::to_string(++segmentCount));
    };
    return o;
  }
  int segmentCount = 0;
};

// Items 1 to 5 as written for `piece` of the entry `h`.
void expectHeaderItems(const ReadRecord& rec, const EntryHeader& h, int32_t piece) {
  ASSERT_TRUE(rec.hasHeader);
  EXPECT_EQ(rec.method, h.method);
  std::vector<int32_t> date = {h.dayNumber, h.hour, h.minute, h.second};
  if (piece != 1) date.push_back(piece);
  EXPECT_EQ(rec.dateValues, date);
  EXPECT_EQ(rec.entrySize, h.size);
  EXPECT_EQ(rec.attributeSet, (std::vector<uint8_t>{h.attributeSet, 0}));
  EXPECT_EQ(rec.fullName, h.fullName);
}

void expectHeader(const ReadRecord& rec, const EntryHeader& h, int32_t piece) {
  EXPECT_EQ(rec.name, h.name);
  expectHeaderItems(rec, h, piece);
}

TEST_F(ArchiveTest, OneFileHoldsSettingsAndEntriesInOrder) {
  for (bool scrambled : {false, true}) {
    SCOPED_TRACE(scrambled);
    std::string big = randomBytes(70000, 1);  // more than two blocks
    ArchiveOptions options;
    options.scrambled = scrambled;
    ArchiveWriter w(pathOf(scrambled ? "S.KVZ" : "P.KVZ"), options);
    w.addSetting("LANG", "EN");
    w.beginEntry(header("BIG.DAT", 70000));
    w.writeData(big.data(), 1000);  // in uneven pieces
    w.writeData(big.data() + 1000, 69000);
    w.endEntry();
    w.beginEntry(header("EMPTY.TXT", 0));
    w.endEntry();
    w.addSetting("", "blank name");
    w.finish();

    auto segments = readArchive(w, 0);
    ASSERT_EQ(segments.size(), 1u);
    const auto& recs = segments[0];
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[0].name, "LANG");
    EXPECT_FALSE(recs[0].hasHeader);
    EXPECT_EQ(recs[0].fullName, "EN");
    EXPECT_FALSE(recs[0].hasData);
    expectHeader(recs[1], header("BIG.DAT", 70000), 1);
    EXPECT_EQ(recs[1].data, big);
    expectHeader(recs[2], header("EMPTY.TXT", 0), 1);
    EXPECT_TRUE(recs[2].hasData);
    EXPECT_EQ(recs[2].data, "");
    EXPECT_EQ(recs[3].name, " ");  // an empty name is stored as a space
  }
}

// Entries split over segments of 4096 bytes: every piece continues its entry with the same header
// and the next piece number; between entries a long continuation announces the next one.
TEST_F(ArchiveTest, SegmentsStayWithinTheLimitAndLinkUp) {
  const int64_t limit = 4096;
  struct Input {
    EntryHeader h;
    std::string data;
  };
  std::vector<Input> inputs;
  for (size_t size : {size_t(10000), size_t(3000), size_t(5), size_t(3500), size_t(9000)})
    inputs.push_back({header("F" + std::to_string(size) + ".BIN", int32_t(size), 3),
                      randomBytes(size, unsigned(size))});
  ArchiveWriter w(pathOf("SET.KVZ"), segmented(limit));
  w.addSetting("COMPANY", "Kestrova");
  for (const Input& in : inputs) {
    w.beginEntry(in.h);
    for (size_t at = 0; at < in.data.size(); at += 700)
      w.writeData(in.data.data() + at, std::min<size_t>(700, in.data.size() - at));
    w.endEntry();
  }
  w.finish();
  auto segments = readArchive(w, limit);
  ASSERT_GT(segments.size(), 4u);

  // Follow the chain as a reader would, collecting each entry's data across its pieces.
  std::vector<std::string> collected(inputs.size());
  size_t entry = 0;
  int32_t piece = 0;
  for (size_t s = 0; s < segments.size(); ++s) {
    SCOPED_TRACE("segment " + std::to_string(s));
    const auto& recs = segments[s];
    for (size_t i = 0; i < recs.size(); ++i) {
      const ReadRecord& rec = recs[i];
      bool last = i + 1 == recs.size();
      if (rec.name == "...") {
        ASSERT_TRUE(last);  // a continuation is always the segment's last record
        ASSERT_LT(s + 1, segments.size());
        const ReadRecord& first = segments[s + 1][0];
        if (rec.empty) {  // short form: the entry goes on
          EXPECT_LE(rec.headSize, 4);
          expectHeader(first, inputs[entry].h, piece + 1);
        } else {  // long form: the next entry starts the next segment
          EXPECT_GT(rec.headSize, 4);
          ASSERT_LT(entry + 1, inputs.size());
          expectHeaderItems(rec, inputs[entry + 1].h, 1);
          expectHeader(first, inputs[entry + 1].h, 1);
        }
        continue;
      }
      if (rec.name == "COMPANY") continue;
      ASSERT_TRUE(rec.hasHeader) << rec.name;
      int32_t recPiece = rec.dateValues.size() > 4 ? rec.dateValues[4] : 1;
      if (recPiece == 1) {
        if (piece != 0) ++entry;
        piece = 1;
      } else {
        EXPECT_EQ(recPiece, piece + 1);
        EXPECT_EQ(i, 0u);  // a continued piece opens its segment
        piece = recPiece;
      }
      ASSERT_LT(entry, inputs.size());
      expectHeader(rec, inputs[entry].h, recPiece);
    }
  }
  // Data, gathered per entry name in order.
  for (const auto& recs : segments)
    for (const ReadRecord& rec : recs)
      for (size_t k = 0; k < inputs.size(); ++k)
        if (rec.hasData && rec.name == inputs[k].h.name.str()) collected[k] += rec.data;
  for (size_t k = 0; k < inputs.size(); ++k) EXPECT_EQ(collected[k], inputs[k].data) << k;
  EXPECT_EQ(entry, inputs.size() - 1);
}

// A piece that continues an entry never starts with fewer than kTailHold bytes left to it, so
// the bytes after the split still produce output when decoded.
TEST_F(ArchiveTest, ContinuedPiecesKeepTheTail) {
  for (size_t size = 1200; size <= 1800; size += 37) {
    SCOPED_TRACE(size);
    segmentCount = 0;
    std::string data = randomBytes(size, 7);
    ArchiveWriter w(pathOf("T.KVZ"), segmented(1024));
    w.beginEntry(header("T.BIN", int32_t(size)));
    w.writeData(data.data(), data.size());
    w.endEntry();
    w.finish();
    auto segments = readArchive(w, 1024);
    ASSERT_GE(segments.size(), 2u);
    std::string all;
    for (const auto& recs : segments)
      for (const ReadRecord& rec : recs) all += rec.data;
    EXPECT_EQ(all, data);
    const ReadRecord& lastPiece = segments.back()[0];
    EXPECT_GE(lastPiece.data.size(), ArchiveWriter::kTailHold);
  }
}

// A coded stream no longer than the tail is never split, wherever the segment ends: its entry
// starts the next segment instead (an empty file's stream would otherwise lose its bytes).
TEST_F(ArchiveTest, ShortStreamsAreNeverSplit) {
  std::string small = randomBytes(50, 9);
  bool startedNextSegment = false;
  for (size_t fill = 500; fill <= 700; fill += 5) {
    SCOPED_TRACE(fill);
    segmentCount = 0;
    std::string data = randomBytes(fill, 8);
    ArchiveWriter w(pathOf("S.KVZ"), segmented(1024));
    w.beginEntry(header("FILL", int32_t(fill)));
    w.writeData(data.data(), data.size());
    w.endEntry();
    w.beginEntry(header("EMPTY", 0, 3));
    w.writeData(small.data(), small.size());
    w.endEntry();
    w.finish();
    auto segments = readArchive(w, 1024);
    std::vector<const ReadRecord*> pieces;
    for (const auto& recs : segments)
      for (const ReadRecord& rec : recs)
        if (rec.name == "EMPTY") pieces.push_back(&rec);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->data, small);
    if (segments.back()[0].name == "EMPTY") startedNextSegment = true;
  }
  EXPECT_TRUE(startedNextSegment);  // the fills reached the case that matters
}

TEST_F(ArchiveTest, BreakSegmentSplitsWhereAsked) {
  std::string data = randomBytes(300, 3);
  ArchiveWriter w(pathOf("B.KVZ"), segmented(1 << 20, true));
  w.beginEntry(header("ONE", 300));
  w.writeData(data.data(), 200);
  w.breakSegment();  // inside the entry: short continuation
  w.writeData(data.data() + 200, 100);
  w.endEntry();
  w.breakSegment();  // between entries: the next entry opens the next segment
  w.beginEntry(header("TWO", 0));
  w.endEntry();
  w.finish();
  auto segments = readArchive(w, 0);
  ASSERT_EQ(segments.size(), 3u);
  ASSERT_EQ(segments[0].size(), 2u);
  EXPECT_EQ(segments[0][0].data, data.substr(0, 200 - ArchiveWriter::kTailHold));
  EXPECT_TRUE(segments[0][1].empty);
  expectHeader(segments[1][0], header("ONE", 300), 2);
  EXPECT_EQ(segments[1][0].data, data.substr(200 - ArchiveWriter::kTailHold));
  ASSERT_EQ(segments[1].size(), 2u);
  EXPECT_EQ(segments[1][1].name, "...");  // the long continuation
  expectHeaderItems(segments[1][1], header("TWO", 0), 1);
  expectHeader(segments[2][0], header("TWO", 0), 1);
}

TEST_F(ArchiveTest, RefusesWhatCannotBeWrittenSafely) {
  EXPECT_THROW(ArchiveWriter(pathOf("X.KVZ"), segmented(1000)), std::invalid_argument);
  ArchiveWriter w(pathOf("Y.KVZ"), segmented(1024));
  std::string data = randomBytes(1200, 5);
  w.beginEntry(header("FILL", 1200));
  w.writeData(data.data(), data.size());
  w.endEntry();
  // The second segment now holds the tail of FILL; a long setting no longer fits beside the
  // reserve, and settings never move to another segment.
  w.addSetting("A", "1");
  EXPECT_THROW(w.addSetting("LONG", std::string(255, 'v')), std::length_error);
}

}  // namespace
