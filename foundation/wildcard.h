// The one wildcard rule of the system and DOS-style target names.
//
// "?" stands for exactly one character, "*" for any run of characters. Matching works on copies in
// which only a-z are upper-cased; every other byte compares exactly. Only the first "*" and the
// last "*" of a pattern part are wildcards: a "*" between them, or directly after the first one,
// is an ordinary character.
//
// Pure computation: no I/O, no state. Positions are 1-based, as the rules count them.
#pragma once

#include <string_view>

#include "foundation/bounded_string.h"
#include "foundation/flavour.h"

namespace kv {

// Whether `name` matches `pattern`. Pattern and name split at their last dot into base and
// extension. A pattern or name longer than 255 bytes never matches.
bool matchFileName(std::string_view pattern, std::string_view name, Flavour flavour);

// The target name for `sourceName` under `targetPattern`, built component by component from the
// right as a DOS copy or rename does (FOO.TXT under *.BAK gives FOO.BAK). When the pattern has no
// folder, the source's folder is put in front (after the pattern's drive, if any). Inputs longer
// than 255 bytes are cut to 255 first; the result never exceeds 255 bytes.
ShortString buildTargetName(std::string_view sourceName, std::string_view targetPattern);

// Matches one part (a base name, an extension or a whole name) against a pattern part; both are
// expected upper-cased already.
bool matchPart(std::string_view pattern, std::string_view text);

// The smallest position p, from <= p <= to, at which pattern[first..last] matches text[p..],
// "?" matching any character; 0 when there is none. Positions outside the texts never match.
int findSegment(std::string_view pattern, int first, int last, std::string_view text, int from,
                int to);

}  // namespace kv
