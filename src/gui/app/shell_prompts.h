#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QMessageBox>
#include <QString>

class QPrinter;

namespace quorvel::gui {

// Every modal question the shell asks. The window talks to the person only through this, so that
// tests can answer in its place (ScriptedPrompts) and no test waits for a person.
class ShellPrompts {
public:
    enum class SaveAnswer { Yes, No, Cancel };
    // Restore the autosaved document, discard it, or keep it for the next start and decide then.
    enum class RecoverAnswer { Restore, Discard, Keep };

    virtual ~ShellPrompts() = default;

    // "Save the changes to <title>?" with Yes, No and Cancel.
    virtual SaveAnswer AskSaveChanges(const QString& title) = 0;
    // Whether to write over the document's file, `title`, which another program changed since it
    // was opened or saved here. Yes and No; true for Yes.
    virtual bool AskOverwriteChanged(const QString& title) = 0;
    // Whether to restore a document a program that did not end normally autosaved; `title` is
    // its file's name (or the untitled name), `written` when it was autosaved.
    virtual RecoverAnswer AskRecover(const QString& title, const QDateTime& written) = 0;
    // The document to open; nothing when the person cancels.
    virtual std::optional<QString> AskOpenPath() = 0;
    // Where to save; nothing when the person cancels. `suggested` is the current file or a name.
    virtual std::optional<QString> AskSavePath(const QString& suggested) = 0;
    virtual void ShowMessage(const QString& text, QMessageBox::Icon icon) = 0;
    virtual void ShowAbout() = 0;
    // The print dialog; false when the person cancels.
    virtual bool AskPrint(QPrinter& printer) = 0;
    // Shows the pages that `paint` draws on the printer it is given.
    virtual void ShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) = 0;
    // Lets the person choose the paper and its orientation.
    virtual void AskPrinterSetup(QPrinter& printer) = 0;
};

} // namespace quorvel::gui
