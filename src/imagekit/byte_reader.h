#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvel::imagekit {

// A cursor over a file held in memory. Every read checks the bounds and reports false instead of
// reading past the end, so a reader can never touch a byte the file does not have.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return bytes_.size() - offset_; }

    bool seek(std::size_t offset)
    {
        if (offset > bytes_.size())
            return false;
        offset_ = offset;
        return true;
    }
    bool skip(std::size_t count) { return count <= remaining() && seek(offset_ + count); }

    bool u8(std::uint8_t& value)
    {
        if (remaining() < 1)
            return false;
        value = bytes_[offset_++];
        return true;
    }
    bool u16le(std::uint16_t& value)
    {
        if (remaining() < 2)
            return false;
        value = static_cast<std::uint16_t>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
        offset_ += 2;
        return true;
    }
    bool u32le(std::uint32_t& value)
    {
        if (remaining() < 4)
            return false;
        value = static_cast<std::uint32_t>(bytes_[offset_]) | (static_cast<std::uint32_t>(bytes_[offset_ + 1]) << 8) |
            (static_cast<std::uint32_t>(bytes_[offset_ + 2]) << 16) |
            (static_cast<std::uint32_t>(bytes_[offset_ + 3]) << 24);
        offset_ += 4;
        return true;
    }
    bool s32le(std::int32_t& value)
    {
        std::uint32_t raw = 0;
        if (!u32le(raw))
            return false;
        value = static_cast<std::int32_t>(raw);
        return true;
    }
    // Points `out` at the next `count` bytes and moves past them.
    bool bytes(std::size_t count, const std::uint8_t*& out)
    {
        if (count > remaining())
            return false;
        out = bytes_.data() + offset_;
        offset_ += count;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

} // namespace quorvel::imagekit
