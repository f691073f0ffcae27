// A full repaint of a 1280 x 800 view showing a 6000 x 4000 photograph and 10,000 figures (one of
// them a row of 10,000 elements), against the floor: the same outlines painted straight onto a
// view-sized image with QPainter, plus one copy of the photograph already scaled to its box.
//
// Run with QT_QPA_PLATFORM=offscreen. BM_RepaintAgainstFloor reports the ratio of the two, measured
// side by side in the same loop.
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include "core/document/kuoberu_doc.h"
#include "core/model/ns_kyomei_rect.h"
#include "core/model/ns_rect.h"
#include "gui/common/photograph_box.h"
#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"
#include "gui/view/view_photograph.h"
#include "render/painter_device_context.h"

using namespace quorvel;
using namespace quorvel::gui;
using namespace quorvel::render;

namespace {

constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 800;
constexpr int kFigures = 10'000;
constexpr int kGroupElements = 10'000;

// Every rectangle the figures hand to their drawing surface, in order.
class RecordingContext final : public DeviceContext {
public:
    struct Call {
        QRect rect;
        QColor colour;
        bool frame;
    };

    explicit RecordingContext(const QRect& clip) : m_clip{clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1}
    {}

    void FrameRect(const Rect& r, Colour c) override { Add(r, c, true); }
    void FillRect(const Rect& r, Colour c) override { Add(r, c, false); }
    void DrawLine(Point, Point, Colour, int) override {}
    void DrawText(Point, const std::string&, Colour) override {}
    Rect ClipBox() const override { return m_clip; }

    std::vector<Call> calls;

private:
    void Add(const Rect& r, Colour c, bool frame)
    {
        if (r.right > r.left && r.bottom > r.top)
            calls.push_back({QRect(r.left, r.top, r.Width(), r.Height()), QPainterDeviceContext::ToQColor(c), frame});
    }
    Rect m_clip;
};

QImage MakePhotograph()
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    }
    return image;
}

// The scene: 9,999 rectangles spread over the view (one in a hundred selected, so handles show too)
// and one row of 10,000 small elements running far past the right edge.
struct Scene {
    Scene() : view(&doc, nullptr)
    {
        std::mt19937 random(20240601);
        std::uniform_int_distribution<int> x(0, kViewWidth - 1);
        std::uniform_int_distribution<int> y(0, kViewHeight - 1);
        std::uniform_int_distribution<int> side(2, 120);
        for (int i = 0; i < kFigures - 1; ++i) {
            auto figure = std::make_unique<NSRect>();
            const int left = x(random);
            const int top = y(random);
            figure->SetBounds(left, top, left + side(random), top + side(random));
            if (i % 100 == 0) {
                figure->SetSelected(true);
                g_selection.push_back(figure.get());
            }
            doc.AddFigure(std::move(figure));
        }
        auto group = std::make_unique<NSKyomeiRect>();
        group->SetCount(kGroupElements);
        group->SetBounds(20, 600, 28, 640);
        doc.AddFigure(std::move(group));

        photograph = MakePhotograph();
        view.resize(kViewWidth, kViewHeight);
        // Placed as 画像を開く places it: fitted to the view.
        PlacedPhotograph placed;
        placed.width = photograph.width();
        placed.height = photograph.height();
        placed.box = BoxFromRect(FitPhotographBox(QSize(kViewWidth, kViewHeight), photograph.size()));
        doc.RestorePlacedPhotograph(placed, ShareAsBackground(photograph));
        view.show();
        exposed = QTest::qWaitForWindowExposed(&view);
        view.repaint(); // the photograph is scaled once, here

        const QRect client(0, 0, kViewWidth, kViewHeight);
        RecordingContext recorder(client);
        for (const auto& figure : doc.GetFigures())
            figure->Draw(recorder);
        calls = std::move(recorder.calls);
        box = FitPhotographBox(client.size(), photograph.size());
        scaled = QPixmap::fromImage(photograph.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        frame = QImage(kViewWidth, kViewHeight, QImage::Format_RGB32);
    }
    ~Scene() { g_selection.clear(); }

    // The floor: the same picture painted straight with QPainter, outlines as rectangles drawn
    // with a one-pixel pen.
    void PaintFloor()
    {
        QPainter painter(&frame);
        painter.drawPixmap(box.topLeft(), scaled);
        painter.setBrush(Qt::NoBrush);
        for (const RecordingContext::Call& call : calls) {
            if (call.frame) {
                painter.setPen(call.colour);
                painter.drawRect(call.rect.adjusted(0, 0, -1, -1));
            } else {
                painter.fillRect(call.rect, call.colour);
            }
        }
    }

    // The same floor with each outline as four filled strips, in case that is the faster way.
    void PaintFloorStrips()
    {
        QPainter painter(&frame);
        painter.drawPixmap(box.topLeft(), scaled);
        for (const RecordingContext::Call& call : calls) {
            const QRect& r = call.rect;
            if (!call.frame || r.width() <= 2 || r.height() <= 2) {
                painter.fillRect(r, call.colour);
                continue;
            }
            painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), call.colour);
            painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), call.colour);
            painter.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), call.colour);
            painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), call.colour);
        }
    }

    CKuoberuDoc doc;
    CKuoberuView view;
    QImage photograph;
    bool exposed = false;
    std::vector<RecordingContext::Call> calls;
    QRect box;
    QPixmap scaled;
    QImage frame;
};

// Made after the QApplication and destroyed before it: widgets must not outlive the application.
std::unique_ptr<Scene> g_scene;
// The repaint ratio measured by BM_RepaintAgainstFloor, checked against its limit at the end.
double g_ratio = 0.0;
constexpr double kRatioLimit = 1.5;

Scene& TheScene()
{
    if (!g_scene)
        g_scene = std::make_unique<Scene>();
    return *g_scene;
}

void BM_ViewRepaint(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.exposed)
        state.SkipWithError("the view was never exposed");
    for (auto _ : state)
        scene.view.repaint();
    state.counters["outlines"] = static_cast<double>(scene.calls.size());
}

void BM_FloorPenRectangles(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.PaintFloor();
        benchmark::DoNotOptimize(scene.frame.constBits());
    }
}

void BM_FloorFilledStrips(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.PaintFloorStrips();
        benchmark::DoNotOptimize(scene.frame.constBits());
    }
}

// Both measured in one loop, so that the machine's load affects them alike; the floor is the faster
// of the two direct ways.
void BM_RepaintAgainstFloor(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Scene& scene = TheScene();
    if (!scene.exposed)
        state.SkipWithError("the view was never exposed");
    Clock::duration view{};
    Clock::duration pen{};
    Clock::duration strips{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.view.repaint();
        auto t1 = Clock::now();
        scene.PaintFloor();
        auto t2 = Clock::now();
        scene.PaintFloorStrips();
        auto t3 = Clock::now();
        view += t1 - t0;
        pen += t2 - t1;
        strips += t3 - t2;
    }
    const double floor = static_cast<double>(std::min(pen, strips).count());
    g_ratio = floor > 0 ? static_cast<double>(view.count()) / floor : 0.0;
    state.counters["ratio"] = g_ratio;
    state.counters["view_ms"] =
        std::chrono::duration<double, std::milli>(view).count() / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floor / 1e6 / static_cast<double>(state.iterations());
}

BENCHMARK(BM_ViewRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPenRectangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorFilledStrips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintAgainstFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scene.reset();
    if (g_ratio == 0.0)
        return 0; // the comparison was filtered out
    const bool ok = g_ratio <= kRatioLimit;
    std::printf("view repaint / floor = %.3f (limit %.1f): %s\n", g_ratio, kRatioLimit, ok ? "ok" : "OVER");
    return ok ? 0 : 1;
}
