#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace quorvel {

class ArchiveReader;
class ArchiveWriter;
class Serializable;

// What a document file records about a class: its name, its schema number, and how to make an
// empty object of it when the name is read back.
struct ClassRecord {
    std::string_view name;
    uint16_t schema;
    std::unique_ptr<Serializable> (*create)();
};

// Base of every object stored in a document file. Each class writes and reads its own fields in a
// fixed order; the archive writes the class tag in front.
class Serializable {
public:
    virtual ~Serializable() = default;

    virtual const ClassRecord& GetRuntimeClass() const = 0;
    virtual void Serialize(ArchiveWriter& ar) const = 0;
    virtual void Serialize(ArchiveReader& ar) = 0;
    // A deep copy with every stored field; used when a file refers back to an object read earlier,
    // so that each holder still owns its own object.
    virtual std::unique_ptr<Serializable> Clone() const = 0;

    bool IsKindOf(const ClassRecord& record) const { return &GetRuntimeClass() == &record; }
};

} // namespace quorvel
