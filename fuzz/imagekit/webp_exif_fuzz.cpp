// Finds the EXIF block in the EXIF chunk of a WebP made of arbitrary bytes and reads the camera from it.
#include "exif_fuzz.h"
#include "imagekit/exif_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return quorvel::imagekit::fuzz::CheckExif(
        quorvel::imagekit::WebpExifBlock(std::span<const std::uint8_t>(data, size)));
}
