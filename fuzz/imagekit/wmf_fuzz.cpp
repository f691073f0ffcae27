// Feeds arbitrary bytes to the WMF reader.
#include "fuzz_decoder.h"
#include "imagekit/wmf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return quorvel::imagekit::fuzz::CheckDecoder(
        quorvel::imagekit::DecodeWmf, data, size, quorvel::imagekit::fuzz::kFuzzMetafileLimits);
}
