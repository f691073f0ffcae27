/*
 * Answers the shell's questions from queues a test fills beforehand, so that no dialog opens. Each
 * kind of question has its own queue, taken from the front, so answers keep their order within a
 * kind but not between kinds. When a queue is empty, the question goes into the shared
 * m_unanswered list and gets a refusing or keeping answer. Messages and previews need no answer
 * and are only recorded.
 */
#include "support/scripted_shell_prompts.h"

namespace quorvel::gui::testing {

ShellPrompts::SaveAnswer ScriptedShellPrompts::AskSaveChanges(const QString& title)
{
    m_saveQuestions.append(title);
    // Checked before front(), which is undefined on an empty deque.
    if (m_saveAnswers.empty()) {
        m_unanswered.append(QStringLiteral("AskSaveChanges(%1)").arg(title));
        return SaveAnswer::Cancel;
    }
    // Copied out first, since pop_front() destroys the element.
    const SaveAnswer answer = m_saveAnswers.front();
    m_saveAnswers.pop_front();
    return answer;
}

bool ScriptedShellPrompts::AskOverwriteChanged(const QString& title)
{
    m_overwriteQuestions.append(title);
    if (m_overwriteAnswers.empty()) {
        m_unanswered.append(QStringLiteral("AskOverwriteChanged(%1)").arg(title));
        return false;
    }
    const bool answer = m_overwriteAnswers.front();
    m_overwriteAnswers.pop_front();
    return answer;
}

ShellPrompts::RecoverAnswer ScriptedShellPrompts::AskRecover(const QString& title, const QDateTime& written)
{
    m_recoverQuestions.push_back(RecoverQuestion{title, written});
    if (m_recoverAnswers.empty()) {
        m_unanswered.append(QStringLiteral("AskRecover(%1)").arg(title));
        return RecoverAnswer::Keep;
    }
    const RecoverAnswer answer = m_recoverAnswers.front();
    m_recoverAnswers.pop_front();
    return answer;
}

namespace {

// The path is taken out on its own: GCC 12 takes a copied optional QString for possibly
// uninitialised (-Wmaybe-uninitialized).
std::optional<QString> TakeFront(std::deque<std::optional<QString>>& answers)
{
    // The caller has made sure that the queue is not empty.
    const bool given = answers.front().has_value();
    QString path = given ? *answers.front() : QString();
    answers.pop_front();
    // A queued nullopt is a scripted Cancel: it is used up but not noted as unanswered. With
    // nullopt and "a.kbr" queued, three calls give nullopt, "a.kbr", then nullopt with a note.
    if (!given)
        return std::nullopt;
    return path;
}

} // namespace

std::optional<QString> ScriptedShellPrompts::AskOpenPath()
{
    ++m_openQuestions;
    if (m_openPaths.empty()) {
        m_unanswered.append(QStringLiteral("AskOpenPath"));
        return std::nullopt;
    }
    return TakeFront(m_openPaths);
}

std::optional<QString> ScriptedShellPrompts::AskSavePath(const QString& suggested)
{
    m_suggestedSavePaths.append(suggested);
    if (m_savePaths.empty()) {
        m_unanswered.append(QStringLiteral("AskSavePath(%1)").arg(suggested));
        return std::nullopt;
    }
    return TakeFront(m_savePaths);
}

void ScriptedShellPrompts::ShowMessage(const QString& text, QMessageBox::Icon icon)
{
    m_messages.push_back(Message{text, icon});
}

bool ScriptedShellPrompts::AskPrint(QPrinter&)
{
    // Unlike the other questions, an answered one leaves no record but its shortened queue.
    if (m_printAnswers.empty()) {
        m_unanswered.append(QStringLiteral("AskPrint"));
        return false;
    }
    const bool answer = m_printAnswers.front();
    m_printAnswers.pop_front();
    return answer;
}

void ScriptedShellPrompts::ShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint)
{
    ++m_previewsShown;
    // Runs before returning, so what `paint` refers to need only outlive this call.
    paint(printer);
}

} // namespace quorvel::gui::testing
