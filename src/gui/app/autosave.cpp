#include "gui/app/autosave.h"

#include <climits>

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "core/document/kuoberu_doc.h"
#include "gui/app/app_texts.h"
#include "gui/app/autosave_files.h"
#include "gui/app/document_controller.h"
#include "gui/common/file_system_path.h"
#include "gui/common/io_log.h"

namespace quorvel::gui {

namespace {

const QString kIntervalKey = QStringLiteral("autosave/intervalSeconds");
// QTimer counts milliseconds in an int.
constexpr int kMaxIntervalSeconds = INT_MAX / 1000;

} // namespace

QString DefaultAutosaveFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("autosave"));
}

Autosave::Autosave(const CKuoberuDoc& doc, DocumentController& documents, QSettings& settings, const QString& folder,
    QObject* parent) :
    QObject(parent),
    m_doc(doc),
    m_documents(documents),
    m_settings(settings),
    m_folder(folder),
    m_files(std::make_unique<AutosaveFiles>(folder))
{
    m_countdown.setSingleShot(true);
    // Kept to the millisecond: a coarse timer this long is rounded to whole seconds.
    m_countdown.setTimerType(Qt::PreciseTimer);
    connect(&m_countdown, &QTimer::timeout, this, &Autosave::WriteNow);
    connect(&m_documents, &DocumentController::ModifiedChanged, this, &Autosave::OnModifiedChanged);
}

Autosave::~Autosave() = default;

QString Autosave::DocumentPath() const
{
    return m_files->DocumentPath();
}

int Autosave::IntervalSeconds() const
{
    bool ok = false;
    const qlonglong seconds = m_settings.value(kIntervalKey, kDefaultIntervalSeconds).toLongLong(&ok);
    if (!ok || seconds < 0) {
        qCWarning(IoLog).noquote() << QStringLiteral("%1 is not a number of seconds; autosaving every %2")
                                          .arg(kIntervalKey)
                                          .arg(kDefaultIntervalSeconds);
        return kDefaultIntervalSeconds;
    }
    // Longer than the timer can count is as good as its longest.
    return static_cast<int>(std::min<qlonglong>(seconds, kMaxIntervalSeconds));
}

void Autosave::OnModifiedChanged(bool modified)
{
    if (!modified) {
        // Saved, replaced by another document, or back where it was saved: nothing to keep.
        Remove();
        return;
    }
    m_waiting = true;
    // The first change not yet autosaved starts the countdown; later ones do not put it off.
    if (!m_countdown.isActive())
        Start();
}

void Autosave::Start()
{
    const int seconds = IntervalSeconds();
    if (seconds == 0) {
        m_waiting = false;
        return;
    }
    m_countdown.start(seconds * 1000);
    m_deadline = QDeadlineTimer(std::chrono::seconds(seconds), Qt::PreciseTimer);
}

void Autosave::Stop()
{
    m_countdown.stop();
    m_deadline = QDeadlineTimer(QDeadlineTimer::Forever);
}

bool Autosave::WriteNow()
{
    Stop();
    if (!m_waiting)
        return false;
    QString reason;
    bool written = m_files->Claim(&reason);
    if (written) {
        const QString path = m_documents.Path();
        AutosaveInfo info{path, QDateTime::currentDateTimeUtc()};
        if (!path.isEmpty())
            info.original = m_documents.DiskStamp();
        written = m_files->WriteInfo(info, &reason);
    }
    if (written) {
        const DocumentResult result = m_doc.SaveToFile(FileSystemPath(m_files->DocumentPath()));
        written = result.Ok();
        if (!written)
            reason = QString::fromStdString(result.detail);
    }
    if (!written) {
        qCWarning(IoLog).noquote()
            << QStringLiteral("cannot autosave into %1: %2").arg(QDir::toNativeSeparators(m_folder), reason);
        emit Failed(reason);
        // Tried again after another interval, whether or not the document changes meanwhile.
        Start();
        return false;
    }
    m_waiting = false;
    return true;
}

void Autosave::Remove()
{
    Stop();
    m_waiting = false;
    m_files->RemoveFiles();
}

void Autosave::Adopt(std::unique_ptr<AutosaveFiles> files)
{
    m_files->RemoveFiles();
    m_files = std::move(files);
}

} // namespace quorvel::gui
