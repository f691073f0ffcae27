/*
 * Builds the failed outcomes and runs the checks a picture passes before its pixels are allocated.
 * AllocateRaster first has CheckDimensions apply the limits, then weighs the size against the
 * file, and only then asks for memory. Each failed step overwrites the caller's outcome and
 * returns false, so a decoder can stop at once and hand that outcome on.
 */
#include "imagekit/decode_outcome.h"

#include <utility>

namespace quorvel::imagekit {

DecodeOutcome Failure(DecodeError error, std::string detail)
{
    DecodeOutcome outcome;
    outcome.error = error;
    outcome.detail = std::move(detail);
    return outcome;
}

DecodeOutcome FailureAt(DecodeError error, std::string detail, std::uint64_t faultByte)
{
    DecodeOutcome outcome = Failure(error, std::move(detail));
    outcome.faultByte = faultByte;
    return outcome;
}

bool ReportRows(const DecodeLimits& limits, std::uint64_t done, std::uint64_t total, DecodeOutcome& outcome)
{
    if (limits.progress == nullptr || limits.progress->RowsDone(done, total))
        return true;
    // Assigning a fresh outcome also drops any raster already held, so a cancelled decode leaves
    // no partly filled picture.
    outcome = Failure(
        DecodeError::Cancelled, "stopped after " + std::to_string(done) + " of " + std::to_string(total) + " rows");
    return false;
}

bool CheckDimensions(std::uint64_t width, std::uint64_t height, const DecodeLimits& limits, DecodeOutcome& outcome)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width == 0 || height == 0) {
        outcome = Failure(DecodeError::Corrupt, "the image has no pixels (" + size + ")");
        return false;
    }
    // Each side is at most 2^32, so the product cannot overflow 64 bits.
    if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels) {
        outcome = Failure(DecodeError::TooLarge,
            size + " exceeds the limit of " + std::to_string(limits.maxSide) + " pixels a side and " +
                std::to_string(limits.maxPixels) + " pixels");
        outcome.declaredWidth = width;
        outcome.declaredHeight = height;
        return false;
    }
    return true;
}

bool AllocateRaster(std::uint64_t width, std::uint64_t height, const DecodeLimits& limits, std::uint64_t fileSize,
    std::uint64_t pixelsPerByte, DecodeOutcome& outcome)
{
    if (!CheckDimensions(width, height, limits, outcome))
        return false;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // With 8 pixels per byte, 1000x1000 needs 125000 bytes; one byte fewer allows 999992 pixels
    // and is refused. Zero switches the test off.
    if (pixelsPerByte > 0 && width * height > fileSize * pixelsPerByte) {
        outcome = Failure(
            DecodeError::Truncated, size + " is more than a file of " + std::to_string(fileSize) + " bytes can hold");
        return false;
    }
    const std::uint64_t count = width * height;
    // Keeps four times the count within size_t, and so the cast below lossless.
    if (count > SIZE_MAX / 4) {
        outcome = Failure(DecodeError::TooLarge, size + " does not fit in memory");
        return false;
    }
    PixelBuffer pixels = AllocatePixels(static_cast<std::size_t>(count));
    if (!pixels) {
        outcome = Failure(DecodeError::OutOfMemory, "cannot allocate " + size + " pixels");
        return false;
    }
    // Only raster, error and detail change on success, so an orientation or EXIF block stored
    // earlier survives.
    outcome.raster = Raster(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), std::move(pixels));
    outcome.error = DecodeError::None;
    outcome.detail.clear();
    return true;
}

} // namespace quorvel::imagekit
