/*
 * Decodes a photograph through the image kit into a PhotographLoad, whose null image marks
 * failure, and judges pictures already decoded. KeepsShape compares two sizes;
 * ShownOtherwiseBeforeTurningUpright needs the format and orientation that LoadPhotograph records
 * on success. Nothing is shared between calls.
 */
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
    // Without a focal length the camera keeps its defaults.
    if (const std::optional<double> focalPx = decoded.FocalLengthPixels()) {
        load.camera.focalPx = *focalPx;
        // The 35 mm equivalent is preferred when the file has both (see FocalLengthInPixels).
        load.camera.source =
            decoded.CameraValues().focalLength35mm ? FocalSource::Exif35mm : FocalSource::ExifFocalPlane;
    }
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

bool KeepsShape(const QSize& now, const QSize& then)
{
    // Equal sizes pass before the empty test, so two equal empty ones match.
    if (now == then)
        return true;
    if (now.isEmpty() || then.isEmpty())
        return false;
    // Cross-multiplied in 64 bits, so no division rounds and no int product overflows. Against
    // 4000 x 3000, 1001 x 750 differs by 3000 and passes (6000 <= 7000); 1002 x 750 differs by
    // 6000 and fails.
    const qint64 difference = qint64(now.width()) * then.height() - qint64(now.height()) * then.width();
    return 2 * qAbs(difference) <= qint64(then.width()) + then.height();
}

bool ShownOtherwiseBeforeTurningUpright(const PhotographLoad& load)
{
    // Orientations 5 to 8 include a quarter turn, so 3 gives false for a TIFF but true for a JPEG.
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
