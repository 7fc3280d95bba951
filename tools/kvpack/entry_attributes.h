// File attributes as archive entries carry them: a two-byte set whose first byte holds the
// read-only, hidden, system, archive and folder bits at their own positions.
#pragma once

#include <array>
#include <cstdint>

namespace kvpack {

// The attribute set of an entry (the second byte is always 0).
std::array<uint8_t, 2> attributeSetOf(uint32_t fileAttributes);

}  // namespace kvpack
