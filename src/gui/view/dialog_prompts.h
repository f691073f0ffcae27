#pragma once

#include <QString>

#include "gui/tools/tool_prompts.h"

class QWidget;

namespace quorvel::gui {

// The file-dialog filter for photographs, in Qt's notation.
QString PhotographFileFilter();

// The prompts answered by the user through modal dialogs over `owner`.
class DialogPrompts final : public ToolPrompts {
public:
    explicit DialogPrompts(QWidget* owner) : m_owner(owner) {}

    int AskCount() override;
    void ShowMessage(const QString& text) override;
    std::optional<QString> AskPhotographPath() override;
    std::optional<int> AskOption(OptionDialog dialog) override;
    std::optional<float> AskTilt(TiltDialog dialog) override;
    std::optional<QString> AskRegisterName(const QString& proposed) override;
    std::optional<PhotographCamera> AskCamera(const PlacedPhotograph& placed) override;
    void ShowFewBuildingsNotice() override;
    std::optional<QString> AskReportPath(const QString& suggested) override;
    std::optional<QString> AskPicturePath(const QString& suggested) override;
    std::optional<QString> AskCsvPath(const QString& suggested) override;

private:
    // The window dialogs open over (and centre on): the main window.
    QWidget* Window() const;

    QWidget* m_owner;
};

} // namespace quorvel::gui
