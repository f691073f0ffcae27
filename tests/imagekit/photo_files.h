#pragma once

// Small pictures made in the tests: JPEG, PNG, lossless WebP and TIFF, with an EXIF block (exif_bytes.h)
// where each container keeps it, or TIFF's own orientation tag.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <webp/encode.h>
#include <zlib.h>

#include <jpeglib.h>

#include "exif_bytes.h"

namespace quorvel::imagekit::test {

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
