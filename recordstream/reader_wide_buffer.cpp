// RecordReader::dbWidenBuffer: a wider buffer for reading long runs of data blocks.
#include "recordstream/record_reader.h"

namespace kv {

void RecordReader::dbWidenBuffer() {
  DbFile* f = currentReader;
  if (f && f->buffer.size() < size_t(kDbBulkBufferSize)) f->buffer.resize(kDbBulkBufferSize);
}

}  // namespace kv
