#pragma once

#include <deque>
#include <optional>
#include <vector>

#include <QStringList>

#include "gui/app/shell_prompts.h"

namespace quorvel::gui::testing {

// Prompts answered from a script, for tests: each question takes the next queued answer. A
// question with no answer queued is noted in Unanswered() and treated as cancelled, so a test
// that forgot one fails instead of waiting for a person.
class ScriptedShellPrompts final : public ShellPrompts {
public:
    struct Message {
        QString text;
        QMessageBox::Icon icon;
    };

    struct RecoverQuestion {
        QString title;
        QDateTime written;
    };

    void QueueSaveAnswer(SaveAnswer answer) { m_saveAnswers.push_back(answer); }
    void QueueOverwriteAnswer(bool overwrite) { m_overwriteAnswers.push_back(overwrite); }
    void QueueRecoverAnswer(RecoverAnswer answer) { m_recoverAnswers.push_back(answer); }
    // std::nullopt answers Cancel.
    void QueueOpenPath(const std::optional<QString>& path) { m_openPaths.push_back(path); }
    void QueueSavePath(const std::optional<QString>& path) { m_savePaths.push_back(path); }
    void QueuePrintAnswer(bool print) { m_printAnswers.push_back(print); }

    // The titles named by each save question, in order.
    const QStringList& SaveQuestions() const { return m_saveQuestions; }
    // The titles named by each question whether to write over a file another program changed.
    const QStringList& OverwriteQuestions() const { return m_overwriteQuestions; }
    // Each recovery question, in order.
    const std::vector<RecoverQuestion>& RecoverQuestions() const { return m_recoverQuestions; }
    // The names suggested by each save-path question, in order.
    const QStringList& SuggestedSavePaths() const { return m_suggestedSavePaths; }
    int OpenQuestions() const { return m_openQuestions; }
    const std::vector<Message>& Messages() const { return m_messages; }
    int AboutShown() const { return m_aboutShown; }
    int PreviewsShown() const { return m_previewsShown; }
    int PrinterSetupsShown() const { return m_printerSetupsShown; }
    // The questions asked without an answer ready.
    const QStringList& Unanswered() const { return m_unanswered; }
    // True when every queued answer was used.
    bool AllAnswersUsed() const
    {
        return m_saveAnswers.empty() && m_overwriteAnswers.empty() && m_recoverAnswers.empty() && m_openPaths.empty() &&
            m_savePaths.empty() && m_printAnswers.empty();
    }

    SaveAnswer AskSaveChanges(const QString& title) override;
    // Unanswered, it writes nothing.
    bool AskOverwriteChanged(const QString& title) override;
    // Unanswered, it keeps the autosave: nothing is lost by a test that forgot the answer.
    RecoverAnswer AskRecover(const QString& title, const QDateTime& written) override;
    std::optional<QString> AskOpenPath() override;
    std::optional<QString> AskSavePath(const QString& suggested) override;
    void ShowMessage(const QString& text, QMessageBox::Icon icon) override;
    void ShowAbout() override { ++m_aboutShown; }
    bool AskPrint(QPrinter& printer) override;
    // Paints once onto the printer, as a preview dialog would for its first look.
    void ShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override;
    void AskPrinterSetup(QPrinter&) override { ++m_printerSetupsShown; }

private:
    std::deque<SaveAnswer> m_saveAnswers;
    std::deque<bool> m_overwriteAnswers;
    QStringList m_overwriteQuestions;
    std::deque<RecoverAnswer> m_recoverAnswers;
    std::vector<RecoverQuestion> m_recoverQuestions;
    std::deque<std::optional<QString>> m_openPaths;
    std::deque<std::optional<QString>> m_savePaths;
    std::deque<bool> m_printAnswers;
    QStringList m_saveQuestions;
    QStringList m_suggestedSavePaths;
    int m_openQuestions = 0;
    std::vector<Message> m_messages;
    int m_aboutShown = 0;
    int m_previewsShown = 0;
    int m_printerSetupsShown = 0;
    QStringList m_unanswered;
};

} // namespace quorvel::gui::testing
