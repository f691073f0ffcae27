// The variants table of a document with 1,000 registered buildings: building the window's table
// model as the window builds it (with the 形態率 columns) and sorting it by a column, against the
// floor of computing the same numbers in a bare loop (efficiency, distance and area factors, the price
// difference and the normaliser check of every building against the base, and the 形態率 each building
// keeps) into a plain array.
//
// Fails when the model costs more than twice its floor.
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "core/evaluation/normaliser_check.h"
#include "core/evaluation/variants_table.h"
#include "gui/evaluation/variants_table_model.h"
#include "ratio_reporter.h"

using namespace quorvel;

namespace {

constexpr int kBuildings = 1000;
constexpr int kLinesPerBuilding = 40;
constexpr int32_t kPrice = 10'000'000;
constexpr double kRatioLimit = 2.0;

// Buildings as registration leaves them: a name, a reflection value, and spectrum lines whose
// normalised wavelengths give back one run's normaliser.
const std::vector<std::unique_ptr<NSResultRecode>>& Registered()
{
    static const auto list = [] {
        std::mt19937 random(20261217);
        std::uniform_real_distribution<float> value(500.0f, 80'000.0f);
        std::vector<std::unique_ptr<NSResultRecode>> buildings;
        for (int i = 0; i < kBuildings; ++i) {
            auto building = std::make_unique<NSResultRecode>();
            // "建造物N" in code page 932, as the register command names them.
            building->SetName("\x8C\x9A\x91\xA2\x95\xA8" + std::to_string(i + 1));
            building->SetValues(value(random), 1.0f);
            for (int k = 1; k <= kLinesPerBuilding; ++k) {
                auto line = std::make_unique<NSResult>();
                line->m_fWavelength = float(k * 10);
                line->m_fNormWavelength = line->m_fWavelength / 400.0f;
                line->m_fShare = 1.0f / kLinesPerBuilding;
                building->MutableResults().push_back(std::move(line));
            }
            buildings.push_back(std::move(building));
        }
        return buildings;
    }();
    return list;
}

void BM_ModelBuildAndSort(benchmark::State& state)
{
    const auto& registered = Registered();
    for (auto _ : state) {
        gui::VariantsTableModel model;
        model.SetTable(VariantsTable(registered, 0, kPrice, SkyColumns::Shown));
        // The efficiency column, largest first, as a click on its heading twice asks.
        model.sort(3, Qt::DescendingOrder);
        benchmark::DoNotOptimize(model.Table().Rows().data());
    }
    state.counters["rows"] = double(registered.size());
}

struct BareRow {
    float efficiency;
    float distance;
    float area;
    float difference;
    bool mixed;
    std::optional<SkyShare> sky;
};

void BM_FloorBareLoop(benchmark::State& state)
{
    const auto& registered = Registered();
    const NSResultRecode& base = *registered.front();
    for (auto _ : state) {
        std::vector<BareRow> rows;
        rows.reserve(registered.size());
        const std::optional<double> baseNormaliser = RecoveredNormaliser(base);
        for (const auto& building : registered) {
            const double converted = building->ConvertLandPrice(base, float(kPrice));
            const std::optional<double> normaliser = RecoveredNormaliser(*building);
            rows.push_back({float(building->EfficiencyAgainst(base)), float(building->DistanceFactor(base)),
                float(building->AreaFactor(base)), float(converted - double(kPrice)),
                baseNormaliser && normaliser && NormalisersDiffer(*baseNormaliser, *normaliser),
                building->GetFormFactor() ? std::optional(building->GetFormFactor()->share) : std::nullopt});
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = double(registered.size());
}

BENCHMARK(BM_ModelBuildAndSort)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_FloorBareLoop)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    quorvel::bench::InitializeInterleaved(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    quorvel::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // CPU time on both sides: both are single-threaded, and other work on the machine stays out.
    using quorvel::bench::Clock;
    return quorvel::bench::ReportRatios(
        reporter, {{"BM_ModelBuildAndSort", "BM_FloorBareLoop", kRatioLimit, Clock::Cpu, Clock::Cpu}});
}
