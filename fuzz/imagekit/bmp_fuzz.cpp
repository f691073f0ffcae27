// Feeds arbitrary bytes to the BMP reader.
#include "fuzz_decoder.h"
#include "imagekit/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return quorvel::imagekit::fuzz::CheckDecoder(quorvel::imagekit::DecodeBmp, data, size);
}
