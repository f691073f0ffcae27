#pragma once

#include <optional>

#include <QImage>
#include <QSize>
#include <QString>

#include "core/model/placed_photograph.h"
#include "imagekit/decode_error.h"
#include "imagekit/decode_limits.h"
#include "imagekit/format_code.h"

namespace quorvel::gui {

// A decoded photograph, or why there is none.
struct PhotographLoad {
    QImage image; // 32-bit, opaque, upright; null on failure
    // On success: the decoder, and the orientation the file records (its picture has been turned by it,
    // except in HEIF, which turns its pictures by its own rules).
    imagekit::FormatCode format = imagekit::FormatCode::None;
    int orientation = 1;
    // On success: the camera as far as the file tells it (its focal length in the upright picture's
    // pixels and where it came from; level).
    PhotographCamera camera;
    // On failure, the image kit's reason; its diagnosis in English, for the log; where in the file the
    // fault was found, when the decoder can tell; and the size a picture too large declares (0 x 0 when
    // it was refused for the file's size).
    imagekit::DecodeError reason = imagekit::DecodeError::None;
    QString error;
    std::optional<quint64> faultByte;
    quint64 declaredWidth = 0;
    quint64 declaredHeight = 0;

    bool Ok() const { return !image.isNull(); }
};

// Decodes the file in memory with the image kit; its extension (any case) names the format. Nothing
// is ever written beside the photograph. `progress`, when given, hears how many rows are done and may
// stop the decode (reason DecodeError::Cancelled). Safe on any thread.
PhotographLoad LoadPhotograph(const QString& path, imagekit::DecodeProgress* progress = nullptr);

// Whether a photograph of `now` pixels still lies where one of `then` pixels lay: the same picture, or
// one scaled to another size with the same shape (to within half a pixel on each side), which the
// box stretches back over the figures.
bool KeepsShape(const QSize& now, const QSize& then);

// Whether the program showed this photograph otherwise before it turned photographs upright: it showed
// the stored picture, except that a TIFF file's own tag was followed as far as mirroring goes (never
// turning the picture a quarter). HEIF and WebP it did not read at all.
bool ShownOtherwiseBeforeTurningUpright(const PhotographLoad& load);

} // namespace quorvel::gui
