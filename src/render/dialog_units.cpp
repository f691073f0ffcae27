/*
 * Measures a font once, at construction, and turns dialog units into whole pixels from the two
 * stored sizes, rounding only the final product.
 */
#include "render/dialog_units.h"

#include <cmath>

#include <QFont>
#include <QFontMetricsF>

namespace quorvel::render {

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetricsF metrics(font);
    // The average width of the Latin letters, the way dialog units are defined.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m_baseX = metrics.horizontalAdvance(letters) / letters.size();
    m_baseY = metrics.height();
}

int DialogUnits::X(int units) const
{
    // With m_baseX at 6.5, 10 units give 16.25 and so 16 pixels; halves round away from zero.
    return static_cast<int>(std::lround(units * m_baseX / 4.0));
}

int DialogUnits::Y(int units) const
{
    return static_cast<int>(std::lround(units * m_baseY / 8.0));
}

QFont DialogFont()
{
    QFont font(QStringLiteral("IPAPGothic"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace quorvel::render
