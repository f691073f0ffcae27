// The direct PNG path (libdeflate, our own unfiltering) takes the files it is sure of and gives
// exactly libpng's pixels; what libpng reads in a way of its own (a chunk it drops, a stream zlib
// refuses) is left to libpng, whose verdict the reader then gives.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagekit/png_direct_reader.h"
#include "imagekit/png_unfilter.h"
#include "large_test_images.h"
#include "png_test_files.h"
#include "reference_pictures.h"
#include "support/scratch_dir.h"

namespace quorvel::imagekit::test {
namespace {

// ------------------------------------------------------------------ unfiltering rows

// Each filter undone on rows of each pixel size: random bytes, a third of them 0 or 255 so that the
// Paeth predictor's ties and the wrap-around of the sums occur, as the first row of a picture (nothing
// above) and below another row.
TEST(PngUnfilter, UndoesEachFilterForEachPixelSize)
{
    Samples random;
    for (const unsigned pixelBytes : {1u, 2u, 3u, 4u, 6u, 8u}) {
        for (const std::size_t pixels : {1u, 2u, 5u, 16u, 37u}) {
            const std::size_t bytes = pixels * pixelBytes;
            Bytes line(bytes), above(bytes);
            for (Bytes* row : {&line, &above}) {
                for (auto& b : *row) {
                    const std::uint32_t r = random.Next();
                    b = static_cast<std::uint8_t>(r % 3 == 0 ? ((r >> 8) & 1) * 255 : r >> 16);
                }
            }
            for (int type = 0; type < kPngFilterCount; ++type) {
                for (const bool first : {true, false}) {
                    const Bytes filtered = FilterLine(type, line, first ? Bytes{} : above, pixelBytes);
                    Bytes in = filtered, previous = first ? Bytes(bytes, 0) : above;
                    in.resize(bytes + kPngRowSlack, 0x5A);
                    previous.resize(bytes + kPngRowSlack, 0xA5);
                    Bytes out(bytes + kPngRowSlack, 0);
                    UnfilterPngRow(
                        static_cast<PngFilter>(type), in.data(), previous.data(), out.data(), bytes, pixelBytes);
                    out.resize(bytes);
                    EXPECT_EQ(out, line) << "filter " << type << ", " << pixelBytes << "-byte pixels, " << pixels
                                         << " pixels" << (first ? ", first row" : "");
                }
            }
        }
    }
}

// ------------------------------------------------------------------ the corpora

bool Listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> MustLoad()
{
    std::vector<std::string> names;
    std::ifstream in(std::string(QUORVEL_PNG_CORPUS_DIR) + "/MUST_LOAD");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#')
            names.push_back(line);
    }
    return names;
}

// The direct path's picture is libpng's, pixel for pixel; a file it takes, libpng takes too.
void ExpectDirectAsLibpng(const Bytes& file, bool valid, const std::string& what)
{
    const std::optional<DecodeOutcome> direct = DecodePngDirect(file, DecodeLimits{});
    if (valid) {
        ASSERT_TRUE(direct.has_value() && direct->Ok()) << what << " was left to libpng";
    }
    if (!direct)
        return;
    ASSERT_TRUE(direct->Ok()) << what << ": " << direct->detail;
    const auto reference = ReferenceDecode(file);
    ASSERT_TRUE(reference.has_value()) << what << ": libpng refuses a file the direct path took";
    const Raster& raster = direct->raster;
    ASSERT_EQ(std::size_t{raster.Width()} * raster.Height(), reference->size()) << what;
    for (std::size_t i = 0; i < reference->size(); ++i)
        ASSERT_EQ(raster.Data()[i], (*reference)[i])
            << what << ": pixel " << i % raster.Width() << "," << i / raster.Width();
}

// Every PNG of the fixtures and of the fuzz corpus: the valid ones (every fixture, the corpus's listed
// seeds) all take the direct path, and whatever it takes decodes as libpng decodes it.
TEST(PngDirectReader, DecodesTheCorporaAsLibpng)
{
    const auto files = PngCorpus();
    ASSERT_GE(files.size(), 20u) << "the fixtures and the fuzz corpus were not found";
    const auto mustLoad = MustLoad();
    ASSERT_FALSE(mustLoad.empty());
    int valid = 0;
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        const bool fixture = path.parent_path() == std::filesystem::path(QUORVEL_IMAGE_DATA_DIR);
        const bool isValid = fixture || Listed(mustLoad, name);
        valid += isValid ? 1 : 0;
        ExpectDirectAsLibpng(ReadFile(path), isValid, name);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GE(valid, 10);
}

// The benchmark's photograph, written by the benchmark's own code at its full width (a tenth of its
// height keeps the test quick; libpng's writer picks each row's filter the same way).
TEST(PngDirectReader, DecodesTheBenchmarkPictureAsLibpng)
{
    const quorvel::test::ScratchDir dir;
    const std::string path = (dir.Path() / "photo.png").string();
    bench::WriteTestPng(path, 6000, 400);
    ExpectDirectAsLibpng(ReadFile(path), true, "the benchmark's picture");
}

// ------------------------------------------------------------------ hand-made files

// A grey picture whose first pixel's value is the transparent one.
PngLayout GreyLayout()
{
    return {13, 9, 8, 0, false, {}};
}

std::vector<std::uint16_t> GreySamples()
{
    std::vector<std::uint16_t> samples(13 * 9);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::uint16_t>((i * 37) % 256);
    return samples;
}

// The chunks of a file, in order, each whole (length, type, data, CRC).
std::vector<Bytes> SplitChunks(const Bytes& file)
{
    std::vector<Bytes> chunks;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = (std::uint32_t{file[at]} << 24) | (std::uint32_t{file[at + 1]} << 16) |
            (std::uint32_t{file[at + 2]} << 8) | file[at + 3];
        chunks.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at),
            file.begin() + static_cast<std::ptrdiff_t>(at + 12 + length));
        at += 12 + length;
    }
    return chunks;
}

Bytes JoinChunks(const std::vector<Bytes>& chunks)
{
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Bytes& chunk : chunks)
        file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

Bytes Chunk(const char* type, const Bytes& data)
{
    Bytes chunk;
    AppendChunk(chunk, type, data);
    return chunk;
}

// The image data of a grey picture written again as `parts` IDAT chunks of about equal size.
Bytes SplitImageData(const Bytes& file, std::size_t parts, bool emptyFirst)
{
    auto chunks = SplitChunks(file);
    const Bytes data(chunks[1].begin() + 8, chunks[1].end() - 4);
    std::vector<Bytes> idats;
    if (emptyFirst)
        idats.push_back(Chunk("IDAT", {}));
    const std::size_t step = (data.size() + parts - 1) / parts;
    for (std::size_t at = 0; at < data.size(); at += step)
        idats.push_back(Chunk("IDAT",
            Bytes(data.begin() + static_cast<std::ptrdiff_t>(at),
                data.begin() + static_cast<std::ptrdiff_t>(std::min(at + step, data.size())))));
    chunks.erase(chunks.begin() + 1);
    chunks.insert(chunks.begin() + 1, idats.begin(), idats.end());
    return JoinChunks(chunks);
}

// A file of `layout` whose image data is `zlibStream` as it stands.
Bytes WithImageData(const PngLayout& layout, const Bytes& zlibStream)
{
    auto chunks = SplitChunks(AssemblePng(layout, {}));
    chunks[chunks.size() - 2] = Chunk("IDAT", zlibStream);
    return JoinChunks(chunks);
}

// `rows` rows of the grey picture, unfiltered (the picture has 9).
Bytes RawGreyRows(std::size_t rows)
{
    const auto samples = GreySamples();
    Bytes raw;
    for (std::size_t y = 0; y < rows; ++y) {
        raw.push_back(0);
        for (std::size_t x = 0; x < 13; ++x)
            raw.push_back(static_cast<std::uint8_t>(samples[(y % 9) * 13 + x]));
    }
    return raw;
}

struct FileCase {
    const char* what;
    Bytes (*make)();
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.what;
}

// Files the direct path takes: what libpng ignores around the image data is ignored here too.
const FileCase kTaken[] = {
    {"the image data in many IDAT chunks, the first empty",
        [] { return SplitImageData(WritePng(GreyLayout(), GreySamples()), 7, true); }},
    {"bytes after the end of the zlib stream",
        [] {
            Bytes stream = Compress(RawGreyRows(9));
            stream.insert(stream.end(), {1, 2, 3, 4, 5});
            return WithImageData(GreyLayout(), stream);
        }},
    {"no IEND after the image data",
        [] {
            auto chunks = SplitChunks(WritePng(GreyLayout(), GreySamples()));
            chunks.pop_back();
            return JoinChunks(chunks);
        }},
    {"ancillary chunks before the image data, known and unknown",
        [] {
            PngLayout layout = GreyLayout();
            AppendChunk(layout.extraChunks, "tEXt", {'K', 'e', 'y', 0, 'v'});
            AppendChunk(layout.extraChunks, "quUx", {9, 9});
            AppendChunk(layout.extraChunks, "gAMA", {0, 0, 0x86, 0xA0});
            return WritePng(layout, GreySamples());
        }},
    {"a suggested palette in an RGB picture",
        [] {
            PngLayout layout{3, 2, 8, 2, false, {}};
            AppendChunk(layout.extraChunks, "PLTE", {1, 2, 3, 4, 5, 6});
            return WritePng(layout, std::vector<std::uint16_t>(18, 77));
        }},
};

class TakenPng : public ::testing::TestWithParam<FileCase> {};

TEST_P(TakenPng, IsDecodedDirectlyAsLibpngDecodesIt)
{
    ExpectDirectAsLibpng(GetParam().make(), true, GetParam().what);
}

INSTANTIATE_TEST_SUITE_P(Png, TakenPng, ::testing::ValuesIn(kTaken));

Bytes GreyWithTransparency(const Bytes& trnsChunk)
{
    auto chunks = SplitChunks(WritePng(GreyLayout(), GreySamples()));
    chunks.insert(chunks.begin() + 1, trnsChunk);
    return JoinChunks(chunks);
}

Bytes PalettePicture(const std::vector<Bytes>& chunksBeforeData, int depth = 8)
{
    PngLayout layout{5, 3, depth, 3, false, {}};
    for (const Bytes& chunk : chunksBeforeData)
        layout.extraChunks.insert(layout.extraChunks.end(), chunk.begin(), chunk.end());
    std::vector<std::uint16_t> indices(15);
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<std::uint16_t>(i % 4);
    return WritePng(layout, indices);
}

const Bytes kPalette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};

// Files libpng reads in a way of its own, or refuses where libdeflate would not: the direct path
// leaves them to libpng, and the reader gives libpng's pixels or refusal.
const FileCase kLeftToLibpng[] = {
    {"tRNS with a wrong CRC, which libpng drops",
        [] {
            Bytes trns = Chunk("tRNS", {0, 0});
            trns.back() ^= 1;
            return GreyWithTransparency(trns);
        }},
    {"a second tRNS, which libpng drops",
        [] {
            auto chunks = SplitChunks(GreyWithTransparency(Chunk("tRNS", {0, 0})));
            chunks.insert(chunks.begin() + 2, Chunk("tRNS", {0, 37}));
            return JoinChunks(chunks);
        }},
    {"tRNS before PLTE, which libpng drops",
        [] {
            return PalettePicture({Chunk("tRNS", {0, 128}), Chunk("PLTE", kPalette)});
        }},
    {"tRNS longer than the palette, which libpng drops",
        [] {
            return PalettePicture({Chunk("PLTE", kPalette), Chunk("tRNS", {0, 1, 2, 3, 4})});
        }},
    {"a palette longer than the bit depth indexes, which libpng shortens",
        [] {
            Bytes palette = kPalette;
            palette.insert(palette.end(), {7, 7, 7});
            return PalettePicture({Chunk("PLTE", palette)}, 2);
        }},
    {"an ancillary chunk with a wrong CRC, which libpng skips",
        [] {
            PngLayout layout = GreyLayout();
            AppendChunk(layout.extraChunks, "tEXt", {'K', 0, 'v'});
            layout.extraChunks.back() ^= 0x10;
            return WritePng(layout, GreySamples());
        }},
    {"a zlib header naming a 256-byte window the data looks past, which zlib refuses",
        [] {
            // Rows of 101 bytes, each the same as the one three above: deflate copies them from 303
            // bytes back.
            Bytes raw;
            for (int y = 0; y < 9; ++y) {
                raw.push_back(0);
                for (int x = 0; x < 100; ++x)
                    raw.push_back(static_cast<std::uint8_t>((x * 7 + (y % 3) * 50) ^ (x >> 2)));
            }
            Bytes stream = Compress(raw);
            stream[0] = 0x08; // CINFO 0: a window of 256 bytes
            stream[1] = static_cast<std::uint8_t>(stream[1] & 0xC0);
            stream[1] = static_cast<std::uint8_t>(stream[1] + (31 - (stream[0] * 256 + stream[1]) % 31) % 31);
            return WithImageData({100, 9, 8, 0, false, {}}, stream);
        }},
    {"more image data than the picture's rows, which libpng ignores",
        [] { return WithImageData(GreyLayout(), Compress(RawGreyRows(12))); }},
    {"a CRC error in an IDAT chunk after the end of the stream, which libpng never reads",
        [] {
            auto chunks = SplitChunks(WritePng(GreyLayout(), GreySamples()));
            Bytes extra = Chunk("IDAT", {1, 2, 3});
            extra.back() ^= 1;
            chunks.insert(chunks.begin() + 2, extra);
            return JoinChunks(chunks);
        }},
};

class LeftToLibpng : public ::testing::TestWithParam<FileCase> {};

TEST_P(LeftToLibpng, IsDecodedAsLibpngDecodesIt)
{
    const Bytes file = GetParam().make();
    EXPECT_FALSE(DecodePngDirect(file, DecodeLimits{}).has_value());
    ExpectSameAsReference(file, GetParam().what);
}

INSTANTIATE_TEST_SUITE_P(Png, LeftToLibpng, ::testing::ValuesIn(kLeftToLibpng));

} // namespace
} // namespace quorvel::imagekit::test
