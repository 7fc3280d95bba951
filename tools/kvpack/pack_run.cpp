/*
 * Carries out one kvpack run. Packer::run collects the input files, opens an ArchiveOutput and
 * writes the setting records; it then streams each file through an entry coder into its own entry
 * and finishes the archive. A failure returned by packFile or thrown while writing discards the
 * output and yields a PackResult with exit code 1 and a message. The resolved host paths of the
 * inputs are kept so the output can ask, through a callback, whether a path is one of them.
 * Progress is reported after each chunk read, measured against the sum of the listed sizes.
 */
#include "tools/kvpack/pack_run.h"

#include <algorithm>
#include <set>

#include "host/files.h"
#include "host/paths.h"
#include "recordstream/record_writer.h"
#include "tools/kvpack/archive_output.h"
#include "tools/kvpack/entry_time.h"
#include "tools/kvpack/pack_inputs.h"

namespace kvpack {

namespace {

constexpr size_t kReadChunk = 1 << 20;

// The archive path is given '\' separators before it reaches collectInputs and ArchiveOutput.
std::string withBackslashes(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// Paths in messages are shown the way they are typed on this system.
std::string shown(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

kv::EntryHeader headerOf(const PackItem& item, Method method) {
  kv::EntryHeader header;
  header.name = item.entryName;
  header.fullName = item.fullName;
  header.method = static_cast<int32_t>(method);
  setEntryTime(item.writeTime, header);
  header.size = static_cast<int32_t>(item.size);
  header.attributeSet = kv::attributeSetOf(item.attributes);
  return header;
}

class Packer {
 public:
  Packer(const PackOptions& options, const ProgressFn& progress)
      : options_(options), progress_(progress) {}

  PackResult run() {
    std::string archive = withBackslashes(options_.archive);
    std::vector<PackItem> items;
    InputError inputError;
    if (!collectInputs(options_.paths, archive, items, inputError))
      return failed("cannot read " + shown(inputError.path) + ": " + inputError.message);
    for (const PackItem& item : items) {
      total_ += item.size;
      std::string host;
      // Inputs whose path cannot be resolved are left out of the set, so isInput answers false for
      // them.
      if (host::resolvePath(item.sourcePath, host) == 0) inputs_.insert(host);
    }

    // The lambda captures this, so output must not outlive the Packer; it is local to run, so it
    // does not.
    ArchiveOutput output({archive, options_.segmentSize, options_.blockSize, options_.scramble,
                          [this](const std::string& path) { return isInput(path); }});
    try {
      output.open();
      for (const Setting& setting : options_.settings)
        output.addSetting(setting.name, setting.value);
      for (const PackItem& item : items)
        if (!packFile(item, output)) {
          output.discard();
          return result_;
        }
      output.finish();
    } catch (const kv::RecordWriteError& e) {
      output.discard();
      return failed("cannot write " + shown(archive) + ": " + host::systemMessageText(e.code));
    } catch (const PackError& e) {
      output.discard();
      return failed(shown(e.what()));
    } catch (const std::exception& e) {
      output.discard();
      return failed(e.what());
    }
    // Reached only on success, which leaves exitCode at kExitOk.
    result_.segments = output.segmentPaths();
    result_.files = items.size();
    result_.bytesIn = done_;
    return result_;
  }

 private:
  PackResult failed(const std::string& message) {
    result_.exitCode = kExitFailure;
    result_.message = message;
    return result_;
  }

  bool isInput(const std::string& path) const {
    std::string host;
    return host::resolvePath(path, host) == 0 && inputs_.count(host) > 0;
  }

  // Reads the file through its coder into the output. False (with result_ set) when the file
  // cannot be read or changed size since it was listed.
  bool packFile(const PackItem& item, ArchiveOutput& output) {
    host::File file;
    if (host::WinError code =
            file.open(item.sourcePath, host::Access::Read, host::Disposition::OpenExisting);
        code != 0) {
      failed("cannot read " + shown(item.sourcePath) + ": " + host::systemMessageText(code));
      return false;
    }
    output.beginEntry(headerOf(item, options_.method));
    auto coder = makeEntryCoder(options_.method, options_.level);
    // Reading in kReadChunk (1 MiB) pieces keeps memory use independent of the file size.
    std::vector<uint8_t> chunk(kReadChunk);
    std::vector<uint8_t> coded;
    uint64_t read = 0;
    for (;;) {
      size_t got = 0;
      if (host::WinError code = file.read(chunk.data(), chunk.size(), got); code != 0) {
        failed("cannot read " + shown(item.sourcePath) + ": " + host::systemMessageText(code));
        return false;
      }
      if (got == 0) break;
      read += got;
      // A file that grew stops the loop before the extra bytes are coded, and one that shrank ends
      // with got == 0 first; either way read then differs from item.size. Example: a file listed
      // as 10 bytes that now has 12 gives read 12 and the changed message.
      if (read > item.size) break;
      coder->write({chunk.data(), got}, coded);
      output.data(coded);
      // coded is reused for every chunk and is emptied after each hand-off to the output.
      coded.clear();
      done_ += got;
      if (progress_) progress_(done_, total_);
    }
    if (read != item.size) {
      failed(shown(item.sourcePath) + " changed while it was read");
      return false;
    }
    // Flushes what the coder still holds, so endEntry comes only after the last coded bytes.
    coder->finish(coded);
    output.data(coded);
    output.endEntry();
    return true;
  }

  // These are references, so the options and progress callback given to runPack must stay alive
  // for the whole run.
  const PackOptions& options_;
  const ProgressFn& progress_;
  PackResult result_;
  std::set<std::string> inputs_;
  uint64_t total_ = 0;
  uint64_t done_ = 0;
};

}  // namespace

PackResult runPack(const PackOptions& options, const ProgressFn& progress) {
  return Packer(options, progress).run();
}

}  // namespace kvpack
