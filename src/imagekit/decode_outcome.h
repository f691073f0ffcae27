#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "imagekit/decode_error.h"
#include "imagekit/decode_limits.h"
#include "imagekit/raster.h"

namespace quorvel::imagekit {

// What a decoder returns: a whole raster, or an error and its details; never a part of a picture.
struct DecodeOutcome {
    Raster raster;
    DecodeError error = DecodeError::None;
    std::string detail;

    bool Ok() const { return error == DecodeError::None && !raster.Empty(); }
};

DecodeOutcome Failure(DecodeError error, std::string detail);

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
