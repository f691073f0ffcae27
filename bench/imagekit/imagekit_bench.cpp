// Decoding photographs with the kit, against floors measured in the same run on the same files: each
// floor is the bare library loop that decodes the file into a picture it keeps in memory, allocated
// per decode as the kit allocates its pictures. A floor that wrote one row over and over would keep
// its output in the cache and never pay for the picture's memory; the kit writes a whole picture.
// - JPEG, 6000x4000: libjpeg-turbo's own RGB rows; the kit at most 1.2 times as long.
// - PNG, 6000x4000: libpng's rows of the file's own samples; the kit at most 0.9 times as long (it
//   inflates with libdeflate and unfilters the rows itself). The floor as it was measured before,
//   every row decoded into the same one-row buffer, is kept beside it (at most 1.2 times).
// - HEIC and WebP, 4032x3024 (a phone's photograph), when built with libheif and libwebp: the
//   libraries' own decodes into their own buffers; the kit at most 1.1 times as long. The kit is
//   asked as the program asks it, by the file's extension.
// The program prints the ratios and fails when one is over its limit. Before timing, it checks that
// the kit's PNG picture is libpng's, pixel for pixel.
// Times are CPU times (user + system): on a machine shared with builds the wall clock mostly measures
// the other processes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>
#if QUORVEL_BENCH_HEIF
#include <libheif/heif.h>
#endif
#if QUORVEL_BENCH_WEBP
#include <webp/decode.h>
#include <webp/types.h>
#endif

#include "imagekit/image.h"
#include "imagekit/large_buffer.h"
#include "imagekit/raster.h"
#include "large_test_images.h"
#include "ratio_reporter.h"

namespace {

using quorvel::imagekit::FormatCode;
using quorvel::imagekit::Image;

constexpr std::uint32_t kWidth = 6000;
constexpr std::uint32_t kHeight = 4000;
constexpr std::uint32_t kPhoneWidth = 4032;
constexpr std::uint32_t kPhoneHeight = 3024;
constexpr double kJpegRatio = 1.2;
constexpr double kPngRatio = 0.9;
constexpr double kOneRowRatio = 1.2;
constexpr double kNewFormatRatio = 1.1;

struct FreeBuffer {
    void operator()(void* memory) const noexcept { std::free(memory); }
};

template <typename T> std::unique_ptr<T, FreeBuffer> AllocatePicture(std::size_t bytes)
{
    return std::unique_ptr<T, FreeBuffer>(static_cast<T*>(quorvel::imagekit::AllocateLargeBuffer(bytes)));
}

std::filesystem::path g_dir;
std::string g_jpeg;
std::string g_png;
std::string g_heic;
std::string g_webp;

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

// As the program opens a file the user chose: the format from the extension.
[[maybe_unused]] void KitDecodeByExtension(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        Image image;
        if (!image.LoadByExtension(path)) {
            state.SkipWithError(("the kit does not read it yet: " + image.ErrorText()).c_str());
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

// The least a libjpeg-turbo decode can do: read the file and decode every row, in the library's
// default RGB (3 bytes a pixel), into its place in a picture.
void BM_BareLibjpeg(benchmark::State& state)
{
    for (auto _ : state) {
        std::FILE* file = std::fopen(g_jpeg.c_str(), "rb");
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr err{};
        cinfo.err = jpeg_std_error(&err); // the default error_exit ends the bench program, which is fine here
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, file);
        jpeg_read_header(&cinfo, TRUE);
        jpeg_start_decompress(&cinfo);
        const std::size_t rowBytes = std::size_t{cinfo.output_width} * cinfo.output_components;
        const auto picture = AllocatePicture<JSAMPLE>(rowBytes * cinfo.output_height);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW rows[4];
            const JDIMENSION count = std::min<JDIMENSION>(4, cinfo.output_height - cinfo.output_scanline);
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = picture.get() + rowBytes * (cinfo.output_scanline + i);
            jpeg_read_scanlines(&cinfo, rows, count);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        benchmark::DoNotOptimize(picture.get());
    }
}

// The least a libpng decode can do: read the file, inflate and unfilter every row into its place in
// a picture of the file's own samples (3 bytes a pixel).
std::unique_ptr<png_byte, FreeBuffer> BareLibpngDecode()
{
    std::FILE* file = std::fopen(g_png.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    const std::uint32_t height = png_get_image_height(png, info);
    auto picture = AllocatePicture<png_byte>(rowBytes * height);
    for (std::uint32_t y = 0; y < height; ++y)
        png_read_row(png, picture.get() + rowBytes * y, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return picture;
}

void BM_BareLibpng(benchmark::State& state)
{
    for (auto _ : state) {
        const auto picture = BareLibpngDecode();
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

// The kit's picture of the PNG file is libpng's, pixel for pixel: a faster decode of other pixels
// would be no gain.
bool KitPngIsLibpngs()
{
    Image image;
    if (!image.Load(g_png, FormatCode::Png) || image.Width() != kWidth || image.Height() != kHeight) {
        std::printf("the kit does not decode the PNG file: %s\n", image.ErrorText().c_str());
        return false;
    }
    const auto samples = BareLibpngDecode();
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const png_byte* s = samples.get() + (std::size_t{y} * kWidth + x) * 3;
            if (image.PixelAt(x, y) != quorvel::imagekit::OpaquePixel(s[0], s[1], s[2])) {
                std::printf("the kit's PNG pixel %u,%u differs from libpng's\n", x, y);
                return false;
            }
        }
    }
    return true;
}

#if QUORVEL_BENCH_HEIF
void BM_KitHeic(benchmark::State& state)
{
    KitDecodeByExtension(state, g_heic);
}

// libheif's own decode of the primary image into its own interleaved RGB picture.
void BM_Libheif(benchmark::State& state)
{
    for (auto _ : state) {
        heif_context* context = heif_context_alloc();
        heif_image_handle* handle = nullptr;
        heif_image* image = nullptr;
        const bool ok = heif_context_read_from_file(context, g_heic.c_str(), nullptr).code == heif_error_Ok &&
            heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
            heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code ==
                heif_error_Ok;
        if (ok) {
            int stride = 0;
            benchmark::DoNotOptimize(heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride));
        }
        heif_image_release(image);
        heif_image_handle_release(handle);
        heif_context_free(context);
        if (!ok) {
            state.SkipWithError("libheif cannot decode the test file");
            break;
        }
    }
}

// libheif decodes with threads of its own: their CPU time counts too.
BENCHMARK(BM_KitHeic)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Libheif)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
#endif

#if QUORVEL_BENCH_WEBP
void BM_KitWebp(benchmark::State& state)
{
    KitDecodeByExtension(state, g_webp);
}

// libwebp's own decode of the file, read into memory, into its own RGB picture.
void BM_Libwebp(benchmark::State& state)
{
    for (auto _ : state) {
        std::ifstream in(g_webp, std::ios::binary);
        const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        int width = 0, height = 0;
        std::uint8_t* picture = WebPDecodeRGB(file.data(), file.size(), &width, &height);
        if (picture == nullptr) {
            state.SkipWithError("libwebp cannot decode the test file");
            break;
        }
        benchmark::DoNotOptimize(picture);
        WebPFree(picture);
    }
}

BENCHMARK(BM_KitWebp)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_Libwebp)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
#endif

BENCHMARK(BM_KitJpeg)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareLibjpeg)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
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
    std::printf("test files: JPEG %ju bytes, PNG %ju bytes", std::filesystem::file_size(g_jpeg),
        std::filesystem::file_size(g_png));
#if QUORVEL_BENCH_HEIF
    g_heic = (g_dir / "photo.heic").string();
    quorvel::imagekit::bench::WriteTestHeic(g_heic, kPhoneWidth, kPhoneHeight);
    std::printf(", HEIC %ju bytes", std::filesystem::file_size(g_heic));
#endif
#if QUORVEL_BENCH_WEBP
    g_webp = (g_dir / "photo.webp").string();
    quorvel::imagekit::bench::WriteTestWebp(g_webp, kPhoneWidth, kPhoneHeight);
    std::printf(", WebP %ju bytes", std::filesystem::file_size(g_webp));
#endif
    std::printf("\n");
    if (!KitPngIsLibpngs()) {
        std::filesystem::remove_all(g_dir);
        return 1;
    }

    quorvel::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(g_dir);

    using quorvel::bench::Clock;
    return quorvel::bench::ReportRatios(reporter,
        {{"BM_KitJpeg", "BM_BareLibjpeg", kJpegRatio, Clock::Cpu, Clock::Cpu},
            {"BM_KitPng", "BM_BareLibpng", kPngRatio, Clock::Cpu, Clock::Cpu},
            {"BM_KitPng", "BM_BareLibpngOneRow", kOneRowRatio, Clock::Cpu, Clock::Cpu},
            {"BM_KitHeic", "BM_Libheif", kNewFormatRatio, Clock::Cpu, Clock::Cpu},
            {"BM_KitWebp", "BM_Libwebp", kNewFormatRatio, Clock::Cpu, Clock::Cpu}});
}
