#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "core/model/placed_photograph.h"

// The placed photographs of a document, kept in a block after the archive's last byte. Readers of
// the archive alone stop after the registered list and never see it; a document without placed
// photographs has no block, so its file is the archive alone.
//
// Layout, little-endian throughout:
//   magic    8 bytes  "QVPLACED"
//   version  uint32   1
//   length   uint32   the bytes of the payload that follows
//   payload  length bytes:
//     uint8  1 when the document has a placed photograph, then its record; else 0
//     uint32 the number of registered buildings, then for each: uint8 1 and its record, or 0
//   crc      uint32   CRC-32 (zlib's) of every byte before it, from the magic on
// and nothing after it. A record:
//     uint32 + bytes  the photograph's path relative to the document's folder ('/' between names;
//                     empty when it has none)
//     uint32 + bytes  its absolute path
//     uint32, uint32  its upright width and height in pixels
//     4 x float64     its box in drawing space: left, top, right, bottom
//     uint8           where the focal length came from (FocalSource)
//     uint8, float64  1 and the focal length in pixels, or 0 and 0
//     float64         the pitch in degrees
namespace quorvel {

inline constexpr uint32_t kPlacementBlockVersion = 1;

struct PlacementRecords {
    std::optional<PlacedPhotograph> document;
    // One a registered building, in list order.
    std::vector<std::optional<PlacedPhotograph>> buildings;

    bool Empty() const;
};

// What was found after the archive.
enum class PlacementBlockStatus : uint8_t {
    Absent, // nothing: a document written without placed photographs, or by the original program
    Read,
    Damaged, // bytes that are no block, a block cut short, a wrong checksum or a record that is no record
    UnknownVersion, // a block of a later version
};

// The block for `records`; empty when they hold no placed photograph. Paths are written relative to
// `folder` (the folder the document is written to; none when empty) and absolute.
std::vector<uint8_t> EncodePlacementBlock(const PlacementRecords& records, const std::filesystem::path& folder);

// Reads the bytes after the archive. Each photograph's path is the relative one resolved against
// `folder` when that file exists, else the absolute one (kept even when that file is gone too, so
// that saving again loses nothing). `records` is filled only when the block is read, and must then
// name `buildingCount` buildings.
PlacementBlockStatus DecodePlacementBlock(std::span<const uint8_t> tail, const std::filesystem::path& folder,
    std::size_t buildingCount, PlacementRecords& records);

} // namespace quorvel
