// The 形態率 of a traced street of 10,000 rectangles (street_facade.h): mapping the figures into the
// photograph, uniting the faces and measuring every edge of the union, against the floor of the
// union alone (the inherent work).
//
// Fails when the 形態率 costs more than 1.5 times its floor.
#include <optional>

#include <benchmark/benchmark.h>

#include "core/evaluation/form_factor.h"
#include "ratio_reporter.h"
#include "street_facade.h"

using namespace quorvel;
using namespace quorvel::bench;

namespace {

constexpr double kRatioLimit = 1.5;

void BM_FormFactor(benchmark::State& state)
{
    const FigureList& figures = Street();
    for (auto _ : state) {
        const FormFactor result = FormFactorOf(figures, kStreetBox, kStreetCamera);
        if (result.fault != FormFactorFault::None)
            state.SkipWithError("the street was not measured");
        benchmark::DoNotOptimize(result.share.formFactor);
    }
}

void BM_FloorUnion(benchmark::State& state)
{
    const TracedFaces traced =
        FacesInPhotograph(Street(), kStreetBox, kStreetCamera.imageWidth, kStreetCamera.imageHeight);
    if (traced.faces.size() != kFacades * (2 + kFloors * kWindowsPerFloor))
        state.SkipWithError("the street does not have its 10,000 faces in the photograph");
    for (auto _ : state) {
        const std::optional<Silhouette> united = UniteFaces(traced.faces, kStreetCamera);
        if (!united)
            state.SkipWithError("the faces were not united");
        benchmark::DoNotOptimize(united);
    }
    state.counters["faces"] = double(traced.faces.size());
}

BENCHMARK(BM_FormFactor)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_FloorUnion)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    quorvel::bench::InitializeInterleaved(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    quorvel::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // CPU time on both sides: both are single-threaded, and other work on the machine stays out.
    using quorvel::bench::Clock;
    return quorvel::bench::ReportRatios(
        reporter, {{"BM_FormFactor", "BM_FloorUnion", kRatioLimit, Clock::Cpu, Clock::Cpu}});
}
