// Reading, writing and registering a document of a million figures, each against a floor measured
// in the same run:
//   read, write  <= 2x  (constructing the same figures in memory + copying the file's bytes once)
//   register     <= 3x  (sorting a million floats + copying the figures)
// and the memory a loaded figure costs (at most 256 bytes).
#include <algorithm>
#include <cstring>
#include <malloc.h>
#include <random>

#include "bench_figures.h"
#include "core/document/kuoberu_doc.h"
#include "core/evaluation/wavelength_norm.h"
#include "ratio_reporter.h"

using namespace quorvel;

namespace {

constexpr int kFigures = 1000000;

// The bench figures, a third of the single faces with a brightness.
std::unique_ptr<NSobject> MakeFigure(int i)
{
    auto figure = quorvel::bench::MakeBenchFigure(i);
    if (i % 10 != 0 && i % 3 == 0)
        figure->SetBrightness(1 + i % 5);
    return figure;
}

const std::vector<uint8_t>& FileBytes()
{
    static const std::vector<uint8_t> bytes = [] {
        CKuoberuDoc doc;
        for (int i = 0; i < kFigures; ++i)
            doc.AddFigure(MakeFigure(i));
        return doc.Store();
    }();
    return bytes;
}

CKuoberuDoc& LoadedDocument()
{
    static CKuoberuDoc doc;
    if (doc.GetFigureCount() == 0)
        doc.Load(FileBytes());
    return doc;
}

void FloorConstructAndCopy(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = FileBytes();
    for (auto _ : state) {
        // The figures as the file holds them, each with its bounds, attributes and handles: a
        // figure read is ready as one just drawn, so its handles are part of what reading builds.
        FigureList figures;
        figures.reserve(kFigures);
        for (int i = 0; i < kFigures; ++i)
            figures.push_back(MakeFigure(i));
        std::vector<uint8_t> copy(bytes.size());
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::DoNotOptimize(figures.data());
    }
}

void ReadDocument(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = FileBytes();
    for (auto _ : state) {
        CKuoberuDoc doc;
        if (!doc.Load(bytes).Ok())
            state.SkipWithError("the document did not read");
        benchmark::DoNotOptimize(doc.GetFigureCount());
    }
}

void WriteDocument(benchmark::State& state)
{
    const CKuoberuDoc& doc = LoadedDocument();
    for (auto _ : state) {
        std::vector<uint8_t> bytes = doc.Store();
        benchmark::DoNotOptimize(bytes.data());
    }
}

void FloorSortAndCopy(benchmark::State& state)
{
    const FigureList& source = LoadedDocument().GetFigures();
    std::vector<float> widths;
    for (const auto& figure : source)
        widths.push_back(static_cast<float>(figure->GetWidth()));
    for (auto _ : state) {
        std::vector<float> sorted = widths;
        std::sort(sorted.begin(), sorted.end());
        FigureList copies;
        copies.reserve(source.size());
        for (const auto& figure : source) {
            std::unique_ptr<NSobject> copy = CreateFigure(figure->GetTypeName());
            copy->CopyFrom(*figure);
            copies.push_back(std::move(copy));
        }
        benchmark::DoNotOptimize(sorted.data());
        benchmark::DoNotOptimize(copies.data());
    }
}

void RegisterDocument(benchmark::State& state)
{
    const FigureList& figures = LoadedDocument().GetFigures();
    for (auto _ : state) {
        SetWavelengthNorm(0.0f);
        NSResultRecode building;
        building.Evaluate(figures, std::string("bench"));
        benchmark::DoNotOptimize(building.GetReflectionValue());
    }
}

void MemoryPerFigure(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = FileBytes();
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto doc = std::make_unique<CKuoberuDoc>();
        doc->Load(bytes);
        const std::size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_figure"] = static_cast<double>(after - before) / kFigures;
        if (static_cast<double>(after - before) / kFigures > 256.0)
            state.SkipWithError("a figure costs more than 256 bytes");
    }
}

} // namespace

BENCHMARK(FloorConstructAndCopy)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ReadDocument)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(WriteDocument)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FloorSortAndCopy)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RegisterDocument)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(MemoryPerFigure)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    quorvel::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return quorvel::bench::ReportRatios(reporter,
        {{"ReadDocument", "FloorConstructAndCopy", 2.0}, {"WriteDocument", "FloorConstructAndCopy", 2.0},
            {"RegisterDocument", "FloorSortAndCopy", 3.0}});
}
