#pragma once

// Compares pairs of Google Benchmark results measured in the same run: a measured operation against
// the floor it must stay close to. Prints each ratio and reports whether all are within their limits.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace quorvel::bench {

// Which of a benchmark's times a ratio uses. CPU time keeps a busy machine out of the figure;
// a floor timed by hand (a child process's CPU time, say) is reported as its real time.
enum class Clock { Real, Cpu };

struct RatioLimit {
    std::string measured; // benchmark name
    std::string floor; // benchmark name
    double limit;
    Clock measuredClock = Clock::Real;
    Clock floorClock = Clock::Real;
};

// Keeps each benchmark's times: those of its median when it is repeated, else of its one run.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times_[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        ConsoleReporter::ReportRuns(runs);
    }

    // 0 when the benchmark did not run.
    double Time(const std::string& name, Clock clock) const
    {
        const auto found = times_.find(name);
        if (found == times_.end())
            return 0.0;
        return clock == Clock::Cpu ? found->second.cpu : found->second.real;
    }

private:
    struct Times {
        double real;
        double cpu;
    };
    std::map<std::string, Times> times_;
};

// Initializes Google Benchmark with the repetitions of all benchmarks run in a shuffled order, one
// at a time, so that a change in the machine's load during a run falls on a measured operation and
// its floor alike. A --benchmark_enable_random_interleaving given on the command line still wins.
inline void InitializeInterleaved(int& argc, char** argv)
{
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
    args.push_back(nullptr);
    int count = argc + 1;
    benchmark::Initialize(&count, args.data());
    // Initialize leaves the arguments it did not take in place; give them back to the caller.
    for (int i = 0; i < count; ++i)
        argv[i] = args[static_cast<std::size_t>(i)];
    argc = count;
}

// Runs the benchmarks the command line chooses (all by default) into `reporter`; false, with the
// complaint printed, when an argument is not understood.
inline bool RunInto(RecordingReporter& reporter, int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

// Prints every ratio; returns 0 when all are within their limits, 1 otherwise.
inline int ReportRatios(const RecordingReporter& reporter, const std::vector<RatioLimit>& limits)
{
    int status = 0;
    std::printf("\n%-40s %-40s %8s %8s\n", "measured", "floor", "ratio", "limit");
    for (const RatioLimit& limit : limits) {
        const double measured = reporter.Time(limit.measured, limit.measuredClock);
        const double floor = reporter.Time(limit.floor, limit.floorClock);
        if (measured <= 0 || floor <= 0) {
            std::printf(
                "%-40s %-40s %8s %8.2f  (not run)\n", limit.measured.c_str(), limit.floor.c_str(), "-", limit.limit);
            continue;
        }
        const double ratio = measured / floor;
        const bool ok = ratio <= limit.limit;
        std::printf("%-40s %-40s %8.3f %8.2f  %s\n", limit.measured.c_str(), limit.floor.c_str(), ratio, limit.limit,
            ok ? "ok" : "OVER");
        if (!ok)
            status = 1;
    }
    return status;
}

} // namespace quorvel::bench
