#pragma once

// PNG files made by hand for the tests, and libpng's own reading of a file as the reference its
// decoders must match.
#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>
#include <zlib.h>

#include <gtest/gtest.h>
#include <png.h>

#include "imagekit/png_reader.h"
#include "imagekit/raster.h"

namespace quorvel::imagekit::test {

using Bytes = std::vector<std::uint8_t>;

// ------------------------------------------------------------------ the reference decoder

struct MemoryInput {
    const Bytes* file;
    std::size_t offset;
};

inline void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (length > input->file->size() - input->offset)
        png_error(png, "truncated");
    std::memcpy(out, input->file->data() + input->offset, length);
    input->offset += length;
}

inline void IgnoreWarning(png_structp, png_const_charp)
{}

// Expands every pixel to 8-bit RGBA in libpng, in byte order R G B A, interlaced files included.
inline bool DecodeToRgba(
    png_structp png, png_infop info, std::vector<png_byte>& rgba, png_uint_32& width, png_uint_32& height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    rgba.assign(std::size_t{width} * height * 4, 0);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, rgba.data() + std::size_t{y} * width * 4, nullptr);
    }
    return true;
}

// The pixels libpng's transformations give, or nothing when libpng refuses the file.
inline std::optional<std::vector<std::uint32_t>> ReferenceDecode(const Bytes& file)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnoreWarning);
    png_infop info = png_create_info_struct(png);
    MemoryInput input{&file, 0};
    png_set_read_fn(png, &input, ReadFromMemory);
    std::vector<png_byte> rgba;
    png_uint_32 width = 0, height = 0;
    const bool ok =
        file.size() >= 8 && png_sig_cmp(file.data(), 0, 8) == 0 && DecodeToRgba(png, info, rgba, width, height);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        return std::nullopt;
    std::vector<std::uint32_t> pixels(std::size_t{width} * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const png_byte* p = &rgba[4 * i];
        pixels[i] = p[3] == 255 ? OpaquePixel(p[0], p[1], p[2]) : OverWhite(p[0], p[1], p[2], p[3]);
    }
    return pixels;
}

// The reader and the reference agree: both refuse the file, or both give the same pixels.
inline void ExpectSameAsReference(const Bytes& file, const std::string& what)
{
    const DecodeOutcome outcome = DecodePng(file, DecodeLimits{});
    const auto reference = ReferenceDecode(file);
    ASSERT_EQ(outcome.Ok(), reference.has_value()) << what << ": " << outcome.detail;
    if (!reference)
        return;
    const std::size_t count = std::size_t{outcome.raster.Width()} * outcome.raster.Height();
    ASSERT_EQ(count, reference->size()) << what;
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(outcome.raster.Data()[i], (*reference)[i])
            << what << ": pixel " << i % outcome.raster.Width() << "," << i / outcome.raster.Width();
    }
}

// ------------------------------------------------------------------ writing test files by hand

inline void AppendBigEndian(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void AppendChunk(Bytes& out, const char* type, const Bytes& data)
{
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    AppendBigEndian(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(data.size() + 4))));
}

inline Bytes Compress(const Bytes& raw)
{
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    out.resize(size);
    return out;
}

inline constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};

struct PngLayout {
    std::uint32_t width;
    std::uint32_t height;
    int depth;
    int colorType;
    bool interlaced;
    Bytes extraChunks; // whole chunks between IHDR and IDAT (PLTE, tRNS, gAMA...)
};

inline Bytes AssemblePng(const PngLayout& layout, const Bytes& raw);

// The PNG row filter `type` applied to `line`, the row above being `above` (empty for the first row of
// a picture or pass), worked out from the definitions: each byte less its predictor.
inline Bytes FilterLine(int type, const Bytes& line, const Bytes& above, std::size_t pixelBytes)
{
    Bytes out(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const int a = i >= pixelBytes ? line[i - pixelBytes] : 0;
        const int b = above.empty() ? 0 : above[i];
        const int c = i >= pixelBytes && !above.empty() ? above[i - pixelBytes] : 0;
        int predictor = 0;
        if (type == 1) {
            predictor = a;
        } else if (type == 2) {
            predictor = b;
        } else if (type == 3) {
            predictor = (a + b) / 2;
        } else if (type == 4) {
            const int p = a + b - c;
            const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        out[i] = static_cast<std::uint8_t>(line[i] - predictor);
    }
    return out;
}

// `samples` holds width * height * channels values; the rows are written pass by pass when
// interlaced, sub-byte samples packed from the high bits down, and filtered with each of the five
// filters in turn, row after row.
inline Bytes WritePng(const PngLayout& layout, const std::vector<std::uint16_t>& samples)
{
    const int channels = kChannels[layout.colorType];
    const std::size_t pixelBytes = std::max(1, channels * layout.depth / 8);
    Bytes raw;
    Bytes above;
    int rowsWritten = 0;
    const auto appendLine = [&](std::uint32_t y, std::uint32_t x0, std::uint32_t dx) {
        if (x0 >= layout.width)
            return;
        Bytes line;
        int bits = 0;
        std::uint32_t pending = 0;
        for (std::uint32_t x = x0; x < layout.width; x += dx) {
            for (int c = 0; c < channels; ++c) {
                const std::uint16_t v = samples[(std::size_t{y} * layout.width + x) * channels + c];
                if (layout.depth == 16) {
                    line.push_back(static_cast<std::uint8_t>(v >> 8));
                    line.push_back(static_cast<std::uint8_t>(v));
                } else {
                    pending = (pending << layout.depth) | v;
                    bits += layout.depth;
                    if (bits == 8) {
                        line.push_back(static_cast<std::uint8_t>(pending));
                        pending = 0;
                        bits = 0;
                    }
                }
            }
        }
        if (bits > 0)
            line.push_back(static_cast<std::uint8_t>(pending << (8 - bits)));
        const int filter = rowsWritten++ % 5;
        raw.push_back(static_cast<std::uint8_t>(filter));
        const Bytes filtered = FilterLine(filter, line, above, pixelBytes);
        raw.insert(raw.end(), filtered.begin(), filtered.end());
        above = line;
    };
    if (layout.interlaced) {
        constexpr std::uint32_t kPasses[7][4] = {
            {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : kPasses) {
            above.clear();
            for (std::uint32_t y = p[1]; y < layout.height; y += p[3])
                appendLine(y, p[0], p[2]);
        }
    } else {
        for (std::uint32_t y = 0; y < layout.height; ++y)
            appendLine(y, 0, 1);
    }
    return AssemblePng(layout, raw);
}

// The file around `raw`, the filtered rows as deflate will hold them.
inline Bytes AssemblePng(const PngLayout& layout, const Bytes& raw)
{
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendBigEndian(header, layout.width);
    AppendBigEndian(header, layout.height);
    header.insert(header.end(),
        {static_cast<std::uint8_t>(layout.depth), static_cast<std::uint8_t>(layout.colorType), 0, 0,
            static_cast<std::uint8_t>(layout.interlaced ? 1 : 0)});
    AppendChunk(file, "IHDR", header);
    file.insert(file.end(), layout.extraChunks.begin(), layout.extraChunks.end());
    AppendChunk(file, "IDAT", Compress(raw));
    AppendChunk(file, "IEND", {});
    return file;
}

// A small deterministic generator (xorshift), so that every run tests the same pictures.
class Samples {
public:
    std::uint32_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }

private:
    std::uint32_t m_state = 2463534242u;
};

inline Bytes TwoByteValues(std::initializer_list<std::uint16_t> values)
{
    Bytes out;
    for (const std::uint16_t v : values) {
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

// One picture per variant: random samples, with a few taken from a small set so that the transparent
// colour of tRNS, the extremes and (for palettes) indices past a short palette all occur.
inline Bytes MakeVariant(
    int colorType, int depth, bool interlaced, std::uint32_t width, std::uint32_t height, int variant)
{
    Samples random;
    const std::uint32_t max = (1u << depth) - 1;
    const int channels = kChannels[colorType];
    std::vector<std::uint16_t> samples(std::size_t{width} * height * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::uint32_t r = random.Next();
        const std::uint32_t pick[4] = {0, max, max / 2, r % (max + 1)};
        samples[i] = static_cast<std::uint16_t>((r >> 8) % 3 == 0 ? pick[(r >> 12) % 4] : (r >> 4) % (max + 1));
    }
    PngLayout layout{width, height, depth, colorType, interlaced, {}};
    // Grey and RGB: the first pixel's colour is transparent; variant 2 also sets bits above the depth,
    // which libpng ignores for 8 bits and fewer.
    const std::uint16_t above = variant == 2 && depth < 16 ? 0x100 : 0;
    if (colorType == 0 && variant > 0)
        AppendChunk(layout.extraChunks, "tRNS", TwoByteValues({static_cast<std::uint16_t>(samples[0] | above)}));
    if (colorType == 2 && variant > 0) {
        AppendChunk(layout.extraChunks, "tRNS",
            TwoByteValues({static_cast<std::uint16_t>(samples[0] | above),
                static_cast<std::uint16_t>(samples[1] | above), static_cast<std::uint16_t>(samples[2] | above)}));
    }
    if (colorType == 3) {
        // Variant 1: a palette of a third of the indices (the others are black); both: tRNS for some.
        const std::uint32_t entries = variant == 1 ? (max + 1) / 3 + 1 : max + 1;
        Bytes palette(3 * entries), alpha(entries / 2 + 1);
        for (auto& b : palette)
            b = static_cast<std::uint8_t>(random.Next());
        for (std::size_t i = 0; i < alpha.size(); ++i)
            alpha[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : random.Next());
        AppendChunk(layout.extraChunks, "PLTE", palette);
        AppendChunk(layout.extraChunks, "tRNS", alpha);
    }
    // A gamma and an sRGB chunk change nothing: the reader leaves the samples uncorrected.
    if (variant == 1)
        AppendChunk(layout.extraChunks, "gAMA", {0, 0, 0x86, 0xA0});
    return WritePng(layout, samples);
}

inline std::vector<std::filesystem::path> PngCorpus()
{
    std::vector<std::filesystem::path> files;
    for (const char* folder :
        {QUORVEL_IMAGE_DATA_DIR, QUORVEL_IMAGE_DATA_DIR "/crashers/png", QUORVEL_PNG_CORPUS_DIR}) {
        std::error_code code;
        for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name != "MUST_LOAD" &&
                (entry.path().extension() == ".png" || std::string(folder) != QUORVEL_IMAGE_DATA_DIR))
                files.push_back(entry.path());
        }
    }
    return files;
}

inline Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A chunk's data changed after it was written: its CRC is mended, so only the deflate stream's own
// checks (and the header's) can find the fault.
inline Bytes ChangeByte(Bytes file, std::size_t offset, std::uint8_t mask)
{
    std::size_t chunk = 8;
    while (chunk + 12 <= file.size()) {
        const std::uint32_t length = (std::uint32_t{file[chunk]} << 24) | (std::uint32_t{file[chunk + 1]} << 16) |
            (std::uint32_t{file[chunk + 2]} << 8) | file[chunk + 3];
        if (offset >= chunk + 8 && offset < chunk + 8 + length) {
            file[offset] ^= mask;
            const auto crc = static_cast<std::uint32_t>(crc32(0, file.data() + chunk + 4, length + 4));
            for (int i = 0; i < 4; ++i)
                file[chunk + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
            break;
        }
        chunk += 12 + length;
    }
    return file;
}

} // namespace quorvel::imagekit::test
