#pragma once

#include <cstddef>

namespace quorvel::imagekit {

// Uninitialised memory for pictures and whole files, released with std::free; nullptr when it is not
// available. Buffers of a few megabytes and more are aligned to huge pages and asked for as such, which
// saves most of the page faults of their first write; smaller ones are aligned to a cache line.
void* AllocateLargeBuffer(std::size_t bytes);

} // namespace quorvel::imagekit
