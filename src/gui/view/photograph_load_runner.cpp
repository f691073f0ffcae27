#include "gui/view/photograph_load_runner.h"

#include <atomic>
#include <chrono>

#include <QtConcurrent/QtConcurrentRun>

namespace quorvel::gui {

namespace {

// A load that ends sooner shows nothing in the status bar.
constexpr std::chrono::milliseconds kSlowAfter(500);
// How often a slow load's progress is shown.
constexpr std::chrono::milliseconds kProgressEvery(200);

} // namespace

// What the worker and the runner share: the worker writes the progress, the runner the request to
// stop. Kept alive by whichever of the two ends last.
struct PhotographLoadRunner::Shared final : imagekit::DecodeProgress {
    bool RowsDone(std::uint64_t done, std::uint64_t total) override
    {
        if (total > 0)
            permille.store(static_cast<int>(done * 1000 / total), std::memory_order_relaxed);
        return !stop.load(std::memory_order_relaxed);
    }

    std::atomic<bool> stop{false};
    // -1 until the decoder tells.
    std::atomic<int> permille{-1};
};

PhotographLoadRunner::PhotographLoadRunner(QObject* parent) :
    QObject(parent),
    m_decode([](const QString& path, imagekit::DecodeProgress* progress) { return LoadPhotograph(path, progress); })
{
    m_ticker.setSingleShot(false);
    connect(&m_ticker, &QTimer::timeout, this, &PhotographLoadRunner::OnTick);
}

PhotographLoadRunner::~PhotographLoadRunner()
{
    Cancel();
}

void PhotographLoadRunner::Start(const QString& path)
{
    Cancel();
    m_path = path;
    m_shared = std::make_shared<Shared>();
    m_slow = false;
    m_watcher = new QFutureWatcher<PhotographLoad>(this);
    connect(m_watcher, &QFutureWatcherBase::finished, this, &PhotographLoadRunner::OnFinished);
    // The worker holds only its own copies: the decoder, the path and the shared state.
    m_watcher->setFuture(
        QtConcurrent::run([decode = m_decode, path, shared = m_shared] { return decode(path, shared.get()); }));
    m_ticker.start(kSlowAfter);
}

void PhotographLoadRunner::Cancel()
{
    m_ticker.stop();
    if (m_shared)
        m_shared->stop.store(true, std::memory_order_relaxed);
    m_shared.reset();
    if (m_watcher != nullptr) {
        // Not waited for: the worker ends on its own, and its result goes with the future.
        m_watcher->disconnect(this);
        delete m_watcher;
        m_watcher = nullptr;
    }
    m_path.clear();
}

void PhotographLoadRunner::OnFinished()
{
    const PhotographLoad load = m_watcher->result();
    const QString path = m_path;
    m_ticker.stop();
    m_watcher->deleteLater();
    m_watcher = nullptr;
    m_shared.reset();
    m_path.clear();
    emit Finished(path, load);
}

void PhotographLoadRunner::OnTick()
{
    if (!m_shared)
        return;
    if (!m_slow) {
        m_slow = true;
        m_ticker.setInterval(kProgressEvery);
    }
    const int permille = m_shared->permille.load(std::memory_order_relaxed);
    emit Progress(m_path, permille < 0 ? std::nullopt : std::optional<int>(permille / 10));
}

} // namespace quorvel::gui
