#pragma once

#include <optional>

#include <QString>

namespace quorvel::gui {

// The questions tools and view commands put to the user. The program answers them with modal
// dialogs; tests answer them directly, so no test waits for a person.
class ToolPrompts {
public:
    virtual ~ToolPrompts() = default;

    // The element count of a new periodic group, 2..10000. A dismissed dialog gives its initial 2.
    virtual int AskCount() = 0;
    // A message box with the program's caption, an OK button and a warning icon.
    virtual void ShowMessage(const QString& text) = 0;
    // The photograph file to open; nothing when the user cancels.
    virtual std::optional<QString> AskPhotographPath() = 0;
};

} // namespace quorvel::gui
