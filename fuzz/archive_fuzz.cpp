// Feeds arbitrary bytes to the archive container and the decoders: the input becomes the bodies
// of two segment files of an archive (behind a valid header), which is opened, walked record by
// record and every entry decoded into a temporary folder, as the extraction driver does.
// Format errors and program ends (ProgramExit) are the expected ways out; a crash, a sanitizer
// report or a hang is a fault.
//
// Input: byte 0 chooses the answer to "Continue?" (bit 0); bytes 1 and 2 (little-endian) give the
// length of the first segment's body; the rest is the two bodies. The person at the console types
// nothing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "extractor/archive.h"
#include "extractor/decode_io.h"
#include "extractor/deflate.h"
#include "extractor/lzw.h"
#include "foundation/failures.h"
#include "foundation/lineinput.h"
#include "host/message_box.h"
#include "host/paths.h"
#include "host/process_info.h"
#include "host/syscalls.h"
#include "recordstream/record_reader.h"

namespace {

std::string folder;  // host path of the fuzzer's temporary folder

const std::string kHeader = std::string("KESTROVA ZIP\r\n\x1a\x03", 16) + std::string(4, '\0');

host::Syscalls realCalls;  // the system call table before the console was taken over

// Standard input has ended: every prompt gets an empty answer.
ssize_t noInput(int fd, void* buf, size_t n) {
  return fd == 0 ? 0 : realCalls.read(fd, buf, n);
}
// Standard output is not wanted.
ssize_t dropOutput(int fd, const void* buf, size_t n) {
  return fd == 1 ? static_cast<ssize_t>(n) : realCalls.write(fd, buf, n);
}

void init() {
  std::random_device rd;
  folder = (std::filesystem::temp_directory_path() / ("kv-archive-fuzz-" + std::to_string(rd())))
               .string();
  std::filesystem::create_directories(folder + "/host");
  host::setEnvironment("KV_HOST_DIR", folder + "/host");
  realCalls = host::syscalls();
  host::syscalls().read = noInput;
  host::syscalls().write = dropOutput;
}

void writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

void decodeEntry(kv::Archive& archive, kv::LzwDecoder& lzw) {
  kv::DecodeIo& io = archive.io();
  if (io.outputFile.open(host::toWindowsPath(folder + "/out.bin"), host::Access::Write,
                         host::Disposition::CreateAlways) != 0)
    std::abort();
  io.inputIndex = 1;
  io.inputCount = 0;
  io.outputCount = 0;
  io.bytesWritten = 0;
  archive.reader().dbExpect(kv::itBlock, kv::modeList);
  lzw.lzwStart(io);
  if (archive.entryMethod == 3) {
    kv::inflateMember(archive);
  } else if (archive.entryMethod > 0) {
    lzw.lzwDecode(archive);
  } else {
    io.chunkRemaining = 0;
    for (archive.fillInput(); io.inputCount > 0; archive.fillInput()) {
      if (io.inputCount > io.inputCapacity) std::abort();
      kv::writeOutput(io, io.inputBuffer.data(), io.inputCount);
    }
  }
  io.outputFile.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (folder.empty()) init();
  if (size < 3) return 0;
  const bool continueAnswer = data[0] & 1;
  const std::string bodies(reinterpret_cast<const char*>(data) + 3, size - 3);
  const size_t cut = std::min<size_t>(bodies.size(), data[1] + 256 * data[2]);
  writeFile("F.R01", kHeader + bodies.substr(0, cut));
  writeFile("F.R02", kHeader + bodies.substr(cut));
  host::consoleReopenInput();
  host::setBoxHandler([&](std::string_view, std::string_view, std::string_view, unsigned flags) {
    if ((flags & 0xF) == host::kBoxYesNo) return continueAnswer ? host::kIdYes : host::kIdNo;
    return host::kIdOk;
  });

  kv::LineInput input;
  kv::RecordReader reader(input.ioStatus);
  kv::DecodeIo io;
  kv::Archive archive(reader, input, io);
  static kv::LzwDecoder lzw;  // its tables live for the run, as in the program
  archive.archiveName = host::toWindowsPath(folder + "/F.R01");
  try {
    if (archive.openArchive()) {
      while (reader.dbMoreItems()) {
        archive.nextEntry(false);
        if (archive.currentEntry.attributes != kv::kSettingAttributes &&
            archive.wantedSegment == 1) {
          decodeEntry(archive, lzw);
        }
        reader.dbSkipRecord();
      }
      reader.dbFind(kv::kEndMarkerName);
    }
  } catch (const kv::EInvalidKFF&) {
  } catch (const kv::ProgramExit&) {
  }
  io.outputFile.close();
  reader.dbClose();
  host::setBoxHandler({});
  return 0;
}
