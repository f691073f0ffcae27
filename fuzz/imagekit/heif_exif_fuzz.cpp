// Opens arbitrary bytes as a HEIF container, takes its primary picture's Exif item and reads the camera
// from it; no pixels are decoded.
#include "exif_fuzz.h"
#include "fuzz_decoder.h"
#include "imagekit/exif_block.h"
#include "imagekit/heif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvel::imagekit;
    const std::vector<std::uint8_t> item =
        ReadHeifExifItem(std::span<const std::uint8_t>(data, size), fuzz::kFuzzLimits);
    return fuzz::CheckExif(HeifExifBlock(item));
}
