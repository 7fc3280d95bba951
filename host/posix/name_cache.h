// Case-insensitive name lookup with a cached, case-folded listing per folder.
//
// A listing is valid while its folder's (device, inode, modification time) stay the same.
// Creations and removals made through this layer update the listing and its key in place, so
// creating many new files in one folder does not rescan it each time (which would make the
// whole run quadratic). A change made by another process within the same timestamp tick can
// go unseen until the folder changes again; clearNameCache() forgets everything.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace host::posix {

// The name in `folder` that equals `name` ignoring ASCII case (the byte-wise smallest one when
// several do). `folderStat` is the folder's current stat.
std::optional<std::string> findNameIgnoringCase(const std::string& folder,
                                                const struct stat& folderStat,
                                                const std::string& name);

void noteNameAdded(const std::string& folder, const std::string& name);
void noteNameRemoved(const std::string& folder, const std::string& name);

}  // namespace host::posix
