#include "imagekit/format_sniffer.h"

#include <algorithm>
#include <array>

#include "imagekit/pcx_reader.h"
#include "imagekit/tga_reader.h"
#include "imagekit/wmf_reader.h"

namespace quorvel::imagekit {
namespace {

template <std::size_t N> bool StartsWith(std::span<const std::uint8_t> file, const std::array<std::uint8_t, N>& prefix)
{
    return file.size() >= N && std::equal(prefix.begin(), prefix.end(), file.begin());
}

} // namespace

FormatCode RecogniseFormat(std::span<const std::uint8_t> file)
{
    constexpr std::array<std::uint8_t, 8> kpng{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    constexpr std::array<std::uint8_t, 3> kjpeg{0xFF, 0xD8, 0xFF};
    constexpr std::array<std::uint8_t, 2> kbmp{'B', 'M'};
    constexpr std::array<std::uint8_t, 4> ktiffLittle{'I', 'I', 42, 0};
    constexpr std::array<std::uint8_t, 4> ktiffBig{'M', 'M', 0, 42};
    constexpr std::array<std::uint8_t, 4> kbigTiffLittle{'I', 'I', 43, 0};
    constexpr std::array<std::uint8_t, 4> kbigTiffBig{'M', 'M', 0, 43};

    if (StartsWith(file, kpng))
        return FormatCode::Png;
    if (StartsWith(file, kjpeg))
        return FormatCode::Jpeg;
    if (StartsWith(file, kbmp))
        return FormatCode::Bmp;
    if (StartsWith(file, ktiffLittle) || StartsWith(file, ktiffBig) || StartsWith(file, kbigTiffLittle) ||
        StartsWith(file, kbigTiffBig))
        return FormatCode::Tiff;
    if (LooksLikeWmf(file))
        return FormatCode::Wmf;
    if (LooksLikePcx(file))
        return FormatCode::Pcx;
    if (LooksLikeTga(file))
        return FormatCode::Tga;
    return FormatCode::None;
}

} // namespace quorvel::imagekit
