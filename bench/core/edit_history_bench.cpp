// The undo history against its targets, each measured in this run:
//   memory: 10,000 move steps of a 10,000-figure document cost at most 64 bytes a step beyond the
//           figures (heap in use before and after, as glibc counts it);
//   time:   undoing and redoing a move of all the figures of a 1,000,000-figure document costs at
//           most 2x moving them directly (MoveBy on each figure, there and back).
#include <malloc.h>

#include "bench_figures.h"
#include "core/document/kuoberu_doc.h"
#include "core/model/figure_geometry.h"
#include "ratio_reporter.h"

using namespace quorvel;

namespace {

constexpr int kManyFigures = 1000000;
constexpr int kMemoryFigures = 10000;
constexpr int kMemorySteps = 10000;
constexpr double kBytesPerStepLimit = 64.0;

FigureSet AllFigures(const CKuoberuDoc& doc)
{
    FigureSet all;
    for (const auto& figure : doc.GetFigures())
        all.push_back(figure.get());
    return all;
}

// Moves the figures as the move tool does and records the move.
void MoveAndRecord(CKuoberuDoc& doc, const FigureSet& figures, int32_t dx, int32_t dy)
{
    std::vector<GeometryChange> changes;
    changes.reserve(figures.size());
    for (NSobject* figure : figures)
        changes.push_back({figure, CaptureGeometry(*figure), {}});
    for (NSobject* figure : figures)
        figure->MoveBy(dx, dy);
    for (GeometryChange& change : changes)
        change.after = CaptureGeometry(*change.figure);
    doc.History().RecordGeometry(EditKind::Move, changes);
}

struct ManyFigures {
    ManyFigures()
    {
        for (int i = 0; i < kManyFigures; ++i)
            doc.AddFigure(quorvel::bench::MakeBenchFigure(i));
        all = AllFigures(doc);
        MoveAndRecord(doc, all, 1, 0);
    }
    CKuoberuDoc doc;
    FigureSet all;
};

ManyFigures& Many()
{
    static ManyFigures many;
    return many;
}

void FloorMoveDirectly(benchmark::State& state)
{
    ManyFigures& many = Many();
    for (auto _ : state) {
        for (NSobject* figure : many.all)
            figure->MoveBy(-1, 0);
        for (NSobject* figure : many.all)
            figure->MoveBy(1, 0);
        benchmark::ClobberMemory();
    }
}

void UndoRedoMove(benchmark::State& state)
{
    ManyFigures& many = Many();
    for (auto _ : state) {
        many.doc.History().Undo();
        many.doc.History().Redo();
        benchmark::ClobberMemory();
    }
}

void MemoryPerMoveStep(benchmark::State& state)
{
    for (auto _ : state) {
        CKuoberuDoc doc;
        for (int i = 0; i < kMemoryFigures; ++i)
            doc.AddFigure(quorvel::bench::MakeBenchFigure(i));
        const FigureSet all = AllFigures(doc);
        doc.History().Clear();
        const std::size_t before = mallinfo2().uordblks;
        for (int step = 0; step < kMemorySteps; ++step)
            MoveAndRecord(doc, all, step % 2 == 0 ? 3 : -2, 1);
        const std::size_t after = mallinfo2().uordblks;
        const double perStep = static_cast<double>(after - before) / kMemorySteps;
        state.counters["bytes_per_step"] = perStep;
        if (doc.History().StepCount() != kMemorySteps)
            state.SkipWithError("the steps were not all recorded");
        else if (perStep > kBytesPerStepLimit)
            state.SkipWithError("a move step costs more than 64 bytes");
    }
}

} // namespace

BENCHMARK(FloorMoveDirectly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(UndoRedoMove)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(MemoryPerMoveStep)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    quorvel::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return quorvel::bench::ReportRatios(reporter, {{"UndoRedoMove", "FloorMoveDirectly", 2.0}});
}
