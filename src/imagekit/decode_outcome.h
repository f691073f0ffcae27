#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "imagekit/decode_error.h"
#include "imagekit/decode_limits.h"
#include "imagekit/raster.h"

namespace quorvel::imagekit {

// What a decoder returns: a whole raster, or an error and its details; never a part of a picture.
struct DecodeOutcome {
    Raster raster;
    DecodeError error = DecodeError::None;
    std::string detail;
    // On failure: the byte of the file where the decoder found the fault, when it can tell; and the
    // size a picture refused as TooLarge declares (0 x 0 when the refusal is not about its size).
    std::optional<std::uint64_t> faultByte;
    std::uint64_t declaredWidth = 0;
    std::uint64_t declaredHeight = 0;

    // On success, how the raster stands to the upright picture (Image turns it upright afterwards):
    // - orientation: the format's own orientation field (1..8, as EXIF numbers them), when it has one
    //   (TIFF); 0 to take the one of the file's EXIF block.
    // - upright: the container has its own turning and mirroring, which the decoder applied (HEIF);
    //   an EXIF orientation is then only a note and is not applied again.
    // - exif: an EXIF block (from its TIFF header on) the decoder copied out of its container; empty
    //   where Image finds the block in the file's bytes itself.
    int orientation = 0;
    bool upright = false;
    std::vector<std::uint8_t> exif;

    bool Ok() const { return error == DecodeError::None && !raster.Empty(); }
};

DecodeOutcome Failure(DecodeError error, std::string detail);
// A failure found at byte `faultByte` of the file.
DecodeOutcome FailureAt(DecodeError error, std::string detail, std::uint64_t faultByte);

// Tells `limits.progress`, if any, that `done` of `total` rows are decoded. False, with `outcome`
// failed as Cancelled, when it asks the decoder to stop.
bool ReportRows(const DecodeLimits& limits, std::uint64_t done, std::uint64_t total, DecodeOutcome& outcome);

// The base of a decoder whose steps return false once one has failed, leaving the reason in the
// outcome it builds.
class StepwiseDecoder {
protected:
    bool Fail(DecodeError error, std::string detail)
    {
        m_outcome = Failure(error, std::move(detail));
        return false;
    }
    bool FailAt(DecodeError error, std::string detail, std::uint64_t faultByte)
    {
        m_outcome = FailureAt(error, std::move(detail), faultByte);
        return false;
    }
    // See ReportRows.
    bool RowsDone(const DecodeLimits& limits, std::uint64_t done, std::uint64_t total)
    {
        return ReportRows(limits, done, total, m_outcome);
    }

    DecodeOutcome m_outcome;
};

// Checks the dimensions against the limits; on failure returns false and fills `outcome`.
bool CheckDimensions(std::uint64_t width, std::uint64_t height, const DecodeLimits& limits, DecodeOutcome& outcome);

// Checks the dimensions against the limits and, when the format bounds how many pixels one byte of
// file can describe (pixelsPerByte > 0), against the file's size; then allocates the raster without
// initialising it (the decoder writes every pixel). On failure returns false and fills `outcome`.
bool AllocateRaster(std::uint64_t width, std::uint64_t height, const DecodeLimits& limits, std::uint64_t fileSize,
    std::uint64_t pixelsPerByte, DecodeOutcome& outcome);

} // namespace quorvel::imagekit
