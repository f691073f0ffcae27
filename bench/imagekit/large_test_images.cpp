/*
 * Generates one synthetic RGB picture and encodes it through libjpeg, libpng, libheif or libwebp.
 * Pixel values depend only on the size and on a noise state that starts from the same constant for
 * each picture, so each format gets identical input and repeated runs agree. The JPEG and PNG
 * writers generate and encode one row at a time, while the HEIC and WebP writers first build the
 * whole picture in memory. Rows must be generated from the top down, since the noise state carries
 * over from one row to the next.
 */
#include "large_test_images.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#if QUORVEL_BENCH_HEIF
#include <libheif/heif.h>
#endif
#if QUORVEL_BENCH_WEBP
#include <webp/encode.h>
#include <webp/types.h>
#endif

namespace quorvel::imagekit::bench {
namespace {

// One row of the picture: gradients across and down, plus deterministic noise.
void FillRow(
    std::vector<unsigned char>& row, std::uint32_t y, std::uint32_t width, std::uint32_t height, std::uint32_t& seed)
{
    for (std::uint32_t x = 0; x < width; ++x) {
        // A xorshift step: it never turns a nonzero state into zero, but a zero state would stay
        // zero and make the noise a constant -12.
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // The remainder is 0 to 23, so the noise runs from -12 to 11.
        const int noise = static_cast<int>(seed % 24) - 12;
        const auto clamp = [](int v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v); };
        // Multiplying before dividing keeps the gradient in integers: at width 4000, x = 2000
        // gives 127, so red lands between 115 and 138. Near the edges the noise can leave the byte
        // range, hence the clamp.
        row[3 * x] = clamp(static_cast<int>(255 * x / width) + noise);
        row[3 * x + 1] = clamp(static_cast<int>(255 * y / height) + noise);
        // Blue is a checkerboard of 64-pixel squares, not a gradient: 128 where x / 64 + y / 64 is
        // even, 228 where it is odd.
        row[3 * x + 2] = clamp(static_cast<int>(128 + 100 * ((x / 64 + y / 64) % 2)) + noise);
    }
}

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::unique_ptr<std::FILE, FileCloser> OpenForWriting(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw std::runtime_error("cannot write " + path);
    return file;
}

// The whole picture, rows of R G B bytes.
[[maybe_unused]] std::vector<unsigned char> Picture(std::uint32_t width, std::uint32_t height)
{
    // Widening before multiplying avoids 32-bit wraparound: 40000 x 40000 x 3 is 4.8 billion
    // bytes.
    std::vector<unsigned char> picture(std::size_t{width} * 3 * height);
    std::vector<unsigned char> row(std::size_t{width} * 3);
    // Must equal the seed in the row-by-row writers, or the formats would no longer hold the same
    // picture.
    std::uint32_t seed = 2463534242u;
    for (std::uint32_t y = 0; y < height; ++y) {
        FillRow(row, y, width, height, seed);
        std::copy(row.begin(), row.end(), picture.begin() + static_cast<std::ptrdiff_t>(row.size() * y));
    }
    return picture;
}

} // namespace

void WriteTestJpeg(const std::string& path, std::uint32_t width, std::uint32_t height)
{
    auto file = OpenForWriting(path);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&err); // the default error_exit ends the bench program, which is fine here
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.get());
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Picks its settings from in_color_space, so that must be set first; it also resets the
    // quality, so jpeg_set_quality must follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t{width} * 3);
    std::uint32_t seed = 2463534242u;
    for (std::uint32_t y = 0; y < height; ++y) {
        FillRow(row, y, width, height, seed);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Flushes the remaining data to the stream, so it must run while `file` is still open.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

void WriteTestPng(const std::string& path, std::uint32_t width, std::uint32_t height)
{
    auto file = OpenForWriting(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng's default error handler aborts the bench program, which is fine here.
    png_init_io(png, file.get());
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(std::size_t{width} * 3);
    std::uint32_t seed = 2463534242u;
    for (std::uint32_t y = 0; y < height; ++y) {
        FillRow(row, y, width, height, seed);
        png_write_row(png, row.data());
    }
    // The null info means no further metadata chunks are written after the pixels.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

#if QUORVEL_BENCH_HEIF
namespace {

// Turns a libheif status into an exception, so that WriteTestHeic can release its handles in one
// place.
void Check(const heif_error& error)
{
    if (error.code != heif_error_Ok)
        throw std::runtime_error(std::string("libheif: ") + error.message);
}

} // namespace

void WriteTestHeic(const std::string& path, std::uint32_t width, std::uint32_t height)
{
    const std::vector<unsigned char> picture = Picture(width, height);
    heif_context* context = heif_context_alloc();
    // Null until created, so the catch block has defined values to release whichever step threw.
    heif_image* image = nullptr;
    heif_encoder* encoder = nullptr;
    try {
        Check(heif_image_create(static_cast<int>(width), static_cast<int>(height), heif_colorspace_RGB,
            heif_chroma_interleaved_RGB, &image));
        Check(heif_image_add_plane(
            image, heif_channel_interleaved, static_cast<int>(width), static_cast<int>(height), 8));
        int stride = 0;
        std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        // Copied row by row because the plane's stride may exceed width * 3 through padding.
        for (std::uint32_t y = 0; y < height; ++y)
            std::copy_n(picture.begin() + static_cast<std::ptrdiff_t>(std::size_t{width} * 3 * y), width * 3,
                plane + static_cast<std::size_t>(stride) * y);
        Check(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder));
        Check(heif_encoder_set_lossy_quality(encoder, 90));
        // The fastest preset keeps writing the file short; decoding it costs about the same.
        Check(heif_encoder_set_parameter_string(encoder, "preset", "ultrafast"));
        Check(heif_context_encode_image(context, image, encoder, nullptr, nullptr));
        Check(heif_context_write_to_file(context, path.c_str()));
    } catch (...) {
        heif_encoder_release(encoder);
        heif_image_release(image);
        heif_context_free(context);
        throw;
    }
    heif_encoder_release(encoder);
    heif_image_release(image);
    heif_context_free(context);
}
#endif

#if QUORVEL_BENCH_WEBP
void WriteTestWebp(const std::string& path, std::uint32_t width, std::uint32_t height)
{
    const std::vector<unsigned char> picture = Picture(width, height);
    std::uint8_t* encoded = nullptr;
    // Encoding precedes opening the file, so a failed encode leaves an existing file at `path`
    // untouched.
    const std::size_t size = WebPEncodeRGB(picture.data(), static_cast<int>(width), static_cast<int>(height),
        static_cast<int>(width * 3), 90.0f, &encoded);
    if (size == 0)
        throw std::runtime_error("libwebp cannot encode the picture");
    auto file = OpenForWriting(path);
    // The result is kept so that the encoded buffer is freed before a short write throws.
    const bool written = std::fwrite(encoded, 1, size, file.get()) == size;
    WebPFree(encoded);
    if (!written)
        throw std::runtime_error("cannot write " + path);
}
#endif

} // namespace quorvel::imagekit::bench
