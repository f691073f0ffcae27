// The 形態率 of a traced street of 10,000 rectangles: fifty facades side by side, each a wall and a
// podium with eighteen rows of eleven windows, some standing in front of their neighbours, over a
// photograph pitched up a little. Mapping the figures into the photograph, uniting the faces and
// measuring every edge of the union, against the floor of the union alone (the inherent work).
//
// Fails when the 形態率 costs more than 1.5 times its floor.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/evaluation/form_factor.h"
#include "core/model/ns_kyomei_rect.h"
#include "core/model/ns_rect.h"
#include "ratio_reporter.h"

using namespace quorvel;

namespace {

constexpr int kFacades = 50;
constexpr int kFloors = 18;
constexpr int kWindowsPerFloor = 11;
constexpr double kRatioLimit = 1.5;

// The photograph is drawn at half its size: drawing [0, 3000] x [0, 2000] is 6000 x 4000 pixels.
const PhotographBox kBox{0, 0, 3000, 2000};
const PinholeCamera kCamera{6000, 4000, 3000, 8};

std::unique_ptr<NSobject> Face(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    auto face = std::make_unique<NSRect>();
    face->SetBounds(left, top, right, bottom);
    return face;
}

const FigureList& Street()
{
    static const FigureList figures = [] {
        FigureList list;
        for (int k = 0; k < kFacades; ++k) {
            // 80 wide at a pitch of 58: each wall overlaps the next; heights vary.
            const int32_t left = 40 + 58 * k;
            const int32_t right = left + 80;
            const int32_t top = 250 + (k * 137) % 600;
            const int32_t bottom = 1500;
            list.push_back(Face(left, top, right, bottom));
            list.push_back(Face(left - 4, bottom - 120, right + 4, bottom + 40));
            // Windows 5 wide and 12 high, 1.5 apart: 5 x 11 + 1.5 x 10 = 70 of the wall's 80.
            const int32_t storey = (bottom - 160 - top) / kFloors;
            for (int floor = 0; floor < kFloors; ++floor) {
                auto row = std::make_unique<NSKyomeiRect>();
                row->SetCount(kWindowsPerFloor);
                const int32_t y = top + 20 + floor * storey;
                row->SetBoundsRect({left + 5, y, left + 10, y + 12});
                row->RestoreLayout(kWindowsPerFloor, {0, 0, 5, 12}, 1.5f);
                list.push_back(std::move(row));
            }
        }
        return list;
    }();
    return figures;
}

void BM_FormFactor(benchmark::State& state)
{
    const FigureList& figures = Street();
    for (auto _ : state) {
        const FormFactor result = FormFactorOf(figures, kBox, kCamera);
        if (result.fault != FormFactorFault::None)
            state.SkipWithError("the street was not measured");
        benchmark::DoNotOptimize(result.share.formFactor);
    }
}

void BM_FloorUnion(benchmark::State& state)
{
    const TracedFaces traced = FacesInPhotograph(Street(), kBox, kCamera.imageWidth, kCamera.imageHeight);
    if (traced.faces.size() != kFacades * (2 + kFloors * kWindowsPerFloor))
        state.SkipWithError("the street does not have its 10,000 faces in the photograph");
    for (auto _ : state) {
        const std::optional<Silhouette> united = UniteFaces(traced.faces, kCamera);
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
