// The two programs built from the foundation, for the few rules in which they differ.
//
// Extractor (kvzip): a pattern ending with a dot matches a name without a dot; the settings store
// also looks for the KV.INI location in the registry and answers the setting "KESTROVA" with that
// location; path splitting keeps wide name fields.
// Wizard (sorrel): none of these; path splitting cuts names to 63 bytes and extensions to 31.
#pragma once

namespace kv {

enum class Flavour { Extractor, Wizard };

}  // namespace kv
