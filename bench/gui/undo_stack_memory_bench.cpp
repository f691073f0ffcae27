// What the same 10,000 move steps of a 10,000-figure document would cost as QUndoStack commands,
// each holding no more than the compact record does (the shared set of figures and an offset). The
// figure decided how the history is kept: see edit_history_bench for the history itself.
#include <malloc.h>
#include <memory>

#include <benchmark/benchmark.h>

#include <QUndoCommand>
#include <QUndoStack>

#include "core/document/kuoberu_doc.h"
#include "core/model/figure_geometry.h"
#include "core/model/ns_rect.h"

using namespace quorvel;

namespace {

constexpr int kFigures = 10000;
constexpr int kSteps = 10000;

class MoveCommand final : public QUndoCommand {
public:
    MoveCommand(std::shared_ptr<const FigureSet> figures, int32_t dx, int32_t dy) :
        m_figures(std::move(figures)),
        m_dx(dx),
        m_dy(dy)
    {}
    void redo() override
    {
        for (NSobject* figure : *m_figures)
            ShiftGeometry(*figure, m_dx, m_dy);
    }
    void undo() override
    {
        for (NSobject* figure : *m_figures)
            ShiftGeometry(*figure, -m_dx, -m_dy);
    }

private:
    std::shared_ptr<const FigureSet> m_figures;
    int32_t m_dx;
    int32_t m_dy;
};

void QUndoStackMemoryPerMoveStep(benchmark::State& state)
{
    for (auto _ : state) {
        CKuoberuDoc doc;
        auto all = std::make_shared<FigureSet>();
        for (int i = 0; i < kFigures; ++i) {
            auto figure = std::make_unique<NSRect>();
            figure->SetBounds(i % 1000, i / 1000, i % 1000 + 20, i / 1000 + 30);
            all->push_back(figure.get());
            doc.AddFigure(std::move(figure));
        }
        const std::shared_ptr<const FigureSet> shared = all;
        QUndoStack stack;
        const std::size_t before = mallinfo2().uordblks;
        for (int step = 0; step < kSteps; ++step)
            stack.push(new MoveCommand(shared, step % 2 == 0 ? 3 : -2, 1));
        const std::size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_step"] = static_cast<double>(after - before) / kSteps;
    }
}

} // namespace

BENCHMARK(QUndoStackMemoryPerMoveStep)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
