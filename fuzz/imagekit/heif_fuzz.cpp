// Feeds arbitrary bytes to the HEIF reader (libheif: HEIC and AVIF).
#include "fuzz_decoder.h"
#include "imagekit/heif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return quorvel::imagekit::fuzz::CheckDecoder(quorvel::imagekit::DecodeHeif, data, size);
}
