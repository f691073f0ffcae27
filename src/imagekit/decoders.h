#pragma once

#include <cstdint>
#include <span>

#include "imagekit/decode_outcome.h"
#include "imagekit/format_code.h"

namespace quorvel::imagekit {

// Runs the decoder of `format` on the file's bytes; a code without a decoder gives UnknownFormat.
DecodeOutcome DecodeAs(FormatCode format, std::span<const std::uint8_t> file, const DecodeLimits& limits);

} // namespace quorvel::imagekit
