// The extension decides which decoder the program names: without regard to case, with "jpe" beside
// "jpg" and "jpeg"; anything else loads nothing.
#include <gtest/gtest.h>

#include "imagekit/extension_rule.h"

namespace quorvel::imagekit {
namespace {

struct ExtensionCase {
    const char* path;
    FormatCode expected;
};

void PrintTo(const ExtensionCase& c, std::ostream* os)
{
    *os << '"' << c.path << '"';
}

class ExtensionRule : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionRule, MapsThePathToItsFormat)
{
    EXPECT_EQ(FormatForPath(GetParam().path), GetParam().expected) << GetParam().path;
}

const ExtensionCase kCases[] = {
    // Every spelling of the table: lower, upper and mixed case.
    {"a.wmf", FormatCode::Wmf},
    {"a.WMF", FormatCode::Wmf},
    {"a.Wmf", FormatCode::Wmf},
    {"a.pcx", FormatCode::Pcx},
    {"a.PCX", FormatCode::Pcx},
    {"a.pCx", FormatCode::Pcx},
    {"a.tga", FormatCode::Tga},
    {"a.TGA", FormatCode::Tga},
    {"a.Tga", FormatCode::Tga},
    {"a.bmp", FormatCode::Bmp},
    {"a.BMP", FormatCode::Bmp},
    {"a.Bmp", FormatCode::Bmp},
    {"a.jpg", FormatCode::Jpeg},
    {"photo.JPG", FormatCode::Jpeg},
    {"a.Jpg", FormatCode::Jpeg},
    {"a.jpeg", FormatCode::Jpeg},
    {"photo.JPEG", FormatCode::Jpeg},
    {"a.JpEg", FormatCode::Jpeg},
    {"a.jpe", FormatCode::Jpeg},
    {"a.JPE", FormatCode::Jpeg},
    {"a.Jpe", FormatCode::Jpeg},
    {"a.png", FormatCode::Png},
    {"a.PNG", FormatCode::Png},
    {"a.Png", FormatCode::Png},
    {"house.tif", FormatCode::Tiff},
    {"house.TIF", FormatCode::Tiff},
    {"house.Tif", FormatCode::Tiff},
    {"house.tiff", FormatCode::Tiff},
    {"house.TIFF", FormatCode::Tiff},
    {"house.TiFf", FormatCode::Tiff},
    // HEIF in its three names and AVIF, which is HEIF too; WebP.
    {"IMG_0001.HEIC", FormatCode::Heif},
    {"a.heic", FormatCode::Heif},
    {"a.Heic", FormatCode::Heif},
    {"a.heif", FormatCode::Heif},
    {"a.HEIF", FormatCode::Heif},
    {"a.hif", FormatCode::Heif},
    {"a.HIF", FormatCode::Heif},
    {"a.avif", FormatCode::Heif},
    {"a.AVIF", FormatCode::Heif},
    {"a.Avif", FormatCode::Heif},
    {"a.webp", FormatCode::Webp},
    {"a.WEBP", FormatCode::Webp},
    {"a.WebP", FormatCode::Webp},
    // Only the text after the last dot of the file name counts.
    {"/photos/old.jpg/house.png", FormatCode::Png},
    {"/photos/v1.2/house", FormatCode::None},
    {"C:\\photos\\v1.2\\house", FormatCode::None},
    {"archive.png.gz", FormatCode::None},
    {"house.jpg.bmp", FormatCode::Bmp},
    // Outside the table, or no extension at all: nothing loads.
    {"house", FormatCode::None},
    {"house.", FormatCode::None},
    {"house.gif", FormatCode::None},
    {"house.jfif", FormatCode::None},
    {"house.pn", FormatCode::None},
    {"house.pngx", FormatCode::None},
    {"clip.heics", FormatCode::None},
    {"house.web", FormatCode::None},
    {"house. png", FormatCode::None},
    {"", FormatCode::None},
};

INSTANTIATE_TEST_SUITE_P(Table, ExtensionRule, ::testing::ValuesIn(kCases));

} // namespace
} // namespace quorvel::imagekit
