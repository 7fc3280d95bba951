// Skipping values by their tags, and finding named items.
//
// Skipping walks nested values with an explicit stack instead of recursion: every level of
// nesting costs at least one byte of the file, so a hostile file could otherwise nest as deep as
// it is long and exhaust the call stack.
#include <cstdint>
#include <vector>

#include "recordstream/record_reader.h"

namespace kv {

namespace {

// One level of values being skipped: their type, the mode that says how many there are, and how
// far the walk has got.
struct SkipFrame {
  uint8_t type;
  uint8_t mode;
  bool started = false;
  int64_t left = 0;  // elements left in the count or the current run
};

}  // namespace

void RecordReader::dbSkipValue(uint8_t type, uint8_t mode, int32_t size) {
  if (size != 0) {  // the size counted the tag byte, which has been read
    seekTo(nextOffset() + int64_t(size) - 1);
    return;
  }
  std::vector<SkipFrame> stack{{type, mode}};
  while (!stack.empty()) {
    SkipFrame& frame = stack.back();
    bool more = false;
    switch (frame.mode) {
      case modeSingle:
        more = !frame.started;
        frame.started = true;
        break;
      case modeCounted:
        if (!frame.started) {
          frame.started = true;
          frame.left = std::max(dbReadInt(), 0);
          // Empty values take no bytes: a count of them is passed at once, however large.
          if (frame.type == itEmpty) frame.left = 0;
        }
        more = frame.left-- > 0;
        break;
      case modeRuns:
        while (frame.left == 0) {
          uint8_t count = dbReadByte();
          if (count == 0) break;
          dbReadInt();  // start index of the run
          frame.left = (frame.type == itEmpty) ? 0 : count;
        }
        more = frame.left-- > 0;
        break;
      default:  // modeList
        if (frame.type == itEmpty) {
          // A list of values that take no bytes can only be its end byte; anything else would
          // be read as empty values for ever.
          dbExpect(itEnd, modeSingle);
          more = false;
        } else {
          more = dbMoreItems();
        }
        break;
    }
    if (!more) {
      stack.pop_back();
      continue;
    }
    uint8_t elementType = frame.type;  // `frame` may move when the stack grows below
    switch (elementType) {
      case itEmpty:
        break;
      case itByte:
      case itByteAlt:
        skipBytes(1);
        break;
      case itWord:
        skipBytes(2);
        break;
      case itWordPair:
        skipBytes(4);
        break;
      case itReal:
        dbReadReal();
        break;
      case itInteger:
      case itIntegerAlt:
        dbReadInt();
        break;
      case itSet:
      case itString:
      case itStringAlt:
        skipBytes(dbReadByte());
        break;
      case itStringInt:
        skipBytes(dbReadByte());
        dbReadInt();
        break;
      case itBlock: {
        int32_t n = dbReadInt();
        // A negative length would move backwards and could walk the same bytes for ever.
        if (n < 0) dbFormatError("Number out of range");
        seekTo(nextOffset() + n);
        break;
      }
      case itNamed: {
        BoundedString<kItemNameLimit> name;
        int32_t itemSize = 0;
        dbReadItemHead(name, itemSize);
        uint8_t t = 0, m = 0;
        dbReadTag(t, m);
        if (itemSize != 0)
          seekTo(nextOffset() + int64_t(itemSize) - 1);
        else
          stack.push_back({t, m});
        break;
      }
      case itTyped: {
        uint8_t t = 0, m = 0;
        dbReadTag(t, m);
        stack.push_back({t, m});
        break;
      }
      default:
        dbFormatError("Illegal item type");
    }
  }
}

void RecordReader::dbSkipRecord() {
  while (dbMoreItems()) {
    uint8_t type = 0, mode = 0;
    dbReadTag(type, mode);
    dbSkipValue(type, mode, 0);
  }
}

bool RecordReader::dbFindQuiet(std::string_view name) {
  BoundedString<kItemNameLimit> wanted = name;
  BoundedString<kItemNameLimit> itemName;
  bool found = false;
  // The end test runs once more after a match, so a tag byte 0 after the matched head (the END
  // marker) is consumed with it.
  while (dbMoreItems() && !found) {
    int32_t size = 0;
    dbReadItemHead(itemName, size);
    if (itemName == wanted) {
      found = true;
    } else {
      uint8_t type = 0, mode = 0;
      dbReadTag(type, mode);
      dbSkipValue(type, mode, size);
    }
  }
  return found;
}

void RecordReader::dbFind(std::string_view name) {
  if (!dbFindQuiet(name) && !name.empty()) dbFormatError(std::string(name) + " not found");
}

}  // namespace kv
