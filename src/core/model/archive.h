#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/geometry.h"
#include "core/model/serializable.h"

namespace quorvel {

// Writes the object-archive byte format of document files: little-endian numbers, counted strings,
// and class tags with one index counter over the whole file.
class ArchiveWriter {
public:
    void WriteUInt8(uint8_t value) { m_bytes.push_back(value); }
    void WriteUInt16(uint16_t value);
    void WriteUInt32(uint32_t value);
    void WriteInt32(int32_t value) { WriteUInt32(static_cast<uint32_t>(value)); }
    void WriteFloat(float value);
    void WriteRect(const Rect& rect);
    // The bytes of `text` as they are (code page 932), behind their length prefix.
    void WriteString(std::string_view text);
    void WriteCount(std::size_t count);
    // Class tag (or the short tag of a class written before), then the object's own fields.
    void WriteObject(const Serializable& object);

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_bytes); }
    void Reserve(std::size_t bytes) { m_bytes.reserve(bytes); }

private:
    std::vector<uint8_t> m_bytes;
    std::vector<std::pair<const ClassRecord*, uint32_t>> m_classIndices;
    uint32_t m_nextIndex = 1;
};

// Why a document file could not be read.
enum class ArchiveErrorKind {
    UnexpectedFormat, // the bytes are not a document of the known classes
    TooLarge, // more objects than the format can number, or copies beyond what the file's size justifies
};

class ArchiveError : public std::runtime_error {
public:
    ArchiveError(ArchiveErrorKind kind, std::size_t offset, const std::string& detail) :
        std::runtime_error(detail),
        m_kind(kind),
        m_offset(offset)
    {}

    ArchiveErrorKind Kind() const { return m_kind; }
    // Byte offset in the file at which the fault was found.
    std::size_t Offset() const { return m_offset; }

private:
    ArchiveErrorKind m_kind;
    std::size_t m_offset;
};

// Reads the object-archive format. Every read checks that the bytes are there; nothing is
// allocated for a count or a length before the bytes that it claims have been seen. A reference back
// to an object gives a copy of it, and the copies together may take no more than kMaxCopiesPerByte
// times the file's own bytes: a few bytes of references must not copy a large building without end.
// Faults throw ArchiveError, with the offset of the field at fault.
class ArchiveReader {
public:
    static constexpr std::size_t kMaxCopiesPerByte = 16;

    ArchiveReader(std::span<const uint8_t> bytes, std::span<const ClassRecord* const> knownClasses);

    uint8_t ReadUInt8();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
    float ReadFloat();
    Rect ReadRect();
    std::string ReadString();
    uint32_t ReadCount();
    // Reads a tag and, for a new object, its fields. A null tag gives null. A reference back to an
    // object read earlier gives a copy of that object.
    std::unique_ptr<Serializable> ReadObject();

    std::size_t Offset() const { return m_offset; }
    std::size_t Remaining() const { return m_bytes.size() - m_offset; }

    // Refuses the file as not a document, at the current offset or at `offset`.
    [[noreturn]] void Fail(const std::string& detail) const;
    [[noreturn]] void FailAt(std::size_t offset, const std::string& detail) const;

private:
    struct Entry {
        const ClassRecord* record = nullptr; // set for class entries
        const Serializable* object = nullptr; // set for object entries
        bool complete = false; // the object's fields have all been read
        std::size_t cost = 0; // for a complete object: its bytes in the file, and the copies made inside it
    };

    void Need(std::size_t count) const;
    const ClassRecord* ReadClassRecord();
    void AddEntry(Entry entry);

    std::span<const uint8_t> m_bytes;
    std::span<const ClassRecord* const> m_knownClasses;
    std::size_t m_offset = 0;
    std::size_t m_copied = 0; // what the copies made so far would have cost as bytes of the file
    std::vector<Entry> m_entries{Entry{}}; // index 0 stands for null
};

// Reads a count and then that many objects of the classes `accepts` allows, appending each to
// `out` as a T. Null entries are skipped: the lists the document keeps hold no nulls.
template <typename T, typename Accepts>
void ReadObjectList(ArchiveReader& ar, std::vector<std::unique_ptr<T>>& out, Accepts accepts)
{
    const uint32_t count = ar.ReadCount();
    for (uint32_t i = 0; i < count; ++i) {
        const std::size_t at = ar.Offset();
        std::unique_ptr<Serializable> object = ar.ReadObject();
        if (!object)
            continue;
        T* typed = dynamic_cast<T*>(object.get());
        if (typed == nullptr || !accepts(*typed))
            throw ArchiveError(ArchiveErrorKind::UnexpectedFormat, at,
                "an object of class " + std::string(object->GetRuntimeClass().name) +
                    " stands where it does not belong");
        object.release();
        out.emplace_back(typed);
    }
}

template <typename T> void WriteObjectList(ArchiveWriter& ar, const std::vector<std::unique_ptr<T>>& list)
{
    ar.WriteCount(list.size());
    for (const auto& object : list)
        ar.WriteObject(*object);
}

} // namespace quorvel
