#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace quorvel::render {

// Dialog layouts are given in dialog units: a horizontal unit is a quarter of the dialog font's
// average character width, a vertical unit an eighth of its height. Here rather than with the
// dialogs because the graph's size, which pictures and reports take from the window, is given in
// them too.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    QPoint Point(int x, int y) const { return {X(x), Y(y)}; }
    QSize Size(int width, int height) const { return {X(width), Y(height)}; }
    QRect Rect(int x, int y, int width, int height) const { return {Point(x, y), Size(width, height)}; }

private:
    double m_baseX;
    double m_baseY;
};

// The font every dialog, graph and report uses: IPAPGothic standing in for "ＭＳ Ｐゴシック",
// 9 points.
QFont DialogFont();

} // namespace quorvel::render
