/*
 * Builds the shell's modal dialogs from Qt widgets and turns the way each one closes into the
 * answer its caller expects. The three-way questions share one helper, and each caller maps the
 * button it returns to its own enum, with anything but Yes or No becoming the answer that decides
 * nothing. The two path prompts share the last used folder: a path accepted in either one moves
 * it, and a cancelled prompt leaves it alone. The printing dialogs block until they are closed, so
 * the printer and the paint callback need to live only as long as the call.
 */
#include "gui/app/qt_shell_prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

#include "gui/app/about_dlg.h"
#include "gui/app/app_texts.h"
#include "gui/app/recovery.h"
#include "gui/common/message_box.h"

namespace quorvel::gui {

namespace {

// A question with はい, いいえ and キャンセル, はい the default, Esc and the close box キャンセル.
// Returns the button pressed.
int AskYesNoCancel(QMessageBox::Icon icon, const QString& text, QWidget* parent)
{
    QMessageBox box(icon, kMessageCaption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    // The text carries a file's name, and by default QMessageBox guesses the format: a name that
    // looks like markup would be shown as rich text.
    box.setTextFormat(Qt::PlainText);
    // Qt's own button names are English unless its translations are installed.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec();
}

} // namespace

ShellPrompts::SaveAnswer QtShellPrompts::AskSaveChanges(const QString& title)
{
    switch (AskYesNoCancel(QMessageBox::Warning, kSaveChangesQuestion.arg(title), m_parent)) {
    case QMessageBox::Yes:
        return SaveAnswer::Yes;
    case QMessageBox::No:
        return SaveAnswer::No;
    // Esc and the close box come back as Cancel too, so only a button pressed on purpose saves or
    // gives up the changes.
    default:
        return SaveAnswer::Cancel;
    }
}

bool QtShellPrompts::AskOverwriteChanged(const QString& title)
{
    QMessageBox box(QMessageBox::Warning, kMessageCaption, kChangedOnDiskQuestion.arg(title),
        QMessageBox::Yes | QMessageBox::No, m_parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    // The other program's work is lost by a Yes: a bare Enter or Esc keeps it.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

ShellPrompts::RecoverAnswer QtShellPrompts::AskRecover(const QString& title, const QDateTime& written)
{
    // Esc and the close box decide nothing: the autosave stays to be offered at the next start.
    switch (AskYesNoCancel(QMessageBox::Question, RecoverQuestion(title, written), m_parent)) {
    case QMessageBox::Yes:
        return RecoverAnswer::Restore;
    case QMessageBox::No:
        return RecoverAnswer::Discard;
    default:
        return RecoverAnswer::Keep;
    }
}

std::optional<QString> QtShellPrompts::AskOpenPath()
{
    // Until a path has been accepted the folder is empty, and Qt chooses where to start. The ";;"
    // is Qt's separator between filters.
    const QString path = QFileDialog::getOpenFileName(
        m_parent, QStringLiteral("開く"), m_lastDirectory, kDocumentFilter + QStringLiteral(";;") + kAllFilesFilter);
    if (path.isEmpty())
        return std::nullopt;
    m_lastDirectory = QFileInfo(path).absolutePath();
    return path;
}

std::optional<QString> QtShellPrompts::AskSavePath(const QString& suggested)
{
    QFileDialog dialog(m_parent, QStringLiteral("名前を付けて保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(kDocumentFilter);
    // The dialog adds the extension itself, so its overwrite question names the real file.
    dialog.setDefaultSuffix(kDocumentExtension.mid(1));
    // A full path such as /home/u/plan opens the dialog in /home/u. A bare name has no folder of
    // its own, so the last used one serves, if there is one.
    const QFileInfo info(suggested);
    if (info.isAbsolute())
        dialog.setDirectory(info.absolutePath());
    else if (!m_lastDirectory.isEmpty())
        dialog.setDirectory(m_lastDirectory);
    dialog.selectFile(info.fileName());
    // The second test guards constFirst() below, which must not be called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    m_lastDirectory = QFileInfo(path).absolutePath();
    return path;
}

void QtShellPrompts::ShowMessage(const QString& text, QMessageBox::Icon icon)
{
    gui::ShowMessage(m_parent, text, icon);
}

void QtShellPrompts::ShowAbout()
{
    CAboutDlg dialog(m_parent);
    dialog.exec();
}

bool QtShellPrompts::AskPrint(QPrinter& printer)
{
    QPrintDialog dialog(&printer, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

void QtShellPrompts::ShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint)
{
    QPrintPreviewDialog dialog(&printer, m_parent);
    // The preview asks for painting when it opens and again when the page settings change, so
    // `paint` may run several times and has to draw the whole output each time. Capturing it by
    // reference holds because exec() returns before the reference goes out of scope.
    QObject::connect(
        &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* target) { paint(*target); });
    dialog.exec();
}

void QtShellPrompts::AskPrinterSetup(QPrinter& printer)
{
    // The dialog writes accepted settings into `printer` itself, so its result is not needed.
    QPageSetupDialog dialog(&printer, m_parent);
    dialog.exec();
}

} // namespace quorvel::gui
