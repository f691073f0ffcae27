#pragma once

// What a fuzz target tells the corpus replay beyond not crashing.

namespace quorvel::fuzz {

// Whether the last input given to LLVMFuzzerTestOneInput was accepted (decoded, loaded) rather than
// refused. The replay clears it before each input and checks it for the seeds a corpus folder lists
// in its MUST_LOAD file; libFuzzer never reads it.
inline bool g_lastInputAccepted = false;

} // namespace quorvel::fuzz
