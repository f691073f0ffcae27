#include "gui/guide/guide_example_wnd.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "gui/common/dialog_units.h"
#include "gui/guide/guide_example.h"

namespace quorvel::gui {

CGuideExampleWnd::CGuideExampleWnd(GuideExample example, QWidget* step) :
    QDialog(step, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("guideExample"));
    setWindowTitle(QStringLiteral("入力例"));
    setFont(DialogFont());
    setModal(false);

    const GuideExampleView view = MakeGuideExample(example, kGuideExampleSampleSize / 2);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("examplePicture"));
    picture->setPixmap(QPixmap::fromImage(view.picture));
    picture->setAccessibleName(QStringLiteral("入力例の図"));
    picture->setAccessibleDescription(view.caption);

    auto* caption = new QLabel(view.caption, this);
    caption->setObjectName(QStringLiteral("exampleText"));
    caption->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(caption);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace quorvel::gui
