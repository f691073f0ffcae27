// The main window's construction: actions, menus, tool bars, status bar, view.
#include "gui/app/main_frame.h"

#include <stack>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>

#include "core/document/kuoberu_doc.h"
#include "gui/app/app_texts.h"
#include "gui/app/autosave.h"
#include "gui/app/bar_layouts.h"
#include "gui/app/command_actions.h"
#include "gui/app/document_controller.h"
#include "gui/app/document_photographs.h"
#include "gui/app/document_title.h"
#include "gui/app/edit_command_state.h"
#include "gui/app/form_factor_source.h"
#include "gui/app/lock_indicators.h"
#include "gui/app/recent_file_list.h"
#include "gui/common/command_table.h"
#include "gui/common/window_placement.h"
#include "gui/evaluation/form_factor_wnd.h"
#include "gui/view/kuoberu_view.h"
#include "gui/view/view_scroller.h"

namespace quorvel::gui {

namespace {

// Long enough to read a short sentence.
constexpr int kStatusMessageMilliseconds = 10000;

} // namespace

CMainFrame::CMainFrame(const ShellServices& services, QWidget* parent) :
    QMainWindow(parent),
    m_services(services),
    m_actions(new CommandActions(this)),
    m_recent(new RecentFileList(*services.settings, this)),
    m_documents(new DocumentController(*services.document, *services.prompts, *m_recent, this)),
    m_autosave(new Autosave(*services.document, *m_documents, *services.settings,
        services.autosaveFolder.isEmpty() ? DefaultAutosaveFolder() : services.autosaveFolder, this)),
    m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowIcon(AppIcon());
    // Only documents are dropped here; the bars' own right-click menu would let the drawing bar
    // be hidden with no way back through the View menu.
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::NoContextMenu);

    // Keys of commands that sit on no menu still work through the window.
    for (const auto& [id, action] : m_actions->All())
        addAction(action);
    connect(m_actions, &CommandActions::CommandTriggered, this, &CMainFrame::OnCommand);

    BuildMenus();
    BuildToolBars();
    BuildStatusBar();
    CreateView();
    ConnectDocument();
    ConnectFormFactorWindow();
    UpdateRecentFileItems();
    UpdateCaption();
    resize(800, 600);
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::Action(CommandId id) const
{
    return m_actions->Get(id);
}

void CMainFrame::BuildMenus()
{
    for (const MenuLayout& layout : MenuBarLayout()) {
        std::stack<QMenu*> menus;
        menus.push(menuBar()->addMenu(QString::fromUtf8(layout.title)));
        for (const MenuEntry& entry : layout.entries) {
            switch (entry.kind) {
            case MenuEntry::Kind::SubMenu:
                menus.push(menus.top()->addMenu(QString::fromUtf8(entry.title)));
                break;
            case MenuEntry::Kind::EndSubMenu:
                menus.pop();
                break;
            case MenuEntry::Kind::Command:
                if (entry.id == CommandId::Separator)
                    menus.top()->addSeparator();
                else
                    menus.top()->addAction(m_actions->Get(entry.id));
                break;
            }
        }
    }
}

namespace {

QToolBar* MakeToolBar(QMainWindow& frame, const QString& name, const QString& title, std::span<const CommandId> layout,
    const CommandActions& actions)
{
    auto* bar = new QToolBar(title, &frame);
    bar->setObjectName(name);
    // The buttons were designed as 16 x 15 pictures.
    bar->setIconSize(QSize(16, 15));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    for (const CommandId id : layout) {
        if (id == CommandId::Separator)
            bar->addSeparator();
        else
            bar->addAction(actions.Get(id));
    }
    return bar;
}

} // namespace

void CMainFrame::BuildToolBars()
{
    m_wndToolBar = MakeToolBar(
        *this, QStringLiteral("standardToolBar"), QStringLiteral("標準"), StandardToolBarLayout(), *m_actions);
    m_wndDrawBar = MakeToolBar(
        *this, QStringLiteral("drawingToolBar"), QStringLiteral("描画"), DrawingToolBarLayout(), *m_actions);
    // Both at the top, each on a row of its own, the standard bar above.
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_wndDrawBar);

    // The View menu's tool-bar item governs the standard bar alone; the drawing bar stays.
    QAction* toggle = m_actions->Get(CommandId::ViewToolBar);
    toggle->setCheckable(true);
    toggle->setChecked(true);
    connect(toggle, &QAction::toggled, m_wndToolBar, &QToolBar::setVisible);
    connect(m_wndToolBar, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);
}

void CMainFrame::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    // A normal status-bar widget gives way to the prompts of the menu item or button under the
    // pointer and comes back when they go.
    m_idlePane = new QLabel(kIdleStatus, bar);
    bar->addWidget(m_idlePane, 1);
    m_zoomPane = new QLabel(bar);
    m_zoomPane->setObjectName(QStringLiteral("zoom"));
    // The name stays the text a screen reader reads ("300%"); what it is goes in the description.
    m_zoomPane->setAccessibleDescription(QStringLiteral("表示倍率"));
    m_zoomPane->setToolTip(QStringLiteral("表示倍率"));
    bar->addPermanentWidget(m_zoomPane);
    m_indicators = new LockIndicators(*m_services.locks, *bar);

    QAction* toggle = m_actions->Get(CommandId::ViewStatusBar);
    toggle->setCheckable(true);
    toggle->setChecked(true);
    connect(toggle, &QAction::toggled, bar, &QStatusBar::setVisible);
}

void CMainFrame::CreateView()
{
    m_view = new CKuoberuView(m_services.document, this);
    // A disabled command's key falls through to the view, which must know it to leave it alone.
    QList<QKeySequence> commandKeys;
    for (const auto& [id, action] : m_actions->All())
        commandKeys += action->shortcuts();
    m_view->SetCommandKeys(commandKeys);
    new EditCommandState(*m_actions, *m_view, this);
    connect(m_view, &CKuoberuView::StatusMessage, this,
        [this](const QString& text) { statusBar()->showMessage(text, kStatusMessageMilliseconds); });
    setCentralWidget(new ViewScroller(m_view, this));
    m_view->setFocus();
    connect(m_view, &CKuoberuView::TransformChanged, this, &CMainFrame::UpdateZoomPane);
    UpdateZoomPane();
}

void CMainFrame::UpdateZoomPane()
{
    if (m_zoomPane != nullptr && m_view != nullptr)
        m_zoomPane->setText(QStringLiteral("%1%").arg(render::ViewTransform::Percent(m_view->Transform().Zoom())));
}

void CMainFrame::ConnectDocument()
{
    connect(m_documents, &DocumentController::InteractionMustEnd, m_view, &CKuoberuView::EndInteraction);
    connect(m_documents, &DocumentController::DocumentReplaced, m_view, &CKuoberuView::OnDocumentReplaced);
    new DocumentPhotographs(*m_documents, *m_view, *m_services.settings, this);
    connect(m_documents, &DocumentController::TitleChanged, this, [this] {
        m_startCaption = false;
        UpdateCaption();
    });
    connect(m_documents, &DocumentController::ModifiedChanged, this, &CMainFrame::UpdateModifiedMark);
    connect(m_recent, &RecentFileList::Changed, this, &CMainFrame::UpdateRecentFileItems);
    connect(m_documents, &DocumentController::Notice, this,
        [this](const QString& text) { statusBar()->showMessage(text, kStatusMessageMilliseconds); });
    connect(m_autosave, &Autosave::Failed, this,
        [this](const QString& reason) { statusBar()->showMessage(kAutosaveFailed.arg(reason)); });
}

void CMainFrame::ShowStartCaption()
{
    m_startCaption = true;
    UpdateCaption();
}

void CMainFrame::UpdateCaption()
{
    setWindowTitle(m_startCaption ? kStartCaption : FrameCaption(m_documents->Title()));
    if (m_view != nullptr)
        m_view->SetDocumentTitle(m_documents->Title());
    UpdateModifiedMark();
}

void CMainFrame::UpdateModifiedMark()
{
    // The start caption has no place for the mark.
    setWindowModified(!m_startCaption && m_documents->IsModified());
}

void CMainFrame::UpdateRecentFileItems()
{
    const int count = static_cast<int>(m_recent->Paths().size());
    for (int i = 0; i < kRecentFileCount; ++i) {
        QAction* item = m_actions->Get(RecentFileCommand(i));
        if (count == 0 && i == 0) {
            // An empty list shows its name, disabled, in its place.
            item->setText(QString::fromUtf8(FindCommand(CommandId::RecentFile1)->text));
            item->setEnabled(false);
            item->setVisible(true);
        } else {
            item->setText(m_recent->MenuText(i));
            item->setEnabled(i < count);
            item->setVisible(i < count);
        }
    }
}

void CMainFrame::ConnectFormFactorWindow()
{
    QAction* toggle = m_actions->Get(CommandId::FormFactor);
    toggle->setCheckable(true);
    connect(toggle, &QAction::toggled, this, &CMainFrame::ShowFormFactorWindow);
}

void CMainFrame::ShowFormFactorWindow(bool shown)
{
    if (!shown) {
        if (m_formFactor != nullptr)
            m_formFactor->hide();
        return;
    }
    if (m_formFactor == nullptr) {
        // The one place that says where the window's values come from.
        m_formFactor = new CFormFactorWnd(
            *m_services.document, [this] { return CurrentFormFactorInput(*m_services.document); },
            [this] { return m_view->Prompts(); }, this);
        connect(m_formFactor, &CFormFactorWnd::VisibilityChanged, m_actions->Get(CommandId::FormFactor),
            &QAction::setChecked);
        // Another photograph is no edit: the history does not hear of it.
        connect(m_view, &CKuoberuView::PhotographLoaded, m_formFactor, [this] {
            if (m_formFactor->isVisible())
                m_formFactor->Refresh();
        });
        m_formFactor->show();
        PlaceBeside(*m_formFactor, *this);
        return;
    }
    m_formFactor->show();
    m_formFactor->raise();
}

} // namespace quorvel::gui
