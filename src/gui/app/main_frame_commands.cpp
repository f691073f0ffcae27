// The main window's commands: files, printing, About, exit, dropped documents.
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <QUrl>

#include "gui/app/app_texts.h"
#include "gui/app/autosave.h"
#include "gui/app/document_controller.h"
#include "gui/app/frame_geometry.h"
#include "gui/app/main_frame.h"
#include "gui/app/shell_prompts.h"
#include "gui/common/command_table.h"
#include "gui/view/kuoberu_view.h"

namespace quorvel::gui {

// The result is the controller's own, so the caller learns from it whether the document was
// opened.
bool CMainFrame::OpenAtStartup(const QString& path)
{
    return m_documents->OpenAtStartup(path);
}

// The command table decides who acts. An id it does not list, or one whose handler is neither the
// view nor the shell, does nothing, so a stray id is harmless.
void CMainFrame::OnCommand(CommandId id)
{
    const CommandEntry* entry = FindCommand(id);
    if (entry == nullptr)
        return;
    if (entry->handler == CommandHandler::View) {
        m_view->HandleCommand(id);
        return;
    }
    if (entry->handler != CommandHandler::Shell)
        return;
    // Recent-file commands map to a position in the list, where 0 is the first file; a negative
    // result means another command, which goes on to the switch.
    if (const int recent = RecentFileIndex(id); recent >= 0) {
        m_documents->OpenRecent(recent);
        return;
    }
    switch (id) {
    case CommandId::FileNew:
        m_documents->FileNew();
        break;
    case CommandId::FileOpen:
        m_documents->FileOpen();
        break;
    case CommandId::FileSave:
        m_documents->FileSave();
        break;
    case CommandId::FileSaveAs:
        m_documents->FileSaveAs();
        break;
    case CommandId::FilePrint:
        OnFilePrint();
        break;
    case CommandId::FilePrintPreview:
        OnFilePrintPreview();
        break;
    case CommandId::FilePrintSetup:
        OnFilePrintSetup();
        break;
    // Closing goes through closeEvent, so this command asks the same save question as the window's
    // close button and can be cancelled there.
    case CommandId::AppExit:
        close();
        break;
    case CommandId::AppAbout:
        m_services.prompts->ShowAbout();
        break;
    // The bar toggles act through their checked state (see BuildToolBars and BuildStatusBar).
    default:
        break;
    }
}

// With `restore` false the stored geometry is not applied now, but the flag is still set, so
// closing the window overwrites it.
void CMainFrame::RememberGeometry(bool restore)
{
    if (restore)
        RestoreFrameGeometry(*this, *m_services.settings);
    m_rememberGeometry = true;
}

// When SaveModified returns false the window stays open, and neither the autosave nor the stored
// geometry is touched.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_documents->SaveModified()) {
        // Saved or given up: either way the autosave has nothing left to keep.
        m_autosave->Remove();
        if (m_rememberGeometry)
            SaveFrameGeometry(*this, *m_services.settings);
        event->accept();
    } else
        event->ignore();
}

// An empty result means "not ours", and both drag handlers test for that. Only the first URL
// counts, letter case in the extension does not matter, and a folder whose name ends like a
// document is refused.
QString DroppedDocumentPath(const QMimeData& data)
{
    if (!data.hasUrls() || data.urls().isEmpty())
        return {};
    const QUrl& url = data.urls().constFirst();
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    if (!path.endsWith(kDocumentExtension, Qt::CaseInsensitive) || QFileInfo(path).isDir())
        return {};
    return path;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedDocumentPath(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// The path is copied into the delayed call because the event and its data are gone by then; with
// the window as context, the call is dropped if the window is destroyed first.
void CMainFrame::dropEvent(QDropEvent* event)
{
    const QString path = DroppedDocumentPath(*event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The drop finishes first: the save question and any message must not run inside the
    // drag-and-drop loop, which holds the other program's drag.
    QTimer::singleShot(0, this, [this, path] { m_documents->OpenDropped(path); });
}

// Serves both direct printing and the preview, so it draws on the printer it is handed and not on
// m_printer. If painting cannot start, the user gets a message and no page is drawn.
void CMainFrame::PrintPages(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_services.prompts->ShowMessage(QStringLiteral("印刷を開始できませんでした。"), QMessageBox::Warning);
        return;
    }
    // The view scales the picture to the page it is given.
    m_view->PrintTo(painter, QRect(QPoint(0, 0), QSize(printer.width(), printer.height())));
    painter.end();
}

// The job name is set before the dialog opens, and a refusal there prints nothing. Setup, preview
// and printing share one m_printer, so choices made in one carry over to the next.
void CMainFrame::OnFilePrint()
{
    m_printer->setDocName(m_documents->Title());
    if (m_services.prompts->AskPrint(*m_printer))
        PrintPages(*m_printer);
}

void CMainFrame::OnFilePrintPreview()
{
    m_services.prompts->ShowPrintPreview(*m_printer, [this](QPrinter& printer) { PrintPages(printer); });
}

void CMainFrame::OnFilePrintSetup()
{
    m_services.prompts->AskPrinterSetup(*m_printer);
}

} // namespace quorvel::gui
