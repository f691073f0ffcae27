#include "large_test_images.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace quorvel::imagekit::bench {
namespace {

// One row of the picture: gradients across and down, plus deterministic noise.
void FillRow(
    std::vector<unsigned char>& row, std::uint32_t y, std::uint32_t width, std::uint32_t height, std::uint32_t& seed)
{
    for (std::uint32_t x = 0; x < width; ++x) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        const int noise = static_cast<int>(seed % 24) - 12;
        const auto clamp = [](int v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v); };
        row[3 * x] = clamp(static_cast<int>(255 * x / width) + noise);
        row[3 * x + 1] = clamp(static_cast<int>(255 * y / height) + noise);
        row[3 * x + 2] = clamp(static_cast<int>(128 + 100 * ((x / 64 + y / 64) % 2)) + noise);
    }
}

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

} // namespace

void WriteTestJpeg(const std::string& path, std::uint32_t width, std::uint32_t height)
{
    auto file = OpenForWriting(path);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err); // the default error_exit ends the bench program, which is fine here
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.get());
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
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
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

} // namespace quorvel::imagekit::bench
