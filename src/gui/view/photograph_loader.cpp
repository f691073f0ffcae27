#include "gui/view/photograph_loader.h"

#include "gui/common/file_system_path.h"
#include "imagekit/image.h"

namespace quorvel::gui {

PhotographLoad LoadPhotograph(const QString& path, imagekit::DecodeProgress* progress)
{
    imagekit::DecodeLimits limits;
    limits.progress = progress;
    imagekit::Image decoded;
    if (!decoded.LoadByExtension(FileSystemPath(path).string(), limits))
        return {QImage(), decoded.Error(), QString::fromStdString(decoded.ErrorText())};
    const int width = static_cast<int>(decoded.Width());
    const int height = static_cast<int>(decoded.Height());
    const auto stride = static_cast<qsizetype>(decoded.StrideBytes());
    // The kit's pixels are already QImage's RGB32 layout: the image takes the buffer over as it is and
    // gives it back to the kit, which allocated it aligned.
    uint32_t* pixels = decoded.ReleasePixels().release();
    QImage image(
        reinterpret_cast<uchar*>(pixels), width, height, stride, QImage::Format_RGB32, &imagekit::FreePixels, pixels);
    return {image, imagekit::DecodeError::None, QString()};
}

} // namespace quorvel::gui
