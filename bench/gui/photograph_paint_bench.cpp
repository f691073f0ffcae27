// Painting a 6000 x 4000 photograph into a 1280 x 800 view, against the floor of one raw
// QPainter::drawImage of the same visible part (no smoothing) from the photograph as it was decoded:
//  - panning with each photograph pixel 8 x 8 screen pixels, and with the view at 800 % of a drawing
//    space the photograph was fitted in (1.6 screen pixels each): a sequence of scroll offsets, each a
//    full repaint;
//  - at fit zoom, where the painter copies its shrunk copy; there the second floor is a plain copy
//    of an already shrunk pixmap, what the view did before.
// The painter is given the photograph as the view holds it (32 bits with an alpha byte, shared with
// the document), the floor the same pixels as plain RGB32, the fastest form for QPainter.
//
// Run with QT_QPA_PLATFORM=offscreen. Fails when a paint costs more than 1.5 times its floor.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "gui/common/photograph_box.h"
#include "gui/view/photograph_painter.h"
#include "gui/view/view_photograph.h"
#include "ratio_reporter.h"

using namespace quorvel::gui;

namespace {

constexpr double kRatioLimit = 1.5;
const QSize kView(1280, 800);
const QSize kPhotograph(6000, 4000);
constexpr int kScrollSteps = 48;

// Decoded pixels: a smooth gradient with fine texture, so neither side gains from uniform areas.
const QImage& Decoded()
{
    static const QImage image = [] {
        QImage decoded(kPhotograph, QImage::Format_RGB32);
        for (int y = 0; y < decoded.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(decoded.scanLine(y));
            for (int x = 0; x < decoded.width(); ++x)
                row[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
        }
        return decoded;
    }();
    return image;
}

// The same pixels as the view holds them: the document's photograph, seen as ARGB32.
const QImage& AsTheViewHoldsIt()
{
    static const QImage image = ImageFromBackground(ShareAsBackground(Decoded()));
    return image;
}

// The photograph's box in the drawing space: where it was placed in a view of this size.
QRect DrawingBox()
{
    return FitPhotographBox(kView, kPhotograph);
}

// The boxes on screen while panning over `zoomed`, the photograph's box at some zoom: scroll offsets
// stepping right and down from the middle of the photograph, by uneven amounts as a hand on the wheel
// or the mouse makes them.
std::vector<QRectF> PanningBoxes(const QRectF& zoomed)
{
    std::vector<QRectF> boxes;
    QPoint scroll(
        static_cast<int>(zoomed.center().x()) - kView.width(), static_cast<int>(zoomed.center().y()) - kView.height());
    for (int step = 0; step < kScrollSteps; ++step) {
        scroll += QPoint(17 + step % 5 * 9, 11 + step % 3 * 7);
        boxes.push_back(zoomed.translated(-scroll));
    }
    return boxes;
}

// Each photograph pixel an 8 x 8 block.
std::vector<QRectF> PhotographPixelsAt800()
{
    return PanningBoxes(QRectF(QPointF(0, 0), QSizeF(kPhotograph) * 8.0));
}

// The view at 800 % of its drawing space, where the photograph was fitted to the view: each
// photograph pixel is 1.6 screen pixels, so fewer screen rows repeat one before.
std::vector<QRectF> ViewAt800()
{
    const QRect drawing = DrawingBox();
    return PanningBoxes(QRectF(drawing.topLeft() * 8.0, QSizeF(drawing.size()) * 8.0));
}

std::vector<QRectF> FitBoxes()
{
    return std::vector<QRectF>(kScrollSteps, QRectF(DrawingBox()));
}

// The raw draw of the visible part: the part of the photograph under the view, with the source rectangle
// worked out the same way.
void DrawRaw(QPainter& painter, const QImage& photograph, const QRectF& box)
{
    const QRectF visible = box & QRectF(QPointF(0, 0), QSizeF(kView));
    const double across = photograph.width() / box.width();
    const double down = photograph.height() / box.height();
    const QRectF source((visible.left() - box.left()) * across, (visible.top() - box.top()) * down,
        visible.width() * across, visible.height() * down);
    painter.drawImage(visible, photograph, source);
}

void RunPainter(benchmark::State& state, const std::vector<QRectF>& boxes)
{
    QImage frame(kView, QImage::Format_RGB32);
    PhotographPainter photographPainter;
    {
        // A shrunk copy is made once per zoom, not per repaint: out of the measurement.
        QPainter painter(&frame);
        photographPainter.Paint(painter, AsTheViewHoldsIt(), boxes.front(), frame.rect());
    }
    for (auto _ : state) {
        for (const QRectF& box : boxes) {
            QPainter painter(&frame);
            photographPainter.Paint(painter, AsTheViewHoldsIt(), box, frame.rect());
        }
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["repaints"] = static_cast<double>(boxes.size());
}

void RunRaw(benchmark::State& state, const std::vector<QRectF>& boxes)
{
    QImage frame(kView, QImage::Format_RGB32);
    for (auto _ : state) {
        for (const QRectF& box : boxes) {
            QPainter painter(&frame);
            DrawRaw(painter, Decoded(), box);
        }
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_PaintPixelsAt800(benchmark::State& state)
{
    RunPainter(state, PhotographPixelsAt800());
}
void BM_RawPixelsAt800(benchmark::State& state)
{
    RunRaw(state, PhotographPixelsAt800());
}
void BM_PaintViewAt800(benchmark::State& state)
{
    RunPainter(state, ViewAt800());
}
void BM_RawViewAt800(benchmark::State& state)
{
    RunRaw(state, ViewAt800());
}
void BM_PaintFit(benchmark::State& state)
{
    RunPainter(state, FitBoxes());
}
void BM_RawFit(benchmark::State& state)
{
    RunRaw(state, FitBoxes());
}

// What the view did before at fit zoom: one copy of a pixmap shrunk in advance.
void BM_ShrunkPixmapFit(benchmark::State& state)
{
    const QRect box = DrawingBox();
    const QPixmap shrunk = QPixmap::fromImage(ScaledOpaque(Decoded(), box.size()));
    QImage frame(kView, QImage::Format_RGB32);
    for (auto _ : state) {
        for (int i = 0; i < kScrollSteps; ++i) {
            QPainter painter(&frame);
            painter.drawPixmap(box.topLeft(), shrunk);
        }
        benchmark::DoNotOptimize(frame.constBits());
    }
}

#define QUORVEL_PHOTOGRAPH_BENCHMARK(name)                                                                             \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true)

QUORVEL_PHOTOGRAPH_BENCHMARK(BM_PaintPixelsAt800);
QUORVEL_PHOTOGRAPH_BENCHMARK(BM_RawPixelsAt800);
QUORVEL_PHOTOGRAPH_BENCHMARK(BM_PaintViewAt800);
QUORVEL_PHOTOGRAPH_BENCHMARK(BM_RawViewAt800);
QUORVEL_PHOTOGRAPH_BENCHMARK(BM_PaintFit);
QUORVEL_PHOTOGRAPH_BENCHMARK(BM_RawFit);
QUORVEL_PHOTOGRAPH_BENCHMARK(BM_ShrunkPixmapFit);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    quorvel::bench::InitializeInterleaved(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Made before the runs, so that no repetition pays for it.
    AsTheViewHoldsIt();
    quorvel::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // CPU time on both sides: painting is single-threaded, and other work on the machine stays out.
    using quorvel::bench::Clock;
    return quorvel::bench::ReportRatios(reporter,
        {{"BM_PaintPixelsAt800", "BM_RawPixelsAt800", kRatioLimit, Clock::Cpu, Clock::Cpu},
            {"BM_PaintViewAt800", "BM_RawViewAt800", kRatioLimit, Clock::Cpu, Clock::Cpu},
            {"BM_PaintFit", "BM_RawFit", kRatioLimit, Clock::Cpu, Clock::Cpu},
            {"BM_PaintFit", "BM_ShrunkPixmapFit", kRatioLimit, Clock::Cpu, Clock::Cpu}});
}
