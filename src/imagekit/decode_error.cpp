/*
 * Turns a decode error code into a fixed English phrase through one switch. The phrases are string
 * literals, so the returned view stays valid for the whole run and nothing is allocated.
 */
#include "imagekit/decode_error.h"

namespace quorvel::imagekit {

std::string_view DescribeDecodeError(DecodeError error)
{
    switch (error) {
    case DecodeError::None:
        return "no error";
    case DecodeError::CannotRead:
        return "cannot read the file";
    case DecodeError::EmptyFile:
        return "empty file";
    case DecodeError::UnknownExtension:
        return "unknown file extension";
    case DecodeError::UnknownFormat:
        return "unknown image format";
    case DecodeError::NotThisFormat:
        return "not a file of this format";
    case DecodeError::Truncated:
        return "truncated file";
    case DecodeError::Corrupt:
        return "corrupt file";
    case DecodeError::Unsupported:
        return "unsupported variant";
    case DecodeError::UnsupportedCodec:
        return "unsupported codec";
    case DecodeError::ImageSequence:
        return "image sequence";
    case DecodeError::TooLarge:
        return "image too large";
    case DecodeError::OutOfMemory:
        return "out of memory";
    case DecodeError::Cancelled:
        return "cancelled";
    }
    // Reached only by a value that matches no case, such as an integer cast to DecodeError. With
    // no default label, a compiler can warn when a new enumerator lacks a phrase.
    return "unknown error";
}

} // namespace quorvel::imagekit
