// The figures' drawing surface over QPainter, pixel by pixel.
#include <limits>

#include <QPainter>
#include <QTest>

#include "core/model/ns_kyomei_rect.h"
#include "render/painter_device_context.h"

using namespace quorvel;
using namespace quorvel::render;

namespace {

// Picture marks whatever is not pure white, so any other colour would give the same rows.
constexpr Colour kRed = 0x000000FF; // 0x00BBGGRR

// Paints on a small white image and returns it as rows of '#' (painted) and '.' (white).
template <typename Paint> QStringList Picture(int width, int height, Paint paint, QRect clip = {})
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and Picture counts untouched ones as white.
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read below.
        QPainter painter(&image);
        // A null clip, the default, means the whole image.
        QPainterDeviceContext dc(painter, clip.isNull() ? image.rect() : clip);
        paint(dc);
    }
    QStringList rows;
    for (int y = 0; y < height; ++y) {
        QString row;
        for (int x = 0; x < width; ++x)
            row += image.pixel(x, y) == qRgb(255, 255, 255) ? u'.' : u'#';
        rows << row;
    }
    return rows;
}

} // namespace

// Most tests paint through Picture and compare rows of text, so a failure shows which pixels
// differ. Only the colour test reads real pixel values.
class DeviceContextTest : public QObject {
    Q_OBJECT
private slots:
    void frameRunsAlongTheInside_data();
    void frameRunsAlongTheInside();
    void fillLeavesRightAndBottomEdgesOut();
    void coloursAreBlueGreenRed();
    void farCoordinatesDrawOnlyWhatShows();
    void longRowCostsOnlyWhatShows();
    void textAndLinesPaint();
};

void DeviceContextTest::frameRunsAlongTheInside_data()
{
    QTest::addColumn<QRect>("frame"); // left, top, right, bottom in x, y, width, height order
    QTest::addColumn<QStringList>("expected");

    // Becomes left 1, top 1, right 5, bottom 4: columns 1..4 and rows 1..3 are framed, and columns
    // 2 and 3 of row 2 stay white.
    QTest::newRow("4 x 3") << QRect(1, 1, 4, 3) << QStringList{"......", ".####.", ".#..#.", ".####.", "......"};
    QTest::newRow("one pixel wide") << QRect(2, 0, 1, 4)
                                    << QStringList{"..#...", "..#...", "..#...", "..#...", "......"};
    QTest::newRow("one pixel high") << QRect(0, 2, 5, 1)
                                    << QStringList{"......", "......", "#####.", "......", "......"};
    QTest::newRow("2 x 2: no inside") << QRect(3, 1, 2, 2)
                                      << QStringList{"......", "...##.", "...##.", "......", "......"};
    QTest::newRow("zero size: nothing") << QRect(3, 3, 0, 0)
                                        << QStringList{"......", "......", "......", "......", "......"};
    // Right of left and below top: an unnormalised rectangle has no inside.
    QTest::newRow("inverted: nothing") << QRect(4, 4, -3, -3)
                                       << QStringList{"......", "......", "......", "......", "......"};
    // Columns -2..2 and rows 2..11: only the top edge and the right edge in column 2 reach the 6 x
    // 5 surface.
    QTest::newRow("partly outside") << QRect(-2, 2, 5, 10)
                                    << QStringList{"......", "......", "###...", "..#...", "..#..."};
}

void DeviceContextTest::frameRunsAlongTheInside()
{
    QFETCH(QRect, frame);
    QFETCH(QStringList, expected);
    // Adds the width and height instead of using QRect::right() and bottom(), which are one less
    // than the exclusive edges Rect needs. The inverted row gives 4 - 3 = 1, so right 1 lies left
    // of left 4.
    const Rect rect{frame.x(), frame.y(), frame.x() + frame.width(), frame.y() + frame.height()};
    QCOMPARE(Picture(6, 5, [&](DeviceContext& dc) { dc.FrameRect(rect, kRed); }), expected);
}

void DeviceContextTest::fillLeavesRightAndBottomEdgesOut()
{
    QCOMPARE(Picture(5, 4,
                 [](DeviceContext& dc) {
                     // Columns 1 and 2, rows 1 to 3: a width of 3 - 1 = 2 and a height of 4 - 1 =
                     // 3.
                     dc.FillRect(Rect{1, 1, 3, 4}, kRed);
                 }),
        (QStringList{".....", ".##..", ".##..", ".##.."}));
    // Clipped to the surface's clip box.
    QCOMPARE(Picture(
                 5, 4,
                 [](DeviceContext& dc) {
                     dc.FillRect(Rect{0, 0, 5, 4}, kRed);
                 },
                 QRect(1, 1, 2, 2)),
        (QStringList{".....", ".##..", ".##..", "....."}));
}

void DeviceContextTest::coloursAreBlueGreenRed()
{
    QCOMPARE(QPainterDeviceContext::ToQColor(0x00FF0000), QColor(0, 0, 255));
    QCOMPARE(QPainterDeviceContext::ToQColor(0x0000FF00), QColor(0, 255, 0));
    // Three different bytes catch any swap: 0x12 is blue, 0x34 green and 0x56 red, while QColor
    // takes red first.
    QCOMPARE(QPainterDeviceContext::ToQColor(0x00123456), QColor(0x56, 0x34, 0x12));
    // The unused top byte changes nothing.
    QCOMPARE(QPainterDeviceContext::ToQColor(0xFF123456), QColor(0x56, 0x34, 0x12));

    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QPainterDeviceContext dc(painter, image.rect());
        dc.FillRect(Rect{0, 0, 2, 4}, 0x00FF0000);
        // Starts at x = 2, where the first fill ends; the exclusive right edge lets the two meet
        // without overlapping.
        dc.FillRect(Rect{2, 0, 4, 4}, 0x0000FF00);
    }
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(0, 0, 255));
    QCOMPARE(QColor(image.pixel(3, 3)), QColor(0, 255, 0));
}

void DeviceContextTest::farCoordinatesDrawOnlyWhatShows()
{
    // The distance from kLo to kHi is 4294967295, which does not fit in int32_t, so a width
    // computed in 32 bits would overflow.
    constexpr int32_t kLo = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHi = std::numeric_limits<int32_t>::max();
    // A damaged file's rectangle around the whole surface: its edges are all far outside.
    QCOMPARE(Picture(4, 3,
                 [](DeviceContext& dc) {
                     dc.FrameRect(Rect{kLo, kLo, kHi, kHi}, kRed);
                 }),
        (QStringList{"....", "....", "...."}));
    // One edge inside, the rest far away.
    QCOMPARE(Picture(4, 3,
                 [](DeviceContext& dc) {
                     // Only the top edge, y = 1, crosses the surface; it must be cut to columns
                     // 0..3 and not lost.
                     dc.FrameRect(Rect{kLo, 1, kHi, kHi}, kRed);
                 }),
        (QStringList{"....", "####", "...."}));
    QCOMPARE(Picture(4, 3,
                 [](DeviceContext& dc) {
                     dc.FillRect(Rect{kLo, kLo, 2, kHi}, kRed);
                 }),
        (QStringList{"##..", "##..", "##.."}));
}

void DeviceContextTest::longRowCostsOnlyWhatShows()
{
    // A billion elements 10 pixels apart: the surface is asked for the visible few only.
    NSKyomeiRect group;
    // At 10 pixels apart the last elements lie near 10,000,000,000, beyond int32_t. A loop over
    // the full count would also make this test very slow.
    group.SetCount(1'000'000'000);
    group.SetBounds(0, 1, 5, 3);
    // In a width of 30, only the elements at x = 0, 10 and 20 show, each 5 pixels wide.
    const QStringList picture = Picture(30, 4, [&](DeviceContext& dc) { group.Draw(dc); });
    QCOMPARE(picture,
        (QStringList{"..............................", "#####.....#####.....#####.....",
            "#####.....#####.....#####.....", ".............................."}));
}

void DeviceContextTest::textAndLinesPaint()
{
    const QStringList line = Picture(8, 3, [](DeviceContext& dc) { dc.DrawLine({0, 1}, {6, 1}, kRed, 1); });
    QCOMPARE(line[0], QStringLiteral("........"));
    // Checks columns 0..5 only and leaves open whether the end point x = 6 is painted.
    QVERIFY(line[1].startsWith(QStringLiteral("######")));
    QCOMPARE(line[2], QStringLiteral("........"));

    const QStringList text = Picture(60, 30, [](DeviceContext& dc) { dc.DrawText({5, 5}, "反射値 12", kRed); });
    // Glyph shapes depend on the installed fonts, so the test asks only that something was painted
    // and that the rows above y = 5 stay white.
    QVERIFY(text.join(QString()).contains(u'#'));
    // Nothing above or left of the top-left corner given.
    for (int y = 0; y < 5; ++y)
        QCOMPARE(text[y], QString(60, u'.'));
}

// Drawing text needs the fonts of a GUI application, so the guiless main would not do here.
QTEST_MAIN(DeviceContextTest)
#include "view_device_context_test.moc"
