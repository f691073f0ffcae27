#pragma once

#include <QImage>
#include <QString>

namespace quorvel::gui {

// A decoded photograph, or why there is none.
struct PhotographLoad {
    QImage image; // 32-bit, opaque; null on failure
    QString error; // the image kit's diagnosis on failure (not shown to the user)

    bool Ok() const { return !image.isNull(); }
};

// Decodes the file in memory with the image kit; its extension (any case) names the format. Nothing
// is ever written beside the photograph.
PhotographLoad LoadPhotograph(const QString& path);

} // namespace quorvel::gui
