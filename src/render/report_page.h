#pragma once

#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "render/dialog_units.h"

// What the report's pages share: A4 laid out in millimetres, its inks and its fonts.
namespace quorvel::render::report {

inline constexpr double kPageWidth = 210.0;
inline constexpr double kPageHeight = 297.0;
inline constexpr double kMargin = 20.0;
inline constexpr double kColumnGap = 10.0;
inline constexpr double kColumnWidth = (kPageWidth - 2 * kMargin - kColumnGap) / 2;

inline const QColor kInk(0x20, 0x20, 0x20);
inline const QColor kQuiet(0x70, 0x70, 0x70);
inline const QColor kRule(0xB0, 0xB0, 0xB0);

// The dialog font at `points`.
inline QFont Font(double points, bool bold = false)
{
    QFont font = DialogFont();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Painting in millimetres on a device of any resolution.
class Page {
public:
    explicit Page(QPainter& painter) : m_painter(painter), m_perMm(painter.device()->logicalDpiX() / 25.4) {}

    double Px(double mm) const { return mm * m_perMm; }
    QRectF Box(double x, double y, double w, double h) const { return {Px(x), Px(y), Px(w), Px(h)}; }

    // Text wrapped into a column `width` wide from (x, y); returns the height it took, in mm.
    double Text(double x, double y, double width, const QString& text, const QFont& font, const QColor& colour,
        int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap)
    {
        m_painter.setFont(font);
        m_painter.setPen(colour);
        QRectF used;
        m_painter.drawText(Box(x, y, width, 1000.0), flags, text, &used);
        return used.height() / m_perMm;
    }

    void Rule(double y) const
    {
        m_painter.setPen(QPen(kRule, Px(0.3)));
        m_painter.drawLine(QPointF(Px(kMargin), Px(y)), QPointF(Px(kPageWidth - kMargin), Px(y)));
    }

    QPainter& Painter() const { return m_painter; }

private:
    QPainter& m_painter;
    double m_perMm;
};

} // namespace quorvel::render::report
