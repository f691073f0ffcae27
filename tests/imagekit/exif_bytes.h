#pragma once

// EXIF blocks made byte by byte in the tests, with exactly the tags a case names, and a JPEG given one.
// The layout is written out here rather than by a tool, so every tag is what the test says.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

} // namespace quorvel::imagekit::test
