// Registration of the archive file type: double-clicking a ".kvz" file runs kvzip with UNPACK on
// it and the spec "*.*". Done at every start unless the extension is registered already.
#pragma once

#include <string_view>

namespace kv {

inline constexpr std::string_view kArchiveExtensionKey = ".kvz";
inline constexpr std::string_view kArchiveTypeName = "KestrovaZip";

// Writes the keys under HKEY_CLASSES_ROOT unless ".kvz" exists. Registry failures are ignored.
void registerFileType();

// The same for a given program file name (a Windows path), for tests.
void registerFileType(std::string_view programFileName);

}  // namespace kv
