// "画像を開く": the photograph behind the figures.
#include <QDir>

#include "core/document/kuoberu_doc.h"
#include "gui/common/io_log.h"
#include "gui/tools/tool_prompts.h"
#include "gui/view/kuoberu_view.h"
#include "gui/view/photograph_loader.h"

namespace quorvel::gui {

namespace {

const QString kPhotographFailure =
    QStringLiteral("画像の読み込みに失敗しました!!\n\n（BitMap形式に変換すると読める場合があります）");

} // namespace

void CKuoberuView::OnOpenImage()
{
    const std::optional<QString> path = m_prompts->AskPhotographPath();
    if (!path)
        return;
    OpenPhotograph(*path);
}

bool CKuoberuView::OpenPhotograph(const QString& path)
{
    const PhotographLoad load = LoadPhotograph(path);
    if (!load.Ok()) {
        const std::string_view reason = imagekit::DescribeDecodeError(load.reason);
        qCWarning(IoLog).noquote() << QStringLiteral("cannot load the photograph %1 (%2): %3")
                                          .arg(QDir::toNativeSeparators(path),
                                              QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size())),
                                              load.error);
        m_prompts->ShowMessage(kPhotographFailure);
        return false;
    }
    ShowPhotograph(load.image);
    repaint();
    return true;
}

void CKuoberuView::ShowPhotograph(const QImage& image)
{
    // Placed once, at the view's size now: the figures traced over it are stored in view pixels.
    m_photograph.Set(image, size());
    // The document holds the same pixels, not a copy.
    m_doc->SetBackground(ShareAsBackground(image));
}

void CKuoberuView::AdoptDocumentPhotograph(const QSize& client)
{
    if (m_photograph.IsShown())
        m_photograph.PlaceIfUnplaced(client);
    else if (auto background = m_doc->GetBackground())
        m_photograph.Set(ImageFromBackground(background), client);
}

} // namespace quorvel::gui
