/*
 * Declares the Qt form of the prompts, which keeps two things between calls: the widget the
 * dialogs open over and the folder last used.
 */
#pragma once

#include <QPointer>
#include <QWidget>

#include "gui/app/shell_prompts.h"

namespace quorvel::gui {

// The prompts as real modal dialogs over `parent`.
class QtShellPrompts final : public ShellPrompts {
public:
    explicit QtShellPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    SaveAnswer AskSaveChanges(const QString& title) override;
    bool AskOverwriteChanged(const QString& title) override;
    RecoverAnswer AskRecover(const QString& title, const QDateTime& written) override;
    std::optional<QString> AskOpenPath() override;
    std::optional<QString> AskSavePath(const QString& suggested) override;
    void ShowMessage(const QString& text, QMessageBox::Icon icon) override;
    void ShowAbout() override;
    bool AskPrint(QPrinter& printer) override;
    void ShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override;
    void AskPrinterSetup(QPrinter& printer) override;

private:
    // Turns null by itself when the widget is destroyed, so later dialogs open without a parent
    // instead of using a dangling pointer.
    QPointer<QWidget> m_parent;
    // Empty until a path is first accepted; held in memory only.
    QString m_lastDirectory;
};

} // namespace quorvel::gui
