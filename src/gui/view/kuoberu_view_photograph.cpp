// "画像を開く": the photograph behind the figures, decoded on the spot or on a worker thread.
#include <QDir>
#include <QFileInfo>

#include "core/document/kuoberu_doc.h"
#include "gui/common/io_log.h"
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

// Whether a remembered photograph still lies where it was remembered: the same picture, or one scaled to
// another size with the same shape, which the box stretches back over the figures. A photograph that
// now shows another shape or orientation (edited, or turned upright since) would pull the features from
// under the figures. An entry without a size was remembered before photographs were turned upright: it
// still fits unless turning changed the picture.
bool FitsRememberedPlace(const PhotographLoad& load, const QSize& remembered)
{
    if (remembered.isEmpty())
        return !ShownOtherwiseBeforeTurningUpright(load);
    const QSize now = load.image.size();
    if (now == remembered)
        return true;
    // The same shape to within half a pixel on each side (see the image kit's HasRecordedShape).
    const qint64 difference = qint64(now.width()) * remembered.height() - qint64(now.height()) * remembered.width();
    return 2 * qAbs(difference) <= qint64(remembered.width()) + remembered.height();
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
    ShowPhotograph(load, path, std::nullopt);
    return true;
}

void CKuoberuView::OpenPhotographInBackground(const QString& path)
{
    StartPhotographLoad(path, std::nullopt);
}

void CKuoberuView::ReopenPhotograph(const QString& path, const QRect& box, const QSize& pixels)
{
    if (!QFileInfo(path).isFile()) {
        // Moved or deleted since: the document opens without it, as it would have before.
        CancelPhotographLoad();
        emit StatusMessage(kPhotographMissing.arg(FileName(path)));
        return;
    }
    StartPhotographLoad(path, box, pixels);
}

void CKuoberuView::StartPhotographLoad(const QString& path, const std::optional<QRect>& box, const QSize& pixels)
{
    m_pendingBox = box;
    m_pendingPixels = pixels;
    m_photographLoads->Start(path);
}

void CKuoberuView::OnPhotographLoadFinished(const QString& path, const PhotographLoad& load)
{
    const std::optional<QRect> box = std::exchange(m_pendingBox, std::nullopt);
    const QSize rememberedPixels = std::exchange(m_pendingPixels, QSize());
    if (!load.Ok()) {
        LogFailure(path, load);
        // A photograph the person chose gets the program's message; a remembered one must not stop
        // the document from opening, so the status bar says it.
        if (box)
            emit StatusMessage(
                kPhotographUnreadable.arg(FileName(path), PhotographFailureReason(load).remove(QLatin1Char('\n'))));
        else {
            emit StatusMessage(QString());
            m_prompts->ShowMessage(PhotographFailureMessage(load));
        }
        return;
    }
    if (box && !FitsRememberedPlace(load, rememberedPixels)) {
        // Its figures cannot follow it: it is placed as a new photograph is, and the status bar says why.
        ShowPhotograph(load, path, std::nullopt);
        emit StatusMessage(kPhotographChanged.arg(FileName(path)));
        return;
    }
    ShowPhotograph(load, path, box);
}

void CKuoberuView::OnPhotographLoadProgress(const QString& path, std::optional<int> percent)
{
    emit StatusMessage(percent ? kPhotographLoadingPercent.arg(FileName(path), QString::number(*percent))
                               : kPhotographLoading.arg(FileName(path)));
}

void CKuoberuView::ShowPhotograph(const PhotographLoad& load, const QString& path, const std::optional<QRect>& box)
{
    const QImage& image = load.image;
    // Placed once: at the view's size now, or where it lay when the figures were traced over it.
    // Figures are stored in drawing pixels, so the box stays whatever the view's size or zoom later.
    // A new one fills the drawing space the view shows at 100 %, whatever the zoom now.
    if (box)
        m_photograph.Set(image, *box);
    else
        m_photograph.Set(image, size());
    m_photographPath = path;
    m_photographFocalPx = load.focalPx;
    // The document holds the same pixels, not a copy.
    m_doc->SetBackground(ShareAsBackground(image));
    // The photograph may reach further than the drawing did.
    AfterTransformChange();
    repaint();
    emit StatusMessage(kPhotographShown.arg(FileName(path)));
    emit PhotographLoaded(path);
}

void CKuoberuView::AdoptDocumentPhotograph(const QSize& client)
{
    if (m_photograph.IsShown())
        m_photograph.PlaceIfUnplaced(client);
    else if (auto background = m_doc->GetBackground()) {
        m_photograph.Set(ImageFromBackground(background), client);
        // Pixels without their file: nothing tells their lens.
        m_photographFocalPx.reset();
    }
}

} // namespace quorvel::gui
