// Feeds arbitrary bytes to the PNG reader. A file the direct path (libdeflate and our own unfiltering)
// takes must also be one libpng reads, to the very same pixels.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "fuzz_decoder.h"
#include "imagekit/png_direct_reader.h"
#include "imagekit/png_reader.h"

namespace {

using quorvel::imagekit::DecodeOutcome;

[[noreturn]] void Differ(const char* what)
{
    std::fprintf(stderr, "the direct PNG path and libpng differ: %s\n", what);
    std::abort();
}

void CheckDirectAgainstLibpng(std::span<const std::uint8_t> file)
{
    const auto& limits = quorvel::imagekit::fuzz::kFuzzLimits;
    const std::optional<DecodeOutcome> direct = quorvel::imagekit::DecodePngDirect(file, limits);
    if (!direct || !direct->Ok())
        return;
    const DecodeOutcome libpng = quorvel::imagekit::DecodePngWithLibpng(file, limits);
    if (!libpng.Ok())
        Differ("libpng refuses the file");
    const auto& a = direct->raster;
    const auto& b = libpng.raster;
    if (a.Width() != b.Width() || a.Height() != b.Height())
        Differ("the sizes");
    if (std::memcmp(a.Data(), b.Data(), std::size_t{a.Width()} * a.Height() * 4) != 0)
        Differ("the pixels");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckDirectAgainstLibpng(std::span<const std::uint8_t>(data, size));
    return quorvel::imagekit::fuzz::CheckDecoder(quorvel::imagekit::DecodePng, data, size);
}
