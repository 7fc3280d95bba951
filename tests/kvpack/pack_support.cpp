/*
 * Gives kvpack's tests their tools: shell runs with combined output and exit code, the paths of
 * the built kvzip and kvpack, one-entry archives written through ArchiveOutput, and a record-level
 * walk of segments. walkArchive opens each segment with kv::RecordReader and hands it to
 * ArchiveWalk, which reads one record per call in a fixed item order: head, typed list, optional
 * header items, optional string, optional block list, end. After the records it looks for the END
 * marker. noiseBytes and textBytes turn a seed into the same bytes on every run.
 */
#include "tests/kvpack/pack_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "recordstream/item_types.h"
#include "recordstream/record_reader.h"
#include "tests/support/test_support.h"
#include "tools/kvpack/archive_output.h"
#include "tools/kvpack/entry_coder.h"
#include "tools/kvpack/pack_options.h"

namespace kvtest {

// Output goes to a file in a scratch TempDir. The parentheses make the redirection cover a whole
// "cd ... && ..." chain, not just its last command.
int runShell(const std::string& commandLine, std::string& output) {
  TempDir scratch;
  std::string capture = scratch.path() + "/output";
  int status = std::system(("(" + commandLine + ") >" + capture + " 2>&1").c_str());
  output = readFile(capture);
  // std::system gives the wait status: the exit code sits in its second byte.
  return (status >> 8) & 0xFF;
}

// Each single quote becomes '\'' (close, escaped quote, reopen), so "it's" turns into 'it'\''s'.
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string kvzipProgram() {
  return std::string(KV_BUILD_DIR) + "/extractor/kvzip";
}
std::string kvpackProgram() {
  return std::string(KV_BUILD_DIR) + "/tools/kvpack/kvpack";
}

// The shell's "command -v" exits 0 only when it can find the name.
bool haveProgram(const std::string& name) {
  std::string ignored;
  return runShell("command -v " + name, ignored) == 0;
}

// Returns the first interpreter whose "import PIL.Image" exits 0.
std::string pythonWithPil() {
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    std::string ignored;
    if (runShell(std::string(python) + " -c 'import PIL.Image'", ignored) == 0) return python;
  }
  return "";
}

// The coded bytes go in as they are, under a single segment limit of kMaxSegmentSize. Among the
// time fields only the day number is set; the others keep what EntryHeader starts with.
void writeCodedArchive(const std::string& path, int method, const std::string& coded, int32_t size,
                       const std::string& name, int blockSize) {
  kvpack::ArchiveOutput output({path, kvpack::kMaxSegmentSize, blockSize, false, nullptr});
  output.open();
  kv::EntryHeader header;
  header.name = name;
  header.fullName = name;
  header.method = method;
  header.dayNumber = 307;
  header.size = size;
  output.beginEntry(header);
  output.data({reinterpret_cast<const uint8_t*>(coded.data()), coded.size()});
  output.endEntry();
  output.finish();
}

// The folder is created first. '*.*' is quoted so the shell does not expand it. Standard input is
// /dev/null, so any prompt from kvzip reads end of input instead of waiting.
int unpackWithKvzip(const std::string& workDir, const std::string& archive, const std::string& out,
                    std::string& output, const std::string& environment) {
  std::filesystem::create_directories(workDir + "/" + out);
  std::string command = "cd " + shellQuoted(workDir) + " && " + environment + " " +
                        shellQuoted(kvzipProgram()) + " MD UNPACK " + shellQuoted(archive) +
                        " '*.*' " + shellQuoted(out + "//") + " </dev/null";
  return runShell(command, output);
}

namespace {

class ArchiveWalk {
 public:
  explicit ArchiveWalk(kv::RecordReader& reader) : r_(reader) {}

  // A record named "..." with a recorded size of 1 to 4 is a short continuation; any other size
  // makes it a long one. A record with no integer item and no "..." name is a setting.
  WalkedRecord record() {
    WalkedRecord rec;
    kv::BoundedString<31> name;
    int32_t size = 0;
    r_.dbReadItemHead(name, size);
    rec.name = name.str();
    r_.dbExpect(kv::itTyped, kv::modeList);
    if (rec.name == "...")
      rec.kind = (size >= 1 && size <= 4) ? WalkedRecord::ShortLink : WalkedRecord::LongLink;
    // The integer item starts the header: method, a counted list of time values (a fifth value is
    // the piece number), size, then a set of at most 2 bytes.
    if (r_.dbTryTag(kv::itInteger, kv::modeSingle)) {
      rec.method = r_.dbReadSmallInt();
      r_.dbExpect(kv::itInteger, kv::modeCounted);
      int32_t n = r_.dbReadInt();
      for (int32_t i = 0; i < n; ++i) rec.timeValues.push_back(r_.dbReadInt());
      r_.dbExpect(kv::itIntegerAlt, kv::modeSingle);
      rec.size = r_.dbReadInt();
      r_.dbExpect(kv::itSet, kv::modeSingle);
      uint8_t set[2] = {0, 0};
      int32_t bits = 0;
      r_.dbReadSet(set, 2, bits);
      // Only whole bytes of the set are kept, so 16 bits give 2 bytes.
      rec.attributeSet.assign(reinterpret_cast<char*>(set), size_t(bits / 8));
    } else if (rec.kind == WalkedRecord::Entry) {
      rec.kind = WalkedRecord::Setting;
    }
    if (r_.dbTryTag(kv::itString, kv::modeSingle)) {
      kv::ShortString text;
      r_.dbReadStr(text, 255);
      rec.fullName = text.str();
    }
    // The block list ends with a length of 0. Each length is kept so checkLayout can hold every
    // block to the block size.
    if (r_.dbTryTag(kv::itBlock, kv::modeList)) {
      for (;;) {
        int32_t n = r_.dbReadSmallInt();
        if (n == 0) break;
        std::string block(size_t(n), '\0');
        r_.dbReadBlock(block.data(), n);
        rec.blocks.push_back(size_t(n));
        rec.data += block;
      }
    }
    r_.dbExpect(kv::itEnd, kv::modeSingle);
    return rec;
  }

 private:
  kv::RecordReader& r_;
};

}  // namespace

// Throws when a segment cannot be opened. fileSize comes from the file system for the
// segment-limit check, and the END marker is searched only after all records are read.
std::vector<WalkedSegment> walkArchive(const std::vector<std::string>& segmentPaths) {
  std::vector<WalkedSegment> segments;
  for (const std::string& path : segmentPaths) {
    int32_t ioStatus = 0;
    kv::RecordReader reader(ioStatus);
    reader.dbOpen(path, kv::kQuietMark);
    if (ioStatus != 0) throw std::runtime_error("cannot open " + path);
    WalkedSegment segment;
    segment.path = path;
    segment.fileSize = int64_t(std::filesystem::file_size(path));
    ArchiveWalk walk(reader);
    while (reader.dbMoreItems()) segment.records.push_back(walk.record());
    segment.endMarker = reader.dbFindQuiet(kv::kEndMarkerName);
    reader.dbClose();
    segments.push_back(segment);
  }
  return segments;
}

// Each byte is the top 8 bits of the state after three shift-and-xor steps.
std::string noiseBytes(size_t n, uint32_t seed) {
  std::string out(n, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (char& c : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x >> 24);
  }
  return out;
}

// Each step picks one of the 15 words from bits 16 and up of the state. The last word is cut by
// resize, so exactly n bytes come back.
std::string textBytes(size_t n, uint32_t seed) {
  static const char* const kWords[] = {"archive ", "segment ", "entry ", "block ",  "code ",
                                       "table ",   "clear ",   "width ", "record ", "stream ",
                                       "KVZIP ",   "\r\n",     "1956 ",  "data ",   "name "};
  std::string out;
  uint32_t x = seed * 2654435761u + 7;
  while (out.size() < n) {
    x = x * 1103515245u + 12345u;
    out += kWords[(x >> 16) % 15];
  }
  out.resize(n);
  return out;
}

}  // namespace kvtest
