// The decoders tell how many rows are done and stop when asked; a stopped decode is no picture.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagekit/image.h"
#include "reference_pictures.h"

namespace quorvel::imagekit::test {
namespace {

// Notes every report; asks to stop once `stopAfter` reports have come (0: never).
class RecordingProgress final : public DecodeProgress {
public:
    explicit RecordingProgress(std::size_t stopAfter = 0) : m_stopAfter(stopAfter) {}

    bool RowsDone(std::uint64_t done, std::uint64_t total) override
    {
        reports.push_back({done, total});
        return m_stopAfter == 0 || reports.size() < m_stopAfter;
    }

    struct Report {
        std::uint64_t done;
        std::uint64_t total;
    };
    std::vector<Report> reports;

private:
    std::size_t m_stopAfter;
};

struct ProgressCase {
    const char* file;
    FormatCode format;
    std::uint64_t rows; // what the decoder counts: the height, or every pass's rows when interlaced
};

void PrintTo(const ProgressCase& c, std::ostream* os)
{
    *os << c.file;
}

class DecodeProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(DecodeProgressTest, ReportsEveryRowUpToTheTotal)
{
    const ProgressCase& c = GetParam();
    RecordingProgress progress;
    DecodeLimits limits;
    limits.progress = &progress;
    Image image;
    ASSERT_TRUE(image.Load(FixturePath(c.file), c.format, limits)) << image.ErrorText();

    ASSERT_FALSE(progress.reports.empty());
    std::uint64_t previous = 0;
    for (const auto& report : progress.reports) {
        EXPECT_EQ(report.total, c.rows);
        EXPECT_GT(report.done, previous) << "rows done never go back or repeat";
        EXPECT_LE(report.done, report.total);
        previous = report.done;
    }
    EXPECT_EQ(progress.reports.back().done, c.rows);

    // The same pixels as a decode nobody watches.
    Image unwatched;
    ASSERT_TRUE(unwatched.Load(FixturePath(c.file), c.format));
    ASSERT_EQ(image.Width(), unwatched.Width());
    ASSERT_EQ(image.Height(), unwatched.Height());
    EXPECT_TRUE(
        std::equal(image.Pixels(), image.Pixels() + std::size_t{image.Width()} * image.Height(), unwatched.Pixels()));
}

TEST_P(DecodeProgressTest, StoppingEndsTheDecodeWithNoPicture)
{
    const ProgressCase& c = GetParam();
    RecordingProgress progress(1);
    DecodeLimits limits;
    limits.progress = &progress;
    Image image;
    EXPECT_FALSE(image.Load(FixturePath(c.file), c.format, limits));
    EXPECT_EQ(image.Error(), DecodeError::Cancelled) << image.ErrorText();
    EXPECT_FALSE(image.IsValid());
    // Asked once and obeyed: no further row, and no other decoder tried after it.
    EXPECT_EQ(progress.reports.size(), 1u);
}

// The fixtures are 5 x 3 pixels (the JPEG ones 16 x 16); the interlaced PNG reads 1 + 1 + 1 + 1 + 2 + 1 rows over the
// six of its seven passes that hold pixels.
const ProgressCase kCases[] = {
    {"bmp_24bit.bmp", FormatCode::Bmp, 3},
    {"bmp_24bit_topdown.bmp", FormatCode::Bmp, 3},
    {"bmp_rle8.bmp", FormatCode::Bmp, 3},
    {"pcx_24bit.pcx", FormatCode::Pcx, 3},
    {"tga_truecolor24.tga", FormatCode::Tga, 3},
    {"tga_truecolor24_rle.tga", FormatCode::Tga, 3},
    {"png_rgb.png", FormatCode::Png, 3},
    {"png_interlaced.png", FormatCode::Png, 7},
    {"jpeg_baseline.jpg", FormatCode::Jpeg, 16},
    {"jpeg_progressive.jpg", FormatCode::Jpeg, 16},
    // 32 x 48 (the HEIF tiles are reported as they are decoded, the last row once the picture is whole);
    // the animation's first frame comes in one call, reported at its end.
    {"heif_heic_8bit.heic", FormatCode::Heif, 48},
    {"heif_avif_8bit.avif", FormatCode::Heif, 48},
    {"webp_lossy.webp", FormatCode::Webp, 48},
    {"webp_lossless.webp", FormatCode::Webp, 3},
    {"webp_animated.webp", FormatCode::Webp, 3},
};
INSTANTIATE_TEST_SUITE_P(Formats, DecodeProgressTest, ::testing::ValuesIn(kCases));

class DecodeWithoutRows : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(DecodeWithoutRows, DecodesWholeWithoutReports)
{
    // libtiff and libwmf make the picture in one call: there are no rows to tell of, nor a place to
    // stop.
    RecordingProgress progress(1);
    DecodeLimits limits;
    limits.progress = &progress;
    Image image;
    ASSERT_TRUE(image.Load(FixturePath(GetParam().file), GetParam().format, limits)) << image.ErrorText();
    EXPECT_TRUE(progress.reports.empty());
}

const ProgressCase kWithoutRows[] = {
    {"tiff_rgb_le.tif", FormatCode::Tiff, 0},
    {"wmf_placeable.wmf", FormatCode::Wmf, 0},
};
INSTANTIATE_TEST_SUITE_P(Formats, DecodeWithoutRows, ::testing::ValuesIn(kWithoutRows));

} // namespace
} // namespace quorvel::imagekit::test
