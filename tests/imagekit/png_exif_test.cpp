// A PNG's eXIf chunk is found as libpng finds it, and the picture comes out upright whichever path
// decodes it: the direct path (libdeflate, which never calls libpng) or libpng, to which the direct path
// leaves the files it is not sure of.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagekit/exif_block.h"
#include "imagekit/image.h"
#include "imagekit/png_direct_reader.h"
#include "photo_files.h"
#include "png_test_files.h"
#include "reference_pictures.h"
#include "turned_pictures.h"

namespace quorvel::imagekit::test {
namespace {

// ------------------------------------------------------------------ the files

// A phone's picture: stored landscape (3 x 2), to be shown turned a quarter clockwise, with the make and
// the size it recorded along the stored sides.
const Bytes kTurned = [] {
    ExifTags tags;
    tags.orientation = 6;
    tags.make = "Phone";
    tags.pixelX = 3;
    tags.pixelY = 2;
    return ExifBlock(tags);
}();

// Another block, to tell which of two chunks was read.
const Bytes kHalfTurn = [] {
    ExifTags tags;
    tags.orientation = 3;
    return ExifBlock(tags);
}();

Bytes ExifChunk(const Bytes& data)
{
    Bytes chunk;
    PutPngChunk(chunk, "eXIf", data);
    return chunk;
}

Bytes WithWrongCrc(Bytes chunk)
{
    chunk.back() ^= 1;
    return chunk;
}

Bytes Joined(const std::vector<Bytes>& chunks)
{
    Bytes out;
    for (const Bytes& chunk : chunks)
        out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

// The stored picture of orientation 6 as an 8-bit RGB PNG, `before` between the header and the image
// data, `after` between the image data and IEND.
Bytes PhonePng(const std::vector<Bytes>& before, const std::vector<Bytes>& after = {})
{
    const Bytes plain = EncodePng(kStoredPictures[6]);
    // The signature and IHDR take 8 + 25 bytes, IEND the last 12.
    const auto headerEnd = plain.begin() + 33, dataEnd = plain.end() - 12;
    Bytes out(plain.begin(), headerEnd);
    const Bytes b = Joined(before), a = Joined(after);
    out.insert(out.end(), b.begin(), b.end());
    out.insert(out.end(), headerEnd, dataEnd);
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), dataEnd, plain.end());
    return out;
}

// ------------------------------------------------------------------ libpng's own reading

// The picture's rows and the chunks after them are read, as a reader keeping eXIf would, so that a chunk
// after the image data counts too. The buffers belong to the caller: libpng's error jumps past this frame.
bool ReadThroughEnd(png_structp png, png_infop info, std::vector<png_byte>& pixels, std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    pixels.resize(rowBytes * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + rowBytes * y;
    png_read_image(png, rows.data());
    png_read_end(png, info);
    return true;
}

// The eXIf data libpng keeps, if any.
std::optional<Bytes> LibpngExif(const Bytes& file)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnoreWarning);
    png_infop info = png_create_info_struct(png);
    MemoryInput input{&file, 0};
    png_set_read_fn(png, &input, ReadFromMemory);
    std::vector<png_byte> pixels;
    std::vector<png_bytep> rows;
    std::optional<Bytes> kept;
    png_uint_32 count = 0;
    png_bytep data = nullptr;
    if (ReadThroughEnd(png, info, pixels, rows) && png_get_eXIf_1(png, info, &count, &data) != 0)
        kept = Bytes(data, data + count);
    png_destroy_read_struct(&png, &info, nullptr);
    return kept;
}

// ------------------------------------------------------------------ which chunk is the block

struct ChunkCase {
    const char* what;
    Bytes (*make)();
    // What libpng keeps. The kit's block is the same when it is a TIFF block, and none otherwise.
    std::optional<Bytes> kept;
};

void PrintTo(const ChunkCase& c, std::ostream* os)
{
    *os << c.what;
}

const ChunkCase kChunkCases[] = {
    {"one before the image data", [] { return PhonePng({ExifChunk(kTurned)}); }, kTurned},
    {"one after the image data, which libpng reads at the end", [] { return PhonePng({}, {ExifChunk(kTurned)}); },
        kTurned},
    {"two before the image data: the second is a duplicate",
        [] {
            return PhonePng({ExifChunk(kTurned), ExifChunk(kHalfTurn)});
        },
        kTurned},
    {"one before and one after: the later is a duplicate",
        [] { return PhonePng({ExifChunk(kTurned)}, {ExifChunk(kHalfTurn)}); }, kTurned},
    {"the first with a wrong CRC is dropped",
        [] {
            return PhonePng({WithWrongCrc(ExifChunk(kHalfTurn)), ExifChunk(kTurned)});
        },
        kTurned},
    {"the first shorter than a byte order is dropped",
        [] {
            return PhonePng({ExifChunk({'I'}), ExifChunk(kTurned)});
        },
        kTurned},
    {"the first without a byte order is dropped",
        [] {
            return PhonePng({ExifChunk({'A', 'B', 42, 0}), ExifChunk(kTurned)});
        },
        kTurned},
    // libpng's test of the byte order looks at the second byte only, or at the two being alike.
    {"the first kept is no TIFF block: no block, and the next a duplicate",
        [] {
            return PhonePng({ExifChunk({'I', 'I', 0, 0}), ExifChunk(kTurned)});
        },
        Bytes{'I', 'I', 0, 0}},
    {"one after IEND, which no reader reaches",
        [] {
            Bytes file = PhonePng({});
            const Bytes chunk = ExifChunk(kTurned);
            file.insert(file.end(), chunk.begin(), chunk.end());
            return file;
        },
        std::nullopt},
};

class PngExifChunk : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(PngExifChunk, IsTheOneLibpngKeeps)
{
    const Bytes file = GetParam().make();
    ASSERT_EQ(LibpngExif(file), GetParam().kept) << "libpng keeps another chunk than the case says";
    const auto block = PngExifBlock(file);
    const std::optional<Bytes>& kept = GetParam().kept;
    const bool tiff = kept && kept->size() >= 4 &&
        (Bytes(kept->begin(), kept->begin() + 4) == Bytes{'I', 'I', 42, 0} ||
            Bytes(kept->begin(), kept->begin() + 4) == Bytes{'M', 'M', 0, 42});
    const Bytes expected = tiff ? *kept : Bytes{};
    EXPECT_EQ(Bytes(block.begin(), block.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(Png, PngExifChunk, ::testing::ValuesIn(kChunkCases));

// Beyond libpng: a block written with the "Exif\0\0" of a JPEG segment before its TIFF header is read.
TEST(PngExifChunk, BlockAfterAJpegExifHeaderIsRead)
{
    Bytes prefixed{'E', 'x', 'i', 'f', 0, 0};
    prefixed.insert(prefixed.end(), kTurned.begin(), kTurned.end());
    const Bytes file = PhonePng({ExifChunk(prefixed)});
    EXPECT_EQ(LibpngExif(file), std::nullopt);
    const auto block = PngExifBlock(file);
    EXPECT_EQ(Bytes(block.begin(), block.end()), kTurned);
}

// ------------------------------------------------------------------ upright by either path

struct PathCase {
    const char* what;
    Bytes (*make)();
    bool direct; // whether the direct path takes the file
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.what;
}

Bytes TextWithWrongCrc()
{
    Bytes chunk;
    PutPngChunk(chunk, "tEXt", {'K', 0, 'v'});
    return WithWrongCrc(chunk);
}

const PathCase kPathCases[] = {
    {"eXIf before the image data, the direct path", [] { return PhonePng({ExifChunk(kTurned)}); }, true},
    {"eXIf after the image data, which the direct path does not read",
        [] { return PhonePng({}, {ExifChunk(kTurned)}); }, true},
    {"a damaged text chunk: left to libpng",
        [] {
            return PhonePng({TextWithWrongCrc(), ExifChunk(kTurned)});
        },
        false},
    {"a damaged text chunk, eXIf after the image data: left to libpng",
        [] { return PhonePng({TextWithWrongCrc()}, {ExifChunk(kTurned)}); }, false},
};

class PngPhone : public ::testing::TestWithParam<PathCase> {};

TEST_P(PngPhone, OpensUprightWithItsCamera)
{
    const Bytes file = GetParam().make();
    const std::optional<DecodeOutcome> direct = DecodePngDirect(file, DecodeLimits{});
    ASSERT_EQ(direct.has_value() && direct->Ok(), GetParam().direct);

    Image image;
    ASSERT_TRUE(image.LoadFromMemory(file, FormatCode::Png)) << image.ErrorText();
    ASSERT_EQ(image.Width(), kUprightPicture.width);
    ASSERT_EQ(image.Height(), kUprightPicture.height);
    for (std::uint32_t y = 0; y < kUprightPicture.height; ++y)
        for (std::uint32_t x = 0; x < kUprightPicture.width; ++x)
            EXPECT_EQ(image.PixelAt(x, y), kUprightPicture.argb[std::size_t{y} * kUprightPicture.width + x])
                << "pixel (" << x << ", " << y << ")";
    const Camera& camera = image.CameraValues();
    EXPECT_EQ(camera.orientation, 6);
    EXPECT_EQ(camera.make, "Phone");
    // Recorded 3 x 2 along the stored sides: 2 x 3 along the upright ones.
    EXPECT_EQ(camera.recordedWidth, 2u);
    EXPECT_EQ(camera.recordedHeight, 3u);
}

INSTANTIATE_TEST_SUITE_P(Png, PngPhone, ::testing::ValuesIn(kPathCases));

// A damaged phone PNG is refused whole, whatever its eXIf says: never a part of it, turned or not.
TEST(PngPhone, DamagedFileIsRefusedWhole)
{
    Bytes file = PhonePng({ExifChunk(kTurned)});
    file.resize(file.size() - 12 - 8); // into the image data's last bytes
    Image image;
    EXPECT_FALSE(image.LoadFromMemory(file, FormatCode::Png));
    EXPECT_EQ(image.Error(), DecodeError::Truncated);
    EXPECT_EQ(image.Width(), 0u);
    EXPECT_EQ(image.CameraValues(), Camera{});
}

} // namespace
} // namespace quorvel::imagekit::test
