#pragma once

// Three designs of one facade, registered either in one program run or each in a run of its own
// (the normaliser reset between them), for the tests of re-evaluating registered buildings.

#include <memory>
#include <string>
#include <vector>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/normaliser_check.h"
#include "core/evaluation/wavelength_norm.h"
#include "core/model/ns_kyomei_rect.h"
#include "core/model/ns_rect.h"

namespace quorvel::test_designs {

inline std::unique_ptr<NSobject> Rect(int left, int top, int right, int bottom)
{
    auto rect = std::make_unique<NSRect>();
    rect->SetBounds(left, top, right, bottom);
    return rect;
}

inline std::unique_ptr<NSobject> Row(int left, int top, int right, int bottom, int count)
{
    auto row = std::make_unique<NSKyomeiRect>();
    row->SetCount(count);
    row->SetBounds(left, top, right, bottom);
    return row;
}

struct Design {
    std::string name;
    FigureList figures;
};

// Widths differ between the designs, so each one's widest figure is another normaliser; lines of
// equal width merge, a curved face has no line, a concave part and a bay window weigh otherwise.
inline std::vector<Design> ThreeDesigns()
{
    std::vector<Design> designs;
    {
        Design east{"east", {}};
        east.figures.push_back(Rect(0, 0, 100, 50));
        east.figures.push_back(Row(10, 60, 30, 80, 4));
        east.figures.back()->SetConcaveKind(3);
        east.figures.push_back(Rect(0, 100, 20, 130));
        east.figures.push_back(Rect(0, 140, 60, 170));
        east.figures.back()->SetCurvature(2);
        designs.push_back(std::move(east));
    }
    {
        Design west{"west", {}};
        west.figures.push_back(Rect(0, 0, 200, 50));
        west.figures.back()->SetBrightness(3);
        west.figures.push_back(Rect(0, 60, 40, 120));
        west.figures.back()->SetConcaveKind(5);
        west.figures.back()->SetTopShape(1);
        west.figures.push_back(Rect(0, 130, 100, 150));
        west.figures.back()->SetConvexKind(2);
        designs.push_back(std::move(west));
    }
    {
        Design north{"north", {}};
        north.figures.push_back(Rect(0, 0, 150, 40));
        north.figures.back()->SetVerticalTilt(20.0f);
        north.figures.push_back(Row(0, 50, 50, 70, 3));
        north.figures.back()->SetBrightness(4);
        designs.push_back(std::move(north));
    }
    return designs;
}

// Replaces the document's figures with `figures` through the history, as the user would trace them.
inline void Trace(CKuoberuDoc& doc, FigureList figures)
{
    std::vector<NSobject*> old;
    for (const auto& figure : doc.GetFigures())
        old.push_back(figure.get());
    doc.History().RemoveFigures(EditKind::Delete, old);
    doc.History().AddFigures(EditKind::Paste, std::move(figures));
}

// Traces and registers each design in order; with `runEach`, every design in a program run of its
// own, as if the document had been saved and opened again in between. Starts a fresh run either way.
// False when a design could not be registered.
[[nodiscard]] inline bool RegisterDesigns(CKuoberuDoc& doc, std::vector<Design> designs, bool runEach)
{
    SetWavelengthNorm(0.0f);
    for (Design& design : designs) {
        if (runEach)
            SetWavelengthNorm(0.0f);
        Trace(doc, std::move(design.figures));
        if (!doc.Register(design.name))
            return false;
    }
    return true;
}

// Whether any two of the document's buildings were registered under different normalisers.
inline bool AnyPairDiffers(const CKuoberuDoc& doc)
{
    for (const auto& left : doc.GetRegistered()) {
        for (const auto& right : doc.GetRegistered()) {
            if (HaveDifferentNormalisers(*left, *right))
                return true;
        }
    }
    return false;
}

} // namespace quorvel::test_designs
