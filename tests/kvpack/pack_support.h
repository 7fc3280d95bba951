// Helpers of kvpack's tests: running the built programs, writing one-entry archives around a
// given code stream, and walking the records of archive segments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest {

// Runs a shell command line; standard output and error go to `output`. Returns the exit code.
int runShell(const std::string& commandLine, std::string& output);

// Single-quoted for the shell.
std::string shellQuoted(const std::string& text);

std::string kvzipProgram();
std::string kvpackProgram();

// A Python interpreter that has PIL, or "" when there is none.
std::string pythonWithPil();
bool haveProgram(const std::string& name);

// Writes an archive (Windows or host path) holding one entry of the given method whose data is
// `coded` as it stands, in blocks of at most `blockSize` bytes.
void writeCodedArchive(const std::string& path, int method, const std::string& coded, int32_t size,
                       const std::string& name = "DATA.BIN", int blockSize = 32767);

// kvzip unpacks every entry of the archive into the folder `out` (created), with the stored
// folder paths; returns its exit code and its output.
int unpackWithKvzip(const std::string& workDir, const std::string& archive, const std::string& out,
                    std::string& output, const std::string& environment = "");

// One record of a segment, as the archive walk saw it.
struct WalkedRecord {
  enum Kind { Entry, Setting, ShortLink, LongLink } kind = Entry;
  std::string name;
  int32_t method = 0;
  std::vector<int32_t> timeValues;  // day, hour, minute, second [, piece]
  int32_t size = 0;
  std::string attributeSet;
  std::string fullName;  // or a setting's value
  std::vector<size_t> blocks;
  std::string data;  // the data blocks joined
  int32_t piece() const { return timeValues.size() > 4 ? timeValues[4] : 1; }
};

struct WalkedSegment {
  std::string path;
  int64_t fileSize = 0;
  bool endMarker = false;  // the body ended with the END marker
  std::vector<WalkedRecord> records;
};

// Reads every record of each segment file (host paths) with the record-stream reader.
std::vector<WalkedSegment> walkArchive(const std::vector<std::string>& segmentPaths);

// Pseudo-random bytes (fixed seed) and text-like bytes that LZW and deflate compress well.
std::string noiseBytes(size_t n, uint32_t seed = 1);
std::string textBytes(size_t n, uint32_t seed = 1);

}  // namespace kvtest
