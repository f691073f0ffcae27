#pragma once

#include <QDateTime>
#include <QString>

namespace quorvel::gui {

class Autosave;
class DocumentController;
class ShellPrompts;

// The question for one autosave: the fixed text, the document's title and when it was autosaved
// (local time).
QString RecoverQuestion(const QString& title, const QDateTime& written);

// Offers, newest first, each autosave in the autosave folder that a program which did not end
// normally left behind; autosaves of programs still running are left alone. Restoring one opens
// it in `documents` and makes it `autosave`'s own; the rest are not asked about until the next
// start. A discarded autosave is deleted; one that cannot be read is moved aside and reported.
// True when a document was restored.
bool OfferRecovery(Autosave& autosave, DocumentController& documents, ShellPrompts& prompts);

} // namespace quorvel::gui
