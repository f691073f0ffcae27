#include "imagekit/raster.h"

#include <utility>

namespace quorvel::imagekit {

Raster::Raster(std::uint32_t width, std::uint32_t height, std::unique_ptr<std::uint32_t[]> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels))
{
}

std::unique_ptr<std::uint32_t[]> Raster::release()
{
    width_ = 0;
    height_ = 0;
    return std::move(pixels_);
}

} // namespace quorvel::imagekit
