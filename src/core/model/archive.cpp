/*
 * Turns objects into a flat byte stream and rebuilds them from it. Classes and objects draw
 * numbers from one counter starting at 1: a class takes one where its name is written out, and an
 * object takes the next before its fields, so nested objects get later numbers. The writer keeps
 * the counter in m_nextIndex, while the reader's next number is the size of m_entries; both must
 * advance at the same points, or later tags point at the wrong entries. Reading a tag yields a new
 * object, null or a clone of an object already read.
 */
#include "core/model/archive.h"

#include <bit>
#include <cstring>
#include <limits>

namespace quorvel {

namespace {

constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kBigTag = 0x7FFF; // a 32-bit tag follows
constexpr uint16_t kClassTag = 0x8000; // class bit of a 16-bit tag
constexpr uint32_t kBigClassTag = 0x80000000u;
constexpr uint32_t kMaxIndex = 0x7FFFFFFEu; // the 32-bit forms leave bit 31 for the class bit
constexpr std::size_t kMaxClassNameLength = 63;

} // namespace

void ArchiveWriter::WriteUInt16(uint16_t value)
{
    m_bytes.push_back(static_cast<uint8_t>(value));
    m_bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void ArchiveWriter::WriteUInt32(uint32_t value)
{
    const uint8_t le[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    m_bytes.insert(m_bytes.end(), le, le + 4);
}

void ArchiveWriter::WriteFloat(float value)
{
    WriteUInt32(std::bit_cast<uint32_t>(value));
}

void ArchiveWriter::WriteRect(const Rect& rect)
{
    WriteInt32(rect.left);
    WriteInt32(rect.top);
    WriteInt32(rect.right);
    WriteInt32(rect.bottom);
}

void ArchiveWriter::WriteString(std::string_view text)
{
    const std::size_t n = text.size();
    if (n > std::numeric_limits<uint32_t>::max())
        throw std::length_error("string too long for a document file");
    // 255 is the escape to the longer forms, so a single byte holds at most 254. A text of 300
    // bytes starts with FF 2C 01.
    if (n <= 254) {
        WriteUInt8(static_cast<uint8_t>(n));
    } else if (n <= 0xFFFD) {
        WriteUInt8(0xFF);
        WriteUInt16(static_cast<uint16_t>(n));
    } else {
        // The reader takes 0xFFFE for the wide-character mark, so a length of 65534 already needs
        // the 32-bit form.
        WriteUInt8(0xFF);
        WriteUInt16(0xFFFF);
        WriteUInt32(static_cast<uint32_t>(n));
    }
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

void ArchiveWriter::WriteCount(std::size_t count)
{
    if (count > std::numeric_limits<uint32_t>::max())
        throw std::length_error("too many objects for a document file");
    if (count <= 0xFFFE) {
        WriteUInt16(static_cast<uint16_t>(count));
    } else {
        WriteUInt16(0xFFFF);
        WriteUInt32(static_cast<uint32_t>(count));
    }
}

void ArchiveWriter::WriteObject(const Serializable& object)
{
    // Classes are matched by the record's address, so a class must return the same record each
    // time or its name is written again under a new number. Index 0 means not found.
    const ClassRecord* record = &object.GetRuntimeClass();
    uint32_t classIndex = 0;
    for (const auto& [known, index] : m_classIndices) {
        if (known == record) {
            classIndex = index;
            break;
        }
    }
    // A new class uses up two numbers, one for itself and one for the object, so room for both is
    // checked before any byte is written.
    if (m_nextIndex > kMaxIndex - 1)
        throw std::length_error("too many objects for a document file");
    if (classIndex == 0) {
        WriteUInt16(kNewClassTag);
        WriteUInt16(record->schema);
        WriteUInt16(static_cast<uint16_t>(record->name.size()));
        m_bytes.insert(m_bytes.end(), record->name.begin(), record->name.end());
        m_classIndices.emplace_back(record, m_nextIndex++);
    } else if (classIndex < kBigTag) {
        // Class 5 becomes 0x8005. Index 0x7FFF would give 0xFFFF, the new-class tag, so the short
        // form stops one below it.
        WriteUInt16(static_cast<uint16_t>(kClassTag | classIndex));
    } else {
        WriteUInt16(kBigTag);
        WriteUInt32(kBigClassTag | classIndex);
    }
    ++m_nextIndex; // the object's own number, taken before its fields are written
    object.Serialize(*this);
}

ArchiveReader::ArchiveReader(std::span<const uint8_t> bytes, std::span<const ClassRecord* const> knownClasses) :
    m_bytes(bytes),
    m_knownClasses(knownClasses)
{}

void ArchiveReader::Fail(const std::string& detail) const
{
    FailAt(m_offset, detail);
}

void ArchiveReader::FailAt(std::size_t offset, const std::string& detail) const
{
    throw ArchiveError(ArchiveErrorKind::UnexpectedFormat, offset, detail);
}

void ArchiveReader::Need(std::size_t count) const
{
    // Comparing with what remains, instead of adding count to the offset, cannot overflow however
    // large a length the file claims.
    if (Remaining() < count)
        Fail("the file ends before the data that a record needs");
}

uint8_t ArchiveReader::ReadUInt8()
{
    Need(1);
    return m_bytes[m_offset++];
}

uint16_t ArchiveReader::ReadUInt16()
{
    Need(2);
    const uint16_t value = static_cast<uint16_t>(m_bytes[m_offset] | (m_bytes[m_offset + 1] << 8));
    m_offset += 2;
    return value;
}

uint32_t ArchiveReader::ReadUInt32()
{
    Need(4);
    const uint8_t* p = m_bytes.data() + m_offset;
    const uint32_t value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
        (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    m_offset += 4;
    return value;
}

float ArchiveReader::ReadFloat()
{
    return std::bit_cast<float>(ReadUInt32());
}

Rect ArchiveReader::ReadRect()
{
    Rect rect;
    rect.left = ReadInt32();
    rect.top = ReadInt32();
    rect.right = ReadInt32();
    rect.bottom = ReadInt32();
    return rect;
}

std::string ArchiveReader::ReadString()
{
    uint32_t length = ReadUInt8();
    if (length == 0xFF) {
        const std::size_t markOffset = m_offset;
        length = ReadUInt16();
        if (length == 0xFFFE)
            FailAt(markOffset, "a string is marked as wide characters, which document files never hold");
        if (length == 0xFFFF)
            length = ReadUInt32();
    }
    Need(length);
    std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_offset), length);
    m_offset += length;
    return text;
}

uint32_t ArchiveReader::ReadCount()
{
    const uint16_t count = ReadUInt16();
    if (count != 0xFFFF)
        return count;
    // The count is not checked against the file's size; ReadObjectList stops on a false one
    // because each entry needs at least a two-byte tag.
    return ReadUInt32();
}

void ArchiveReader::AddEntry(Entry entry)
{
    // The current size is the number the new entry will get, as index 0 is already occupied.
    if (m_entries.size() > kMaxIndex)
        throw ArchiveError(ArchiveErrorKind::TooLarge, m_offset, "more objects than a document can number");
    m_entries.push_back(entry);
}

const ClassRecord* ArchiveReader::ReadClassRecord()
{
    const std::size_t schemaOffset = m_offset;
    const uint16_t schema = ReadUInt16();
    const std::size_t lengthOffset = m_offset;
    const uint16_t nameLength = ReadUInt16();
    if (nameLength > kMaxClassNameLength)
        FailAt(lengthOffset, "a class name is longer than 63 bytes");
    Need(nameLength);
    const std::string_view name(reinterpret_cast<const char*>(m_bytes.data() + m_offset), nameLength);
    const ClassRecord* found = nullptr;
    for (const ClassRecord* known : m_knownClasses) {
        if (known->name == name) {
            found = known;
            break;
        }
    }
    // The offset still stands at the start of the name, so that is the position reported; it moves
    // on only after both checks pass.
    if (found == nullptr)
        Fail("unknown class name \"" + std::string(name) + "\"");
    if (schema != found->schema)
        FailAt(schemaOffset, "class " + std::string(name) + " has schema " + std::to_string(schema));
    m_offset += nameLength;
    AddEntry(Entry{found, nullptr, true});
    return found;
}

std::unique_ptr<Serializable> ArchiveReader::ReadObject()
{
    const std::size_t tagOffset = m_offset;
    const uint16_t shortTag = ReadUInt16();
    // Both forms end up with the class bit at bit 31: 0x8005 becomes 0x80000005, and 0x0003
    // becomes 3. The new-class tag also sets that bit, so the class branch tests shortTag before
    // using the index.
    uint32_t tag;
    if (shortTag == kBigTag)
        tag = ReadUInt32();
    else
        tag = (static_cast<uint32_t>(shortTag & kClassTag) << 16) | (shortTag & 0x7FFFu);

    if (tag & kBigClassTag) {
        const ClassRecord* record = nullptr;
        if (shortTag == kNewClassTag) {
            record = ReadClassRecord();
        } else {
            const uint32_t index = tag & ~kBigClassTag;
            if (index == 0 || index >= m_entries.size() || m_entries[index].record == nullptr)
                FailAt(tagOffset, "a class tag refers to no class read before");
            record = m_entries[index].record;
        }
        std::unique_ptr<Serializable> object = record->create();
        // The entry is kept by index because nested objects may grow m_entries and move its
        // elements. It is added before the fields are read, to match the writer's numbering, and
        // stays incomplete so that a field cannot refer back to its own enclosing object.
        const std::size_t entry = m_entries.size();
        const std::size_t copiedBefore = m_copied;
        AddEntry(Entry{nullptr, object.get(), false});
        object->Serialize(*this);
        m_entries[entry].complete = true;
        // An object of 40 bytes holding a reference to one of cost 100 costs 140, so copying it
        // later is charged for the inner copy too.
        m_entries[entry].cost = (m_offset - tagOffset) + (m_copied - copiedBefore);
        return object;
    }

    if (shortTag == kNullTag)
        return nullptr;
    // The entry holds a plain pointer while the caller owns the object, so objects already read
    // must stay alive as long as later tags may refer to them. A zero in the 32-bit form is
    // refused here; only the short tag means null.
    if (tag >= m_entries.size() || m_entries[tag].object == nullptr || !m_entries[tag].complete)
        FailAt(tagOffset, "an object tag refers to no object read before");
    // Costs and their sum stay within a small multiple of the file's size, far from overflowing.
    m_copied += m_entries[tag].cost;
    // Charged before cloning, so the copy that would break the limit is never made. A file of 1000
    // bytes may copy up to 16000.
    if (m_copied > kMaxCopiesPerByte * m_bytes.size())
        throw ArchiveError(ArchiveErrorKind::TooLarge, tagOffset,
            "references back to objects copy more than " + std::to_string(kMaxCopiesPerByte) +
                " times the file's size");
    // The clone gets no number of its own, so later tags still refer to the original.
    return m_entries[tag].object->Clone();
}

} // namespace quorvel
