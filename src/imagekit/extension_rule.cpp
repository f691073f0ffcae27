#include "imagekit/extension_rule.h"

#include <algorithm>
#include <array>
#include <string>

namespace quorvel::imagekit {
namespace {

struct ExtensionRow {
    std::string_view extension; // lower case
    FormatCode format;
};

constexpr std::array<ExtensionRow, 15> kExtensions{{
    {"wmf", FormatCode::Wmf},
    {"pcx", FormatCode::Pcx},
    {"tga", FormatCode::Tga},
    {"bmp", FormatCode::Bmp},
    {"jpeg", FormatCode::Jpeg},
    {"jpg", FormatCode::Jpeg},
    {"jpe", FormatCode::Jpeg},
    {"png", FormatCode::Png},
    {"tiff", FormatCode::Tiff},
    {"tif", FormatCode::Tiff},
    {"heic", FormatCode::Heif},
    {"heif", FormatCode::Heif},
    {"hif", FormatCode::Heif},
    {"avif", FormatCode::Heif},
    {"webp", FormatCode::Webp},
}};

} // namespace

FormatCode FormatForPath(std::string_view path)
{
    // Only the file name counts: a dot in a folder name is not an extension.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return FormatCode::None;
    std::string extension(name.substr(dot + 1));
    // ASCII only: the user's locale must not change which files load.
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    for (const ExtensionRow& row : kExtensions) {
        if (row.extension == extension)
            return row.format;
    }
    return FormatCode::None;
}

} // namespace quorvel::imagekit
