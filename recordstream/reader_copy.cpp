// RecordReader::dbCopyBlock: a block of raw bytes from the file to another file, for copying
// stored data without passing every byte through the reader's buffer.
#include <algorithm>
#include <array>

#include "recordstream/record_reader.h"

namespace kv {

host::WinError RecordReader::dbCopyBlock(host::File& target, int32_t n) {
  if (n <= 0) return host::kErrSuccess;
  DbFile* f = currentReader;
  if (!f) dbIoFailure("reading", 0);
  // What the buffer holds already goes out from there.
  const int32_t buffered = std::max(0, f->size - f->index + 1);
  const int32_t step = std::min(n, buffered);
  if (step > 0) {
    host::WinError code = target.write(&f->buffer[size_t(f->index - 1)], size_t(step));
    f->index += step;
    n -= step;
    if (code != host::kErrSuccess) return code;
  }
  if (n == 0) return host::kErrSuccess;

  if (f->scrambled) {
    // Scrambled bytes must be mapped in memory on their way through.
    std::array<uint8_t, 4 * kDbBufferSize> chunk;
    while (n > 0) {
      const int32_t k = std::min<int32_t>(n, int32_t(chunk.size()));
      readDirect(chunk.data(), k);
      host::WinError code = target.write(chunk.data(), size_t(k));
      if (code != host::kErrSuccess) return code;
      n -= k;
    }
    return host::kErrSuccess;
  }

  // The buffer is used up, so the file stands right after it: copy from there and leave the
  // buffer empty, so the next read loads from the byte after the block.
  f->base += f->index - 1;
  f->index = 1;
  f->size = 0;
  const host::File::CopyResult result = f->file.copyTo(target, n);
  f->base += result.copied;
  if (result.writeError != host::kErrSuccess) return result.writeError;
  if (result.readError != host::kErrSuccess) dbIoFailure("reading", result.readError);
  if (result.copied < n) dbIoFailure("reading", 0);  // the file ended part-way through the block
  return host::kErrSuccess;
}

}  // namespace kv
