// The spectrum graph: the pixels PaintSpectrum lights, the path behind them, the value's text, and
// the graph window with Open().
//
// How Qt lights a one-pixel line between whole-number points, without anti-aliasing: on every row
// (column) between the end points the pixel at the line's exact x (y) rounded down. So the spike of a
// line at x with height h > 0, drawn (x+19, B) -> (x+20, B-h) -> (x+21, B) over the baseline
// B = H - 20, lights columns x+19 and x+20 on every row strictly between B - h and B, only x+20 at the
// tip, and x+19 and x+21 on the baseline, which the painter sets as points. Two pixels are Qt's to
// choose: (x+20, B) under the tip, where its fixed-point stepping ends some down strokes a pixel
// short, and, for a spike hanging below the baseline, one pixel in the row past its tip.
// Below, L = x + 19 is a spike's left column and T = B - h the row of its tip.
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/ns_result_recode.h"
#include "gui/common/dialog_units.h"
#include "gui/evaluation/spectrum_dlg.h"
#include "render/spectrum_painter.h"

using namespace quorvel;
using namespace quorvel::gui;
using namespace quorvel::render;

namespace {

const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kUnpainted = qRgb(40, 90, 160); // the image before the graph is painted over it

// The window's client size by hand: IPAPGothic 9 pt has an average letter width of 7.09225 and a
// height of 12.90625 pixels, so 299 x 257 dialog units are 299 × 7.09225 / 4 = 530.14 by
// 257 × 12.90625 / 8 = 414.61, rounded 530 x 415.
const QSize kWindowClient(530, 415);
constexpr int kBaseline = 415 - 20; // B in a window of that size

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

NSResult Line(float normWavelength, float share)
{
    NSResult line;
    line.m_fNormWavelength = normWavelength;
    line.m_fShare = share;
    return line;
}

QImage Painted(QSize size, float value, const std::vector<NSResult>& lines)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kUnpainted);
    QPainter painter(&image);
    PaintSpectrum(painter, size, value, lines);
    return image;
}

QString Where(int x, int y)
{
    return QStringLiteral("(%1, %2)").arg(x).arg(y);
}

// QVERIFY2 for the loops over every pixel: the message is only made for a pixel that fails.
#define CHECK_PIXEL(condition, message)                                                                                \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            QFAIL(qPrintable(message));                                                                                \
    } while (false)

// Where the texts are on a surface `height` pixels high: generous boxes around each label, which
// nothing but the text may light. "%" above the vertical axis' top (H - 360), "λ" below the
// horizontal axis' end (H - 20), the reflection value at the top right.
bool InLabel(int x, int y, int height)
{
    return QRect(0, height - 360 - 25, 19, 24).contains(x, y) || QRect(348, height - 19, 25, 19).contains(x, y) ||
        QRect(378, 15, 152, 45).contains(x, y);
}

// One spike as the table states it: its line, and where it lands, worked out by hand; no place at
// all for a line that is left out.
struct Spike {
    float normWavelength;
    float share;
    std::optional<int> left; // L
    int tip = 0; // T
};
using Spikes = QList<Spike>;

enum class Light { No, Yes, Either };

// The pixels the path lights on a surface of `size`, from the spikes' places alone.
class ExpectedPath {
public:
    ExpectedPath(QSize size, const Spikes& spikes) :
        m_size(size),
        m_baseline(size.height() - 20),
        m_light(size_t(size.width()) * size.height(), Light::No)
    {
        // Qt's choices first, so that a pixel the path lights for sure overrides them.
        for (const Spike& spike : spikes) {
            if (!spike.left || spike.tip == m_baseline)
                continue;
            const int left = *spike.left;
            Mark(left + 1, m_baseline, Light::Either);
            if (spike.tip > m_baseline) {
                Mark(left, spike.tip + 1, Light::Either);
                Mark(left + 1, spike.tip + 1, Light::Either);
            }
        }
        int from = 20; // the path starts at the axes' meeting point
        for (const Spike& spike : spikes) {
            if (!spike.left)
                continue; // left out: the path goes on from the line before
            const int left = *spike.left;
            MarkBaseline(std::min(from, left), std::max(from, left));
            from = left + 2;
            if (spike.tip == m_baseline) { // no height: the spike's three points lie on the baseline
                MarkBaseline(left, left + 2);
                continue;
            }
            Mark(left + 1, spike.tip, Light::Yes);
            const int step = spike.tip < m_baseline ? 1 : -1;
            for (int y = spike.tip + step; y != m_baseline; y += step) {
                Mark(left, y, Light::Yes);
                Mark(left + 1, y, Light::Yes);
            }
        }
        MarkBaseline(from, from);
    }

    Light At(int x, int y) const { return m_light[size_t(y) * m_size.width() + x]; }

private:
    void Mark(int x, int y, Light light)
    {
        if (x >= 0 && y >= 0 && x < m_size.width() && y < m_size.height())
            m_light[size_t(y) * m_size.width() + x] = light;
    }
    void MarkBaseline(int first, int last)
    {
        for (int x = std::max(first, 0); x <= std::min(last, m_size.width() - 1); ++x)
            Mark(x, m_baseline, Light::Yes);
    }

    QSize m_size;
    int m_baseline;
    std::vector<Light> m_light;
};

// The axes: (5, B) to (360, B) and (20, H - 5) to (20, H - 360).
bool OnAxis(int x, int y, int height)
{
    const int baseline = height - 20;
    return (y == baseline && x >= 5 && x <= 360) || (x == 20 && y >= height - 360 && y <= height - 5);
}

// Every pixel of the graph of `spikes` on a surface of `size`: yellow exactly where the path goes,
// white on the rest of the axes, black everywhere else but the labels, and nothing left as it was.
void CheckEveryPixel(QSize size, const Spikes& spikes)
{
    std::vector<NSResult> lines;
    for (const Spike& spike : spikes)
        lines.push_back(Line(spike.normWavelength, spike.share));
    const QImage image = Painted(size, 5000.0f, lines);
    const ExpectedPath path(size, spikes);

    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            CHECK_PIXEL(pixel != kUnpainted, Where(x, y));
            const Light light = path.At(x, y);
            if (light == Light::Yes)
                CHECK_PIXEL(pixel == kYellow, Where(x, y) + " is not on the path");
            else if (light == Light::Either && pixel == kYellow)
                continue;
            else if (OnAxis(x, y, size.height()))
                CHECK_PIXEL(pixel == kWhite, Where(x, y) + " is not on the axis");
            else if (!InLabel(x, y, size.height()))
                CHECK_PIXEL(pixel == kBlack, Where(x, y) + " is not black");
            else
                CHECK_PIXEL(pixel != kYellow, Where(x, y) + " in a label is yellow");
        }
    }
}

} // namespace

Q_DECLARE_METATYPE(Spike)
Q_DECLARE_METATYPE(Spikes)

class EvaluationSpectrumTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void paintsEveryPixel_data();
    void paintsEveryPixel();
    void randomBuildingsPaintEveryPixel();
    void firstBuildingSpike();
    void buildingWithoutLines();
    void labelsAtTheirPlaces_data();
    void labelsAtTheirPlaces();
    void labelsStandBesideTheAxesEnds();
    void damagedLinesGetDefinedPlaces();
    void manyLinesMakeOnePath();
    void valueText_data();
    void valueText();
    void windowAsCreated();
    void windowPaintsTheGraph();
    void windowKeepsCopies();
    void openShowsBuilding_data();
    void openShowsBuilding();
    void openShowsWorkedExample();
    void closingDestroysGraph();
};

void EvaluationSpectrumTest::initTestCase()
{
    // The hand-worked window size and text pixels assume the dialog font itself.
    QCOMPARE(QFontInfo(DialogFont()).family(), QStringLiteral("IPAPGothic"));
}

void EvaluationSpectrumTest::paintsEveryPixel_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Spikes>("spikes");

    // x = trunc(1 × 340) = 340, L = 359; h = 340, T = 395 - 340 = 55, the top of the vertical axis.
    QTest::newRow("first building") << kWindowClient << Spikes{{1.0f, 1.0f, 359, 55}};
    // x = 680, L = 699: far right of the 530 pixels; the path runs along the whole baseline.
    QTest::newRow("second building, beyond the window") << kWindowClient << Spikes{{2.0f, 1.0f, 699, 55}};
    // ... and shows in a surface wide enough for it: nothing clips the path.
    QTest::newRow("second building, wide surface") << QSize(800, 415) << Spikes{{2.0f, 1.0f, 699, 55}};
    // h = 0.5 × 340 = 170: T = 395 - 170 = 225.
    QTest::newRow("half share") << kWindowClient << Spikes{{1.0f, 0.5f, 359, 225}};
    // H = 600: B = 580, T = 580 - 170 = 410; the graph follows the height.
    QTest::newRow("taller surface") << QSize(530, 600) << Spikes{{1.0f, 0.5f, 359, 410}};
    // 0.99999994 × 340 = 339.99998, truncated 339: L = 358, not 359.
    QTest::newRow("wavelength truncated") << kWindowClient << Spikes{{0.99999994f, 1.0f, 358, 55}};
    // 0.99705881 (0x3f7f3f3f) × 340 = 338.999995 exactly: x = 338, L = 357.
    QTest::newRow("wavelength product not rounded") << kWindowClient << Spikes{{0.99705881f, 1.0f, 357, 55}};
    // As a share the same product is first a float, 339.0 exactly: h = 339, T = 56.
    // x = trunc(0.5 × 340) = 170, L = 189.
    QTest::newRow("share product rounded to a float") << kWindowClient << Spikes{{0.5f, 0.99705881f, 189, 56}};
    // -0.0029 × 340 = -0.986, truncated toward zero to 0: L = 19 (rounding down would give 18).
    // h = 0.25 × 340 = 85, T = 310. The spike covers the vertical axis at x = 20.
    QTest::newRow("wavelength truncated toward zero") << kWindowClient << Spikes{{-0.0029f, 0.25f, 19, 310}};
    // h = trunc(0.0029 × 340 = 0.986) = 0: three points on the baseline, (x + 20, B) lit as well.
    // x = 0.25 × 340 = 85, L = 104.
    QTest::newRow("share too small for a pixel") << kWindowClient << Spikes{{0.25f, 0.0029f, 104, 395}};
    // -0.05 × 340 = -17 as a float: T = 395 + 17 = 412, the spike hangs below the baseline.
    QTest::newRow("negative share") << kWindowClient << Spikes{{0.5f, -0.05f, 189, 412}};
    // x: 0.25 → 85, 0.5 → 170, 1 → 340: L = 104, 189, 359. h: 0.2 → 68, 0.3 → 102, 0.5 → 170:
    // T = 327, 293, 225. The path returns to the baseline between the spikes.
    QTest::newRow("three lines in order")
        << kWindowClient << Spikes{{0.25f, 0.2f, 104, 327}, {0.5f, 0.3f, 189, 293}, {1.0f, 0.5f, 359, 225}};
    // The same lines in the other order: the path runs back along the baseline over the spikes'
    // feet, which lights (x + 20, B) under every tip.
    QTest::newRow("three lines, decreasing")
        << kWindowClient << Spikes{{1.0f, 0.5f, 359, 225}, {0.5f, 0.3f, 189, 293}, {0.25f, 0.2f, 104, 327}};
    // Between two spikes the path runs from the first one's foot (276) right to a flat line at
    // x = 1.25 × 340 = 425 (L = 444), left to one at x = trunc(-0.03125 × 340 = -10.6) = -10 (L = 9)
    // and back to the second spike's foot: yellow from 9 to 446, past both ends of that stretch.
    // x: 0.75 → 255, L = 274, h: 0.2 → 68, T = 327; x: 0.5 → 170, L = 189, h: 0.3 → 102, T = 293.
    QTest::newRow("a stretch reaching past both its ends")
        << kWindowClient
        << Spikes{{0.75f, 0.2f, 274, 327}, {1.25f, 0.0f, 444, 395}, {-0.03125f, 0.0f, 9, 395}, {0.5f, 0.3f, 189, 293}};

    // Damaged lines. A NaN has no place: the line is left out and the path goes on from the one
    // before. A product beyond any surface is held far outside it, so what shows is the part of the
    // unbounded path that would show: an infinite share is a spike through the top of the picture
    // (T above row 0), minus infinity one through its bottom (T below row 414). Below, T = -1 and
    // T = 415 stand for any row above and below the picture, L = ±100000 for any column off it.
    QTest::newRow("NaN wavelength") << kWindowClient << Spikes{{0.25f, 0.2f, 104, 327}, {kNaN, 1.0f, {}, 0}};
    QTest::newRow("NaN share") << kWindowClient << Spikes{{0.25f, kNaN, {}, 0}, {0.5f, 0.3f, 189, 293}};
    QTest::newRow("infinite share") << kWindowClient << Spikes{{0.5f, kInf, 189, -1}};
    QTest::newRow("huge share") << kWindowClient << Spikes{{0.5f, 1e30f, 189, -1}};
    QTest::newRow("minus infinite share") << kWindowClient << Spikes{{0.5f, -kInf, 189, 415}};
    // An infinite wavelength: the path runs right along the baseline, off the picture; the next line
    // brings it back.
    QTest::newRow("infinite wavelength") << kWindowClient << Spikes{{kInf, 1.0f, 100000, 55}, {0.25f, 0.2f, 104, 327}};
    // Minus infinity: the path runs left from the axes' meeting point, off the picture.
    QTest::newRow("minus infinite wavelength") << kWindowClient << Spikes{{-kInf, 1.0f, -100000, 55}};
    QTest::newRow("largest float wavelength") << kWindowClient << Spikes{{3.4e38f, 0.5f, 100000, 225}};
}

// Every pixel of the picture: yellow exactly where the path goes, white on the rest of the axes,
// black everywhere else but the labels, and nothing left as it was.
void EvaluationSpectrumTest::paintsEveryPixel()
{
    QFETCH(QSize, size);
    QFETCH(Spikes, spikes);
    CheckEveryPixel(size, spikes);
}

// Buildings of many lines in no order, most too small to rise from the baseline, some beyond the
// surface on every side, some on top of each other. Each product lies half way between two whole
// numbers (norm = (k ± 0.5) / 340), so x and h are plainly k and m.
void EvaluationSpectrumTest::randomBuildingsPaintEveryPixel()
{
    const auto halfWay = [](int whole) { return (whole >= 0 ? whole + 0.5f : whole - 0.5f) / 340.0f; };
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> position(-40, 580); // x + 19 from -21 to 599: off both sides
        std::uniform_int_distribution<int> rises(0, 9);
        std::uniform_int_distribution<int> height(-40, 420); // tips off the top and the bottom too
        Spikes spikes;
        for (int i = 0; i < 3000; ++i) {
            const int x = position(random);
            const int h = rises(random) == 0 ? height(random) : 0;
            spikes.push_back({halfWay(x), halfWay(h), x + 19, kBaseline - h});
        }
        CheckEveryPixel(kWindowClient, spikes);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("seed %1").arg(seed)));
    }
}

// The worked example's first building, pixel by pixel where it matters, as one would check it by eye.
void EvaluationSpectrumTest::firstBuildingSpike()
{
    const QImage image = Painted(kWindowClient, 5000.0f, {Line(1.0f, 1.0f)});
    // Columns 359 and 360 from just above the baseline up to row 56; the tip (360, 55) alone.
    for (int y = 56; y <= 394; ++y) {
        QCOMPARE(image.pixel(359, y), kYellow);
        QCOMPARE(image.pixel(360, y), kYellow);
        QCOMPARE(image.pixel(358, y), kBlack);
        QCOMPARE(image.pixel(361, y), kBlack);
    }
    QCOMPARE(image.pixel(360, 55), kYellow);
    QCOMPARE(image.pixel(359, 55), kBlack);
    // Nothing on the spike's columns above its tip or below the baseline.
    for (const int y : {0, 30, 54, 396, 414}) {
        QCOMPARE(image.pixel(359, y), kBlack);
        QCOMPARE(image.pixel(360, y), kBlack);
    }
    // The baseline: yellow from the axes' meeting point to the spike's foot, the end of the axis
    // under the tip (white, or yellow where Qt's down stroke ends), the path's last point, then
    // nothing.
    QCOMPARE(image.pixel(19, kBaseline), kWhite);
    QCOMPARE(image.pixel(20, kBaseline), kYellow);
    QCOMPARE(image.pixel(200, kBaseline), kYellow);
    QCOMPARE(image.pixel(359, kBaseline), kYellow);
    QVERIFY(image.pixel(360, kBaseline) == kYellow || image.pixel(360, kBaseline) == kWhite);
    QCOMPARE(image.pixel(361, kBaseline), kYellow);
    QCOMPARE(image.pixel(362, kBaseline), kBlack);
    // The axes' far ends.
    QCOMPARE(image.pixel(5, kBaseline), kWhite);
    QCOMPARE(image.pixel(4, kBaseline), kBlack);
    QCOMPARE(image.pixel(20, 410), kWhite);
    QCOMPARE(image.pixel(20, 411), kBlack);
    QCOMPARE(image.pixel(20, 55), kWhite);
    QCOMPARE(image.pixel(20, 54), kBlack);
}

void EvaluationSpectrumTest::buildingWithoutLines()
{
    const QImage image = Painted(kWindowClient, 0.0f, {});
    for (int y = 0; y < kWindowClient.height(); ++y)
        for (int x = 0; x < kWindowClient.width(); ++x)
            CHECK_PIXEL(image.pixel(x, y) != kYellow, Where(x, y));
    // The path of no length draws not even its one point: the axes cross in white.
    QCOMPARE(image.pixel(20, kBaseline), kWhite);
    QCOMPARE(image.pixel(360, kBaseline), kWhite);
    QCOMPARE(image.pixel(361, kBaseline), kBlack);
}

void EvaluationSpectrumTest::labelsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<int>("height");

    // The dialog font's lines are 13 pixels high (ascent 11, descent 2). "%": its box ends 3 pixels
    // above the vertical axis' top, H - 360: 415 - 360 - 3 - 13 = 39.
    QTest::newRow("percent") << QStringLiteral("%") << QPoint(4, 39) << 415;
    // "λ": its box starts 3 pixels below the horizontal axis, H - 20: 395 + 3 = 398.
    QTest::newRow("lambda") << QStringLiteral("λ") << QPoint(353, 398) << 415;
    // Both follow the axes when the graph is taller (H = 600: the axes end at 240 and 580).
    QTest::newRow("percent, taller surface") << QStringLiteral("%") << QPoint(4, 224) << 600;
    QTest::newRow("lambda, taller surface") << QStringLiteral("λ") << QPoint(353, 583) << 600;
    QTest::newRow("reflection value heading") << QStringLiteral("反射値") << QPoint(380, 20) << 415;
    QTest::newRow("reflection value") << QStringLiteral("5000.000000") << QPoint(380, 40) << 415;
}

// Each text exactly as QPainter sets it in the dialog font with its top-left corner at the point,
// white on black, and nothing of it a pixel off.
void EvaluationSpectrumTest::labelsAtTheirPlaces()
{
    QFETCH(QString, text);
    QFETCH(QPoint, topLeft);
    QFETCH(int, height);

    const QSize size(kWindowClient.width(), height);
    const QImage image = Painted(size, 5000.0f, {});
    QImage expected(size, QImage::Format_RGB32);
    expected.fill(kBlack);
    const QFontMetrics metrics(DialogFont());
    const QRect box(topLeft, metrics.size(Qt::TextSingleLine, text));
    {
        QPainter painter(&expected);
        painter.setFont(DialogFont());
        painter.setPen(QColor(kWhite));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    int inked = 0;
    // The box and a margin of two pixels, which the other labels and the axes stay clear of.
    const QRect compared = box.adjusted(-2, -2, 2, 2);
    for (int y = compared.top(); y <= compared.bottom(); ++y) {
        for (int x = compared.left(); x <= compared.right(); ++x) {
            CHECK_PIXEL(image.pixel(x, y) == expected.pixel(x, y), Where(x, y));
            inked += image.pixel(x, y) != kBlack;
        }
    }
    QVERIFY2(inked > 0, "nothing of the text is drawn");
}

// "%" just above the vertical axis' top and "λ" just below the horizontal axis' end, for the window's
// own height and others: neither reaches into the plot, where the spike of a line at normalised
// wavelength 1 (every first building has one) stands at x = 360 from H - 20 up to H - 360.
void EvaluationSpectrumTest::labelsStandBesideTheAxesEnds()
{
    CSpectrumDlg window;
    window.SetValue(5000.0f);
    window.AddLine(Line(1.0f, 1.0f));
    std::vector<std::pair<int, QImage>> pictures{
        {window.height(), window.grab().toImage().convertToFormat(QImage::Format_RGB32)}};
    for (const int height : {386, 480, 600})
        pictures.emplace_back(height, Painted(QSize(kWindowClient.width(), height), 5000.0f, {Line(1.0f, 1.0f)}));
    for (const auto& [height, image] : pictures) {
        const QString at = QStringLiteral("height %1: ").arg(height);
        const int baseline = height - 20;
        const int top = height - 360;
        // Inside the plot (right of the vertical axis, above the horizontal one, up to the spike and
        // a pixel beyond it) there is the ground and the path only: no text.
        for (int y = top; y < baseline; ++y)
            for (int x = 21; x <= 362; ++x)
                CHECK_PIXEL(image.pixel(x, y) == kBlack || image.pixel(x, y) == kYellow,
                    at + Where(x, y) + " is text inside the plot");
        // The spike's sides stay black all the way.
        for (int y = top + 1; y < baseline; ++y) {
            CHECK_PIXEL(image.pixel(358, y) == kBlack, at + Where(358, y));
            CHECK_PIXEL(image.pixel(361, y) == kBlack, at + Where(361, y));
        }
        // The text's pixels (white and the greys of its smoothed edges) near each axis' end, and
        // where they lie.
        const auto inkIn = [&image](const QRect& area) {
            QRect ink;
            for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (image.pixel(x, y) != kBlack)
                        ink |= QRect(x, y, 1, 1);
            return ink;
        };
        const QRect percent = inkIn(QRect(0, top - 40, 19, 40));
        QVERIFY2(!percent.isEmpty(), qPrintable(at + "no \"%\" above the vertical axis"));
        QVERIFY2(percent.bottom() < top && percent.bottom() >= top - 8,
            qPrintable(at + QStringLiteral("\"%\" ends at row %1").arg(percent.bottom())));
        const QRect lambda = inkIn(QRect(340, baseline + 1, 40, 19));
        QVERIFY2(!lambda.isEmpty(), qPrintable(at + "no \"λ\" below the horizontal axis"));
        QVERIFY2(lambda.top() > baseline && lambda.top() <= baseline + 8,
            qPrintable(at + QStringLiteral("\"λ\" starts at row %1").arg(lambda.top())));
        QVERIFY2(lambda.left() >= 350 && lambda.left() <= 360,
            qPrintable(at + QStringLiteral("\"λ\" starts at column %1").arg(lambda.left())));
    }
}

// The path itself for lines a damaged file can hold: nothing overflows, and a product beyond any
// surface lands beyond the largest one (a widget is at most QWIDGETSIZE_MAX pixels).
void EvaluationSpectrumTest::damagedLinesGetDefinedPlaces()
{
    constexpr int kHeight = 415;
    // A NaN leaves its line out: the start point alone.
    QCOMPARE(SpectrumPath(kHeight, std::vector{Line(kNaN, 1.0f)}).size(), 1);
    QCOMPARE(SpectrumPath(kHeight, std::vector{Line(1.0f, kNaN)}).size(), 1);
    QCOMPARE(SpectrumPath(kHeight, std::vector{Line(kNaN, 1.0f), Line(1.0f, 1.0f)}),
        QPolygon({{20, 395}, {359, 395}, {360, 55}, {361, 395}}));

    for (const float huge : {kInf, 3.4e38f, 1e10f}) {
        const QPolygon right = SpectrumPath(kHeight, std::vector{Line(huge, huge)});
        QCOMPARE(right.size(), 4);
        QVERIFY(right[1].x() > QWIDGETSIZE_MAX);
        QCOMPARE(right[2].x(), right[1].x() + 1); // the spike keeps its shape
        QCOMPARE(right[3].x(), right[1].x() + 2);
        QVERIFY(right[2].y() < -QWIDGETSIZE_MAX);
        QCOMPARE(right[3].y(), 395);

        const QPolygon left = SpectrumPath(kHeight, std::vector{Line(-huge, -huge)});
        QVERIFY(left[1].x() < -QWIDGETSIZE_MAX);
        QCOMPARE(left[3].x(), left[1].x() + 2);
        QVERIFY(left[2].y() > QWIDGETSIZE_MAX);
    }

    // Surfaces of no height or of the largest height a widget can have.
    QCOMPARE(
        SpectrumPath(0, std::vector{Line(1.0f, 1.0f)}), QPolygon({{20, -20}, {359, -20}, {360, -360}, {361, -20}}));
    const QPolygon tall = SpectrumPath(QWIDGETSIZE_MAX, std::vector{Line(1.0f, -kInf)});
    QCOMPARE(tall[1].y(), QWIDGETSIZE_MAX - 20);
    QVERIFY(tall[2].y() > QWIDGETSIZE_MAX);
}

// A building with a hundred thousand lines, some of them damaged: one path, drawn whole.
void EvaluationSpectrumTest::manyLinesMakeOnePath()
{
    constexpr int kLines = 100'000;
    std::vector<NSResult> lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        lines.push_back(Line(float(i) / kLines, 1.0f / kLines)); // each spike 0.0034 pixels high
    lines[500] = Line(kNaN, kNaN);
    lines[600] = Line(kInf, 1.0f);
    lines[700] = Line(0.5f, -kInf);

    const QPolygon path = SpectrumPath(kWindowClient.height(), lines);
    QCOMPARE(path.size(), 1 + 3 * (kLines - 1)); // the NaN line is left out

    const QImage image = Painted(kWindowClient, 1.0f, lines);
    // Line i sits at x = trunc(i / 100000 × 340); the last at 339, whose spike ends at 339 + 21.
    for (int x = 20; x <= 360; ++x)
        QCOMPARE(image.pixel(x, kBaseline), kYellow);
    // The infinite wavelength took the path off to the right and back along the whole baseline.
    QCOMPARE(image.pixel(529, kBaseline), kYellow);
    // Above the baseline nothing but labels: all spikes but one have no height; the one through the
    // bottom (x = 170, L = 189) shows below the baseline only.
    for (int y = 0; y < kBaseline; ++y)
        for (int x = 0; x < kWindowClient.width(); ++x)
            CHECK_PIXEL(image.pixel(x, y) != kYellow, Where(x, y));
    QCOMPARE(image.pixel(189, 414), kYellow);
    QCOMPARE(image.pixel(190, 414), kYellow);
}

void EvaluationSpectrumTest::valueText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("first building") << 5000.0f << QStringLiteral("5000.000000");
    QTest::newRow("second building") << 32000.0f << QStringLiteral("32000.000000");
    QTest::newRow("new window") << 0.0f << QStringLiteral("0.000000");
    QTest::newRow("negative (a concave part)") << -3840.0f << QStringLiteral("-3840.000000");
    // The float nearest 0.1 is 0.100000001490116..., six decimals round it.
    QTest::newRow("fraction") << 0.1f << QStringLiteral("0.100000");
    // The float nearest 0.0000005 lies just below it and rounds down; the one nearest 0.0000015 lies
    // just above it and rounds up.
    QTest::newRow("rounded down in the sixth place") << 0.0000005f << QStringLiteral("0.000000");
    QTest::newRow("rounded up in the sixth place") << 0.0000015f << QStringLiteral("0.000002");
    // An exact tie in the sixth place rounds to even, as printf's "%f" does (and so as the tables do).
    QTest::newRow("a tie in the sixth place") << 130903.2265625f << QStringLiteral("130903.226562");
    QTest::newRow("a tie rounded up to even") << 0.5234375f << QStringLiteral("0.523438");
    // 16777217 has no float: the value is 16777216.
    QTest::newRow("beyond a float's integers") << 16777217.0f << QStringLiteral("16777216.000000");
    QTest::newRow("large") << 1e10f << QStringLiteral("10000000000.000000");
    QTest::newRow("not a number") << kNaN << QStringLiteral("nan");
    QTest::newRow("infinite") << kInf << QStringLiteral("inf");
    QTest::newRow("minus infinite") << -kInf << QStringLiteral("-inf");
}

// printf's "%f" with a decimal point, also when the program's locale writes a comma.
void EvaluationSpectrumTest::valueText()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString actual = SpectrumValueText(value);
    QLocale::setDefault(before);
    QCOMPARE(actual, text);
}

void EvaluationSpectrumTest::windowAsCreated()
{
    CSpectrumDlg graph;
    QCOMPARE(graph.windowTitle(), QStringLiteral("スペクトル分布"));
    QCOMPARE(graph.accessibleName(), QStringLiteral("スペクトル分布"));
    QCOMPARE(graph.accessibleDescription(), QStringLiteral("0.000000"));
    QCOMPARE(graph.Value(), 0.0f);
    QVERIFY(graph.Lines().empty());
    QCOMPARE(graph.size(), kWindowClient);
    QCOMPARE(graph.minimumSize(), kWindowClient); // no resizing frame
    QCOMPARE(graph.maximumSize(), kWindowClient);
    QVERIFY(graph.testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!graph.isModal());
    QCOMPARE(graph.windowType(), Qt::Dialog); // a window of its own, not a menu-like popup
    const Qt::WindowFlags flags = graph.windowFlags();
    for (const Qt::WindowType hint :
        {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowCloseButtonHint})
        QVERIFY2(flags.testFlag(hint), qPrintable(QString::number(int(hint), 16)));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

    // The comparison window's caption replaces this one; the accessible name follows it.
    graph.setWindowTitle(QStringLiteral("建造物1"));
    QCOMPARE(graph.accessibleName(), QStringLiteral("建造物1"));
}

// The window shows exactly what PaintSpectrum paints for its size, value and lines, and again after
// they change.
void EvaluationSpectrumTest::windowPaintsTheGraph()
{
    CSpectrumDlg graph;
    graph.SetValue(5000.0f);
    graph.AddLine(Line(1.0f, 1.0f));
    QImage shown = graph.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, Painted(kWindowClient, 5000.0f, {Line(1.0f, 1.0f)}));

    graph.SetValue(32000.0f);
    graph.AddLine(Line(0.5f, 0.5f));
    QCOMPARE(graph.accessibleDescription(), QStringLiteral("32000.000000"));
    shown = graph.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, Painted(kWindowClient, 32000.0f, {Line(1.0f, 1.0f), Line(0.5f, 0.5f)}));
}

void EvaluationSpectrumTest::windowKeepsCopies()
{
    NSResult source;
    source.m_fShare = 0.25f;
    source.m_fReflection = 1234.5f;
    source.m_fNormWavelength = 0.75f;
    source.m_fWavelength = 75.0f;
    CSpectrumDlg graph;
    graph.AddLine(source);
    source = Line(2.0f, 1.0f);
    source.m_fReflection = 9.0f;
    source.m_fWavelength = 200.0f;

    QCOMPARE(graph.Lines().size(), size_t{1});
    const NSResult& kept = graph.Lines().front();
    QCOMPARE(kept.m_fShare, 0.25f);
    QCOMPARE(kept.m_fReflection, 1234.5f);
    QCOMPARE(kept.m_fNormWavelength, 0.75f);
    QCOMPARE(kept.m_fWavelength, 75.0f);
    // x = 0.75 × 340 = 255, L = 274; h = 85, T = 310.
    const QImage shown = graph.grab().toImage();
    QCOMPARE(shown.pixel(275, 310), kYellow);
    QCOMPARE(shown.pixel(274, 311), kYellow);
}

void EvaluationSpectrumTest::openShowsBuilding_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("caption");

    // 建 8C 9A, 造 91 A2, 物 95 A8 in code page 932.
    QTest::newRow("Japanese name") << QByteArray("\x8c\x9a\x91\xa2\x95\xa8"
                                                 "1")
                                   << QStringLiteral("建造物1");
    QTest::newRow("empty name") << QByteArray() << QString();
    // A lead byte with nothing after it is not code page 932: the replacement character stands in.
    QTest::newRow("damaged name") << QByteArray("A\x82") << QStringLiteral("A\uFFFD");
}

void EvaluationSpectrumTest::openShowsBuilding()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, caption);

    NSResultRecode building;
    building.RestoreStored(5000.0f, 1.0f, 5000.0f);
    building.SetName(name.toStdString());
    auto line = std::make_unique<NSResult>();
    line->m_fShare = 1.0f;
    line->m_fReflection = 5000.0f;
    line->m_fNormWavelength = 1.0f;
    line->m_fWavelength = 100.0f;
    building.MutableResults().push_back(std::move(line));

    QWidget owner;
    owner.show();
    CSpectrumDlg* graph = CSpectrumDlg::Open(building, &owner);
    QVERIFY(graph != nullptr);
    QCOMPARE(graph->parentWidget(), &owner);
    QVERIFY(graph->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(graph));
    // A window of its own that the window system keeps above its owner.
    QVERIFY(graph->isWindow());
    QCOMPARE(graph->windowHandle()->transientParent(), owner.windowHandle());
    QCOMPARE(graph->windowTitle(), caption);
    QCOMPARE(graph->accessibleName(), caption);
    QCOMPARE(graph->Value(), 5000.0f);
    QCOMPARE(graph->accessibleDescription(), QStringLiteral("5000.000000"));

    // The building changing afterwards changes nothing in the window.
    building.MutableResults().front()->m_fNormWavelength = 2.0f;
    building.MutableResults().push_back(std::make_unique<NSResult>());
    QCOMPARE(graph->Lines().size(), size_t{1});
    QCOMPARE(graph->Lines().front().m_fNormWavelength, 1.0f);
    QCOMPARE(graph->Lines().front().m_fWavelength, 100.0f);
    QCOMPARE(graph->Lines().front().m_fReflection, 5000.0f);
    QCOMPARE(graph->Lines().front().m_fShare, 1.0f);
    QCOMPARE(graph->grab().toImage().pixel(360, 55), kYellow);
}

// The worked example's two buildings as the sample document holds them.
void EvaluationSpectrumTest::openShowsWorkedExample()
{
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(QUORVEL_TEST_DATA "/../../samples/two-buildings.kbr").Ok());
    QCOMPARE(doc.GetRegisteredCount(), 2);
    QWidget owner;
    CSpectrumDlg* first = CSpectrumDlg::Open(*doc.GetRegistered()[0], &owner);
    CSpectrumDlg* second = CSpectrumDlg::Open(*doc.GetRegistered()[1], &owner);

    QCOMPARE(first->windowTitle(), QStringLiteral("建造物1"));
    QCOMPARE(first->accessibleDescription(), QStringLiteral("5000.000000"));
    QCOMPARE(first->grab().toImage().convertToFormat(QImage::Format_RGB32),
        Painted(kWindowClient, 5000.0f, {Line(1.0f, 1.0f)}));

    QCOMPARE(second->windowTitle(), QStringLiteral("建造物2"));
    QCOMPARE(second->accessibleDescription(), QStringLiteral("32000.000000"));
    QCOMPARE(second->grab().toImage().convertToFormat(QImage::Format_RGB32),
        Painted(kWindowClient, 32000.0f, {Line(2.0f, 1.0f)}));
}

// Closing the graph destroys it and leaves its owner; closing the owner destroys every graph it has.
void EvaluationSpectrumTest::closingDestroysGraph()
{
    NSResultRecode building;
    auto* owner = new QWidget;
    owner->setAttribute(Qt::WA_DeleteOnClose);
    owner->show();
    QPointer<CSpectrumDlg> closed = CSpectrumDlg::Open(building, owner);
    QPointer<CSpectrumDlg> first = CSpectrumDlg::Open(building, owner);
    QPointer<CSpectrumDlg> second = CSpectrumDlg::Open(building, owner); // several at once
    QPointer<QWidget> ownerAlive = owner;

    QVERIFY(closed->close());
    QTRY_VERIFY(closed.isNull());
    QVERIFY(!ownerAlive.isNull());
    QVERIFY(!first.isNull() && !second.isNull());

    QVERIFY(owner->close());
    QTRY_VERIFY(ownerAlive.isNull());
    QVERIFY(first.isNull());
    QVERIFY(second.isNull());
}

QTEST_MAIN(EvaluationSpectrumTest)
#include "evaluation_spectrum_test.moc"
