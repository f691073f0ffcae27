#include "imagekit/exif_reader.h"

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::imagekit {
namespace {

// Far beyond any EXIF block a camera writes (a JPEG segment holds 64 KiB); libexif takes a 32-bit size.
constexpr std::size_t kMaxBlockSize = 16u << 20;
// Make and model are a few words; a longer text is not one.
constexpr std::size_t kMaxTextLength = 64;

struct ExifDataRelease {
    void operator()(ExifData* data) const noexcept { exif_data_unref(data); }
};

class Entries {
public:
    explicit Entries(ExifData* data) : m_data(data), m_order(exif_data_get_byte_order(data)) {}

    // The entry with `tag` in the directory `first`, else in `second`; only one whose bytes hold at
    // least one value of its format.
    ExifEntry* Find(ExifTag tag, ExifIfd first, std::optional<ExifIfd> second = std::nullopt) const
    {
        ExifEntry* entry = exif_content_get_entry(m_data->ifd[first], tag);
        if (entry == nullptr && second)
            entry = exif_content_get_entry(m_data->ifd[*second], tag);
        if (entry == nullptr || entry->data == nullptr || entry->components == 0 ||
            entry->size < exif_format_get_size(entry->format))
            return nullptr;
        return entry;
    }

    // A whole number stored as a byte, a short or a long.
    std::optional<std::uint32_t> Whole(const ExifEntry* entry) const
    {
        if (entry == nullptr)
            return std::nullopt;
        switch (entry->format) {
        case EXIF_FORMAT_BYTE:
            return entry->data[0];
        case EXIF_FORMAT_SHORT:
            return exif_get_short(entry->data, m_order);
        case EXIF_FORMAT_LONG:
            return exif_get_long(entry->data, m_order);
        default:
            return std::nullopt;
        }
    }

    // A positive number stored as a fraction (or, by some writers, as a whole number); zero and a zero
    // denominator, which EXIF uses for "unknown", are none.
    std::optional<double> Positive(const ExifEntry* entry) const
    {
        if (entry == nullptr)
            return std::nullopt;
        double value = 0;
        if (entry->format == EXIF_FORMAT_RATIONAL) {
            const ExifRational r = exif_get_rational(entry->data, m_order);
            if (r.denominator == 0)
                return std::nullopt;
            value = static_cast<double>(r.numerator) / r.denominator;
        } else if (entry->format == EXIF_FORMAT_SRATIONAL) {
            const ExifSRational r = exif_get_srational(entry->data, m_order);
            if (r.denominator == 0)
                return std::nullopt;
            value = static_cast<double>(r.numerator) / r.denominator;
        } else if (const std::optional<std::uint32_t> whole = Whole(entry)) {
            value = *whole;
        }
        if (!(value > 0))
            return std::nullopt;
        return value;
    }

    std::optional<std::uint32_t> PositiveWhole(const ExifEntry* entry) const
    {
        const std::optional<std::uint32_t> value = Whole(entry);
        if (!value || *value == 0)
            return std::nullopt;
        return value;
    }

    // An ASCII text up to its first NUL, without trailing blanks.
    static std::string Text(const ExifEntry* entry)
    {
        if (entry == nullptr || entry->format != EXIF_FORMAT_ASCII)
            return {};
        std::string text;
        for (unsigned i = 0; i < entry->size && entry->data[i] != 0 && text.size() < kMaxTextLength; ++i) {
            const unsigned char c = entry->data[i];
            text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }

private:
    ExifData* m_data;
    ExifByteOrder m_order;
};

} // namespace

Camera ReadExif(std::span<const std::uint8_t> block)
{
    Camera camera;
    if (block.size() < 8 || block.size() > kMaxBlockSize)
        return camera;
    const std::unique_ptr<ExifData, ExifDataRelease> data(exif_data_new());
    if (!data)
        return camera;
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // libexif reads a block that starts with the APP1 segment's "Exif\0\0".
    std::vector<unsigned char> segment{'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), block.begin(), block.end());
    exif_data_load_data(data.get(), segment.data(), static_cast<unsigned int>(segment.size()));

    const Entries entries(data.get());
    const std::optional<std::uint32_t> orientation = entries.Whole(entries.Find(EXIF_TAG_ORIENTATION, EXIF_IFD_0));
    if (orientation && *orientation >= 1 && *orientation <= 8)
        camera.orientation = static_cast<int>(*orientation);
    camera.make = Entries::Text(entries.Find(EXIF_TAG_MAKE, EXIF_IFD_0));
    camera.model = Entries::Text(entries.Find(EXIF_TAG_MODEL, EXIF_IFD_0));
    // The lens values belong to the EXIF directory; some writers put them in the main one.
    const auto lens = [&entries](ExifTag tag) { return entries.Find(tag, EXIF_IFD_EXIF, EXIF_IFD_0); };
    camera.focalLengthMm = entries.Positive(lens(EXIF_TAG_FOCAL_LENGTH));
    camera.focalLength35mm = entries.PositiveWhole(lens(EXIF_TAG_FOCAL_LENGTH_IN_35MM_FILM));
    camera.focalPlaneXResolution = entries.Positive(lens(EXIF_TAG_FOCAL_PLANE_X_RESOLUTION));
    camera.focalPlaneYResolution = entries.Positive(lens(EXIF_TAG_FOCAL_PLANE_Y_RESOLUTION));
    camera.focalPlaneResolutionUnit = entries.PositiveWhole(lens(EXIF_TAG_FOCAL_PLANE_RESOLUTION_UNIT));
    camera.recordedWidth = entries.PositiveWhole(lens(EXIF_TAG_PIXEL_X_DIMENSION));
    camera.recordedHeight = entries.PositiveWhole(lens(EXIF_TAG_PIXEL_Y_DIMENSION));
    return camera;
}

} // namespace quorvel::imagekit
