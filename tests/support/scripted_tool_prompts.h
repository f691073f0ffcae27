#pragma once

// The questions of tools and view commands, answered by the test: a count, a photograph path, the
// attribute dialogs' values and a registration name. Each attribute question takes the next queued
// answer; an empty answer stands for a dismissed dialog. A question with nothing queued is noted
// and answered as dismissed, so a test that forgot one fails instead of waiting for a person.

#include <deque>
#include <optional>
#include <vector>

#include <QStringList>

#include "gui/tools/tool_prompts.h"

namespace quorvel::gui::testing {

class ScriptedToolPrompts final : public ToolPrompts {
public:
    int AskCount() override
    {
        ++countQuestions;
        return count;
    }
    void ShowMessage(const QString& text) override { messages << text; }
    std::optional<QString> AskPhotographPath() override
    {
        ++pathQuestions;
        return path;
    }
    std::optional<int> AskOption(OptionDialog dialog) override
    {
        optionQuestions.push_back(dialog);
        return Next(optionAnswers, QStringLiteral("AskOption"));
    }
    std::optional<float> AskTilt(TiltDialog dialog) override
    {
        tiltQuestions.push_back(dialog);
        return Next(tiltAnswers, QStringLiteral("AskTilt"));
    }
    std::optional<QString> AskRegisterName(const QString& proposed) override
    {
        proposedNames << proposed;
        return Next(nameAnswers, QStringLiteral("AskRegisterName"));
    }
    std::optional<PhotographCamera> AskCamera(const PlacedPhotograph& placed) override
    {
        cameraQuestions.push_back(placed);
        return Next(cameraAnswers, QStringLiteral("AskCamera"));
    }
    void ShowFewBuildingsNotice() override { ++fewBuildingsNotices; }
    std::optional<QString> AskReportPath(const QString& suggested) override
    {
        suggestedReports << suggested;
        return Next(reportPathAnswers, QStringLiteral("AskReportPath"));
    }
    std::optional<QString> AskPicturePath(const QString& suggested) override
    {
        suggestedPictures << suggested;
        return Next(picturePathAnswers, QStringLiteral("AskPicturePath"));
    }
    std::optional<QString> AskCsvPath(const QString& suggested) override
    {
        suggestedCsv << suggested;
        return Next(csvPathAnswers, QStringLiteral("AskCsvPath"));
    }

    int count = 2;
    std::optional<QString> path;
    int countQuestions = 0;
    int pathQuestions = 0;
    QStringList messages;

    std::deque<std::optional<int>> optionAnswers;
    std::deque<std::optional<float>> tiltAnswers;
    std::deque<std::optional<QString>> nameAnswers;
    std::vector<OptionDialog> optionQuestions;
    std::vector<TiltDialog> tiltQuestions;
    QStringList proposedNames;
    // The camera to set; an empty answer stands for Cancel.
    std::deque<std::optional<PhotographCamera>> cameraAnswers;
    std::vector<PlacedPhotograph> cameraQuestions;
    int fewBuildingsNotices = 0;
    // Where to save a report or a picture; an empty answer stands for Cancel.
    std::deque<std::optional<QString>> reportPathAnswers;
    std::deque<std::optional<QString>> picturePathAnswers;
    QStringList suggestedReports;
    QStringList suggestedPictures;
    std::deque<std::optional<QString>> csvPathAnswers;
    QStringList suggestedCsv;
    // Questions asked with no answer queued.
    QStringList unanswered;

private:
    template <typename T> std::optional<T> Next(std::deque<std::optional<T>>& answers, const QString& question)
    {
        if (answers.empty()) {
            unanswered << question;
            return std::nullopt;
        }
        // The value is taken out on its own: GCC 12 takes a copied optional QString for possibly
        // uninitialised (-Wmaybe-uninitialized).
        const bool given = answers.front().has_value();
        T value = given ? *answers.front() : T();
        answers.pop_front();
        if (!given)
            return std::nullopt;
        return value;
    }
};

} // namespace quorvel::gui::testing
