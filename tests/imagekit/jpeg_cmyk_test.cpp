// CMYK JPEG files (as Photoshop writes them: inverted, with an Adobe marker) come back as RGB. cjpeg
// cannot write CMYK, so the file is encoded here with libjpeg.
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>

#include "imagekit/image.h"
#include "reference_pictures.h"

namespace quorvel::imagekit::test {
namespace {

// 16x8: the left half red, the right half blue, stored as inverted CMYK (255 - ink).
std::vector<std::uint8_t> EncodeInvertedCmykJpeg()
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 16;
    cinfo.image_height = 8;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    cinfo.write_Adobe_marker = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(16 * 4);
    // Inks (C, M, Y, K): red is magenta and yellow, blue is cyan and magenta.
    const unsigned char red[4] = {0, 255, 255, 0}, blue[4] = {255, 255, 0, 0};
    for (int x = 0; x < 16; ++x) {
        const unsigned char* ink = x < 8 ? red : blue;
        for (int c = 0; c < 4; ++c)
            row[4 * x + c] = static_cast<unsigned char>(255 - ink[c]);
    }
    for (int y = 0; y < 8; ++y) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

TEST(JpegReader, ConvertsAdobeCmykToRgb)
{
    Image image;
    ASSERT_TRUE(image.LoadFromMemory(EncodeInvertedCmykJpeg(), FormatCode::Jpeg)) << image.ErrorText();
    ASSERT_EQ(image.Width(), 16u);
    ASSERT_EQ(image.Height(), 8u);
    EXPECT_PRED3(Near, image.PixelAt(3, 4), kRed, 6);
    EXPECT_PRED3(Near, image.PixelAt(12, 4), kBlue, 6);
}

} // namespace
} // namespace quorvel::imagekit::test
