// Repainting the 形態率 window over the traced street of 10,000 rectangles (street_facade.h): the
// window's painter, disc, rings, wall, labels and text included, on an image of the window's size,
// against the floor: the rawest repaint of a window that shows the silhouette, the image cleared and
// the same projected silhouette filled straight with QPainter.
// The diagram is worked out once, as the window does when the figures change. The painter keeps
// what lies under and beside the silhouette (the disc, its rings, labels, wall and photograph
// outline, and the text) as an image, as it does in the window, so each repaint draws that image
// and fills the silhouette over it. For comparison, unchecked: the first paint after a change,
// which makes that image.
//
// Run with QT_QPA_PLATFORM=offscreen. Fails when the repaint costs more than 1.5 times its floor.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "core/evaluation/sky_diagram.h"
#include "ratio_reporter.h"
#include "render/dialog_units.h"
#include "render/sky_diagram_painter.h"
#include "street_facade.h"

using namespace quorvel;
using namespace quorvel::bench;

namespace {

constexpr double kRatioLimit = 1.5;

const render::SkyDiagramShapes& StreetShapes()
{
    static const render::SkyDiagramShapes shapes = [] {
        FormFactorInput input;
        input.figures = &Street();
        input.box = kStreetBox;
        input.camera = kStreetCamera;
        return render::PrepareSkyDiagram(MakeSkyDiagram(input));
    }();
    return shapes;
}

void BM_PaintSkyDiagram(benchmark::State& state)
{
    const render::SkyDiagramShapes& shapes = StreetShapes();
    if (shapes.diagram.state != SkyDiagramState::Measured)
        state.SkipWithError("the street was not measured");
    const QFont font = render::DialogFont();
    QImage image(render::SkyDiagramSize(), QImage::Format_RGB32);
    render::SkyDiagramPainter window;
    for (auto _ : state) {
        QPainter painter(&image);
        window.Paint(painter, image.size(), shapes, font);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    int points = 0;
    for (const DiscRing& ring : shapes.diagram.silhouette)
        points += static_cast<int>(ring.size());
    state.counters["points"] = points;
}

void BM_PaintSkyDiagramAfterChange(benchmark::State& state)
{
    const render::SkyDiagramShapes& shapes = StreetShapes();
    const QFont font = render::DialogFont();
    QImage image(render::SkyDiagramSize(), QImage::Format_RGB32);
    for (auto _ : state) {
        render::SkyDiagramPainter window;
        QPainter painter(&image);
        window.Paint(painter, image.size(), shapes, font);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_FloorFillSilhouette(benchmark::State& state)
{
    const render::SkyDiagramShapes& shapes = StreetShapes();
    QImage image(render::SkyDiagramSize(), QImage::Format_RGB32);
    // Where the painter puts the disc, so the same pixels are filled.
    const QRectF disc = render::LayOutSkyDiagram(image.size(), shapes.lines, render::DialogFont()).disc;
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), render::kSkyGround);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(disc.center());
        painter.scale(disc.width() / 2, -disc.width() / 2);
        painter.fillPath(shapes.silhouette, render::kSkySilhouette);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_PaintSkyDiagram)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintSkyDiagramAfterChange)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_FloorFillSilhouette)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    quorvel::bench::RecordingReporter reporter;
    if (!quorvel::bench::RunInto(reporter, argc, argv))
        return 1;
    // CPU time on both sides: painting is single-threaded, and other work on the machine stays out.
    using quorvel::bench::Clock;
    return quorvel::bench::ReportRatios(
        reporter, {{"BM_PaintSkyDiagram", "BM_FloorFillSilhouette", kRatioLimit, Clock::Cpu, Clock::Cpu}});
}
