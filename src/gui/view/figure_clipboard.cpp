/*
 * Converts figures to clipboard data and back, with the encoder and decoder of figure_transfer.h
 * at the two ends and a QByteArray carrying the bytes between them.
 */
#include "gui/view/figure_clipboard.h"

#include <QMimeData>

#include "core/document/figure_transfer.h"

namespace quorvel::gui {

std::unique_ptr<QMimeData> FiguresMimeData(std::span<const NSobject* const> figures)
{
    const std::vector<uint8_t> bytes = EncodeFigures(figures);
    auto data = std::make_unique<QMimeData>();
    // QByteArray copies the bytes here, so they outlive the local vector.
    data->setData(kFiguresMimeType,
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    data->setText(QString::fromStdString(FiguresJsonText(figures)));
    return data;
}

bool OffersFigures(const QMimeData* data)
{
    return data != nullptr && data->hasFormat(kFiguresMimeType);
}

QByteArray FigureBytes(const QMimeData* data)
{
    // OffersFigures also rejects null, so the pointer is dereferenced only after that check.
    return OffersFigures(data) ? data->data(kFiguresMimeType) : QByteArray();
}

std::optional<FigureList> FiguresFromBytes(const QByteArray& bytes)
{
    return DecodeFigures(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
}

} // namespace quorvel::gui
