// How the photograph is painted at every zoom: crisp photograph pixels when enlarged, each screen
// pixel showing the photograph pixel under its centre whatever part is repainted, an area-averaged
// copy kept while shrunk, and transparency over white.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include <QPainter>
#include <QTest>

#include "gui/common/photograph_box.h"
#include "gui/view/photograph_painter.h"

using namespace quorvel::gui;

namespace {

// What the frame holds where the painter must not paint; no test photograph has this colour.
const QRgb kUntouched = qRgb(1, 2, 3);

QImage Noise(int width, int height, unsigned seed, QImage::Format format = QImage::Format_RGB32)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(10, 255);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(level(random), level(random), level(random)));
    return image.convertToFormat(format);
}

QImage Frame(QSize size)
{
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(kUntouched);
    return frame;
}

void PaintOn(QImage& frame, PhotographPainter& painter, const QImage& photograph, const QRectF& box, QRect exposed = {})
{
    QPainter on(&frame);
    painter.Paint(
        on, photograph, box, exposed.isNull() ? QRect(QPoint(0, 0), frame.deviceIndependentSize().toSize()) : exposed);
}

QImage Painted(const QImage& photograph, const QRectF& box, QSize frameSize)
{
    PhotographPainter painter;
    QImage frame = Frame(frameSize);
    PaintOn(frame, painter, photograph, box);
    return frame;
}

bool Near(QRgb actual, QRgb expected, int tolerance = 2)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
        std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
        std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

QString Describe(QRgb colour)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour));
}

} // namespace

class PhotographPainterTest : public QObject {
    Q_OBJECT

private slots:
    void enlargedPixelsAreCrispBlocks_data();
    void enlargedPixelsAreCrispBlocks();
    void screenPixelShowsThePixelUnderItsCentre_data();
    void screenPixelShowsThePixelUnderItsCentre();
    void boundariesJustLeftOfCentresHoldAcrossTheScreen();
    void repaintedPartsAndPanningGiveTheSamePicture_data();
    void repaintedPartsAndPanningGiveTheSamePicture();
    void shrunkIsTheAreaAveragedCopy_data();
    void shrunkIsTheAreaAveragedCopy();
    void shrunkFineDetailAveragesWithoutMoire();
    void shrunkCopyIsMadeOnlyWhenSizeOrPhotographChanges();
    void shrunkCopyPastItsBoundIsNotKept();
    void transparencyIsCompositedOverWhite_data();
    void transparencyIsCompositedOverWhite();
    void devicePixelRatioPaintsDevicePixels();
};

void PhotographPainterTest::enlargedPixelsAreCrispBlocks_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("800 %") << 8 << QPoint(0, 0);
    QTest::newRow("800 %, scrolled") << 8 << QPoint(-20, -12);
    QTest::newRow("300 %, off the corner") << 3 << QPoint(5, 7);
    QTest::newRow("1600 %") << 16 << QPoint(-40, 0);
    QTest::newRow("100 %") << 1 << QPoint(3, -2);
}

void PhotographPainterTest::enlargedPixelsAreCrispBlocks()
{
    QFETCH(int, scale);
    QFETCH(QPoint, origin);
    const QImage photograph = Noise(12, 9, 7);
    const QSize frameSize(96, 72);
    const QImage frame = Painted(photograph, QRectF(origin, photograph.size() * scale), frameSize);
    for (int y = 0; y < frameSize.height(); ++y) {
        for (int x = 0; x < frameSize.width(); ++x) {
            const int column = x >= origin.x() ? (x - origin.x()) / scale : -1;
            const int row = y >= origin.y() ? (y - origin.y()) / scale : -1;
            const bool inside = column >= 0 && row >= 0 && column < photograph.width() && row < photograph.height();
            const QRgb expected = inside ? photograph.pixel(column, row) : kUntouched;
            if (frame.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("screen (%1, %2) is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(Describe(frame.pixel(x, y)), Describe(expected))));
        }
    }
}

void PhotographPainterTest::screenPixelShowsThePixelUnderItsCentre_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QPoint>("screen");
    QTest::addColumn<QPoint>("photographPixel"); // (-1, -1): left untouched

    // 800 %, a 10 x 10 photograph from (-13.25, -7.25): screen x shows column (x + 13.75) / 8.
    const QRectF at800(-13.25, -7.25, 80, 80);
    QTest::newRow("800 %, top left") << at800 << QPoint(0, 0) << QPoint(1, 0);
    QTest::newRow("800 %, last of column 1") << at800 << QPoint(2, 5) << QPoint(1, 1);
    QTest::newRow("800 %, first of column 2") << at800 << QPoint(3, 5) << QPoint(2, 1);
    QTest::newRow("800 %, first of row 1") << at800 << QPoint(3, 1) << QPoint(2, 1);
    QTest::newRow("800 %, last column") << at800 << QPoint(66, 66) << QPoint(9, 9);
    QTest::newRow("800 %, right of the box") << at800 << QPoint(67, 20) << QPoint(-1, -1);
    QTest::newRow("800 %, last row") << at800 << QPoint(20, 72) << QPoint(4, 9);
    QTest::newRow("800 %, below the box") << at800 << QPoint(20, 73) << QPoint(-1, -1);
    // 150 %, from (-4.6, 2.3): screen x shows column (x + 5.1) / 1.5, row (y - 1.8) / 1.5.
    const QRectF at150(-4.6, 2.3, 15, 15);
    QTest::newRow("150 %, above the box") << at150 << QPoint(0, 1) << QPoint(-1, -1);
    QTest::newRow("150 %, first row") << at150 << QPoint(0, 2) << QPoint(3, 0);
    QTest::newRow("150 %, inside") << at150 << QPoint(1, 4) << QPoint(4, 1);
    QTest::newRow("150 %, last column") << at150 << QPoint(9, 16) << QPoint(9, 9);
    QTest::newRow("150 %, right of the box") << at150 << QPoint(10, 16) << QPoint(-1, -1);
    // 1000 / 3 %, from (-10.5, -3.1): columns of 3 1/3 screen pixels, none on a pixel boundary.
    const QRectF atThird(-10.5, -3.1, 100.0 / 3, 100.0 / 3);
    QTest::newRow("333 %, column 3") << atThird << QPoint(0, 0) << QPoint(3, 1);
    QTest::newRow("333 %, column 4") << atThird << QPoint(3, 5) << QPoint(4, 2);
    QTest::newRow("333 %, last") << atThird << QPoint(22, 26) << QPoint(9, 8);
    QTest::newRow("333 %, right of the box") << atThird << QPoint(23, 26) << QPoint(-1, -1);
    // Wholly left of the screen: nothing at all.
    QTest::newRow("off screen") << QRectF(-100.5, -50.75, 30, 30) << QPoint(0, 0) << QPoint(-1, -1);
}

void PhotographPainterTest::screenPixelShowsThePixelUnderItsCentre()
{
    QFETCH(QRectF, box);
    QFETCH(QPoint, screen);
    QFETCH(QPoint, photographPixel);
    const QImage photograph = Noise(10, 10, 11);
    const QImage frame = Painted(photograph, box, QSize(80, 80));
    const QRgb expected = photographPixel.x() < 0 ? kUntouched : photograph.pixel(photographPixel);
    QCOMPARE(Describe(frame.pixel(screen)), Describe(expected));
}

// At 300 % from (-0.503, 0), screen pixel 3k - 1 shows photograph column (3k + 0.003) / 3 = k + 0.001:
// each boundary lies a hair left of a pixel centre, and a sum that drifted along the row would slip
// a column somewhere across a wide screen.
void PhotographPainterTest::boundariesJustLeftOfCentresHoldAcrossTheScreen()
{
    const QImage photograph = Noise(500, 2, 17);
    const QImage frame = Painted(photograph, QRectF(-0.503, 0, 1500, 6), QSize(1280, 6));
    for (int k = 1; 3 * k - 1 < frame.width(); ++k) {
        if (frame.pixel(3 * k - 1, 4) != photograph.pixel(k, 1))
            QFAIL(qPrintable(QStringLiteral("screen x %1 does not show column %2").arg(3 * k - 1).arg(k)));
        if (frame.pixel(3 * k - 2, 4) != photograph.pixel(k - 1, 1))
            QFAIL(qPrintable(QStringLiteral("screen x %1 does not show column %2").arg(3 * k - 2).arg(k - 1)));
    }
}

void PhotographPainterTest::repaintedPartsAndPanningGiveTheSamePicture_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("800 %") << 8.0;
    QTest::newRow("300 %") << 3.0;
    QTest::newRow("1000 / 3 %") << 10.0 / 3;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("67 %") << 0.67;
    QTest::newRow("33 %") << 0.33;
}

// The photograph must not slide against the figures: a repaint of a few parts shows what a repaint
// of the whole shows, and a box moved by whole pixels moves the picture by exactly as many.
void PhotographPainterTest::repaintedPartsAndPanningGiveTheSamePicture()
{
    QFETCH(double, scale);
    const QImage photograph = Noise(300, 200, 3);
    const QSize frameSize(160, 120);
    std::mt19937 random(static_cast<unsigned>(scale * 1000));
    std::uniform_int_distribution<int> quarter(-4, 4);
    std::uniform_int_distribution<int> cut(1, 119);
    std::uniform_int_distribution<int> shift(-37, 37);
    for (int trial = 0; trial < 20; ++trial) {
        const QRectF box(-40.0 * scale + quarter(random) * 0.25 + trial * 0.1, -30.0 * scale + quarter(random) * 0.3,
            photograph.width() * scale, photograph.height() * scale);
        PhotographPainter painter;
        QImage whole = Frame(frameSize);
        PaintOn(whole, painter, photograph, box);

        QImage parts = Frame(frameSize);
        const int x = cut(random);
        const int y = cut(random);
        PaintOn(parts, painter, photograph, box, QRect(0, 0, x, y));
        PaintOn(parts, painter, photograph, box, QRect(x, 0, frameSize.width() - x, y));
        PaintOn(parts, painter, photograph, box, QRect(0, y, x, frameSize.height() - y));
        PaintOn(parts, painter, photograph, box, QRect(x, y, frameSize.width() - x, frameSize.height() - y));
        QVERIFY2(
            parts == whole, qPrintable(QStringLiteral("trial %1, parts cut at (%2, %3)").arg(trial).arg(x).arg(y)));

        const QPoint by(shift(random), shift(random));
        QImage panned = Frame(frameSize);
        PaintOn(panned, painter, photograph, box.translated(by));
        const QRect common = QRect(QPoint(0, 0), frameSize) & QRect(QPoint(0, 0), frameSize).translated(by);
        QVERIFY2(panned.copy(common) == whole.copy(common.translated(-by)),
            qPrintable(QStringLiteral("trial %1, panned by (%2, %3)").arg(trial).arg(by.x()).arg(by.y())));
    }
}

void PhotographPainterTest::shrunkIsTheAreaAveragedCopy_data()
{
    QTest::addColumn<QSize>("photographSize");
    QTest::addColumn<QRectF>("box");
    QTest::newRow("25 %") << QSize(400, 300) << QRectF(7, 3, 100, 75);
    QTest::newRow("25 %, scrolled") << QSize(400, 300) << QRectF(-31, -20, 100, 75);
    QTest::newRow("fit") << QSize(900, 500) << QRectF(FitPhotographBox(QSize(160, 120), QSize(900, 500)));
    QTest::newRow("67 %, fractional") << QSize(150, 120) << QRectF(-10.25, 4.4, 100.5, 80.4);
    // 100.4 x 75.3 shows as a copy of 100 x 75, but from 0.3 the box covers 101 x 76 pixels.
    QTest::newRow("25 %, far edges round up") << QSize(400, 300) << QRectF(0.3, 0.3, 100.4, 75.3);
}

void PhotographPainterTest::shrunkIsTheAreaAveragedCopy()
{
    QFETCH(QSize, photographSize);
    QFETCH(QRectF, box);
    const QImage photograph = Noise(photographSize.width(), photographSize.height(), 5);
    const QImage frame = Painted(photograph, box, QSize(160, 120));

    const QSize size(qRound(box.width()), qRound(box.height()));
    const QImage averaged = photograph.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QPoint first(static_cast<int>(std::ceil(box.left() - 0.5)), static_cast<int>(std::ceil(box.top() - 0.5)));
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QPoint in = QPoint(x, y) - first;
            // The copy starts at the box's first pixel and shows in every pixel with its centre in the
            // box; a box a pixel wider than the copy shows the copy's edge twice.
            const QPoint edge(
                std::clamp(in.x(), 0, averaged.width() - 1), std::clamp(in.y(), 0, averaged.height() - 1));
            const bool shown = box.contains(QPointF(x + 0.5, y + 0.5));
            QCOMPARE(PhotographPainter::Covers(box).contains(x, y), shown);
            const QRgb expected = shown ? averaged.pixel(edge) : kUntouched;
            if (frame.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("screen (%1, %2) is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(Describe(frame.pixel(x, y)), Describe(expected))));
        }
    }
}

// A checkerboard of single black and white pixels shrunk four times over is an even grey, not a
// pattern of its own.
void PhotographPainterTest::shrunkFineDetailAveragesWithoutMoire()
{
    QImage checkerboard(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < checkerboard.height(); ++y)
        for (int x = 0; x < checkerboard.width(); ++x)
            checkerboard.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QImage frame = Painted(checkerboard, QRectF(0, 0, 100, 100), QSize(100, 100));
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (!Near(frame.pixel(x, y), qRgb(128, 128, 128), 3))
                QFAIL(
                    qPrintable(QStringLiteral("screen (%1, %2) is %3").arg(x).arg(y).arg(Describe(frame.pixel(x, y)))));
}

void PhotographPainterTest::shrunkCopyIsMadeOnlyWhenSizeOrPhotographChanges()
{
    const QImage photograph = Noise(400, 300, 9);
    PhotographPainter painter;
    QImage frame = Frame(QSize(160, 120));
    QVERIFY(painter.ShrunkCopy().isNull());

    PaintOn(frame, painter, photograph, QRectF(0, 0, 200, 150));
    QCOMPARE(painter.ShrunkCopy().size(), QSize(200, 150));
    const qint64 half = painter.ShrunkCopy().cacheKey();

    // Panning, repainting a part, and a visit to an enlarging zoom keep the copy.
    PaintOn(frame, painter, photograph, QRectF(-37, -12, 200, 150));
    PaintOn(frame, painter, photograph, QRectF(-37.5, -12.25, 200, 150), QRect(10, 10, 30, 20));
    PaintOn(frame, painter, photograph, QRectF(0, 0, 3200, 2400));
    PaintOn(frame, painter, photograph, QRectF(5, 5, 200, 150));
    QCOMPARE(painter.ShrunkCopy().cacheKey(), half);

    // Another zoom makes a new copy.
    PaintOn(frame, painter, photograph, QRectF(0, 0, 100, 75));
    QCOMPARE(painter.ShrunkCopy().size(), QSize(100, 75));
    QVERIFY(painter.ShrunkCopy().cacheKey() != half);

    // So does another photograph of the same size, and the picture is the new one's.
    const QImage other = Noise(400, 300, 10);
    const qint64 quarter = painter.ShrunkCopy().cacheKey();
    PaintOn(frame, painter, other, QRectF(0, 0, 100, 75));
    QVERIFY(painter.ShrunkCopy().cacheKey() != quarter);
    QCOMPARE(frame.pixel(50, 40), other.scaled(100, 75, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(50, 40));
}

void PhotographPainterTest::shrunkCopyPastItsBoundIsNotKept()
{
    // Left half red, right half blue.
    QImage photograph(400, 300, QImage::Format_RGB32);
    photograph.fill(qRgb(220, 0, 0));
    QPainter(&photograph).fillRect(200, 0, 200, 300, qRgb(0, 0, 220));
    const QRectF box(-10.5, 5, 100, 75);
    const qsizetype copyBytes = 100 * 75 * 4;

    PhotographPainter within(copyBytes);
    QImage frame = Frame(QSize(120, 100));
    PaintOn(frame, within, photograph, box);
    QCOMPARE(within.ShrunkCopy().size(), QSize(100, 75));

    PhotographPainter past(copyBytes - 1);
    frame = Frame(QSize(120, 100));
    PaintOn(frame, past, photograph, box);
    QVERIFY(past.ShrunkCopy().isNull());
    // Still painted, over the whole box: smoothed from the photograph itself.
    QCOMPARE(Describe(frame.pixel(0, 5)), Describe(qRgb(220, 0, 0)));
    QCOMPARE(Describe(frame.pixel(30, 79)), Describe(qRgb(220, 0, 0)));
    QCOMPARE(Describe(frame.pixel(45, 40)), Describe(qRgb(0, 0, 220)));
    QCOMPARE(Describe(frame.pixel(88, 79)), Describe(qRgb(0, 0, 220)));
    QCOMPARE(Describe(frame.pixel(89, 40)), Describe(kUntouched));
    QCOMPARE(Describe(frame.pixel(40, 80)), Describe(kUntouched));
    QCOMPARE(Describe(frame.pixel(40, 4)), Describe(kUntouched));
}

void PhotographPainterTest::transparencyIsCompositedOverWhite_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<double>("scale");
    const QList<QPair<const char*, QImage::Format>> formats = {{"ARGB32", QImage::Format_ARGB32},
        {"premultiplied", QImage::Format_ARGB32_Premultiplied}, {"64-bit", QImage::Format_RGBA64}};
    for (const auto& [name, format] : formats) {
        QTest::addRow("%s, 800 %%", name) << int(format) << 8.0;
        QTest::addRow("%s, 150 %%", name) << int(format) << 1.5;
        QTest::addRow("%s, 50 %%", name) << int(format) << 0.5;
        QTest::addRow("%s, 50 %%, past the bound", name) << int(format) << -0.5;
    }
}

// Opaque red, transparent black and half-transparent blue quadrants of 4 x 4 photograph pixels,
// painted over a frame that is not white: the transparency shows white, never the frame.
void PhotographPainterTest::transparencyIsCompositedOverWhite()
{
    QFETCH(int, format);
    QFETCH(double, scale);
    QImage photograph(8, 8, QImage::Format_ARGB32);
    photograph.fill(qRgba(255, 0, 0, 255));
    {
        QPainter quadrants(&photograph);
        quadrants.setCompositionMode(QPainter::CompositionMode_Source);
        quadrants.fillRect(4, 0, 4, 4, QColor(0, 0, 0, 0));
        quadrants.fillRect(0, 4, 4, 4, QColor(0, 0, 255, 128));
    }
    photograph = photograph.convertToFormat(static_cast<QImage::Format>(format));
    PhotographPainter painter(scale < 0 ? 0 : PhotographPainter::kDefaultCacheBytes);
    const double shown = std::abs(scale);
    QImage frame = Frame(QSize(64, 64));
    PaintOn(frame, painter, photograph, QRectF(0, 0, 8 * shown, 8 * shown));

    // The centre of each quadrant, clear of any averaging across its edges.
    const auto centre = [&](int column, int row) {
        return QPoint(static_cast<int>((column * 4 + 2) * shown), static_cast<int>((row * 4 + 2) * shown));
    };
    const QList<QPair<QPoint, QRgb>> expected = {
        {centre(0, 0), qRgb(255, 0, 0)}, {centre(1, 0), qRgb(255, 255, 255)}, {centre(0, 1), qRgb(127, 127, 255)}};
    for (const auto& [at, colour] : expected)
        QVERIFY2(Near(frame.pixel(at), colour),
            qPrintable(QStringLiteral("(%1, %2) is %3").arg(at.x()).arg(at.y()).arg(Describe(frame.pixel(at)))));
}

// On a screen with two device pixels to a point, the photograph is painted in device pixels: at 50 %
// of the drawing each photograph pixel is one device pixel, at 400 % an 8 x 8 block.
void PhotographPainterTest::devicePixelRatioPaintsDevicePixels()
{
    const QImage photograph = Noise(20, 20, 13);
    for (const int scale : {1, 8}) {
        QImage frame(QSize(200, 200), QImage::Format_RGB32);
        frame.fill(kUntouched);
        frame.setDevicePixelRatio(2.0);
        PhotographPainter painter;
        PaintOn(frame, painter, photograph, QRectF(0, 0, 10 * scale, 10 * scale));
        for (int y = 0; y < 20 * scale; ++y)
            for (int x = 0; x < 20 * scale; ++x)
                if (frame.pixel(x, y) != photograph.pixel(x / scale, y / scale))
                    QFAIL(qPrintable(
                        QStringLiteral("scale %1: device pixel (%2, %3) is %4, expected %5")
                            .arg(scale)
                            .arg(x)
                            .arg(y)
                            .arg(Describe(frame.pixel(x, y)), Describe(photograph.pixel(x / scale, y / scale)))));
        QCOMPARE(Describe(frame.pixel(20 * scale, 0)), Describe(kUntouched));
    }
}

QTEST_MAIN(PhotographPainterTest)
#include "view_photograph_painter_test.moc"
