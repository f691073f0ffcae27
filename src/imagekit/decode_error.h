#pragma once

#include <string_view>

namespace quorvel::imagekit {

// Why a picture did not load. Each failure also carries a sentence with the details (field, offset).
enum class DecodeError {
    None,
    CannotRead, // the file could not be opened or read
    EmptyFile, // the file has no bytes
    UnknownExtension, // the path's extension is not one the program loads
    UnknownFormat, // a format code without a decoder, or contents no decoder recognises
    NotThisFormat, // the file does not start like a file of the decoder's format
    Truncated, // the file ends before the picture does
    Corrupt, // a field or the compressed data is inconsistent
    Unsupported, // a valid variant of the format that the kit does not read
    UnsupportedCodec, // the picture is compressed with a codec the kit has no decoder for
    ImageSequence, // a file of moving pictures (a HEIF sequence) without a still picture to show
    TooLarge, // the dimensions exceed the limits or what the file's size can hold
    OutOfMemory, // the pixel buffer could not be allocated
    Cancelled, // the caller's progress callback asked the decoder to stop
};

// A short English phrase for each code ("truncated file", ...).
std::string_view DescribeDecodeError(DecodeError error);

} // namespace quorvel::imagekit
