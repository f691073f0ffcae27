/*
 * Tells a picture's format from its contents by running a fixed sequence of tests, where the first
 * match decides. Plain signatures come first, then the HEIF and WebP container headers, then the
 * checks from the WMF, PCX and TGA readers. Nothing is decoded or kept between calls.
 */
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
    // The size test must come first: it keeps the comparison from reading past the end of a short
    // file.
    return file.size() >= N && std::equal(prefix.begin(), prefix.end(), file.begin());
}

bool IsHeifBrand(std::span<const std::uint8_t> brand)
{
    // Still pictures and sequences of HEVC and AV1, and the brands of the HEIF structure itself.
    static constexpr std::array<const char*, 12> kBrands{
        "mif1", "mif2", "msf1", "heic", "heix", "heim", "heis", "hevc", "hevx", "avif", "avis", "avio"};
    // The brand's length sets how much is compared, so callers must pass exactly four bytes, as
    // long as each name.
    return std::any_of(kBrands.begin(), kBrands.end(),
        [brand](const char* known) { return std::equal(brand.begin(), brand.end(), known); });
}

// A HEIF file opens with its file-type box, which names the brands the file conforms to.
bool LooksLikeHeif(std::span<const std::uint8_t> file)
{
    if (file.size() < 16 || !std::equal(file.begin() + 4, file.begin() + 8, "ftyp"))
        return false;
    // The size is big-endian: bytes 00 00 00 18 give 24, so the loop below checks the brands at 16
    // and 20.
    const std::size_t boxSize =
        std::size_t{file[0]} << 24 | std::size_t{file[1]} << 16 | std::size_t{file[2]} << 8 | file[3];
    // Capped so that a box claiming more than the file holds cannot lead the loop past its end.
    const std::size_t end = std::min(boxSize, file.size());
    if (IsHeifBrand(file.subspan(8, 4)))
        return true;
    // After the major brand and the minor version, the compatible brands.
    for (std::size_t at = 16; at + 4 <= end; at += 4)
        if (IsHeifBrand(file.subspan(at, 4)))
            return true;
    return false;
}

bool LooksLikeWebp(std::span<const std::uint8_t> file)
{
    // Bytes 4 to 7, between the two tags, are not checked.
    return file.size() >= 12 && std::equal(file.begin(), file.begin() + 4, "RIFF") &&
        std::equal(file.begin() + 8, file.begin() + 12, "WEBP");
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
    if (LooksLikeHeif(file))
        return FormatCode::Heif;
    if (LooksLikeWebp(file))
        return FormatCode::Webp;
    if (LooksLikeWmf(file))
        return FormatCode::Wmf;
    if (LooksLikePcx(file))
        return FormatCode::Pcx;
    // Tried last, since a header that merely looks consistent proves less than a signature and
    // could claim another format's file.
    if (LooksLikeTga(file))
        return FormatCode::Tga;
    // LoadFromMemory then keeps the first decoder's error, or reports UnknownFormat if none was
    // tried.
    return FormatCode::None;
}

} // namespace quorvel::imagekit
