#pragma once

// A stand-in for the view, for tool tests: records what the tools ask of it.

#include <optional>

#include "core/document/kuoberu_doc.h"
#include "core/model/ns_kyomei_rect.h"
#include "core/model/ns_rect.h"
#include "gui/tools/selection.h"
#include "gui/tools/tool_environment.h"
#include "support/scripted_tool_prompts.h"
#include "support/test_figures.h"

namespace quorvel::gui::testing {

class FakeToolEnvironment final : public ToolEnvironment {
public:
    FakeToolEnvironment()
    {
        doc.SetFigureLeavingObserver([this](const NSobject& figure) { ForgetFigure(selection, &figure); });
        // An edit always leaves the saved state; the notices of a save or a new document do not count.
        doc.History().AddCleanListener([this](bool clean) { edits += clean ? 0 : 1; });
    }

    CKuoberuDoc& Document() override { return doc; }
    SelectionList& Selection() override { return selection; }
    void Redraw() override { ++redraws; }
    void ShowRubberBand(const Rect& band) override { this->band = band; }
    void HideRubberBand() override { band.reset(); }
    ToolPrompts& Prompts() override { return prompts; }

    // Figures a test starts from: not edits of the tool under test.
    NSRect* AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        const int before = edits;
        NSRect* figure = testing::AddRect(doc, left, top, right, bottom);
        edits = before;
        return figure;
    }
    NSKyomeiRect* AddGroup(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t count)
    {
        const int before = edits;
        NSKyomeiRect* figure = testing::AddGroup(doc, left, top, right, bottom, count);
        edits = before;
        return figure;
    }
    void Select(NSobject* figure) { AddToSelection(selection, figure); }

    // The selection comes before the document: figures leave it as the document deletes them.
    SelectionList selection;
    CKuoberuDoc doc;
    ScriptedToolPrompts prompts;
    std::optional<Rect> band;
    int redraws = 0;
    // Edits the document's history told of, each once.
    int edits = 0;
};

} // namespace quorvel::gui::testing
