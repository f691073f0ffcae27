#pragma once

// Photographs made byte by byte in the tests: an EXIF block with exactly the tags a case names, small
// pictures in JPEG, PNG, lossless WebP and TIFF, and the block put where each container keeps it. The
// EXIF layout is written out here rather than by a tool, so every tag is what the test says.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <webp/encode.h>
#include <zlib.h>

#include <jpeglib.h>

namespace quorvel::imagekit::test {

using Bytes = std::vector<std::uint8_t>;

// ------------------------------------------------------------------ TIFF directories

// TIFF field types.
inline constexpr std::uint16_t kAscii = 2, kShort = 3, kLong = 4, kRational = 5;

struct TiffField {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    Bytes value; // little-endian, count values of the type
};

inline void PutLe(Bytes& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void PutBe(Bytes& out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline TiffField ShortField(std::uint16_t tag, std::uint16_t value)
{
    Bytes bytes;
    PutLe(bytes, value, 2);
    return {tag, kShort, 1, bytes};
}

inline TiffField LongField(std::uint16_t tag, std::uint32_t value)
{
    Bytes bytes;
    PutLe(bytes, value, 4);
    return {tag, kLong, 1, bytes};
}

inline TiffField RationalField(std::uint16_t tag, std::uint32_t numerator, std::uint32_t denominator)
{
    Bytes bytes;
    PutLe(bytes, numerator, 4);
    PutLe(bytes, denominator, 4);
    return {tag, kRational, 1, bytes};
}

inline TiffField AsciiField(std::uint16_t tag, const std::string& text)
{
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return {tag, kAscii, static_cast<std::uint32_t>(bytes.size()), bytes};
}

// The bytes a directory at `offset` of its file takes: the count, the fields (sorted by tag, as TIFF
// wants), no next directory, then the values longer than four bytes.
inline std::size_t DirectorySize(const std::vector<TiffField>& fields)
{
    std::size_t size = 2 + 12 * fields.size() + 4;
    for (const TiffField& field : fields)
        if (field.value.size() > 4)
            size += field.value.size() + (field.value.size() & 1);
    return size;
}

inline void WriteDirectory(Bytes& out, std::vector<TiffField> fields)
{
    std::sort(fields.begin(), fields.end(), [](const TiffField& a, const TiffField& b) { return a.tag < b.tag; });
    const std::size_t data = out.size() + 2 + 12 * fields.size() + 4;
    PutLe(out, fields.size(), 2);
    Bytes values;
    for (const TiffField& field : fields) {
        PutLe(out, field.tag, 2);
        PutLe(out, field.type, 2);
        PutLe(out, field.count, 4);
        if (field.value.size() <= 4) {
            Bytes inline4 = field.value;
            inline4.resize(4, 0);
            out.insert(out.end(), inline4.begin(), inline4.end());
        } else {
            PutLe(out, data + values.size(), 4);
            values.insert(values.end(), field.value.begin(), field.value.end());
            if (values.size() & 1)
                values.push_back(0);
        }
    }
    PutLe(out, 0, 4);
    out.insert(out.end(), values.begin(), values.end());
}

// ------------------------------------------------------------------ EXIF blocks

// The tags a test gives a photograph; an unset one is left out of the block.
struct ExifTags {
    std::optional<std::uint16_t> orientation;
    std::string make;
    std::string model;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> focalLength; // a fraction, in mm
    std::optional<std::uint16_t> focalLength35mm;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> focalPlaneX; // pixels per unit, a fraction
    std::optional<std::pair<std::uint32_t, std::uint32_t>> focalPlaneY;
    std::optional<std::uint16_t> focalPlaneUnit;
    std::optional<std::uint32_t> pixelX;
    std::optional<std::uint32_t> pixelY;
};

// A little-endian EXIF block from its TIFF header on: the main directory (orientation, make, model and
// the pointer to the EXIF directory) and the EXIF directory with the lens values.
inline Bytes ExifBlock(const ExifTags& tags)
{
    std::vector<TiffField> lens;
    if (tags.focalLength)
        lens.push_back(RationalField(0x920A, tags.focalLength->first, tags.focalLength->second));
    if (tags.pixelX)
        lens.push_back(LongField(0xA002, *tags.pixelX));
    if (tags.pixelY)
        lens.push_back(LongField(0xA003, *tags.pixelY));
    if (tags.focalPlaneX)
        lens.push_back(RationalField(0xA20E, tags.focalPlaneX->first, tags.focalPlaneX->second));
    if (tags.focalPlaneY)
        lens.push_back(RationalField(0xA20F, tags.focalPlaneY->first, tags.focalPlaneY->second));
    if (tags.focalPlaneUnit)
        lens.push_back(ShortField(0xA210, *tags.focalPlaneUnit));
    if (tags.focalLength35mm)
        lens.push_back(ShortField(0xA405, *tags.focalLength35mm));

    std::vector<TiffField> main;
    if (!tags.make.empty())
        main.push_back(AsciiField(0x010F, tags.make));
    if (!tags.model.empty())
        main.push_back(AsciiField(0x0110, tags.model));
    if (tags.orientation)
        main.push_back(ShortField(0x0112, *tags.orientation));
    if (!lens.empty())
        main.push_back(LongField(0x8769, 0)); // the EXIF directory's offset, set below

    Bytes out{'I', 'I', 42, 0};
    PutLe(out, 8, 4);
    if (!lens.empty())
        main.back() = LongField(0x8769, static_cast<std::uint32_t>(8 + DirectorySize(main)));
    WriteDirectory(out, main);
    if (!lens.empty())
        WriteDirectory(out, lens);
    return out;
}

// ------------------------------------------------------------------ pictures

// Pixels as the kit gives them: 0xAARRGGBB, rows top-down.
struct Pixels {
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint32_t> argb;
};

// Each pixel made a square of `side` pixels (so that a lossy codec keeps its colour in the middle).
inline Pixels Enlarged(const Pixels& picture, std::uint32_t side)
{
    Pixels out{picture.width * side, picture.height * side, {}};
    out.argb.resize(std::size_t{out.width} * out.height);
    for (std::uint32_t y = 0; y < out.height; ++y)
        for (std::uint32_t x = 0; x < out.width; ++x)
            out.argb[std::size_t{y} * out.width + x] = picture.argb[std::size_t{y / side} * picture.width + x / side];
    return out;
}

inline std::uint8_t Channel(std::uint32_t argb, int shift)
{
    return static_cast<std::uint8_t>(argb >> shift);
}

// Baseline JPEG, every component at full resolution, so that colours stay where they were put.
inline Bytes EncodeJpeg(const Pixels& picture, int quality = 98)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = picture.width;
    cinfo.image_height = picture.height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    for (int c = 0; c < 3; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t{picture.width} * 3);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const std::uint32_t p = picture.argb[std::size_t{y} * picture.width + x];
            row[3 * x] = Channel(p, 16);
            row[3 * x + 1] = Channel(p, 8);
            row[3 * x + 2] = Channel(p, 0);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

inline void PutPngChunk(Bytes& out, const char* type, const Bytes& data)
{
    PutBe(out, data.size(), 4);
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe(out, crc32(0, &out[start], static_cast<uInt>(out.size() - start)), 4);
}

// 8-bit RGB PNG; with `exif`, an eXIf chunk after the header.
inline Bytes EncodePng(const Pixels& picture, const std::optional<Bytes>& exif = std::nullopt)
{
    Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    PutBe(header, picture.width, 4);
    PutBe(header, picture.height, 4);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutPngChunk(out, "IHDR", header);
    if (exif)
        PutPngChunk(out, "eXIf", *exif);
    Bytes raw;
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        raw.push_back(0);
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const std::uint32_t p = picture.argb[std::size_t{y} * picture.width + x];
            raw.insert(raw.end(), {Channel(p, 16), Channel(p, 8), Channel(p, 0)});
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    PutPngChunk(out, "IDAT", packed);
    PutPngChunk(out, "IEND", {});
    return out;
}

// Lossless WebP (keeping the alpha of each pixel); with `exif`, the extended layout with an EXIF chunk.
inline Bytes EncodeWebpLossless(const Pixels& picture, const std::optional<Bytes>& exif = std::nullopt)
{
    std::vector<std::uint8_t> bgra(picture.argb.size() * 4);
    for (std::size_t i = 0; i < picture.argb.size(); ++i) {
        const std::uint32_t p = picture.argb[i];
        bgra[4 * i] = Channel(p, 0);
        bgra[4 * i + 1] = Channel(p, 8);
        bgra[4 * i + 2] = Channel(p, 16);
        bgra[4 * i + 3] = Channel(p, 24);
    }
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeLosslessBGRA(bgra.data(), static_cast<int>(picture.width),
        static_cast<int>(picture.height), static_cast<int>(picture.width * 4), &encoded);
    Bytes simple(encoded, encoded + size);
    WebPFree(encoded);
    if (!exif)
        return simple;
    // RIFF size, "WEBP", then the VP8X chunk (EXIF flag, and the alpha flag for a picture with alpha),
    // the picture's own chunk from the simple file, and the EXIF chunk.
    bool alpha = false;
    for (const std::uint32_t p : picture.argb)
        alpha = alpha || (p >> 24) != 0xFF;
    Bytes body{'W', 'E', 'B', 'P', 'V', 'P', '8', 'X'};
    PutLe(body, 10, 4);
    body.push_back(static_cast<std::uint8_t>(0x08 | (alpha ? 0x10 : 0)));
    body.insert(body.end(), {0, 0, 0});
    PutLe(body, picture.width - 1, 3);
    PutLe(body, picture.height - 1, 3);
    body.insert(body.end(), simple.begin() + 12, simple.end());
    body.insert(body.end(), {'E', 'X', 'I', 'F'});
    PutLe(body, exif->size(), 4);
    body.insert(body.end(), exif->begin(), exif->end());
    if (exif->size() & 1)
        body.push_back(0);
    Bytes out{'R', 'I', 'F', 'F'};
    PutLe(out, body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// An APP1 "Exif" segment right after the start of a JPEG.
inline Bytes WithJpegExif(const Bytes& jpeg, const Bytes& exif)
{
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), {0xFF, 0xE1});
    PutBe(out, 2 + 6 + exif.size(), 2);
    out.insert(out.end(), {'E', 'x', 'i', 'f', 0, 0});
    out.insert(out.end(), exif.begin(), exif.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// An uncompressed 8-bit RGB TIFF with its own orientation tag.
inline Bytes EncodeTiff(const Pixels& picture, std::uint16_t orientation)
{
    Bytes pixels;
    for (const std::uint32_t p : picture.argb)
        pixels.insert(pixels.end(), {Channel(p, 16), Channel(p, 8), Channel(p, 0)});
    Bytes bits;
    for (int i = 0; i < 3; ++i)
        PutLe(bits, 8, 2);
    std::vector<TiffField> fields{
        LongField(256, picture.width),
        LongField(257, picture.height),
        {258, kShort, 3, bits},
        ShortField(259, 1),
        ShortField(262, 2),
        LongField(273, 0), // the pixels' offset, set below
        ShortField(274, orientation),
        ShortField(277, 3),
        LongField(278, picture.height),
        LongField(279, static_cast<std::uint32_t>(pixels.size())),
        ShortField(284, 1),
    };
    fields[5] = LongField(273, static_cast<std::uint32_t>(8 + DirectorySize(fields)));
    Bytes out{'I', 'I', 42, 0};
    PutLe(out, 8, 4);
    WriteDirectory(out, fields);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

} // namespace quorvel::imagekit::test
