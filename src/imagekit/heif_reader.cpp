#include "imagekit/heif_reader.h"

#include <algorithm>
#include <cstring>
#include <libheif/heif.h>
#include <memory>
#include <mutex>
#include <string>

#include <climits>

#include "imagekit/exif_block.h"

namespace quorvel::imagekit {
namespace {

// An Exif item is a few dozen kilobytes; anything far larger is not one worth reading.
constexpr std::size_t kMaxExifItemSize = 4u << 20;

struct ContextFree {
    void operator()(heif_context* context) const noexcept { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const noexcept { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const noexcept { heif_image_release(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const noexcept { heif_decoding_options_free(options); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;

// libheif's plugins are registered once for the whole program and never released.
void InitialiseLibheif()
{
    static const bool initialised = [] { return heif_init(nullptr).code == heif_error_Ok; }();
    (void)initialised;
}

bool HasTopLevelBox(std::span<const std::uint8_t> file, const char* type)
{
    std::size_t at = 0;
    while (at + 8 <= file.size()) {
        std::uint64_t size = std::uint64_t{file[at]} << 24 | std::uint64_t{file[at + 1]} << 16 |
            std::uint64_t{file[at + 2]} << 8 | file[at + 3];
        if (std::memcmp(&file[at + 4], type, 4) == 0)
            return true;
        if (size == 1 && at + 16 <= file.size()) {
            size = 0;
            for (std::size_t i = 0; i < 8; ++i)
                size = size << 8 | file[at + 8 + i];
        }
        // A size of 0 (the box runs to the end of the file), or one the file cannot hold, ends the walk.
        if (size < 8 || size > file.size() - at)
            return false;
        at += static_cast<std::size_t>(size);
    }
    return false;
}

DecodeError ErrorCodeOf(const heif_error& error)
{
    if (error.subcode == heif_suberror_Security_limit_exceeded)
        return DecodeError::TooLarge;
    // A picture coded with a codec libheif has no decoder for, or an item type it does not know.
    if (error.subcode == heif_suberror_Unsupported_codec || error.subcode == heif_suberror_Unsupported_image_type)
        return DecodeError::UnsupportedCodec;
    switch (error.code) {
    case heif_error_Unsupported_filetype:
        return DecodeError::NotThisFormat;
    case heif_error_Unsupported_feature:
        return DecodeError::Unsupported;
    case heif_error_Memory_allocation_error:
        return DecodeError::OutOfMemory;
    case heif_error_Invalid_input:
        return error.subcode == heif_suberror_End_of_data ? DecodeError::Truncated : DecodeError::Corrupt;
    default:
        return DecodeError::Corrupt;
    }
}

DecodeOutcome Refusal(const heif_error& error)
{
    return Failure(ErrorCodeOf(error), std::string("libheif: ") + error.message);
}

// Opens the container and finds the primary picture; on failure fills `outcome`.
Handle OpenPrimary(
    std::span<const std::uint8_t> file, const DecodeLimits& limits, Context& context, DecodeOutcome& outcome)
{
    InitialiseLibheif();
    context.reset(heif_context_alloc());
    if (!context) {
        outcome = Failure(DecodeError::OutOfMemory, "libheif could not start");
        return nullptr;
    }
    // libheif refuses a side as long as its limit, ours one longer.
    heif_context_set_maximum_image_size_limit(
        context.get(), static_cast<int>(std::min<std::uint64_t>(std::uint64_t{limits.maxSide} + 1, INT_MAX)));
    heif_error error = heif_context_read_from_memory_without_copy(context.get(), file.data(), file.size(), nullptr);
    if (error.code != heif_error_Ok) {
        // A sequence keeps its pictures as a track ('moov'); libheif reads still pictures ('meta') only,
        // and refuses a file without one, by its brands or for the missing box.
        if (HasTopLevelBox(file, "moov"))
            outcome = Failure(DecodeError::ImageSequence, "an image sequence without a still picture");
        else
            outcome = Refusal(error);
        return nullptr;
    }
    heif_image_handle* handle = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &handle);
    if (error.code != heif_error_Ok || handle == nullptr) {
        outcome =
            error.code != heif_error_Ok ? Refusal(error) : Failure(DecodeError::Corrupt, "libheif: no primary picture");
        return nullptr;
    }
    return Handle(handle);
}

std::vector<std::uint8_t> ExifItem(const heif_image_handle* handle)
{
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) != 1)
        return {};
    const std::size_t size = heif_image_handle_get_metadata_size(handle, id);
    if (size == 0 || size > kMaxExifItemSize)
        return {};
    std::vector<std::uint8_t> item(size);
    if (heif_image_handle_get_metadata(handle, id, item.data()).code != heif_error_Ok)
        return {};
    return item;
}

// Passes libheif's count of decoded tiles on as rows: a tiled picture reports each tile as it is done,
// possibly from several threads. Once the caller asks to stop, libheif still finishes (it cannot be
// stopped), and the decode fails afterwards.
struct TileProgress {
    TileProgress(const DecodeLimits& limits, std::uint64_t rows) : limits(&limits), rows(rows) {}

    const DecodeLimits* limits;
    std::uint64_t rows;
    std::mutex mutex;
    int tiles = 0;
    std::uint64_t reported = 0;
    bool stop = false;

    static void Start(heif_progress_step step, int maxProgress, void* self)
    {
        auto* progress = static_cast<TileProgress*>(self);
        const std::lock_guard lock(progress->mutex);
        if (step == heif_progress_step_total)
            progress->tiles = maxProgress;
    }
    static void Advance(heif_progress_step step, int done, void* self)
    {
        auto* progress = static_cast<TileProgress*>(self);
        const std::lock_guard lock(progress->mutex);
        if (step != heif_progress_step_total || progress->tiles <= 0 || done <= 0 || progress->stop)
            return;
        // Short of the last row: that one is reported when the picture is whole.
        const std::uint64_t rows = std::min<std::uint64_t>(
            std::uint64_t(done) * progress->rows / std::uint64_t(progress->tiles), progress->rows - 1);
        if (rows <= progress->reported)
            return;
        progress->reported = rows;
        if (progress->limits->progress != nullptr && !progress->limits->progress->RowsDone(rows, progress->rows))
            progress->stop = true;
    }
    static void End(heif_progress_step, void*) {}
};

// libheif's interleaved 8-bit samples into the kit's pixels; alpha is composited over white (libheif keeps
// premultiplied alpha as the file stores it).
void ConvertRows(const std::uint8_t* plane, int stride, bool alpha, bool premultiplied, Raster& raster)
{
    const std::size_t step = alpha ? 4 : 3;
    for (std::uint32_t y = 0; y < raster.Height(); ++y) {
        const std::uint8_t* in = plane + std::size_t(y) * std::size_t(stride);
        std::uint32_t* out = raster.Row(y);
        for (std::uint32_t x = 0; x < raster.Width(); ++x, in += step) {
            if (!alpha) {
                out[x] = OpaquePixel(in[0], in[1], in[2]);
            } else if (premultiplied) {
                const std::uint32_t white = 255u - in[3];
                const auto over = [white](std::uint32_t c) { return std::min(c + white, 255u); };
                out[x] = OpaquePixel(over(in[0]), over(in[1]), over(in[2]));
            } else {
                out[x] = OverWhite(in[0], in[1], in[2], in[3]);
            }
        }
    }
}

} // namespace

DecodeOutcome DecodeHeif(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    if (file.size() < 12 || std::memcmp(file.data() + 4, "ftyp", 4) != 0)
        return Failure(DecodeError::NotThisFormat, "the file does not start with a file-type box");
    Context context;
    DecodeOutcome outcome;
    const Handle handle = OpenPrimary(file, limits, context, outcome);
    if (!handle)
        return outcome;

    // The stored picture (before turning and cropping) is what libheif allocates; both must be within
    // the limits before any pixel is.
    const int storedWidth = heif_image_handle_get_ispe_width(handle.get());
    const int storedHeight = heif_image_handle_get_ispe_height(handle.get());
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    if (storedWidth < 0 || storedHeight < 0 || width < 0 || height < 0)
        return Failure(DecodeError::Corrupt, "libheif: negative picture size");
    if (!CheckDimensions(std::uint64_t(storedWidth), std::uint64_t(storedHeight), limits, outcome) ||
        !CheckDimensions(std::uint64_t(width), std::uint64_t(height), limits, outcome))
        return outcome;

    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    const bool premultiplied = alpha && heif_image_handle_is_premultiplied_alpha(handle.get()) != 0;
    TileProgress progress(limits, std::uint64_t(height));
    const std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options)
        return Failure(DecodeError::OutOfMemory, "libheif could not start");
    options->convert_hdr_to_8bit = 1;
    options->start_progress = TileProgress::Start;
    options->on_progress = TileProgress::Advance;
    options->end_progress = TileProgress::End;
    options->progress_user_data = &progress;
    heif_image* decoded = nullptr;
    const heif_error error = heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    const std::unique_ptr<heif_image, ImageRelease> image(decoded);
    if (error.code != heif_error_Ok || !image)
        return error.code != heif_error_Ok ? Refusal(error) : Failure(DecodeError::Corrupt, "libheif: no picture");
    if (progress.stop)
        return Failure(DecodeError::Cancelled, "stopped while libheif was decoding");

    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (plane == nullptr || heif_image_get_width(image.get(), heif_channel_interleaved) != width ||
        heif_image_get_height(image.get(), heif_channel_interleaved) != height ||
        heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8 ||
        stride < width * (alpha ? 4 : 3))
        return Failure(DecodeError::Unsupported, "libheif gave the picture in an unexpected layout");
    if (!AllocateRaster(std::uint64_t(width), std::uint64_t(height), limits, file.size(), 0, outcome))
        return outcome;
    ConvertRows(plane, stride, alpha, premultiplied, outcome.raster);
    if (!ReportRows(limits, std::uint64_t(height), std::uint64_t(height), outcome))
        return outcome;

    outcome.upright = true;
    const std::vector<std::uint8_t> item = ExifItem(handle.get());
    const std::span<const std::uint8_t> block = HeifExifBlock(item);
    outcome.exif.assign(block.begin(), block.end());
    return outcome;
}

std::vector<std::uint8_t> ReadHeifExifItem(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    Context context;
    DecodeOutcome outcome;
    const Handle handle = OpenPrimary(file, limits, context, outcome);
    return handle ? ExifItem(handle.get()) : std::vector<std::uint8_t>();
}

} // namespace quorvel::imagekit
