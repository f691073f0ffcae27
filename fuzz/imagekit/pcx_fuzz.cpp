// Feeds arbitrary bytes to the PCX reader.
#include "fuzz_decoder.h"
#include "imagekit/pcx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return quorvel::imagekit::fuzz::CheckDecoder(quorvel::imagekit::DecodePcx, data, size);
}
