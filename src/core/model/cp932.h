#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Texts are stored and compared as code page 932 (Shift-JIS) bytes, the way documents hold them;
// they become UTF-8 only where a person reads them.
namespace quorvel::cp932 {

// UTF-8 for the bytes, or nothing when they are not valid code page 932.
std::optional<std::string> ToUtf8(std::string_view cp932);
// UTF-8 for the bytes; a byte sequence that is not valid code page 932 becomes U+FFFD.
std::string ToUtf8Lossy(std::string_view cp932);
// Code page 932 bytes for UTF-8 text, or nothing when a character has no code page 932 form
// (or the text is not valid UTF-8).
std::optional<std::string> FromUtf8(std::string_view utf8);

} // namespace quorvel::cp932
