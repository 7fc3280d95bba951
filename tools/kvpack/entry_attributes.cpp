/*
 * Maps host file-attribute flags onto the first byte of an entry's two-byte attribute set through
 * a fixed table, leaving the second byte 0.
 */
#include "tools/kvpack/entry_attributes.h"

#include "host/files.h"

namespace kvpack {

namespace {

struct AttributeBit {
  uint32_t attribute;
  uint8_t setBit;
};

constexpr AttributeBit kAttributeBits[] = {
    {host::kAttrReadOnly, 0x20}, {host::kAttrHidden, 0x10},    {host::kAttrSystem, 0x40},
    {host::kAttrArchive, 0x80},  {host::kAttrDirectory, 0x08},
};

}  // namespace

std::array<uint8_t, 2> attributeSetOf(uint32_t fileAttributes) {
  std::array<uint8_t, 2> set{0, 0};
  for (const AttributeBit& bit : kAttributeBits)
    if (fileAttributes & bit.attribute) set[0] |= bit.setBit;
  return set;
}

}  // namespace kvpack
