#pragma once

// Runs Google Benchmark and then compares pairs of results measured in the same run: a measured
// operation against the floor it must stay close to. Prints each ratio and returns non-zero when
// one exceeds its limit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace quorvel::bench {

struct RatioLimit {
    std::string measured; // benchmark name
    std::string floor;    // benchmark name
    double limit;
};

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    const std::map<std::string, double>& Times() const { return times_; }

private:
    std::map<std::string, double> times_;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<RatioLimit>& limits)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    int status = 0;
    std::printf("\n%-40s %-40s %8s %8s\n", "measured", "floor", "ratio", "limit");
    for (const RatioLimit& limit : limits) {
        const auto measured = reporter.Times().find(limit.measured);
        const auto floor = reporter.Times().find(limit.floor);
        if (measured == reporter.Times().end() || floor == reporter.Times().end() || floor->second <= 0) {
            std::printf("%-40s %-40s %8s %8.2f  (not run)\n", limit.measured.c_str(), limit.floor.c_str(), "-", limit.limit);
            continue;
        }
        const double ratio = measured->second / floor->second;
        const bool ok = ratio <= limit.limit;
        std::printf("%-40s %-40s %8.2f %8.2f  %s\n", limit.measured.c_str(), limit.floor.c_str(), ratio, limit.limit,
                    ok ? "ok" : "OVER");
        if (!ok)
            status = 1;
    }
    return status;
}

} // namespace quorvel::bench
