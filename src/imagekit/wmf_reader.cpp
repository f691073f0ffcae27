#include "imagekit/wmf_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include "imagekit/png_reader.h"

namespace quorvel::imagekit {
namespace {

constexpr unsigned kDefaultLongSide = 1024;
constexpr unsigned kMaxSide = 8192;
// The resolution of a Windows screen.
constexpr double kDotsPerInch = 96.0;

std::uint16_t Le16(std::span<const std::uint8_t> file, std::size_t offset)
{
    return static_cast<std::uint16_t>(file[offset] | (file[offset + 1] << 8));
}

std::string DescribeWmfError(wmf_error_t error)
{
    switch (error) {
    case wmf_E_InsMem:
        return "libwmf: out of memory";
    case wmf_E_BadFile:
        return "libwmf: cannot read the metafile";
    case wmf_E_BadFormat:
        return "libwmf: the metafile is corrupt";
    case wmf_E_EOF:
        return "libwmf: the metafile ends early";
    case wmf_E_DeviceError:
        return "libwmf: the renderer failed";
    default:
        return "libwmf: error " + std::to_string(static_cast<int>(error));
    }
}

DecodeError ErrorCodeOf(wmf_error_t error)
{
    switch (error) {
    case wmf_E_InsMem:
        return DecodeError::OutOfMemory;
    case wmf_E_EOF:
        return DecodeError::Truncated;
    default:
        return DecodeError::Corrupt;
    }
}

int CollectPng(void* context, char* buffer, int length)
{
    if (length > 0) {
        auto* png = static_cast<std::vector<std::uint8_t>*>(context);
        png->insert(png->end(), buffer, buffer + length);
    }
    return length;
}

// libwmf trusts the sizes a metafile states: a bitmap record can ask for gigabytes in a file of a
// few dozen bytes. No single block it needs is larger than the biggest picture we accept, at four
// bytes a pixel, so a larger request fails as libwmf's own out-of-memory, which it handles.
struct WmfHeap {
    std::size_t largestBlock;

    static void* Allocate(void* context, std::size_t size)
    {
        return size <= static_cast<WmfHeap*>(context)->largestBlock ? std::malloc(size) : nullptr;
    }
    static void* Reallocate(void* context, void* block, std::size_t size)
    {
        return size <= static_cast<WmfHeap*>(context)->largestBlock ? std::realloc(block, size) : nullptr;
    }
    static void Free(void*, void* block) { std::free(block); }
};

std::size_t LargestBlock(const DecodeLimits& limits)
{
    constexpr std::uint64_t kBytesPerPixel = 4;
    constexpr std::uint64_t kSlack = 1 << 20;
    const std::uint64_t bytes = std::min<std::uint64_t>(limits.maxPixels, UINT64_MAX / 8) * kBytesPerPixel + kSlack;
    return static_cast<std::size_t>(std::min<std::uint64_t>(bytes, SIZE_MAX));
}

struct ApiGuard {
    wmfAPI* api = nullptr;
    ~ApiGuard()
    {
        if (api)
            wmf_api_destroy(api); // frees every allocation of the session, the rendered picture too
    }
};

// Chooses the pixel size: the metafile's own, or the default for its shape; then fits it in the caps.
bool ChooseSize(
    double width, double height, std::uint32_t cap, std::uint64_t maxPixels, unsigned& outWidth, unsigned& outHeight)
{
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return false;
    const double scale = std::min({1.0, static_cast<double>(cap) / std::max(width, height),
        std::sqrt(static_cast<double>(maxPixels) / (width * height))});
    outWidth = std::max(1u, static_cast<unsigned>(std::lround(width * scale)));
    outHeight = std::max(1u, static_cast<unsigned>(std::lround(height * scale)));
    return true;
}

bool HasPlaceableHeader(std::span<const std::uint8_t> file)
{
    return file.size() >= 4 && file[0] == 0xD7 && file[1] == 0xCD && file[2] == 0xC6 && file[3] == 0x9A;
}

// libwmf sizes its record buffer from the header's largest-record field before reading any record,
// so a header that claims gigabytes must be refused here. Returns the problem, or an empty string.
std::string CheckHeader(std::span<const std::uint8_t> file)
{
    constexpr std::size_t kPlaceableSize = 22;
    constexpr std::size_t kHeaderSize = 18;
    const std::size_t start = HasPlaceableHeader(file) ? kPlaceableSize : 0;
    if (file.size() < start + kHeaderSize)
        return "the file ends inside the metafile header";
    const std::span<const std::uint8_t> header = file.subspan(start);
    if (Le16(header, 2) != 9)
        return "the metafile header is not 9 words long";
    const std::uint32_t maxRecordWords = Le16(header, 12) | (std::uint32_t{Le16(header, 14)} << 16);
    const std::size_t recordBytes = file.size() - start - kHeaderSize;
    if (maxRecordWords < 3 || maxRecordWords > recordBytes / 2)
        return "the largest record is said to be " + std::to_string(maxRecordWords) + " words in a file of " +
            std::to_string(file.size()) + " bytes";
    return {};
}

} // namespace

bool LooksLikeWmf(std::span<const std::uint8_t> file)
{
    if (HasPlaceableHeader(file))
        return true;
    // Standard header: type 1 (memory) or 2 (disk), a header of 9 words, version 0x0100 or 0x0300.
    return file.size() >= 18 && (Le16(file, 0) == 1 || Le16(file, 0) == 2) && Le16(file, 2) == 9 &&
        (Le16(file, 4) == 0x0100 || Le16(file, 4) == 0x0300);
}

DecodeOutcome DecodeWmf(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    if (!LooksLikeWmf(file))
        return Failure(DecodeError::NotThisFormat, "the file does not start with a metafile header");
    if (const std::string problem = CheckHeader(file); !problem.empty())
        return Failure(DecodeError::Corrupt, problem);

    WmfHeap heap{LargestBlock(limits)};
    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    options.context = &heap;
    options.malloc = WmfHeap::Allocate;
    options.realloc = WmfHeap::Reallocate;
    options.free = WmfHeap::Free;
    const unsigned long flags =
        WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    ApiGuard guard;
    wmf_error_t error = wmf_api_create(&guard.api, flags, &options);
    if (error != wmf_E_None || guard.api == nullptr)
        return Failure(ErrorCodeOf(error), DescribeWmfError(error));
    wmfAPI* api = guard.api;
    auto* device = WMF_GD_GetData(api);

    // libwmf only reads through the pointer; its interface predates const.
    error = wmf_mem_open(api, const_cast<unsigned char*>(file.data()), static_cast<long>(file.size()));
    wmfD_Rect bounds{};
    if (error == wmf_E_None)
        error = wmf_scan(api, 0, &bounds);
    if (error != wmf_E_None)
        return Failure(ErrorCodeOf(error), DescribeWmfError(error));
    // The renderer divides by the extent of the drawing.
    if (!(bounds.BR.x > bounds.TL.x) || !(bounds.BR.y > bounds.TL.y))
        return Failure(DecodeError::Corrupt, "the metafile draws nothing (empty bounding box)");

    // A placeable metafile states its size in inches; any other has only the extent of its drawing,
    // whose units say nothing about pixels, so only its shape is kept.
    unsigned ownWidth = 0, ownHeight = 0;
    error = wmf_display_size(api, &ownWidth, &ownHeight, kDotsPerInch, kDotsPerInch);
    if (error != wmf_E_None)
        return Failure(ErrorCodeOf(error), DescribeWmfError(error));
    const std::uint32_t cap = std::min<std::uint32_t>(kMaxSide, limits.maxSide);
    double width = ownWidth, height = ownHeight;
    if (!HasPlaceableHeader(file) && width > 0 && height > 0) {
        const double scale = kDefaultLongSide / std::max(width, height);
        width *= scale;
        height *= scale;
    }
    unsigned pixelWidth = 0, pixelHeight = 0;
    if (!ChooseSize(width, height, cap, limits.maxPixels, pixelWidth, pixelHeight))
        return Failure(DecodeError::Corrupt, "the metafile has no size and draws nothing");
    DecodeOutcome sizeCheck;
    if (!CheckDimensions(pixelWidth, pixelHeight, limits, sizeCheck))
        return sizeCheck;

    device->bbox = bounds;
    device->width = pixelWidth;
    device->height = pixelHeight;
    // libwmf hands out a rendered gd image that nothing public can free; its PNG output, handed to
    // our sink, leaves the cleaning to libwmf. The picture then comes back through the PNG reader.
    std::vector<std::uint8_t> png;
    device->type = wmf_gd_png;
    device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
    device->sink.context = &png;
    device->sink.function = CollectPng;
    error = wmf_play(api, 0, &bounds);
    if (error != wmf_E_None)
        return Failure(ErrorCodeOf(error), DescribeWmfError(error));
    // The rendering was the long part: the rows of its PNG copy say nothing of the metafile's progress.
    DecodeLimits unobserved = limits;
    unobserved.progress = nullptr;
    DecodeOutcome outcome = DecodePng(png, unobserved);
    if (!outcome.Ok())
        return Failure(DecodeError::Corrupt, "libwmf rendered no picture (" + outcome.detail + ")");
    return outcome;
}

} // namespace quorvel::imagekit
