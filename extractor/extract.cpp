// The extraction driver: the frame of one UNPACK, UNZIP or CAT command.
#include "extractor/extract.h"

#include <string>

#include "extractor/archive.h"
#include "extractor/extract_command.h"
#include "extractor/frontend.h"
#include "extractor/kvzip_context.h"
#include "extractor/windial.h"
#include "foundation/fileman.h"
#include "foundation/wildcard.h"
#include "recordstream/item_types.h"

namespace kv {

namespace {

constexpr std::string_view kAllFiles = "*.*";

bool endsWithAny(std::string_view text, std::string_view endings) {
  return !text.empty() && endings.find(text.back()) != std::string_view::npos;
}

}  // namespace

void extractCommand(KvzipContext& ctx, bool listOnly) {
  ExtractCommand command(ctx, listOnly);
  command.run();
}

void resetDecodeState(DecodeIo& io) {
  io.inputIndex = 1;
  io.inputCount = 0;
  io.outputCount = 0;
  io.bytesWritten = 0;
}

void ExtractCommand::run() {
  if (start()) mainLoop();
  finish();
}

bool ExtractCommand::start() {
  LineInput& input = ctx_.input;
  Archive& archive = ctx_.archive;
  openLog(ctx_);
  reportedCount = 0;
  archive.archiveName = nextArgument(input);
  fileSpec = nextArgument(input);
  outSpec = nextArgument(input);
  // An empty output spec becomes "*.*", and a spec ending in ':' or '\' gets the pattern appended,
  // so "D:\OUT\" becomes "D:\OUT\*.*" and every entry keeps its own name under that folder.
  if (outSpec.empty() || endsWithAny(outSpec, ":\\")) outSpec += kAllFiles;
  if (fileSpec.empty() && !archive.archiveName.empty()) fileSpec = kAllFiles;
  if (input.logOpen) {
    std::string line = "Unzipping ";
    line += fullPath(ctx_.files, archive.archiveName).view();
    line += " to ";
    line += currentFolder(ctx_.files, ' ').view();
    input.logFile.writeLine(ShortString(line).view());
  }
  filesFound = 0;
  settingsSeen = 0;
  // Returning false skips mainLoop but still runs finish, so the log line above, the reader and
  // the summary box are handled as for any command.
  if (!archive.openArchive()) return false;
  if (fileSpec.empty()) {
    if (listOnly_) {
      fileSpec = kAllFiles;
    } else {
      writeConsole("File spec for files to be extracted: ");
      fileSpec = readConsolePath();
      ctx_.front.promptForSpecs = true;
    }
  }
  if (fileSpec.empty()) return false;
  openList();
  // The record position right after opening is where reportNotFound seeks back to, so each spec
  // from a list searches the whole archive.
  startPos = ctx_.reader.dbPos();
  // Without a list inputEnded is already true, so mainLoop stops after the one spec has been
  // handled.
  input.inputEnded = !usingList;
  severalFiles = namesSeveral(fileSpec);
  specMatches = 0;
  return true;
}

// A spec "^NAME" names a list file of further specs; NAME itself is then the first spec.
void ExtractCommand::openList() {
  LineInput& input = ctx_.input;
  if (fileSpec.empty() || fileSpec[0] != '^') {
    input.inputMode = kInputConsole;
    return;
  }
  fileSpec = fileSpec.view().substr(1);
  if (openTextFile(ctx_.files, listFile, fileSpec, 0)) {
    usingList = true;
    input.inputMode = 0;
    writeConsoleLine("Commands being read from " + fileSpec.str());
  } else {
    showInfo(errorText(ctx_.files.lastFileError, fileSpec));
  }
}

void ExtractCommand::mainLoop() {
  LineInput& input = ctx_.input;
  for (;;) {
    if (fileSpec.empty()) {
      // A wildcard spec keeps its text across iterations. A fresh spec is read from the list only
      // after a single-file spec is used up.
      if (!severalFiles && usingList) nextSpecFromList();
    }
    // Each new single spec is normalised once and starts with no matches. A wildcard spec keeps
    // its running count.
    if (!severalFiles && !fileSpec.empty()) {
      normaliseSpec();
      specMatches = 0;
    }
    notFound = true;
    if (fileSpec.empty()) {
      input.inputEnded = true;
      severalFiles = false;
      break;
    }
    // Specs are compared in upper case. The full-name test upper-cases the stored name with
    // trimUpper.
    fileSpec = upperAscii(fileSpec);
    if (!scanForMatch()) {
      reportNotFound();
    } else if (ctx_.archive.currentEntry.attributes == kSettingAttributes) {
      settingRecord();
      // Skipping the rest of the matched record leaves the reader at the next record for the
      // following scan.
      ctx_.reader.dbSkipRecord();
    } else {
      fileEntry();
      ctx_.reader.dbSkipRecord();
    }
    // A wildcard spec that found a record stays and scans on from the following record. A single
    // name, or a search that reached the end, ends the spec.
    if (!severalFiles || notFound) fileSpec.clear();
    if (!severalFiles && input.inputEnded) break;
  }
}

// Walks the records from the current position up to the first that matches the spec. The match
// is tested before dbMoreItems: once a record has matched, its remaining items (for a setting
// record, its end byte) belong to the record and must not be taken by another test.
bool ExtractCommand::scanForMatch() {
  Archive& archive = ctx_.archive;
  // A spec containing '\' is matched against the entry's stored full name. Otherwise it is matched
  // against the bare entry name.
  const bool byFullName = fileSpec.view().find('\\') != std::string_view::npos;
  while (notFound && ctx_.reader.dbMoreItems()) {
    archive.nextEntry(false);
    const bool match =
        byFullName
            ? matchFileName(fileSpec, trimUpper(archive.currentEntry.fullName), Flavour::Extractor)
            : matchFileName(fileSpec, archive.entryName, Flavour::Extractor);
    if (match) {
      notFound = false;
      targetName =
          targetNameFor(ctx_.files, outSpec, archive.entryName, archive.currentEntry.fullName);
    } else {
      ctx_.reader.dbSkipRecord();
    }
  }
  return !notFound;
}

void ExtractCommand::reportNotFound() {
  // The message appears only if the spec found nothing at all. A wildcard that matched three files
  // and then reached the end of the archive reports nothing.
  if (specMatches + settingsSeen == 0) {
    const bool pattern = fileSpec.view().find_first_of("*?") != std::string_view::npos;
    std::string text = pattern ? "Failed to find any files matching " : "Failed to find file ";
    text += fileSpec.str();
    showInfo(ShortString(text));
    ++reportedCount;
  }
  // With a list, the next spec is searched from the first record again.
  if (!ctx_.input.inputEnded) ctx_.reader.dbSeek(startPos);
}

void ExtractCommand::finish() {
  LineInput& input = ctx_.input;
  if (usingList) listFile.close();
  if (!ctx_.archive.archiveName.empty()) ctx_.reader.dbClose();
  input.inputEnded = false;
  // While a log is open the summary box is left out.
  if (input.logOpen) return;
  // Setting records without files give a heading only when listing. The count box appears when
  // files were found, or when no not-found message was shown.
  if (settingsSeen > 0 && filesFound == 0) {
    if (listOnly_) showInfo("Zip file listing");
  } else if (filesFound > 0 || reportedCount == 0) {
    showInfo(std::to_string(filesFound) + " files found");
  }
}

}  // namespace kv
