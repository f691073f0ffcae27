#include "gui/view/photograph_loader.h"

#include "gui/common/file_system_path.h"
#include "imagekit/image.h"

namespace quorvel::gui {

PhotographLoad LoadPhotograph(const QString& path, imagekit::DecodeProgress* progress)
{
    imagekit::DecodeLimits limits;
    limits.progress = progress;
    imagekit::Image decoded;
    if (!decoded.LoadByExtension(FileSystemPath(path).string(), limits)) {
        PhotographLoad failure;
        failure.reason = decoded.Error();
        failure.error = QString::fromStdString(decoded.ErrorText());
        if (decoded.FaultByte())
            failure.faultByte = *decoded.FaultByte();
        failure.declaredWidth = decoded.DeclaredWidth();
        failure.declaredHeight = decoded.DeclaredHeight();
        return failure;
    }
    PhotographLoad load;
    load.format = decoded.Format();
    load.orientation = decoded.CameraValues().orientation;
    load.focalPx = decoded.FocalLengthPixels();
    const int width = static_cast<int>(decoded.Width());
    const int height = static_cast<int>(decoded.Height());
    const auto stride = static_cast<qsizetype>(decoded.StrideBytes());
    // The kit's pixels are already QImage's RGB32 layout: the image takes the buffer over as it is and
    // gives it back to the kit, which allocated it aligned.
    uint32_t* pixels = decoded.ReleasePixels().release();
    load.image = QImage(
        reinterpret_cast<uchar*>(pixels), width, height, stride, QImage::Format_RGB32, &imagekit::FreePixels, pixels);
    return load;
}

bool ShownOtherwiseBeforeTurningUpright(const PhotographLoad& load)
{
    switch (load.format) {
    case imagekit::FormatCode::Tiff:
        return load.orientation >= 5;
    case imagekit::FormatCode::Heif:
    case imagekit::FormatCode::Webp:
        return false;
    default:
        return load.orientation != 1;
    }
}

} // namespace quorvel::gui
