#include "gui/evaluation/form_factor_wnd.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "core/document/kuoberu_doc.h"
#include "gui/tools/tool_prompts.h"
#include "render/dialog_units.h"

namespace quorvel::gui {

SkyDiagramWidget::SkyDiagramWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("skyDiagram"));
    setAccessibleName(QStringLiteral("形態率図"));
    // Focus brings the context menu within reach of the keyboard (the menu key, Shift+F10).
    setFocusPolicy(Qt::StrongFocus);
    setFont(render::DialogFont());
    setMinimumSize(160, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SkyDiagramWidget::SetShapes(render::SkyDiagramShapes shapes)
{
    m_shapes = std::move(shapes);
    setAccessibleDescription(m_shapes.lines.join(QLatin1Char('\n')));
    update();
}

QSize SkyDiagramWidget::sizeHint() const
{
    return render::SkyDiagramSize();
}

void SkyDiagramWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, rect().center(), mapToGlobal(rect().center()));
        QCoreApplication::sendEvent(this, &menu);
        return;
    }
    QWidget::keyPressEvent(event);
}

void SkyDiagramWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_painter.Paint(painter, size(), m_shapes, font());
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

CFormFactorWnd::CFormFactorWnd(
    CKuoberuDoc& doc, FormFactorInputSource source, std::function<ToolPrompts*()> prompts, QWidget* owner) :
    QWidget(owner, Qt::Window),
    m_doc(doc),
    m_source(std::move(source)),
    m_prompts(std::move(prompts))
{
    setWindowTitle(QStringLiteral("形態率"));
    setObjectName(QStringLiteral("formFactor"));
    setAccessibleName(windowTitle());
    m_diagram = new SkyDiagramWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_diagram);
    setFocusProxy(m_diagram);

    auto* savePicture = new QAction(QStringLiteral("画像として保存…"), this);
    savePicture->setObjectName(QStringLiteral("savePicture"));
    connect(savePicture, &QAction::triggered, this, &CFormFactorWnd::SavePicture);
    m_diagram->addAction(savePicture);
    m_diagram->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Smaller on a screen without the room, beside the main window if it can be.
    QSize size = render::SkyDiagramSize();
    if (const QScreen* shown = owner != nullptr ? owner->screen() : screen())
        size = size.boundedTo(shown->availableGeometry().size() * 0.9);
    resize(size);
    // Every edit, undo and redo, New and Open pass the history; measured only while shown.
    m_historyListener = m_doc.History().AddCleanListener([this](bool) {
        if (isVisible())
            Refresh();
    });
}

CFormFactorWnd::~CFormFactorWnd()
{
    m_doc.History().RemoveCleanListener(m_historyListener);
}

QString CFormFactorWnd::Text() const
{
    return m_diagram->accessibleDescription();
}

void CFormFactorWnd::Refresh()
{
    m_diagram->SetShapes(render::PrepareSkyDiagram(MakeSkyDiagram(m_source ? m_source() : FormFactorInput())));
}

void CFormFactorWnd::SavePicture()
{
    ToolPrompts* prompts = m_prompts ? m_prompts() : nullptr;
    if (prompts == nullptr)
        return;
    const std::optional<QString> chosen = prompts->AskPicturePath(windowTitle() + QStringLiteral(".png"));
    if (!chosen)
        return;
    // The dialog added the chosen format's extension before it asked about replacing the file.
    const QString problem =
        render::SaveSkyDiagramPicture(*chosen, m_diagram->size(), m_diagram->logicalDpiY(), m_diagram->Shapes());
    if (!problem.isEmpty())
        prompts->ShowMessage(QStringLiteral("画像を保存できませんでした。\n%1\n%2").arg(*chosen, problem));
}

void CFormFactorWnd::showEvent(QShowEvent* event)
{
    // Edits made while it was hidden were not measured.
    Refresh();
    QWidget::showEvent(event);
    emit VisibilityChanged(true);
}

void CFormFactorWnd::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimised, it is still open.
    if (!event->spontaneous())
        emit VisibilityChanged(false);
}

void CFormFactorWnd::closeEvent(QCloseEvent* event)
{
    // Hidden, not destroyed: it opens again where it was left.
    hide();
    event->ignore();
}

} // namespace quorvel::gui
