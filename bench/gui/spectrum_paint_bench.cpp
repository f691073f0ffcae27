// Painting the spectrum window of a building with 100,000 lines, against the floor: the same path
// (300,001 points) drawn straight as one polyline with QPainter on an image of the window's size.
// Once for a registered building, where most lines are too small to rise from the baseline, and once
// for a damaged one where every line rises.
//
// Run with QT_QPA_PLATFORM=offscreen. Fails when the graph costs more than 1.5 times its floor.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "core/evaluation/ns_result.h"
#include "gui/evaluation/spectrum_dlg.h"
#include "ratio_reporter.h"
#include "render/spectrum_painter.h"

using namespace quorvel;
using namespace quorvel::gui;
using namespace quorvel::render;

namespace {

constexpr int kLines = 100'000;
constexpr double kRatioLimit = 1.5;

// A building as registration makes it: wavelengths 1 .. 100,000 pixels normalised by the largest,
// reflections of every size, shares summing to 1; a few lines carry most of the reflection, so
// some spikes stand tall among the many too small to rise from the baseline.
std::vector<NSResult> RegisteredBuilding()
{
    std::mt19937 random(20240601);
    std::uniform_real_distribution<float> reflection(1.0f, 1000.0f);
    std::vector<NSResult> lines(kLines);
    float total = 0.0f;
    for (int i = 0; i < kLines; ++i) {
        NSResult& line = lines[i];
        line.m_fWavelength = float(i + 1);
        line.m_fNormWavelength = line.m_fWavelength / float(kLines);
        line.m_fReflection = reflection(random) * (i % 997 == 0 ? 50'000.0f : 1.0f);
        total += line.m_fReflection;
    }
    for (NSResult& line : lines)
        line.m_fShare = line.m_fReflection / total;
    return lines;
}

// What only a damaged file holds: every line half the height of the axis, so no stretch of the path
// stays on the baseline.
std::vector<NSResult> EveryLineRising()
{
    std::vector<NSResult> lines = RegisteredBuilding();
    for (NSResult& line : lines)
        line.m_fShare = 0.5f;
    return lines;
}

const std::vector<NSResult>& Lines(bool everyLineRising)
{
    static const std::vector<NSResult> registered = RegisteredBuilding();
    static const std::vector<NSResult> rising = EveryLineRising();
    return everyLineRising ? rising : registered;
}

// The window's client size, as the window itself works it out from the dialog font.
QSize WindowClient()
{
    static const QSize size = CSpectrumDlg().size();
    return size;
}

void PaintGraph(benchmark::State& state, bool everyLineRising)
{
    const std::vector<NSResult>& lines = Lines(everyLineRising);
    QImage image(WindowClient(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        PaintSpectrum(painter, image.size(), 5000.0f, lines);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["lines"] = double(lines.size());
}

void PaintFloor(benchmark::State& state, bool everyLineRising)
{
    const QPolygon path = SpectrumPath(WindowClient().height(), Lines(everyLineRising));
    QImage image(WindowClient(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setPen(QPen(QColor(255, 255, 0), 0));
        painter.drawPolyline(path);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = double(path.size());
}

void BM_PaintSpectrum(benchmark::State& state)
{
    PaintGraph(state, false);
}
void BM_FloorPolyline(benchmark::State& state)
{
    PaintFloor(state, false);
}
void BM_PaintSpectrumEveryLineRising(benchmark::State& state)
{
    PaintGraph(state, true);
}
void BM_FloorPolylineEveryLineRising(benchmark::State& state)
{
    PaintFloor(state, true);
}

BENCHMARK(BM_PaintSpectrum)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_FloorPolyline)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintSpectrumEveryLineRising)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_FloorPolylineEveryLineRising)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each repetition of the rising case paints for over a second; interleaved, a change in the
    // machine's load falls on the graph and its floor alike.
    quorvel::bench::InitializeInterleaved(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    quorvel::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // CPU time on both sides: painting is single-threaded, and other work on the machine stays out.
    using quorvel::bench::Clock;
    return quorvel::bench::ReportRatios(reporter,
        {{"BM_PaintSpectrum", "BM_FloorPolyline", kRatioLimit, Clock::Cpu, Clock::Cpu},
            {"BM_PaintSpectrumEveryLineRising", "BM_FloorPolylineEveryLineRising", kRatioLimit, Clock::Cpu,
                Clock::Cpu}});
}
