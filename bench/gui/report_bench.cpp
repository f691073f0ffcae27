// Writing the comparison report of a building with 100,000 traced figures, against the floor: the
// same 100,000 outlines drawn straight onto a QPdfWriter page of the same size and resolution, with
// the same pen and scale, and written to a file the same way. The report adds everything else on the
// page (its text, the photograph box's frame, the spectrum graph of the building's lines, and the
// second building), and the figures drawing themselves through the drawing surface.
//
// Run with QT_QPA_PLATFORM=offscreen. Fails when the report costs more than 3 times its floor.
#include <cstdio>
#include <memory>
#include <random>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "core/evaluation/ns_result_recode.h"
#include "core/evaluation/wavelength_norm.h"
#include "core/model/figure_attributes.h"
#include "core/model/ns_kyomei_rect.h"
#include "core/model/ns_rect.h"
#include "ratio_reporter.h"
#include "render/painter_device_context.h"
#include "render/report_writer.h"

using namespace quorvel;

namespace {

constexpr int kFigures = 100'000;
constexpr double kRatioLimit = 3.0;
// The page as the report makes it: A4 at 300 dpi, and the figures' box 80 x 58 mm.
constexpr int kDpi = 300;
constexpr double kBoxWidthMm = 80.0;
constexpr double kBoxHeightMm = 58.0;

// A facade traced in 100,000 faces of widths from 2 to 2,000 pixels over a 6000 x 3000 photograph, a
// tenth of them in another outline colour, registered as a building: its figures' copies and about
// 2,000 spectrum lines.
const NSResultRecode& LargeBuilding()
{
    static const std::unique_ptr<NSResultRecode> building = [] {
        std::mt19937 random(20261217);
        std::uniform_int_distribution<int> x(0, 3900);
        std::uniform_int_distribution<int> y(0, 2950);
        std::uniform_int_distribution<int> size(2, 2000);
        FigureList figures;
        for (int i = 0; i < kFigures; ++i) {
            auto rect = std::make_unique<NSRect>();
            const int left = x(random);
            const int top = y(random);
            rect->SetBounds(left, top, left + size(random), top + size(random) % 50 + 2);
            if (i % 10 == 0) {
                FigureAttributes attributes = rect->GetAttributes();
                attributes.m_lineColor = 0x000000FF;
                rect->RestoreAttributes(attributes);
            }
            figures.push_back(std::move(rect));
        }
        SetWavelengthNorm(0.0f);
        auto registered = std::make_unique<NSResultRecode>();
        registered->Evaluate(figures, "large");
        return registered;
    }();
    return *building;
}

const NSResultRecode& SmallBuilding()
{
    static const std::unique_ptr<NSResultRecode> building = [] {
        FigureList figures;
        auto rect = std::make_unique<NSRect>();
        rect->SetBounds(0, 0, 200, 50);
        figures.push_back(std::move(rect));
        auto registered = std::make_unique<NSResultRecode>();
        registered->Evaluate(figures, "small");
        return registered;
    }();
    return *building;
}

QString Scratch(const char* name)
{
    return QDir::temp().filePath(QStringLiteral("quorvel-report-bench-%1-%2.pdf")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(QLatin1String(name)));
}

void BM_WriteReport(benchmark::State& state)
{
    render::ReportContent content;
    content.backdrop.documentName = QStringLiteral("bench.kbr");
    content.left = &LargeBuilding();
    content.right = &SmallBuilding();
    content.efficiencyText = QStringLiteral("建造物1 のクオベル効率を 1 とすると");
    const QString path = Scratch("report");
    for (auto _ : state) {
        const QString problem = render::WriteReport(path, content);
        if (!problem.isEmpty())
            state.SkipWithError(qPrintable(problem));
    }
    QFile::remove(path);
    state.counters["figures"] = double(LargeBuilding().GetFigures().size());
}

void BM_FloorOutlinesOnAPdfPage(benchmark::State& state)
{
    // The outlines as plain rectangles, read once, as a program that kept them would hold them.
    std::vector<std::pair<QRectF, QColor>> outlines;
    for (const auto& figure : LargeBuilding().GetFigures()) {
        const Rect& b = static_cast<const NSRect&>(*figure).GetBounds();
        outlines.push_back({QRectF(b.left + 0.5, b.top + 0.5, b.Width() - 1.0, b.Height() - 1.0),
            render::QPainterDeviceContext::ToQColor(figure->GetLineColor())});
    }
    const QString path = Scratch("floor");
    for (auto _ : state) {
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&file);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            writer.setResolution(kDpi);
            QPainter painter(&writer);
            const double perMm = kDpi / 25.4;
            const double scale = std::min(kBoxWidthMm * perMm / 6000.0, kBoxHeightMm * perMm / 3000.0);
            painter.translate(20 * perMm, 40 * perMm);
            painter.scale(scale, scale);
            QPen pen;
            pen.setCosmetic(true);
            pen.setWidthF(perMm * 0.25);
            QColor current;
            for (const auto& [rect, colour] : outlines) {
                if (colour != current) {
                    current = colour;
                    pen.setColor(colour);
                    painter.setPen(pen);
                }
                painter.drawRect(rect);
            }
        }
        file.commit();
    }
    QFile::remove(path);
    state.counters["figures"] = double(outlines.size());
}

BENCHMARK(BM_WriteReport)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FloorOutlinesOnAPdfPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    quorvel::bench::RecordingReporter reporter;
    if (!quorvel::bench::RunInto(reporter, argc, argv))
        return 1;
    // CPU time on both sides: both paint and write on one thread, and other work stays out.
    using quorvel::bench::Clock;
    return quorvel::bench::ReportRatios(
        reporter, {{"BM_WriteReport", "BM_FloorOutlinesOnAPdfPage", kRatioLimit, Clock::Cpu, Clock::Cpu}});
}
