#pragma once

#include <QImage>
#include <QString>

#include "imagekit/decode_error.h"
#include "imagekit/decode_limits.h"

namespace quorvel::gui {

// A decoded photograph, or why there is none.
struct PhotographLoad {
    QImage image; // 32-bit, opaque; null on failure
    // On failure, the image kit's reason and its diagnosis (for the log, not shown to the user).
    imagekit::DecodeError reason = imagekit::DecodeError::None;
    QString error;

    bool Ok() const { return !image.isNull(); }
};

// Decodes the file in memory with the image kit; its extension (any case) names the format. Nothing
// is ever written beside the photograph. `progress`, when given, hears how many rows are done and may
// stop the decode (reason DecodeError::Cancelled). Safe on any thread.
PhotographLoad LoadPhotograph(const QString& path, imagekit::DecodeProgress* progress = nullptr);

} // namespace quorvel::gui
