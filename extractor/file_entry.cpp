// A file entry matched by the spec: its catalogue line, and unless listing, the target file with
// the entry's data decoded into it, its size checked, its time and attributes set.
#include <string>
#include <utility>

#include "extractor/archive.h"
#include "extractor/deflate.h"
#include "extractor/extract.h"
#include "extractor/extract_command.h"
#include "extractor/frontend.h"
#include "extractor/kvzip_context.h"
#include "extractor/windial.h"
#include "foundation/failures.h"
#include "foundation/fileman.h"
#include "host/files.h"
#include "recordstream/item_types.h"

namespace kv {

namespace {

constexpr int32_t kMethodDeflate = 3;
constexpr size_t kSizeDigitsLimit = 10;
constexpr size_t kSizeBoxLimit = 80;
constexpr int kCreateMode = 1;

std::string decimal(int32_t value, size_t limit) {
  return std::to_string(value).substr(0, limit);
}

}  // namespace

void ExtractCommand::fileEntry() {
  Archive& archive = ctx_.archive;
  DecodeIo& io = ctx_.io;
  ++specMatches;
  ++filesFound;
  std::string column;
  if (listOnly_)
    column = archive.wantedSegment == 1 ? "  " : decimal(archive.wantedSegment, 11) + " ";
  printLine(ctx_, ShortString(column + entryLine(archive.currentEntry).str()));
  resetDecodeState(io);
  if (listOnly_) return;
  if (archive.wantedSegment != 1) {
    // A piece of a file that began in an earlier segment is not extracted on its own.
    writeConsoleLine(
        ShortString("*** " + archive.archiveName.str() + " contains ZIP file segment " +
                    std::to_string(archive.wantedSegment) + " of file " + archive.entryName.str()));
    return;
  }
  if (refuseUnsafeEntry() || !mayWriteTarget()) return;
  if (ctx_.front.makeFolders) {
    const ShortString folder = folderOf(ctx_.files, targetName);
    if (!folder.empty()) ensureFolder(ctx_.files, folder);
  }
  if (!openTarget()) return;
  printLine(ctx_, ShortString("Creating file " + targetName.str()));
  decodeEntry();
  checkSize();
  finishTarget();
}

// The questions before a target is written: a new name when it would hit the archive itself, and
// with NEW whether an existing file may be replaced.
bool ExtractCommand::mayWriteTarget() {
  if (targetName.view().find(ctx_.archive.archiveName.view()) != std::string_view::npos) {
    writeConsole("file has same name as ZIP file - give another name: ");
    targetName = readConsolePath();
  }
  if (ctx_.front.askOverwrite && fileExists(ctx_.files, targetName) &&
      !askYesNo(ShortString("File " + targetName.str() + " exists. OK to overwrite?"))) {
    printLine(ctx_, ShortString("skipping " + targetName.str()));
    return false;
  }
  return true;
}

// The entry's time and attributes on the target, which is closed afterwards.
void ExtractCommand::finishTarget() {
  const ArchiveEntry& entry = ctx_.archive.currentEntry;
  host::File& target = ctx_.io.outputFile;
  if (target.isOpen()) {
    setWriteTime(ctx_.files, target, entry.writeTime);
    target.close();
  } else {
    // A decoder that failed has closed the target already.
    const host::FileTime time = entry.writeTime;
    host::setFileTimes(targetName, nullptr, nullptr, &time);
  }
  setAttributes(ctx_.files, "", targetName, entry.attributes);
}

// Names from the archive never place a file outside the output folder.
bool ExtractCommand::refuseUnsafeEntry() {
  const Archive& archive = ctx_.archive;
  ShortString offending;
  if (!entryIsUnsafe(ctx_.files, outSpec, archive.entryName, archive.currentEntry.fullName,
                     offending)) {
    return false;
  }
  const ShortString line("*** Unsafe name in archive, not extracted: " + offending.str());
  writeConsoleLine(line);
  if (ctx_.input.logOpen) ctx_.input.logFile.writeLine(line);
  return true;
}

bool ExtractCommand::openTarget() {
  DataFile target;
  if (!openDataFile(ctx_.files, target, targetName, kCreateMode)) {
    printLine(ctx_, errorText(ctx_.files.lastFileError, targetName));
    return false;
  }
  ctx_.io.outputFile = std::move(target.file);
  return true;
}

void ExtractCommand::decodeEntry() {
  Archive& archive = ctx_.archive;
  DecodeIo& io = ctx_.io;
  ctx_.reader.dbExpect(itBlock, modeList);  // the data list must come next
  ctx_.lzw.lzwStart(io);
  if (archive.entryMethod == kMethodDeflate) {
    inflateMember(archive);
  } else if (archive.entryMethod > 0) {
    decodeLzw();
  } else {
    copyStored();
  }
}

// Stored: the blocks are copied as they come; the refill that finds the list's end consumes it.
// Blocks are gathered in the wide output area and written a whole area at a time, so a large file
// costs few system calls; what was gathered is written out even when the data breaks off.
void ExtractCommand::copyStored() {
  Archive& archive = ctx_.archive;
  DecodeIo& io = ctx_.io;
  uint8_t* const area = io.wideOutputArea();
  int32_t gathered = 0;
  ctx_.reader.dbWidenBuffer();
  io.chunkRemaining = 0;
  try {
    for (;;) {
      io.inputArea = area + gathered;
      io.inputCapacity = int32_t(DecodeIo::kWideOutputSize) - gathered;
      archive.fillInput();
      if (io.inputCount <= 0) break;
      io.bytesWritten += io.inputCount;
      gathered += io.inputCount;
      if (gathered == int32_t(DecodeIo::kWideOutputSize)) {
        gathered = 0;
        writeOutput(io, area, DecodeIo::kWideOutputSize);
      }
    }
  } catch (...) {
    io.useInputBuffer();
    try {
      writeOutput(io, area, size_t(gathered));
    } catch (const ProgramExit&) {
      // The failure that got here is the one to report.
    }
    throw;
  }
  io.useInputBuffer();
  writeOutput(io, area, size_t(gathered));
}

// A corrupt LZW stream is reported by the decoder's format error box; the records around it are
// sound, so the entry's data list is passed over and the command goes on with the size check and
// the next entry. Errors of the record structure, "Wrongly formatted data" (the person answered No
// to "Continue?"), and a failure after the data moved on to the next segment file still end the
// run.
void ExtractCommand::decodeLzw() {
  Archive& archive = ctx_.archive;
  DecodeIo& io = ctx_.io;
  const int32_t listStart = ctx_.reader.dbPos();
  const int32_t segment = archive.wantedSegment;
  try {
    ctx_.lzw.lzwDecode(archive);
  } catch (const EInvalidKFF& error) {
    const std::string_view message = error.what();
    const bool streamError = message == "Illegal code" || message == "Too large a code";
    if (!streamError || archive.wantedSegment != segment) throw;
    // Walk the data list again from its start, block by block, to its end.
    ctx_.reader.dbSeek(listStart);
    io.chunkRemaining = 0;
    io.dataListEnded = false;
    archive.skipDataList();
  }
}

void ExtractCommand::checkSize() {
  const DecodeIo& io = ctx_.io;
  const int32_t size = ctx_.archive.currentEntry.size;
  if (io.bytesWritten == size) return;
  const std::string text = "*** File size recorded as " + decimal(size, kSizeDigitsLimit) +
                           " but file is " + decimal(io.bytesWritten, kSizeDigitsLimit) +
                           " bytes. Press return ";
  showInfoWithPath(std::string_view(text).substr(0, kSizeBoxLimit));
  // A wildcard command without a list stops after this file.
  if (ctx_.input.inputEnded) severalFiles = false;
}

}  // namespace kv
