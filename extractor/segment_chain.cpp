// Moving from one segment file of an archive to the next: automatic next names, the name prompt,
// the diskette box, and the check that the segment found is the one wanted.
#include <string>

#include "extractor/archive.h"
#include "extractor/windial.h"
#include "foundation/failures.h"
#include "foundation/fileman.h"
#include "foundation/syst.h"
#include "recordstream/item_types.h"
#include "recordstream/record_reader.h"

namespace kv {
namespace {

// Drives A: and B: are diskette drives: the next segment is a file of the same name on the next
// diskette.
bool isDisketteDrive(int32_t drive) {
  return drive == 0 || drive == 1;
}

}  // namespace

bool Archive::nextSegmentName() {
  archiveName = upperAscii(archiveName.view());
  for (size_t i = archiveName.size(); i-- > 0;) {
    const char c = archiveName[i];
    if ((c >= '0' && c <= '8') || (c >= 'A' && c <= 'Y')) {
      archiveName[i] = static_cast<char>(c + 1);
      return true;
    }
    if (c == '9') archiveName[i] = '0';
    if (c == 'Z') archiveName[i] = 'A';
  }
  return false;
}

// Sets archiveName to the name of the next segment to try: the next name in sequence while that
// works, else the name the person types. The diskette box keeps the name.
void Archive::askForNextSegment(bool& automatic) {
  if (isDisketteDrive(archiveDrive)) {
    const char letter = static_cast<char>('A' + archiveDrive);
    const std::string text = "Please insert diskette " + std::to_string(wantedSegment) +
                             " in drive " + letter + " and press Enter";
    // The person gave up (no diskette to offer): end as an empty name does.
    if (!showActionWithPath(text)) throw ProgramExit{kExitNoNextSegment};
    return;
  }
  if (automatic) automatic = nextSegmentName();
  if (!automatic) {
    writeConsole("Name of next ZIP file: ");
    archiveName = readConsolePath();
  }
}

bool Archive::acceptSegment(const ArchiveEntry& found, int32_t foundSegment) {
  return found.fullName == currentEntry.fullName && found.writeTime == currentEntry.writeTime &&
         foundSegment == wantedSegment;
}

void Archive::nextSegment() {
  reader_.dbFind(kEndMarkerName);
  reader_.dbClose();
  // Only the drive letter of the full path is wanted; the extractor works with upperCaseNames
  // off, and nothing reads the lastFileError of this call.
  FileErrorState scratch{0, false};
  const ShortString full = fullPath(scratch, archiveName);
  archiveDrive = full.empty() ? -1 : upperAscii(full[0]) - 'A';
  bool automatic = true;
  for (;;) {
    askForNextSegment(automatic);
    if (archiveName.empty()) throw ProgramExit{kExitNoNextSegment};
    if (!openArchive()) {
      automatic = false;
      continue;
    }
    writeConsoleLine("Reading " + archiveName.str());
    ArchiveEntry found;
    int32_t foundSegment = 0;
    // A segment without records is simply not the one wanted.
    if (reader_.dbMoreItems()) {
      int32_t size = 0;
      reader_.dbReadItemHead(entryName, size);
      foundSegment = 1;
      readEntryHeader(found, foundSegment);
      if (acceptSegment(found, foundSegment)) return;
    }
    showInfo(isDisketteDrive(archiveDrive) ? "Wrong diskette" : "Wrong ZIP file");
    writeConsole("Read segment " + std::to_string(foundSegment) + " of " + entryLine(found).str());
    writeConsole("Want segment " + std::to_string(wantedSegment) + " of " +
                 entryLine(currentEntry).str());
    reader_.dbClose();  // the wrong segment is not kept open behind the next one
    automatic = false;
  }
}

}  // namespace kv
