// "画像を開く": the photograph behind the figures, decoded on the spot or on a worker thread; and
// "カメラ設定", the camera it was taken with.
#include <QDir>
#include <QFileInfo>

#include "core/document/kuoberu_doc.h"
#include "gui/common/file_system_path.h"
#include "gui/common/io_log.h"
#include "gui/common/photograph_box.h"
#include "gui/tools/tool_prompts.h"
#include "gui/view/kuoberu_view.h"
#include "gui/view/photograph_failure.h"
#include "gui/view/photograph_loader.h"
#include "gui/view/photograph_texts.h"

namespace quorvel::gui {

namespace {

void LogFailure(const QString& path, const PhotographLoad& load)
{
    const std::string_view reason = imagekit::DescribeDecodeError(load.reason);
    qCWarning(IoLog).noquote() << QStringLiteral("cannot load the photograph %1 (%2): %3")
                                      .arg(QDir::toNativeSeparators(path),
                                          QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size())),
                                          load.error);
}

QString FileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// Whether the photograph decoded still lies where the document placed it: the same picture, or one
// scaled to another size with the same shape, which the box stretches back over the figures. One that
// now shows another shape or orientation (edited, or turned upright since) would pull the features from
// under the figures. A placement without a size was remembered before photographs were turned upright:
// it still fits unless turning changed the picture.
bool FitsPlacement(const PhotographLoad& load, const PlacedPhotograph& placed)
{
    const QSize then(placed.width, placed.height);
    if (then.isEmpty())
        return !ShownOtherwiseBeforeTurningUpright(load);
    return KeepsShape(load.image.size(), then);
}

} // namespace

void CKuoberuView::ConnectPhotographLoads()
{
    connect(m_photographLoads, &PhotographLoadRunner::Finished, this, &CKuoberuView::OnPhotographLoadFinished);
    connect(m_photographLoads, &PhotographLoadRunner::Progress, this, &CKuoberuView::OnPhotographLoadProgress);
}

void CKuoberuView::OnOpenImage()
{
    const std::optional<QString> path = m_prompts->AskPhotographPath();
    if (!path)
        return;
    OpenPhotographInBackground(*path);
}

bool CKuoberuView::CanSetCamera() const
{
    const auto& placed = m_doc->GetPlacedPhotograph();
    return placed && placed->width > 0 && placed->height > 0;
}

void CKuoberuView::OnCameraSettings()
{
    if (!CanSetCamera())
        return;
    // A copy: a photograph still decoding may finish while the question is open.
    const PlacedPhotograph asked = *m_doc->GetPlacedPhotograph();
    const std::optional<PhotographCamera> camera = m_prompts->AskCamera(asked);
    // One step when it changed; OK with nothing changed records nothing. The 形態率 window and the
    // undo commands hear of it through the history.
    if (camera)
        m_doc->History().ChangeCamera(*camera);
}

bool CKuoberuView::OpenPhotograph(const QString& path)
{
    // The photograph asked for now wins over one still on its way.
    CancelPhotographLoad();
    const PhotographLoad load = LoadPhotograph(path);
    if (!load.Ok()) {
        LogFailure(path, load);
        m_prompts->ShowMessage(PhotographFailureMessage(load));
        return false;
    }
    PlaceNewPhotograph(path, load);
    return true;
}

void CKuoberuView::OpenPhotographInBackground(const QString& path)
{
    m_loadRestores = false;
    m_photographLoads->Start(path);
}

void CKuoberuView::LoadPlacedPhotograph()
{
    const auto& placed = m_doc->GetPlacedPhotograph();
    if (!placed)
        return;
    const QString path = FromFileSystemPath(placed->path);
    if (!QFileInfo(path).isFile()) {
        // Moved or deleted since: the document opens without it, and keeps where it lay.
        CancelPhotographLoad();
        emit StatusMessage(kPhotographMissing.arg(FileName(path)));
        return;
    }
    m_loadRestores = true;
    m_photographLoads->Start(path);
}

void CKuoberuView::OnPhotographLoadFinished(const QString& path, const PhotographLoad& load)
{
    const bool restores = std::exchange(m_loadRestores, false);
    if (!load.Ok()) {
        LogFailure(path, load);
        // A photograph the person chose gets the program's message; the document's own must not stop
        // it from opening, so the status bar says it.
        if (restores)
            emit StatusMessage(
                kPhotographUnreadable.arg(FileName(path), PhotographFailureReason(load).remove(QLatin1Char('\n'))));
        else {
            emit StatusMessage(QString());
            m_prompts->ShowMessage(PhotographFailureMessage(load));
        }
        return;
    }
    if (restores)
        RestorePlacedPhotograph(path, load);
    else
        PlaceNewPhotograph(path, load);
}

void CKuoberuView::OnPhotographLoadProgress(const QString& path, std::optional<int> percent)
{
    emit StatusMessage(percent ? kPhotographLoadingPercent.arg(FileName(path), QString::number(*percent))
                               : kPhotographLoading.arg(FileName(path)));
}

namespace {

// A new photograph fills the drawing space the view shows at 100 %, whatever the zoom now. A view with
// no room for any of it (not laid out yet) shows it at its own size.
PlacedPhotograph NewPlacement(const QString& path, const PhotographLoad& load, const QSize& client)
{
    PlacedPhotograph placed;
    placed.path = FileSystemPath(QFileInfo(path).absoluteFilePath()).string();
    placed.width = load.image.width();
    placed.height = load.image.height();
    QRect box = FitPhotographBox(client, load.image.size());
    if (box.isEmpty())
        box = QRect(QPoint(10, 10), load.image.size());
    placed.box = BoxFromRect(box);
    placed.camera = load.camera;
    return placed;
}

} // namespace

void CKuoberuView::PlaceNewPhotograph(const QString& path, const PhotographLoad& load)
{
    // Placed once, at the view's size now: figures are stored in drawing pixels, so the box stays
    // whatever the view's size or zoom later. The file keeps it, so this is an edit.
    m_doc->PlacePhotograph(EditKind::OpenImage, NewPlacement(path, load, size()), ShareAsBackground(load.image));
    AfterPhotographShown(path);
}

void CKuoberuView::RestorePlacedPhotograph(const QString& path, const PhotographLoad& load)
{
    const auto& placed = m_doc->GetPlacedPhotograph();
    // The document has changed since the load began (another document, another photograph).
    if (!placed || FromFileSystemPath(placed->path) != path || m_doc->GetBackground())
        return;
    if (!FitsPlacement(load, *placed)) {
        // Its figures cannot follow it: it is placed as a new photograph is, and the status bar says why.
        m_doc->RestorePlacedPhotograph(NewPlacement(path, load, size()), ShareAsBackground(load.image));
        AfterPhotographShown(path);
        emit StatusMessage(kPhotographChanged.arg(FileName(path)));
        return;
    }
    PlacedPhotograph restored = *placed;
    restored.width = load.image.width();
    restored.height = load.image.height();
    // A camera nobody gave yet (a placement remembered before cameras were kept) is the file's.
    if (restored.camera.source == FocalSource::Unknown)
        restored.camera = PhotographCamera{load.camera.focalPx, load.camera.source, restored.camera.pitchDegrees};
    m_doc->RestorePlacedPhotograph(std::move(restored), ShareAsBackground(load.image));
    AfterPhotographShown(path);
}

void CKuoberuView::AfterPhotographShown(const QString& path)
{
    // The photograph may reach further than the drawing did.
    AfterTransformChange();
    repaint();
    emit StatusMessage(kPhotographShown.arg(FileName(path)));
    emit PhotographLoaded(path);
}

QString CKuoberuView::PhotographPath() const
{
    const auto& placed = m_doc->GetPlacedPhotograph();
    return placed ? FromFileSystemPath(placed->path) : QString();
}

const QImage& CKuoberuView::Photograph() const
{
    return m_photograph.ImageOf(m_doc->GetBackground());
}

QRect CKuoberuView::PhotographRect() const
{
    const auto& placed = m_doc->GetPlacedPhotograph();
    return placed ? BoxPixels(placed->box) : QRect();
}

} // namespace quorvel::gui
