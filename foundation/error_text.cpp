// errorText: the message library first, then built-in wording and the system's message table.
//
// The message library ZIZID32.DLL, when it lies in the program's folder, exports with C linkage
// and the platform's default calling convention:
//   uint32_t getversion(void);
//       Non-zero when the library can give texts.
//   void errText(int32_t code, const unsigned char* context, uint16_t one, unsigned char* result);
//       `context` is a length-prefixed byte string (byte 0 holds the length, up to 255 bytes
//       follow); `one` is always 1; `result` is a 256-byte buffer that receives a length-prefixed
//       byte string. Byte 0 is 0 on entry; a library with no text for the code leaves it so.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/settings.h"
#include "foundation/syst.h"
#include "host/library.h"
#include "host/win_error.h"

namespace kv {

namespace {

using GetVersionFn = uint32_t (*)();
using ErrTextFn = void (*)(int32_t, const unsigned char*, uint16_t, unsigned char*);

// The library's text for the code, or empty.
std::string libraryText(int32_t code, std::string_view context) {
  const ShortString path = joinFolderName(SettingsStore::programFolder(), kMessageLibraryName);
  FileErrorState scratch;  // lastFileError of the program is not touched
  if (!fileExists(scratch, path)) return {};
  host::Library library;
  if (library.load(path.view()) != 0) return {};
  auto getVersion = reinterpret_cast<GetVersionFn>(library.symbol("getversion"));
  auto errText = reinterpret_cast<ErrTextFn>(library.symbol("errText"));
  const uint32_t version = getVersion != nullptr ? getVersion() : 0;
  std::string text;
  if (version != 0 && errText != nullptr) {
    std::array<unsigned char, 256> contextBuffer{};
    const size_t contextLength = std::min<size_t>(context.size(), 255);
    contextBuffer[0] = static_cast<unsigned char>(contextLength);
    std::memcpy(contextBuffer.data() + 1, context.data(), contextLength);
    std::array<unsigned char, 256> result{};
    errText(code, contextBuffer.data(), 1, result.data());
    text.assign(reinterpret_cast<const char*>(result.data()) + 1, result[0]);
  }
  library.unload();
  return text;
}

// The system's message text without its trailing line break and blanks.
std::string systemText(int32_t code) {
  std::string text = host::systemMessageText(static_cast<host::WinError>(code)).substr(0, 255);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.pop_back();
  return text;
}

std::string builtInText(int32_t code, std::string_view context) {
  const std::string ctx(context);
  if (!context.empty() && code >= 1800 && code <= 1899) {
    return "Error " + std::to_string(code - 1800) + " calling " + ctx;
  }
  if (!context.empty() && code >= 1900 && code <= 1911) {
    return "Error " + std::to_string(code - 1900) + " from " + ctx;
  }
  const std::string system = systemText(code);
  if (!system.empty()) return context.empty() ? system : system + " " + ctx;
  if (code > 0 && code < 200) return "I/O error " + std::to_string(code) + " on " + ctx;
  if (context.empty()) return "Runtime Error " + std::to_string(code);
  return "Error " + std::to_string(code) + " concerning " + ctx;
}

}  // namespace

ShortString errorText(int32_t code, std::string_view context) {
  const std::string fromLibrary = libraryText(code, context);
  if (!fromLibrary.empty()) return ShortString(fromLibrary);
  return ShortString(builtInText(code, context));
}

}  // namespace kv
