// The extraction driver: one call carries out one UNPACK, UNZIP or CAT command. It takes the
// command's arguments (archive, file spec, output spec) from the current line, opens the archive,
// walks its records matching them against the file spec (or a series of specs from a "^" list
// file, or typed at the "Next file spec" prompt), and for each match prints its catalogue line
// or creates the target and decodes the entry's data into it. Setting records are stored (or
// printed); the command ends with a summary box.
//
// Names from the archive are outside input: an entry whose name (or, with the double backslash
// form of the output spec, whose stored folder) is absolute, carries a drive or has a ".."
// component is refused with a console line and nothing is written for it.
#pragma once

#include <string_view>

#include "foundation/bounded_string.h"
#include "foundation/syst.h"

namespace kv {

struct KvzipContext;
struct DecodeIo;

// The whole command; the arguments are still unread on the current line.
void extractCommand(KvzipContext& ctx, bool listOnly);

// Start state of the decode areas for the next entry.
void resetDecodeState(DecodeIo& io);

// The file to create for an entry: buildTargetName of the entry name under the output spec; when
// the spec holds "\\", the entry's stored folder (of fullName) goes in its place.
ShortString targetNameFor(const FileErrorState& files, std::string_view outSpec,
                          std::string_view entryName, std::string_view fullName);

// True when a name from an archive could lead outside the folder it is placed in: it starts with
// "\" or "/", holds ":" (a drive or a device), or has a component made of dots and spaces with
// at least two dots ("..", "...", ".. ").
bool escapesFolder(std::string_view path);

// Whether an entry must not be extracted under this output spec: its name escapes (or is empty),
// or the spec uses the stored folder and that escapes or holds "*" or "?" (which the target
// pattern would read as wildcards). `offending` gets the name at fault.
bool entryIsUnsafe(const FileErrorState& files, std::string_view outSpec,
                   std::string_view entryName, std::string_view fullName, ShortString& offending);

}  // namespace kv
