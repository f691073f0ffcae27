/*
 * Turns the placed photographs into one checksummed run of bytes and back. Encoding builds the
 * payload first, because the header in front of it carries its length, and then takes the checksum
 * over header and payload together. Decoding settles magic, version, exact length and checksum
 * before it interprets the payload, and gathers the records in a local that replaces the caller's
 * only once the whole payload was read. WriteRecord and ReadRecord must list the same fields in
 * the same order.
 */
#include "core/document/placement_block.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>
#include <zlib.h>

#include "core/evaluation/traced_faces.h"

namespace quorvel {

namespace {

// Eight letters and no terminating NUL, so sizeof counts exactly the bytes that go into the file.
constexpr char kMagic[8] = {'Q', 'V', 'P', 'L', 'A', 'C', 'E', 'D'};
// Magic, version and length before the payload; the checksum after it.
constexpr std::size_t kHeaderBytes = sizeof kMagic + 4 + 4;
constexpr std::size_t kChecksumBytes = 4;
// Far beyond any path a file system takes, or any photograph's side.
constexpr uint32_t kLongestPath = 1 << 16;
// 16777216, which fits an int32_t, so the casts of width and height in ReadRecord cannot overflow.
constexpr uint32_t kLargestSide = 1 << 24;
// No drawing reaches this far: a box beyond it comes from a damaged file.
constexpr double kFarthestEdge = 1e9;

uint32_t Crc32(std::span<const uint8_t> bytes)
{
    // With a null buffer zlib returns the starting value. Each later call continues from the
    // checksum so far, so the chunks give the same result as one pass.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib counts in uInt; a block is far smaller, but the loop keeps that true for any size.
    while (!bytes.empty()) {
        const std::size_t chunk = std::min<std::size_t>(bytes.size(), 1u << 30);
        crc = crc32(crc, bytes.data(), static_cast<uInt>(chunk));
        bytes = bytes.subspan(chunk);
    }
    return static_cast<uint32_t>(crc);
}

class Writer {
public:
    void U8(uint8_t value) { m_bytes.push_back(value); }
    void U32(uint32_t value)
    {
        // Lowest byte first on any host: 0x00000102 goes out as 02 01 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    void F64(double value)
    {
        // The bit pattern is written, not a rounded text, so a double comes back exactly as it
        // was.
        const auto bits = std::bit_cast<uint64_t>(value);
        for (int shift = 0; shift < 64; shift += 8)
            m_bytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
    void Text(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size()));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    }
    void Bytes(std::span<const uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    // A reference to the bytes themselves: the encoder measures and checksums them through it and
    // finally moves them out.
    std::vector<uint8_t>& Taken() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Reads little-endian values; every read past the end, or of a value out of bounds, sets `failed`
// and returns zero, so a record is read whole and checked once.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool Failed() const { return m_failed; }
    bool AtEnd() const { return m_at == m_bytes.size(); }

    uint8_t U8()
    {
        if (!Has(1))
            return 0;
        return m_bytes[m_at++];
    }
    uint32_t U32()
    {
        if (!Has(4))
            return 0;
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t{m_bytes[m_at++]} << (8 * i);
        return value;
    }
    double F64()
    {
        if (!Has(8))
            return 0.0;
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= uint64_t{m_bytes[m_at++]} << (8 * i);
        return std::bit_cast<double>(bits);
    }
    std::string Text()
    {
        const uint32_t length = U32();
        // The length is checked before the string is made, so a damaged length cannot cause a huge
        // allocation or a read past the end.
        if (length > kLongestPath || !Has(length)) {
            m_failed = true;
            return {};
        }
        std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_at), length);
        m_at += length;
        // A path never holds a NUL: such a text is no path.
        if (text.find('\0') != std::string::npos)
            m_failed = true;
        return text;
    }
    void Fail() { m_failed = true; }

private:
    // Failure sticks: after the first one every read returns zero or an empty text and the
    // position stays put. The position never passes the end, so the subtraction cannot wrap,
    // whereas adding a large count to the position might.
    bool Has(std::size_t count)
    {
        if (m_failed || m_bytes.size() - m_at < count) {
            m_failed = true;
            return false;
        }
        return true;
    }

    std::span<const uint8_t> m_bytes;
    std::size_t m_at = 0;
    bool m_failed = false;
};

std::string RelativePath(const std::string& path, const std::filesystem::path& folder)
{
    if (folder.empty())
        return {};
    // Works on the names alone, without asking the file system: "/a/b/p.jpg" against "/a/c" gives
    // "../b/p.jpg". The result is empty when no relative path exists, as between different roots.
    const std::filesystem::path relative =
        std::filesystem::path(path).lexically_normal().lexically_relative(folder.lexically_normal());
    return relative.empty() ? std::string() : relative.generic_string();
}

void WriteRecord(Writer& out, const PlacedPhotograph& placed, const std::filesystem::path& folder)
{
    out.Text(RelativePath(placed.path, folder));
    out.Text(placed.path);
    out.U32(static_cast<uint32_t>(placed.width));
    out.U32(static_cast<uint32_t>(placed.height));
    out.F64(placed.box.left);
    out.F64(placed.box.top);
    out.F64(placed.box.right);
    out.F64(placed.box.bottom);
    out.U8(static_cast<uint8_t>(placed.camera.source));
    // ReadRecord accepts a flag of 0 only together with a focal length of exactly 0, so both
    // fields must follow from the same optional.
    out.U8(placed.camera.focalPx ? 1 : 0);
    out.F64(placed.camera.focalPx.value_or(0.0));
    out.F64(placed.camera.pitchDegrees);
}

bool IsFile(const std::filesystem::path& path)
{
    // The overload with an error code answers false for a path that cannot be examined, where the
    // other one would throw.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The file a record names: the relative path first, so that a folder moved with its photographs
// still finds them.
std::string Resolve(const std::string& relative, const std::string& absolute, const std::filesystem::path& folder)
{
    // With folder "/new", relative "img/a.jpg" and absolute "/old/img/a.jpg", the result is
    // "/new/img/a.jpg" if that file exists, else the absolute path. A record without an absolute
    // path keeps the relative one even when no file is there, as it has no other.
    if (!relative.empty() && !folder.empty()) {
        const std::filesystem::path there = (folder / relative).lexically_normal();
        if (IsFile(there) || absolute.empty())
            return there.string();
    }
    return absolute;
}

std::optional<PlacedPhotograph> ReadRecord(Reader& in, const std::filesystem::path& folder)
{
    const std::string relative = in.Text();
    const std::string absolute = in.Text();
    PlacedPhotograph placed;
    const uint32_t width = in.U32();
    const uint32_t height = in.U32();
    placed.box.left = in.F64();
    placed.box.top = in.F64();
    placed.box.right = in.F64();
    placed.box.bottom = in.F64();
    const uint8_t source = in.U8();
    const uint8_t hasFocal = in.U8();
    const double focal = in.F64();
    placed.camera.pitchDegrees = in.F64();
    if (in.Failed())
        return std::nullopt;

    const bool sized = width >= 1 && height >= 1 && width <= kLargestSide && height <= kLargestSide;
    // A flag of 0 needs a zero value, a flag of 1 a finite positive one, and any other flag is
    // refused.
    const bool focalSound = hasFocal == 0 ? focal == 0.0 : hasFocal == 1 && std::isfinite(focal) && focal > 0.0;
    // Comparisons with NaN are false, so this also refuses edges that are NaN or infinite.
    const bool boxNear = std::fabs(placed.box.left) <= kFarthestEdge && std::fabs(placed.box.top) <= kFarthestEdge &&
        std::fabs(placed.box.right) <= kFarthestEdge && std::fabs(placed.box.bottom) <= kFarthestEdge;
    const bool pitchSound = placed.camera.pitchDegrees > -90.0 && placed.camera.pitchDegrees < 90.0;
    // The source is checked as a plain number here, before it is cast to the enumeration below.
    if (!sized || (relative.empty() && absolute.empty()) || source > uint8_t(FocalSource::User) || !focalSound ||
        !pitchSound || !boxNear || !IsUsableBox(placed.box, width, height)) {
        // Returning nothing would by itself look like a building without a photograph. Failing the
        // reader makes the decoder refuse the whole block.
        in.Fail();
        return std::nullopt;
    }
    placed.path = Resolve(relative, absolute, folder);
    placed.width = static_cast<int32_t>(width);
    placed.height = static_cast<int32_t>(height);
    placed.camera.source = static_cast<FocalSource>(source);
    if (hasFocal == 1)
        placed.camera.focalPx = focal;
    return placed;
}

} // namespace

namespace {

// A placement without a size was never seen decoded (remembered by an older version, its file
// unreadable since): it cannot be read back, so it is not written.
bool Kept(const std::optional<PlacedPhotograph>& placed)
{
    return placed && placed->width > 0 && placed->height > 0;
}

} // namespace

bool PlacementRecords::Empty() const
{
    if (Kept(document))
        return false;
    for (const auto& building : buildings)
        if (Kept(building))
            return false;
    return true;
}

std::vector<uint8_t> EncodePlacementBlock(const PlacementRecords& records, const std::filesystem::path& folder)
{
    if (records.Empty())
        return {};
    Writer payload;
    // The flag and the record must hang on the same test, or the reader would take the following
    // bytes for something else.
    payload.U8(Kept(records.document) ? 1 : 0);
    if (Kept(records.document))
        WriteRecord(payload, *records.document, folder);
    // Buildings without a photograph are counted too, since a record belongs to its building by
    // position: of three buildings with only the second photographed, the entries are 0, 1 with
    // its record, and 0.
    payload.U32(static_cast<uint32_t>(records.buildings.size()));
    for (const auto& building : records.buildings) {
        payload.U8(Kept(building) ? 1 : 0);
        if (Kept(building))
            WriteRecord(payload, *building, folder);
    }

    Writer block;
    block.Bytes(std::span(reinterpret_cast<const uint8_t*>(kMagic), sizeof kMagic));
    block.U32(kPlacementBlockVersion);
    block.U32(static_cast<uint32_t>(payload.Taken().size()));
    block.Bytes(payload.Taken());
    // The checksum is computed before its own four bytes are appended, so it covers everything
    // from the magic to the end of the payload.
    block.U32(Crc32(block.Taken()));
    return std::move(block.Taken());
}

PlacementBlockStatus DecodePlacementBlock(std::span<const uint8_t> tail, const std::filesystem::path& folder,
    std::size_t buildingCount, PlacementRecords& records)
{
    if (tail.empty())
        return PlacementBlockStatus::Absent;
    // The size comes first, so that neither the comparison of the magic nor the header's reader
    // goes beyond the bytes there are.
    if (tail.size() < kHeaderBytes || std::memcmp(tail.data(), kMagic, sizeof kMagic) != 0)
        return PlacementBlockStatus::Damaged;
    Reader header(tail.subspan(sizeof kMagic, 8));
    const uint32_t version = header.U32();
    const uint32_t length = header.U32();
    // Tested before length and checksum, so that a block of another version is reported as such
    // even if the rest of it is laid out differently.
    if (version != kPlacementBlockVersion)
        return PlacementBlockStatus::UnknownVersion;
    // Exactly the rest of the file: a block cut short or followed by anything is not the one written.
    if (tail.size() - kHeaderBytes < kChecksumBytes || tail.size() - kHeaderBytes - kChecksumBytes != length)
        return PlacementBlockStatus::Damaged;
    // The length is now known to match: a payload of 5 bytes means a tail of 16 + 5 + 4 = 25, of
    // which the first 21 are checked.
    const std::span<const uint8_t> checked = tail.first(kHeaderBytes + length);
    Reader checksum(tail.subspan(checked.size()));
    if (checksum.U32() != Crc32(checked))
        return PlacementBlockStatus::Damaged;

    Reader in(checked.subspan(kHeaderBytes));
    PlacementRecords read;
    const uint8_t hasDocument = in.U8();
    if (hasDocument > 1)
        return PlacementBlockStatus::Damaged;
    if (hasDocument == 1)
        read.document = ReadRecord(in, folder);
    const uint32_t count = in.U32();
    // Also catches a document record that failed above. The count must match the archive's
    // buildings before it is used to reserve memory.
    if (in.Failed() || count != buildingCount)
        return PlacementBlockStatus::Damaged;
    read.buildings.reserve(count);
    for (uint32_t i = 0; i < count && !in.Failed(); ++i) {
        const uint8_t has = in.U8();
        if (has > 1)
            in.Fail();
        read.buildings.push_back(has == 1 ? ReadRecord(in, folder) : std::nullopt);
    }
    // Bytes left over mean that the payload does not have the expected layout, even though its
    // checksum was right.
    if (in.Failed() || !in.AtEnd())
        return PlacementBlockStatus::Damaged;
    records = std::move(read);
    return PlacementBlockStatus::Read;
}

} // namespace quorvel
