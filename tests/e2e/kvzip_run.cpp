// Running the built kvzip for the end-to-end tests.
#include "tests/e2e/kvzip_run.h"

#include <sys/wait.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kvtest {

namespace {

const char* kKvzip = KV_BUILD_DIR "/extractor/kvzip";

// Wraps the text in single quotes so the shell sees it as one word with nothing expanded; each
// embedded quote ends the quoted run, adds an escaped quote and starts a new run, so it's becomes
// 'it'\''s'.
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

// The host folder is the one kvzip() passes as KV_HOST_DIR, so every run of the fixture reads
// these date and time settings.
void KvzipRun::SetUp() {
  // Dates as on an English machine, whatever the test host's locale.
  std::ofstream(host.path() + "/host.ini")
      << "[locale]\nShortDate=M/d/yyyy\nDateSeparator=/\nTimeSeparator=:\n";
}

RunResult KvzipRun::kvzip(const std::vector<std::string>& args, const std::string& input,
                          const std::string& environment, const std::string& folder) const {
  const std::string in = host.path() + "/stdin.txt";
  const std::string out = host.path() + "/stdout.txt";
  const std::string err = host.path() + "/stderr.txt";
  std::ofstream(in, std::ios::binary) << input;
  // kvzip runs in the working folder, or in the named folder below it, with KESTROVA set to the
  // Windows path of KV.INI in the working folder, and the optional NAME=VALUE added as one more
  // env word.
  std::string command = "cd " + shellQuoted(folder.empty() ? work.path() : hostPath(folder)) +
                        " && env KV_HOST_DIR=" + shellQuoted(host.path()) +
                        " KESTROVA=" + shellQuoted(winPath(hostPath("KV.INI"))) + " " +
                        (environment.empty() ? "" : shellQuoted(environment)) + " " +
                        shellQuoted(kKvzip);
  for (const std::string& arg : args) command += " " + shellQuoted(arg);
  // Standard input, output and error go through files in the host folder, which are read back
  // below once std::system has returned.
  command += " <" + shellQuoted(in) + " >" + shellQuoted(out) + " 2>" + shellQuoted(err);
  const int status = std::system(command.c_str());
  RunResult result;
  // A run ended by a signal has no exit status and is reported as -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = readFile(out);
  result.err = readFile(err);
  return result;
}

// Adds the drive and turns every slash into a backslash, so "/tmp/w/A.KVZ" becomes
// "C:\tmp\w\A.KVZ".
std::string KvzipRun::winPath(const std::string& hostPath) {
  std::string path = "C:" + hostPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

bool KvzipRun::exists(const std::string& name) const {
  return std::filesystem::exists(hostPath(name));
}

void KvzipRun::putArchive(const std::string& name, const std::vector<Bytes>& records) const {
  Bytes bytes = archiveHeader();
  for (const Bytes& r : records) bytes += r;
  work.write(name, bytes + archiveTrailer());
}

// compressBound gives room for the largest result, and compress2 at level 9 sets size to the bytes
// it wrote, which the resize keeps.
Bytes zlibStream(const std::string& content) {
  uLongf size = compressBound(content.size());
  Bytes out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(content.data()), content.size(), 9);
  out.resize(size);
  return out;
}

// The recorded size is the length of the content, not of the zlib stream that is split into
// blockSize-byte blocks.
Bytes deflatedEntry(const std::string& name, const std::string& fullName,
                    const std::string& content, size_t blockSize) {
  EntryHeader h;
  h.method = 3;
  h.size = static_cast<int32_t>(content.size());
  h.fullName = fullName;
  return entryRecord(name, h, blocksOf(zlibStream(content), blockSize));
}

// The method stays at the default 0, and the content is stored as it is in blocks of 32767 bytes.
Bytes storedEntry(const std::string& name, const std::string& fullName,
                  const std::string& content) {
  EntryHeader h;
  h.size = static_cast<int32_t>(content.size());
  h.fullName = fullName;
  return entryRecord(name, h, blocksOf(content, 32767));
}

}  // namespace kvtest
