#include "gui/view/view_photograph.h"

#include <cstring>

namespace quorvel::gui {

const QImage& ViewPhotograph::ImageOf(const std::shared_ptr<const BackgroundImage>& pixels)
{
    if (pixels != m_pixels) {
        m_pixels = pixels;
        m_image = ImageFromBackground(pixels);
    }
    return m_image;
}

std::shared_ptr<const BackgroundImage> ShareAsBackground(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    auto keeper =
        std::make_shared<const QImage>(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                ? image
                : image.convertToFormat(QImage::Format_ARGB32));
    auto background = std::make_shared<BackgroundImage>();
    background->width = keeper->width();
    background->height = keeper->height();
    background->bytesPerRow = keeper->bytesPerLine();
    // constBits(): the const access that never detaches, so the pixels stay the shared ones.
    background->pixels = reinterpret_cast<const uint32_t*>(keeper->constBits());
    background->owner = keeper;
    return background;
}

QImage ImageFromBackground(const std::shared_ptr<const BackgroundImage>& background)
{
    if (!background || !background->IsValid())
        return {};
    if (background->bytesPerRow % 4 != 0) {
        // QImage needs rows on 32-bit boundaries; such a layout can only be copied row by row.
        QImage copy(background->width, background->height, QImage::Format_ARGB32);
        const auto* bytes = reinterpret_cast<const uchar*>(background->pixels);
        for (int y = 0; y < background->height; ++y)
            std::memcpy(
                copy.scanLine(y), bytes + y * background->bytesPerRow, static_cast<size_t>(background->width) * 4);
        return copy;
    }
    // The alpha byte may be anything here, so it is honoured; a copy of our own photograph says
    // opaque anyway.
    auto* keeper = new std::shared_ptr<const BackgroundImage>(background);
    return QImage(
        reinterpret_cast<const uchar*>(background->pixels), background->width, background->height,
        static_cast<qsizetype>(background->bytesPerRow), QImage::Format_ARGB32,
        [](void* info) { delete static_cast<std::shared_ptr<const BackgroundImage>*>(info); }, keeper);
}

} // namespace quorvel::gui
