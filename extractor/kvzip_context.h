// The whole program-wide state of kvzip in one place. main creates one KvzipContext and passes it
// by reference to the front end, the extraction driver and everything below them; tests create a
// fresh one per case.
//
// Members are declared in dependency order: the record-stream reader writes the line input's
// ioStatus, the archive works on the reader, the line input and the decode areas.
#pragma once

#include "extractor/archive.h"
#include "extractor/decode_io.h"
#include "extractor/frontend.h"
#include "extractor/lzw.h"
#include "foundation/lineinput.h"
#include "foundation/settings.h"
#include "foundation/syst.h"
#include "recordstream/record_reader.h"

namespace kv {

struct KvzipContext {
  KvzipContext() = default;
  KvzipContext(const KvzipContext&) = delete;
  KvzipContext& operator=(const KvzipContext&) = delete;

  FileErrorState files;                        // lastFileError, upperCaseNames
  SettingsStore settings{Flavour::Extractor};  // readSetting / writeSetting
  LineInput input;                             // commandLine, inputMode, ioStatus, the log
  RecordReader reader{input.ioStatus};         // the current archive segment
  DecodeIo io;                                 // the driver's input and output areas
  Archive archive{reader, input, io};          // archiveName, currentEntry, entryName ...
  LzwDecoder lzw;                              // its tables are allocated here, once per run
  FrontendState front;                         // the command flags and the log request
};

}  // namespace kv
