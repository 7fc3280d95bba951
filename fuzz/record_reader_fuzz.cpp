// Feeds arbitrary bytes to the record-stream reader as a file: opens it, then walks the body
// three ways (named items skipped by their sizes, the same items parsed, typed values read with
// their blocks). Format errors and read failures are the expected ways out; anything else (a
// crash, a sanitizer report, a hang) is a fault.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "foundation/failures.h"
#include "host/message_box.h"
#include "recordstream/record_reader.h"

namespace {

std::string tempFile;

void walkNamedItems(kv::RecordReader& r, bool bySize) {
  kv::BoundedString<kv::kItemNameLimit> name;
  while (r.dbMoreItems()) {
    int32_t size = 0;
    r.dbReadItemHead(name, size);
    uint8_t type = 0, mode = 0;
    r.dbReadTag(type, mode);
    r.dbSkipValue(type, mode, bySize ? size : 0);
  }
  r.dbFind("END");
}

// Reads typed values as a decoder would: records of items, block lists into a buffer.
void readTypedValues(kv::RecordReader& r) {
  std::vector<uint8_t> buffer(1 << 16);
  kv::ShortString text;
  for (;;) {
    uint8_t type = 0, mode = 0;
    r.dbReadTag(type, mode);
    if (type == kv::itBlock && mode == kv::modeList) {
      while (r.dbMoreItems()) {
        int32_t n = r.dbReadSmallInt();
        if (n > 0) r.dbReadBlock(buffer.data(), n);
      }
    } else if (type == kv::itString && mode == kv::modeSingle) {
      r.dbReadStr(text, 255);
    } else if (type == kv::itSet && mode == kv::modeSingle) {
      int32_t bits = 0;
      r.dbReadSet(buffer.data(), 2, bits);
    } else if (type == kv::itReal && mode == kv::modeSingle) {
      r.dbReadReal();
    } else {
      r.dbSkipValue(type, mode, 0);
    }
  }
}

template <typename Walk>
void run(kv::RecordReader& r, int32_t& ioStatus, Walk&& walk) {
  try {
    r.dbOpen(tempFile, kv::kQuietMark);
    if (ioStatus != 0) return;
    kv::BoundedString<kv::kTypeTextLimit> type;
    r.dbTypeText(type);
    walk();
  } catch (const kv::EInvalidKFF&) {
  } catch (const kv::ProgramExit&) {
  }
  r.dbClose();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  auto dir = std::filesystem::temp_directory_path() /
             ("kv-record-fuzz-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  setenv("KV_HOST_DIR", dir.c_str(), 1);
  tempFile = (dir / "input.kvz").string();
  host::setBoxHandler(
      [](std::string_view, std::string_view, std::string_view, unsigned) { return host::kIdOk; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(tempFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  int32_t ioStatus = 0;
  kv::RecordReader reader(ioStatus);
  run(reader, ioStatus, [&] { walkNamedItems(reader, true); });
  run(reader, ioStatus, [&] { walkNamedItems(reader, false); });
  run(reader, ioStatus, [&] { readTypedValues(reader); });
  return 0;
}
