/*
 * Lets a tool run without a window: its requests go to a real document, to counters and to an
 * optional band that a test can read afterwards. Prompts are answered from preset fields, so no
 * dialog waits for input. The selection is the global g_selection, so only one environment should
 * be in use at a time.
 */
#pragma once

// A stand-in for the view, for tool tests: records what the tools ask of it.

#include <deque>
#include <optional>

#include "model/kuoberu_doc.h"
#include "model/ns_kyomei_rect.h"
#include "model/ns_rect.h"
#include "tools/selection.h"
#include "tools/tool_environment.h"
#include "tools/tool_prompts.h"

namespace quorvel::gui::test {

class ScriptedPrompts final : public ToolPrompts {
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

    int count = 2;
    std::optional<QString> path;
    int countQuestions = 0;
    int pathQuestions = 0;
    QStringList messages;
};

class FakeEnvironment final : public ToolEnvironment {
public:
    FakeEnvironment()
    {
        // A figure leaving the document is dropped from the selection too, so no pointer to it
        // stays behind there.
        doc.SetFigureLeavingObserver([](const NSobject& figure) { ForgetFigure(&figure); });
    }
    // The destructor's body runs before the members are destroyed, so the selection is emptied
    // while the document's figures still exist.
    ~FakeEnvironment() override { g_selection.clear(); }

    CKuoberuDoc& Document() override { return doc; }
    void Redraw() override { ++redraws; }
    void ShowRubberBand(const Rect& band) override { this->band = band; }
    void HideRubberBand() override { band.reset(); }
    void DocumentEdited() override { ++edits; }
    ToolPrompts& Prompts() override { return prompts; }

    NSRect* AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        auto figure = std::make_unique<NSRect>();
        figure->SetBounds(left, top, right, bottom);
        // Taken before the move, which leaves the unique_ptr null. The document owns the figure;
        // callers only borrow it.
        NSRect* raw = figure.get();
        doc.AddFigure(std::move(figure));
        return raw;
    }
    NSKyomeiRect* AddGroup(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t count)
    {
        auto figure = std::make_unique<NSKyomeiRect>();
        figure->SetCount(count);
        figure->SetBounds(left, top, right, bottom);
        NSKyomeiRect* raw = figure.get();
        doc.AddFigure(std::move(figure));
        return raw;
    }
    void Select(NSobject* figure)
    {
        // Selection is held in two places, the global list and the figure's own flag, and both
        // must agree.
        AddToSelection(figure);
        figure->SetSelected(true);
    }

    CKuoberuDoc doc;
    ScriptedPrompts prompts;
    std::optional<Rect> band;
    int redraws = 0;
    int edits = 0;
};

} // namespace quorvel::gui::test
