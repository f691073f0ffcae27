// Feeds arbitrary bytes to the document reader, then uses whatever it accepted the way the program
// would: draws it into a view, hit-tests and drags it, registers it, and writes it back.
#include <cmath>
#include <cstdlib>
#include <span>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/wavelength_norm.h"
#include "core/model/ns_kyomei_rect.h"
#include "fuzz/fuzz_outcome.h"

namespace {

class NullDC : public quorvel::DeviceContext {
public:
    void FrameRect(const quorvel::Rect&, quorvel::Colour) override { ++calls; }
    void FillRect(const quorvel::Rect&, quorvel::Colour) override { ++calls; }
    void DrawLine(quorvel::Point, quorvel::Point, quorvel::Colour, int) override { ++calls; }
    void DrawText(quorvel::Point, const std::string&, quorvel::Colour) override { ++calls; }
    quorvel::Rect ClipBox() const override { return {0, 0, 1280, 800}; }
    long calls = 0;
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quorvel::CKuoberuDoc doc;
    const quorvel::DocumentResult result = doc.Load(std::span<const uint8_t>(data, size));
    if (!result.Ok()) {
        Check(doc.GetFigureCount() == 0 && doc.GetRegisteredCount() == 0);
        return 0;
    }
    quorvel::fuzz::g_lastInputAccepted = true;

    // What was accepted writes back to bytes that read again and write the same.
    const std::vector<uint8_t> once = doc.Store();
    quorvel::CKuoberuDoc again;
    Check(again.Load(once).Ok());
    Check(again.Store() == once);

    NullDC dc;
    for (const auto& figure : doc.GetFigures()) {
        figure->SetSelected(true);
        figure->Draw(dc);
        figure->HitTest(10, 10);
        if (figure->HitHandle(10, 10) != nullptr) {
            figure->DragHandle(400, 300);
            figure->ReleaseHandle();
        }
        figure->MoveBy(3, -2);
        figure->Draw(dc);
    }
    // A group's row costs at most a frame for each pixel column an edge can show in, whatever its
    // count: two edges per column, one frame spanning the view, six handles.
    Check(dc.calls <= static_cast<long>(doc.GetFigureCount()) * 2 * (2 * 1280 + 2 + 6));

    quorvel::SetWavelengthNorm(0.0f);
    if (doc.Register("fuzz")) {
        const quorvel::NSResultRecode& building = *doc.GetRegistered().back();
        Check(!std::isnan(building.GetAttributeSum()));
        Check(!std::isnan(building.GetSpectrumMoment()));
        for (const auto& line : building.GetResults())
            Check(std::isfinite(line->m_fShare) && std::isfinite(line->m_fNormWavelength));
    }
    quorvel::SetWavelengthNorm(0.0f);
    return 0;
}
