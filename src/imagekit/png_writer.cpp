/*
 * Writes a pixel buffer to a PNG file through libpng and turns failures into a message for the
 * caller. WritePng owns the file, the libpng structs and the row buffer, while WriteRows makes the
 * libpng calls that may jump on error. The error text travels from OnError through the
 * WriteContext to the string WritePng returns. A file that could not be finished is removed.
 */
#include "imagekit/png_writer.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>

namespace quorvel::imagekit {
namespace {

struct WriteContext {
    char message[200];
};

// Must not return, as libpng cannot go on after an error: it stores the text, cut to fit, and
// jumps to the setjmp in WriteRows, whose false result leads WritePng to its cleanup.
[[noreturn]] void OnError(png_structp png, png_const_charp message)
{
    auto* context = static_cast<WriteContext*>(png_get_error_ptr(png));
    std::snprintf(context->message, sizeof context->message, "libpng: %s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp)
{}

// libpng jumps back here on error; only trivially destructible locals live in this frame.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, const std::uint32_t* pixels, std::uint32_t width,
    std::uint32_t height, std::size_t strideBytes, png_bytep row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* src =
            reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(pixels) + y * strideBytes);
        for (std::uint32_t x = 0; x < width; ++x) {
            row[3 * x] = static_cast<png_byte>(src[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::string WritePng(const std::string& path, const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height,
    std::size_t strideBytes)
{
    if (pixels == nullptr || width == 0 || height == 0)
        return "there is no picture to write";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return path + ": " + std::strerror(errno);
    WriteContext context{};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Allocated here and not in WriteRows, because a jump out of libpng would skip the vector's
    // destructor there.
    std::vector<png_byte> row(std::size_t{width} * 3);
    const bool written = info != nullptr && WriteRows(png, info, file, pixels, width, height, strideBytes, row.data());
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // Closing flushes what stdio still buffers, so a full disk may show up only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(path.c_str());
        if (context.message[0] != '\0')
            return path + ": " + context.message;
        return path + ": cannot write the file";
    }
    return {};
}

} // namespace quorvel::imagekit
