#include "gui/guide/guide_example_wnd.h"

#include <algorithm>

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "gui/common/dialog_units.h"
#include "gui/guide/guide_example.h"

namespace quorvel::gui {

namespace {

// The whole example: half the size the sample was traced at.
constexpr int kFullPictureWidth = kGuideExampleSampleSize.width() / 2;

} // namespace

CGuideExampleWnd::CGuideExampleWnd(GuideExample example, QWidget* step) :
    QDialog(step, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
    m_example(example)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("guideExample"));
    setWindowTitle(QStringLiteral("入力例"));
    setFont(DialogFont());
    setModal(false);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("examplePicture"));
    m_picture->setAccessibleName(QStringLiteral("入力例の図"));

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("exampleText"));
    m_caption->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture);
    layout->addWidget(m_caption);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetPictureWidth(kFullPictureWidth);
}

void CGuideExampleWnd::SetPictureWidth(int width)
{
    m_pictureWidth = width;
    m_pictureRatio = devicePixelRatioF();
    const QSize size(width, width * kGuideExampleSampleSize.height() / kGuideExampleSampleSize.width());
    // Made at the screen's own pixels, so that a high-resolution screen shows it sharp rather than
    // enlarged.
    const GuideExampleView view = MakeGuideExample(m_example, (QSizeF(size) * m_pictureRatio).toSize());
    QPixmap picture = QPixmap::fromImage(view.picture);
    picture.setDevicePixelRatio(m_pictureRatio);
    m_picture->setPixmap(picture);
    m_picture->setAccessibleDescription(view.caption);
    m_caption->setText(view.caption);
    // The text wraps within the picture's width rather than widening the window.
    m_caption->setFixedWidth(width);
    adjustSize();
}

void CGuideExampleWnd::showEvent(QShowEvent* event)
{
    // The screen it opens on may have other pixels than the one it was made for.
    if (devicePixelRatioF() != m_pictureRatio)
        SetPictureWidth(m_pictureWidth);
    QDialog::showEvent(event);
}

void CGuideExampleWnd::FitWidth(int frameWidth)
{
    const int surplus = frameGeometry().width() - frameWidth;
    if (surplus <= 0)
        return;
    const int width = std::max(kFullPictureWidth / 2, m_pictureWidth - surplus);
    if (width != m_pictureWidth)
        SetPictureWidth(width);
}

} // namespace quorvel::gui
