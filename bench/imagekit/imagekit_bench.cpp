// Decoding a 6000x4000 photograph with the kit, against floors measured in the same run on the same
// files: djpeg writing to /dev/null (a child process) for JPEG, and a bare libpng row loop for PNG.
// The kit must take at most 1.2 times as long as djpeg, and no longer than the libpng loop that keeps
// the picture it decodes (and at most 1.2 times the one that keeps one row only); the program prints
// the ratios and fails otherwise.
// Times are CPU times (user + system, the child's own for djpeg): on a machine shared with builds the
// wall clock mostly measures the other processes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>
#include <png.h>

#include "imagekit/image.h"
#include "imagekit/large_buffer.h"
#include "large_test_images.h"
#include "ratio_reporter.h"

extern char** environ;

namespace {

using quorvel::imagekit::FormatCode;
using quorvel::imagekit::Image;

constexpr std::uint32_t kWidth = 6000;
constexpr std::uint32_t kHeight = 4000;
constexpr double kMaxRatio = 1.2;
constexpr double kPngFloorRatio = 1.0;

struct FreeBuffer {
    void operator()(void* memory) const noexcept { std::free(memory); }
};

std::filesystem::path g_dir;
std::string g_jpeg;
std::string g_png;

void KitDecode(benchmark::State& state, const std::string& path, FormatCode format)
{
    for (auto _ : state) {
        Image image;
        if (!image.Load(path, format)) {
            state.SkipWithError(image.ErrorText().c_str());
            break;
        }
        benchmark::DoNotOptimize(image.Pixels());
    }
}

void BM_KitJpeg(benchmark::State& state)
{
    KitDecode(state, g_jpeg, FormatCode::Jpeg);
}

void BM_KitPng(benchmark::State& state)
{
    KitDecode(state, g_png, FormatCode::Png);
}

void BM_Djpeg(benchmark::State& state)
{
    for (auto _ : state) {
        const char* argv[] = {"djpeg", "-outfile", "/dev/null", g_jpeg.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("cannot start djpeg (package libjpeg-turbo-progs)");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("djpeg failed");
            break;
        }
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        state.SetIterationTime(seconds(usage.ru_utime) + seconds(usage.ru_stime));
    }
}

// The least a libpng decode can do: read the file, inflate and unfilter every row into its place in
// a picture of the file's own samples (3 bytes a pixel), allocated per decode as the kit allocates its
// pictures. The kit writes a picture too, so the floor must: a floor that wrote one row over and over
// would keep its output in the cache and never pay for the picture's memory.
void BM_BareLibpng(benchmark::State& state)
{
    for (auto _ : state) {
        std::FILE* file = std::fopen(g_png.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_read_info(png, info);
        const std::size_t rowBytes = png_get_rowbytes(png, info);
        const std::uint32_t height = png_get_image_height(png, info);
        const std::unique_ptr<png_byte, FreeBuffer> picture(
            static_cast<png_byte*>(quorvel::imagekit::AllocateLargeBuffer(rowBytes * height)));
        for (std::uint32_t y = 0; y < height; ++y)
            png_read_row(png, picture.get() + rowBytes * y, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        benchmark::DoNotOptimize(picture.get());
    }
}

// The floor as it was measured before: every row decoded into the same one-row buffer.
void BM_BareLibpngOneRow(benchmark::State& state)
{
    std::vector<png_byte> row(std::size_t{kWidth} * 3);
    for (auto _ : state) {
        std::FILE* file = std::fopen(g_png.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_read_info(png, info);
        for (std::uint32_t y = 0; y < png_get_image_height(png, info); ++y)
            png_read_row(png, row.data(), nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        benchmark::DoNotOptimize(row.data());
    }
}

BENCHMARK(BM_KitJpeg)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_Djpeg)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_KitPng)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareLibpng)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareLibpngOneRow)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    quorvel::bench::InitializeInterleaved(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    g_dir = std::filesystem::temp_directory_path() / ("imagekit_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(g_dir);
    g_jpeg = (g_dir / "photo.jpg").string();
    g_png = (g_dir / "photo.png").string();
    quorvel::imagekit::bench::WriteTestJpeg(g_jpeg, kWidth, kHeight);
    quorvel::imagekit::bench::WriteTestPng(g_png, kWidth, kHeight);
    std::printf("test files: JPEG %ju bytes, PNG %ju bytes\n", std::filesystem::file_size(g_jpeg),
        std::filesystem::file_size(g_png));

    quorvel::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(g_dir);

    // CPU times, so that other work on the machine stays out of the ratios; djpeg's is the child
    // process's own CPU time, reported as its manual (real) time.
    using quorvel::bench::Clock;
    return quorvel::bench::ReportRatios(reporter,
        {{"BM_KitJpeg", "BM_Djpeg", kMaxRatio, Clock::Cpu, Clock::Real},
            {"BM_KitPng", "BM_BareLibpng", kPngFloorRatio, Clock::Cpu, Clock::Cpu},
            {"BM_KitPng", "BM_BareLibpngOneRow", kMaxRatio, Clock::Cpu, Clock::Cpu}});
}
