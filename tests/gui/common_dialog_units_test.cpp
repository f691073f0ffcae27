// Dialog units in pixels for the dialog font, against numbers worked out by hand.
#include <QTest>

#include "gui/common/dialog_units.h"
#include "support/dialog_font.h"

using namespace quorvel::gui;

// Checks the conversion of dialog units to pixels, first one number at a time from a table, then
// through the rectangle, point and size calls. Each test builds its own DialogUnits from the
// dialog font, so no state passes between them. The expected pixels hold only for that font's
// measures, which is why the font is required before the other tests run.
class DialogUnitsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void unitsToPixels_data();
    void unitsToPixels();
    void rectangleConvertsEachPart();
};

void DialogUnitsTest::initTestCase()
{
    QUORVEL_REQUIRE_DIALOG_FONT();
}

void DialogUnitsTest::unitsToPixels_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    // x = round(units * 1.77306), y = round(units * 1.61328): the font's measures in support/dialog_font.h.
    QTest::newRow("none") << 0 << 0 << 0;
    QTest::newRow("one average character wide") << 4 << 7 << 6; // 7.092, 6.453
    QTest::newRow("one line high") << 8 << 14 << 13; // 14.184, 12.906
    // Truncation would give 19 and 17 here, so this row fails unless both axes round to the
    // nearest pixel.
    QTest::newRow("x just above a half") << 11 << 20 << 18; // 19.504, 17.746
    QTest::newRow("a button's height") << 14 << 25 << 23; // 24.823, 22.586
    QTest::newRow("y rounded up") << 55 << 98 << 89; // 97.518, 88.730
    QTest::newRow("x rounded up") << 235 << 417 << 379; // 416.670, 379.121
}

void DialogUnitsTest::unitsToPixels()
{
    QFETCH(int, units);
    QFETCH(int, x);
    QFETCH(int, y);

    const DialogUnits du(DialogFont());
    QCOMPARE(du.X(units), x);
    QCOMPARE(du.Y(units), y);
}

void DialogUnitsTest::rectangleConvertsEachPart()
{
    // Width and height are rounded on their own, not taken from rounded edges: the right edge, 228
    // * 1.77306 = 404.258, would give 404 - 316 = 88 instead of 89.
    const DialogUnits du(DialogFont());
    // 178 * 1.77306 = 315.605, 7 * 1.61328 = 11.293, 50 * 1.77306 = 88.653, 14 * 1.61328 = 22.586.
    QCOMPARE(du.Rect(178, 7, 50, 14), QRect(316, 11, 89, 23));
    QCOMPARE(du.Point(178, 7), QPoint(316, 11));
    QCOMPARE(du.Size(50, 14), QSize(89, 23));
}

QTEST_MAIN(DialogUnitsTest)
#include "common_dialog_units_test.moc"
