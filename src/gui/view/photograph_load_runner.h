#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include "gui/view/photograph_loader.h"

namespace quorvel::gui {

// How a photograph file is decoded; called on a worker thread, so it must not touch any widget.
// The progress it is given reports rows and says when to stop.
using PhotographDecoder = std::function<PhotographLoad(const QString& path, imagekit::DecodeProgress* progress)>;

// Decodes one photograph at a time on a worker thread, so that the window keeps painting. A load
// that has run for half a second reports its progress every so often until it ends. A new load, a
// cancel and the runner's destruction all drop the running load: its worker is told to stop, and
// whatever it still produces is freed without ever being seen.
class PhotographLoadRunner : public QObject {
    Q_OBJECT

public:
    explicit PhotographLoadRunner(QObject* parent = nullptr);
    ~PhotographLoadRunner() override;

    // Starts decoding `path`, replacing any load that is running.
    void Start(const QString& path);
    // Drops the running load, if any; Finished is not emitted for it.
    void Cancel();
    bool IsRunning() const { return m_watcher != nullptr; }
    // The file being decoded; empty when none is.
    const QString& Path() const { return m_path; }

    // Who decodes; LoadPhotograph unless replaced (tests slow it down).
    void SetDecoder(PhotographDecoder decode) { m_decode = std::move(decode); }

signals:
    // The load of `path` ended, decoded or not.
    void Finished(const QString& path, const quorvel::gui::PhotographLoad& load);
    // The load of `path` is taking long: `percent` of its rows are decoded, or nullopt while the
    // decoder cannot tell.
    void Progress(const QString& path, std::optional<int> percent);

private:
    struct Shared;

    void OnFinished();
    void OnTick();

    PhotographDecoder m_decode;
    QString m_path;
    std::shared_ptr<Shared> m_shared;
    QFutureWatcher<PhotographLoad>* m_watcher = nullptr;
    QTimer m_ticker;
    bool m_slow = false;
};

} // namespace quorvel::gui
