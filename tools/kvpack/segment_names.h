// Names of the segment files of a split archive.
//
// kvzip finds the next segment of an archive on a hard disk without asking by stepping the
// archive's name: from the last byte backwards, a digit 0-8 or a letter A-Y is raised by one and
// the walk stops; 9 becomes 0 and Z becomes A and the walk goes on (carry); other bytes (the full
// stop among them) are passed over. X.R01 -> X.R02, X.R09 -> X.R10, X.KVZ -> X.KWA.
//
// kvzip upper-cases the name before stepping it and finds files ignoring case, so the writer
// steps lower-case letters within their own case (out.kvz -> out.kwa) and the files keep the look
// of the name the user gave.
#pragma once

#include <string>
#include <string_view>

namespace kvpack {

// Steps the file-name part of `path` (after the last "\", "/" or ":") to the next name in
// sequence. False when the carry runs past the first byte of the file name: stepping on would
// change the folder part, which the writer refuses to do.
bool nextSegmentFileName(std::string& path);

}  // namespace kvpack
