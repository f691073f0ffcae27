/*
 * Converts dialog units to pixels for a font: a horizontal unit is a quarter of the average letter
 * width, a vertical one an eighth of the height.
 */
#include "gui/common/dialog_units.h"

#include <cmath>

#include <QFont>
#include <QFontMetricsF>

namespace quorvel::gui {

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetricsF metrics(font);
    // The average width of the Latin letters, the way dialog units are defined.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    baseX_ = metrics.horizontalAdvance(letters) / letters.size();
    baseY_ = metrics.height();
}

int DialogUnits::X(int units) const
{
    // The base stays fractional and only the product is rounded: 7 units at 6.5 give 11.375, so
    // 11.
    return static_cast<int>(std::lround(units * baseX_ / 4.0));
}

int DialogUnits::Y(int units) const
{
    return static_cast<int>(std::lround(units * baseY_ / 8.0));
}

QFont DialogFont()
{
    QFont font(QStringLiteral("IPAPGothic"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace quorvel::gui
