// Attributes and find data of a host file, with the Windows rules: read-only from the owner's
// write permission, hidden also for names beginning with ".", and archive, system and hidden
// kept in the extended attribute user.kestrova.attributes where the file system has one.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "host/files.h"

namespace host::posix {

inline constexpr const char* kAttributesXattr = "user.kestrova.attributes";
// The bits kept in the extended attribute.
inline constexpr uint32_t kStoredAttributes = kAttrHidden | kAttrSystem | kAttrArchive;

// The value of the extended attribute, if the file has one.
std::optional<uint32_t> storedAttributes(const std::string& hostPath);
// Writes the extended attribute; a file system without user attributes is not an error.
WinError storeAttributes(const std::string& hostPath, uint32_t bits);

uint32_t attributesOf(const std::string& hostPath, const struct stat& st,
                      const std::string& nameUtf8);
FindData findDataOf(const std::string& hostPath, const struct stat& st,
                    const std::string& nameUtf8);

// A file time as a timespec for utimensat/futimens; nullptr, 0 and all bits set leave the time
// as it is (UTIME_OMIT).
struct timespec timespecOf(const FileTime* ft);

}  // namespace host::posix
