#pragma once

#include <cstdint>
#include <string>

namespace quorvel::imagekit::bench {

// Writes a photograph-like 8-bit RGB picture (smooth gradients with fine noise, so that it compresses
// like a photograph rather than like a flat drawing) as a baseline JPEG of quality 90 and as a PNG.
// Throws std::runtime_error when a file cannot be written.
void WriteTestJpeg(const std::string& path, std::uint32_t width, std::uint32_t height);
void WriteTestPng(const std::string& path, std::uint32_t width, std::uint32_t height);

// The same picture as HEIC (libheif's HEVC encoder, quality 90) and as lossy WebP (quality 90), when
// the benchmark is built with those libraries.
void WriteTestHeic(const std::string& path, std::uint32_t width, std::uint32_t height);
void WriteTestWebp(const std::string& path, std::uint32_t width, std::uint32_t height);

} // namespace quorvel::imagekit::bench
