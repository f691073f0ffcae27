#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvel::imagekit {

// A cursor over a file held in memory. Every read checks the bounds and reports false instead of
// reading past the end, so a reader can never touch a byte the file does not have.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t Size() const { return m_bytes.size(); }
    std::size_t Offset() const { return m_offset; }
    std::size_t Remaining() const { return m_bytes.size() - m_offset; }

    bool Seek(std::size_t offset)
    {
        if (offset > m_bytes.size())
            return false;
        m_offset = offset;
        return true;
    }
    bool Skip(std::size_t count) { return count <= Remaining() && Seek(m_offset + count); }

    bool U8(std::uint8_t& value)
    {
        if (Remaining() < 1)
            return false;
        value = m_bytes[m_offset++];
        return true;
    }
    bool U16le(std::uint16_t& value)
    {
        if (Remaining() < 2)
            return false;
        value = static_cast<std::uint16_t>(m_bytes[m_offset] | (m_bytes[m_offset + 1] << 8));
        m_offset += 2;
        return true;
    }
    bool U32le(std::uint32_t& value)
    {
        if (Remaining() < 4)
            return false;
        value = static_cast<std::uint32_t>(m_bytes[m_offset]) |
            (static_cast<std::uint32_t>(m_bytes[m_offset + 1]) << 8) |
            (static_cast<std::uint32_t>(m_bytes[m_offset + 2]) << 16) |
            (static_cast<std::uint32_t>(m_bytes[m_offset + 3]) << 24);
        m_offset += 4;
        return true;
    }
    bool S32le(std::int32_t& value)
    {
        std::uint32_t raw = 0;
        if (!U32le(raw))
            return false;
        value = static_cast<std::int32_t>(raw);
        return true;
    }
    // Points `out` at the next `count` bytes and moves past them.
    bool Bytes(std::size_t count, const std::uint8_t*& out)
    {
        if (count > Remaining())
            return false;
        out = m_bytes.data() + m_offset;
        m_offset += count;
        return true;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset = 0;
};

} // namespace quorvel::imagekit
