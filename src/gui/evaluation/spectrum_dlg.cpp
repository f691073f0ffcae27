/*
 * Paints one building's reflection value and result lines in a fixed-size window, and saves the
 * same drawing as a picture. Open creates the window, copies the value and the lines into it and
 * shows it. SetValue and AddLine store their data and ask for a repaint; paintEvent and
 * SavePicture both draw from those members, so screen and file agree. Saving needs SetPrompts to
 * have been called first.
 */
#include "gui/evaluation/spectrum_dlg.h"

#include <QAction>
#include <QEvent>
#include <QPainter>

#include "core/evaluation/ns_result_recode.h"
#include "gui/common/dialog_units.h"
#include "gui/tools/tool_prompts.h"
#include "render/spectrum_painter.h"
#include "render/spectrum_picture.h"

namespace quorvel::gui {

namespace {

// A window of its own with caption, system menu, minimize and close boxes, and no resizing frame.
constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

} // namespace

CSpectrumDlg::CSpectrumDlg(QWidget* parent) : QDialog(parent, kFlags)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("スペクトル分布"));
    setAccessibleName(windowTitle());
    setFont(DialogFont());
    setFixedSize(render::SpectrumClientSize());
    // Looks redundant with the member's default, but it also sets the accessible description,
    // which would otherwise stay empty until a value is given.
    SetValue(m_fValue);
    // The window's actions are its context menu.
    auto* savePicture = new QAction(QStringLiteral("画像として保存…"), this);
    savePicture->setObjectName(QStringLiteral("savePicture"));
    connect(savePicture, &QAction::triggered, this, &CSpectrumDlg::SavePicture);
    addAction(savePicture);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CSpectrumDlg::SetPrompts(ToolPrompts* prompts)
{
    m_pPrompts = prompts;
}

void CSpectrumDlg::SavePicture()
{
    if (m_pPrompts == nullptr)
        return;
    const std::optional<QString> chosen = m_pPrompts->AskPicturePath(windowTitle() + QStringLiteral(".png"));
    if (!chosen)
        return;
    // The dialog added the chosen format's extension before it asked about replacing the file; one
    // added here would name a file nobody was asked about.
    const QString& path = *chosen;
    // An empty result means the picture was written; anything else is the reason, shown under the
    // file name.
    const QString problem = render::SaveSpectrumPicture(path, size(), logicalDpiY(), m_fValue, m_lines);
    if (!problem.isEmpty())
        m_pPrompts->ShowMessage(QStringLiteral("画像を保存できませんでした。\n%1\n%2").arg(path, problem));
}

CSpectrumDlg* CSpectrumDlg::Open(const NSResultRecode& building, QWidget* owner)
{
    auto* graph = new CSpectrumDlg(owner);
    graph->SetValue(building.GetReflectionValue());
    for (const auto& line : building.GetResults())
        graph->AddLine(*line);
    // The new caption reaches changeEvent, which copies it to the accessible name, and SavePicture
    // later proposes it as the file name with .png added.
    graph->setWindowTitle(QString::fromStdString(building.GetNameUtf8()));
    graph->show();
    return graph;
}

void CSpectrumDlg::SetValue(float value)
{
    m_fValue = value;
    setAccessibleDescription(render::SpectrumValueText(value));
    // Only queues a paint event, so the many calls made while Open fills the window do not each
    // cause a painting.
    update();
}

void CSpectrumDlg::AddLine(const NSResult& line)
{
    m_lines.push_back(line);
    update();
}

void CSpectrumDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    render::PaintSpectrum(painter, size(), m_fValue, m_lines);
}

void CSpectrumDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowTitleChange)
        setAccessibleName(windowTitle());
    QDialog::changeEvent(event);
}

} // namespace quorvel::gui
