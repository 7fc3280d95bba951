// Delivering bytes: the buffer, its reloads, seeks and block reads.
//
// Invariant: the OS file position is always base + size, the offset just after the buffer's
// last valid byte. Reloads and direct reads continue from there; seeks outside the buffer
// reposition the file first.
#include <algorithm>
#include <cstring>

#include "foundation/failures.h"
#include "recordstream/record_reader.h"
#include "recordstream/scramble_table.h"

namespace kv {

int64_t RecordReader::nextOffset() const {
  if (!currentReader) return 0;
  return currentReader->base + currentReader->index - 1;
}

int32_t RecordReader::dbPos() const {
  return int32_t(nextOffset());
}

uint8_t RecordReader::dbReadByte() {
  DbFile* f = currentReader;
  if (!f) dbIoFailure("reading", 0);  // no file: there is no data to deliver
  if (f->index > f->size) reloadBuffer();
  return f->buffer[size_t(f->index++ - 1)];
}

void RecordReader::unreadByte() {
  currentReader->index -= 1;
}

// Loads the next bytes after the buffer's current contents. Nothing at all is a read failure.
void RecordReader::reloadBuffer() {
  DbFile& f = *currentReader;
  f.base += f.index - 1;
  f.index = 1;
  f.size = 0;
  size_t got = 0;
  host::WinError err = f.file.read(f.buffer.data(), f.buffer.size(), got);
  if (err != 0) dbIoFailure("reading", err);
  if (got == 0) dbIoFailure("reading", 0);
  f.size = int32_t(got);
  unscramble(f.buffer.data(), f.base, got);
}

// Maps bytes that have just arrived from `offset` on, leaving header bytes alone.
void RecordReader::unscramble(uint8_t* bytes, int64_t offset, size_t count) const {
  const DbFile& f = *currentReader;
  if (!f.scrambled) return;
  int64_t header = std::clamp<int64_t>(f.bodyStart - offset, 0, int64_t(count));
  scrambleBytes(bytes + header, count - size_t(header));
}

void RecordReader::dbSeek(int32_t position) {
  seekTo(position);
}

void RecordReader::seekTo(int64_t target) {
  DbFile* f = currentReader;
  if (!f) dbIoFailure("reading", 0);  // no file: no data at any position
  int64_t inBuffer = target - f->base;
  if (inBuffer >= 0 && inBuffer < f->size) {
    f->index = int32_t(inBuffer + 1);  // no file access
    return;
  }
  loadAt(target);
}

// Makes `target` the buffer's first byte and loads from there at once, so a seek to or past the
// end of the file fails here and not at some later read. A file that cannot be positioned is the
// platform's I/O error (EInOutError), not a read failure: no box, and the buffer is as it was.
void RecordReader::loadAt(int64_t target) {
  DbFile& f = *currentReader;
  if (host::WinError err = f.file.seek(target); err != 0) throw EInOutError(int(err));
  f.base = target;
  f.index = 1;
  f.size = 0;
  reloadBuffer();
}

// Passes over n bytes by consuming them: unlike a seek, landing exactly on the end of the file
// is no failure.
void RecordReader::skipBytes(int64_t n) {
  DbFile* f = currentReader;
  if (!f) dbIoFailure("reading", 0);
  while (n > 0) {
    if (f->index > f->size) reloadBuffer();
    int64_t step = std::min<int64_t>(n, f->size - f->index + 1);
    f->index += int32_t(step);
    n -= step;
  }
}

void RecordReader::dbReadBlock(void* dest, int32_t n) {
  if (n <= 0) return;
  DbFile* f = currentReader;
  if (!f) dbIoFailure("reading", 0);
  auto* out = static_cast<uint8_t*>(dest);
  int32_t buffered = std::max(0, f->size - f->index + 1);
  int32_t step = std::min(n, buffered);
  std::memcpy(out, &f->buffer[size_t(f->index - 1)], size_t(step));
  f->index += step;
  out += step;
  n -= step;
  if (n >= kDbBufferSize) {
    readDirect(out, n);
    return;
  }
  // A short remainder goes through the buffer. When the file ends part-way, the bytes that are
  // there are delivered and the next reload reports the end of the data.
  while (n > 0) {
    reloadBuffer();
    step = std::min(n, f->size);
    std::memcpy(out, f->buffer.data(), size_t(step));
    f->index += step;
    out += step;
    n -= step;
  }
}

// Reads n bytes straight from the file (the buffer is used up); the buffer is left empty so the
// next read loads from the byte after the block.
void RecordReader::readDirect(uint8_t* dest, int32_t n) {
  DbFile& f = *currentReader;
  f.base += f.index - 1;
  f.index = 1;
  f.size = 0;
  int32_t done = 0;
  while (done < n) {
    size_t got = 0;
    host::WinError err = f.file.read(dest + done, size_t(n - done), got);
    unscramble(dest + done, f.base, got);
    done += int32_t(got);
    f.base += int64_t(got);
    if (err != 0) dbIoFailure("reading", err);
    if (got == 0) dbIoFailure("reading", 0);  // the file ended part-way through the block
  }
}

}  // namespace kv
