#pragma once

#include <memory>
#include <optional>
#include <span>

#include <QByteArray>
#include <QString>

#include "core/model/figure_list.h"

class QMimeData;

namespace quorvel::gui {

// The clipboard type of figures: their bytes in the document file's format.
inline const QString kFiguresMimeType = QStringLiteral("application/x-quorvel-figures");
inline const QString kPasteRefusedMessage =
    QStringLiteral("クリップボードの図形を読み取れないため、貼り付けられません。");

// The figures for the clipboard: their bytes under kFiguresMimeType, and for other programs the
// JSON of `quorvel-cli dump` as text.
std::unique_ptr<QMimeData> FiguresMimeData(std::span<const NSobject* const> figures);
// True when the data offers figures (whether or not their bytes can be read).
bool OffersFigures(const QMimeData* data);
// The figures' bytes as offered; empty when none are.
QByteArray FigureBytes(const QMimeData* data);
// New figures from the bytes; nothing when the reader refuses them.
std::optional<FigureList> FiguresFromBytes(const QByteArray& bytes);

} // namespace quorvel::gui
