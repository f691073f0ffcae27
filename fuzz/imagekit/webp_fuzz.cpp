// Feeds arbitrary bytes to the WebP reader.
#include "fuzz_decoder.h"
#include "imagekit/webp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return quorvel::imagekit::fuzz::CheckDecoder(quorvel::imagekit::DecodeWebp, data, size);
}
