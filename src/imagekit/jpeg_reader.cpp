#include "imagekit/jpeg_reader.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>

#include <jpeglib.h>

namespace quorvel::imagekit {
namespace {

// Every 8x8 block of the fullest component costs at least one bit, so a byte describes at most
// 8 * 64 pixels.
constexpr std::uint64_t kPixelsPerByte = 512;
// Each progressive scan passes over the whole picture; a file with thousands of tiny scans would make
// decoding take minutes.
constexpr int kMaxScans = 500;

constexpr J_COLOR_SPACE kNativeArgb = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to the
// setjmp of the phase in progress. The phases below keep only trivially destructible locals so that
// the jump skips no destructor.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    DecodeError error;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void FailWith(j_common_ptr cinfo, DecodeError error)
{
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    manager->error = error;
    manager->base.format_message(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

[[noreturn]] void OnErrorExit(j_common_ptr cinfo)
{
    FailWith(cinfo, DecodeError::Corrupt);
}

void OnEmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace messages
    // Warnings that mean pixels are missing or garbled end the decoding; benign ones (extraneous bytes
    // between markers, an odd progression) are ignored.
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
        FailWith(cinfo, DecodeError::Truncated);
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
        FailWith(cinfo, DecodeError::Corrupt);
    default:
        break;
    }
}

void OnOutputMessage(j_common_ptr)
{}

void OnProgress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
        manager->error = DecodeError::Corrupt;
        std::snprintf(manager->message, sizeof manager->message, "more than %d progressive scans", kMaxScans);
        std::longjmp(manager->jump, 1);
    }
}

bool ReadHeader(j_decompress_ptr cinfo, ErrorManager& manager, const std::uint8_t* data, std::size_t size)
{
    if (setjmp(manager.jump))
        return false;
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : kNativeArgb;
    cinfo->dct_method = JDCT_ISLOW;
    return true;
}

// False on libjpeg's failure, or with `outcome` failed when the progress callback stopped the decode.
bool DecodeRows(j_decompress_ptr cinfo, ErrorManager& manager, DecodeOutcome& outcome, const DecodeLimits& limits)
{
    std::uint32_t* pixels = outcome.raster.Data();
    const std::uint32_t width = outcome.raster.Width();
    if (setjmp(manager.jump))
        return false;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != 4 || cinfo->output_width != width) {
        manager.error = DecodeError::Unsupported;
        std::snprintf(manager.message, sizeof manager.message, "unexpected output layout");
        return false;
    }
    JSAMPROW rows[16];
    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION first = cinfo->output_scanline;
        JDIMENSION count = cinfo->output_height - first;
        if (count > 16)
            count = 16;
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(pixels + std::size_t{first + i} * width);
        if (jpeg_read_scanlines(cinfo, rows, count) == 0) {
            manager.error = DecodeError::Truncated;
            std::snprintf(manager.message, sizeof manager.message, "no more rows after row %u", first);
            return false;
        }
        if (!ReportRows(limits, cinfo->output_scanline, cinfo->output_height, outcome))
            return false;
    }
    return true;
}

// CMYK pixels arrive as four bytes; Adobe's files store them inverted.
void ConvertCmykInPlace(Raster& raster, bool adobeInverted)
{
    const std::size_t count = std::size_t{raster.Width()} * raster.Height();
    auto* bytes = reinterpret_cast<unsigned char*>(raster.Data());
    for (std::size_t i = 0; i < count; ++i) {
        unsigned c = bytes[4 * i], m = bytes[4 * i + 1], y = bytes[4 * i + 2], k = bytes[4 * i + 3];
        if (!adobeInverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        raster.Data()[i] = OpaquePixel((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
    }
}

struct DecompressGuard {
    jpeg_decompress_struct* cinfo;
    ~DecompressGuard() { jpeg_destroy_decompress(cinfo); }
};

} // namespace

DecodeOutcome DecodeJpeg(std::span<const std::uint8_t> file, const DecodeLimits& limits)
{
    if (file.size() < 3 || file[0] != 0xFF || file[1] != 0xD8 || file[2] != 0xFF)
        return Failure(DecodeError::NotThisFormat, "the file does not start with a JPEG marker");

    jpeg_decompress_struct cinfo{};
    ErrorManager manager{};
    cinfo.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = OnErrorExit;
    manager.base.emit_message = OnEmitMessage;
    manager.base.output_message = OnOutputMessage;
    jpeg_create_decompress(&cinfo);
    DecompressGuard guard{&cinfo};
    // Bounds what libjpeg may hold besides our rows (the coefficients of a progressive file).
    cinfo.mem->max_memory_to_use = static_cast<long>(limits.maxPixels * 8);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = OnProgress;
    cinfo.progress = &progress;

    // Where the fault was found: a truncated file at its end; otherwise about where libjpeg had read to (the
    // bytes it has not taken yet are still in its source buffer, the whole file; its entropy decoder
    // counts them off a row of blocks at a time).
    const auto failure = [&manager, &cinfo, &file] {
        std::string detail = std::string("libjpeg: ") + manager.message;
        if (manager.error == DecodeError::Truncated)
            return FailureAt(manager.error, std::move(detail), file.size());
        if (cinfo.src == nullptr)
            return Failure(manager.error, std::move(detail));
        return FailureAt(manager.error, std::move(detail), file.size() - cinfo.src->bytes_in_buffer);
    };
    if (!ReadHeader(&cinfo, manager, file.data(), file.size()))
        return failure();
    DecodeOutcome outcome;
    if (!AllocateRaster(cinfo.image_width, cinfo.image_height, limits, file.size(), kPixelsPerByte, outcome))
        return outcome;
    if (!DecodeRows(&cinfo, manager, outcome, limits))
        return outcome.error == DecodeError::Cancelled ? std::move(outcome) : failure();
    if (cinfo.out_color_space == JCS_CMYK)
        ConvertCmykInPlace(outcome.raster, cinfo.saw_Adobe_marker);
    // The rows are complete; what follows the last scan is not needed.
    jpeg_abort_decompress(&cinfo);
    return outcome;
}

} // namespace quorvel::imagekit
