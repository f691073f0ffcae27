/*
 * Holds a document's figures, registered buildings, placed photograph and background pixels, and
 * turns all but the pixels into a file's bytes and back. Undoable edits are handed to the history,
 * which carries them out; figures and buildings added directly go into the lists here, and the
 * history is then told. Loading and starting anew empty the lists first and restart the history
 * last, so its listeners find the final contents.
 */
#include "core/document/kuoberu_doc.h"

#include <array>
#include <optional>

#include "core/document/placement_block.h"
#include "core/evaluation/ns_result.h"
#include "core/model/archive.h"
#include "core/model/ns_kyomei_rect.h"

namespace quorvel {

namespace {

// The only classes a document file may name.
const std::array<const ClassRecord*, 4> kDocumentClasses{
    &NSRect::kClass, &NSKyomeiRect::kClass, &NSResultRecode::kClass, &NSResult::kClass};

} // namespace

CKuoberuDoc::~CKuoberuDoc()
{
    // Nobody is told: observers and listeners may refer to objects that are already gone when the
    // document itself goes. The figures go first to last, then the buildings, as ClearAll has them.
    m_figureLeaving = nullptr;
    m_figures.clear();
    ClearRegistered();
}

void CKuoberuDoc::NotifyLeaving(const NSobject& figure) const
{
    if (m_figureLeaving)
        m_figureLeaving(figure);
}

void CKuoberuDoc::AddFigure(std::unique_ptr<NSobject> figure)
{
    if (!figure)
        return;
    m_figures.push_back(std::move(figure));
    m_history.NoteUnrecordedEdit();
}

// No flag is kept here: the state follows from the history's clean index. Setting it gives that
// index up, so undoing cannot clear the mark until the document is next marked clean.
void CKuoberuDoc::SetModified(bool modified)
{
    if (modified)
        m_history.NoteUnrecordedEdit();
    else
        m_history.MarkClean();
}

NSobject* CKuoberuDoc::GetFigure(int index) const
{
    if (index < 0 || index >= GetFigureCount())
        return nullptr;
    return m_figures[static_cast<std::size_t>(index)].get();
}

// The figure is not destroyed: the recorded step takes ownership, so undo can put the same object
// back.
void CKuoberuDoc::RemoveFigure(NSobject* figure)
{
    m_history.RemoveFigures(EditKind::Delete, std::span<NSobject* const>(&figure, 1));
}

// Unlike a new document, this does not make a modified document clean.
void CKuoberuDoc::ClearAll()
{
    ClearLists();
    m_history.Clear();
}

void CKuoberuDoc::ClearLists()
{
    // Every figure is announced before the first is destroyed, so the observer is never called
    // while the list is partly gone.
    for (const auto& figure : m_figures)
        NotifyLeaving(*figure);
    m_figures.clear();
    ClearRegistered();
}

void CKuoberuDoc::ClearRegistered()
{
    m_registered.clear();
}

bool CKuoberuDoc::Register(const std::string& nameCp932)
{
    return m_history.Register(nameCp932);
}

bool CKuoberuDoc::RecomputeRegistered(std::vector<std::size_t>* kept)
{
    return m_history.RecomputeRegistered(kept);
}

void CKuoberuDoc::AddRegistered(std::unique_ptr<NSResultRecode> building)
{
    if (!building)
        return;
    m_registered.push_back(std::move(building));
    m_history.NoteUnrecordedEdit();
}

// A null or invalid image drops the current background instead of keeping it, and gives false. No
// step is recorded.
bool CKuoberuDoc::SetBackground(std::shared_ptr<const BackgroundImage> image)
{
    m_background = image && image->IsValid() ? std::move(image) : nullptr;
    return m_background != nullptr;
}

void CKuoberuDoc::PlacePhotograph(
    EditKind kind, std::optional<PlacedPhotograph> placed, std::shared_ptr<const BackgroundImage> pixels)
{
    m_history.PlacePhotograph(kind, std::move(placed), std::move(pixels));
}

void CKuoberuDoc::RestorePlacedPhotograph(
    std::optional<PlacedPhotograph> placed, std::shared_ptr<const BackgroundImage> pixels)
{
    // Records no step. The placement is kept even when the pixels are null or invalid, so a
    // photograph can be placed with no pixels to show.
    m_placed = std::move(placed);
    m_background = pixels && pixels->IsValid() ? std::move(pixels) : nullptr;
}

std::shared_ptr<const BackgroundImage> CKuoberuDoc::GetBackground() const
{
    return m_background;
}

void CKuoberuDoc::OnNewDocument()
{
    ClearLists();
    m_history.Restart();
}

std::vector<uint8_t> CKuoberuDoc::Store(const std::filesystem::path& folder) const
{
    ArchiveWriter ar;
    // About 90 bytes a figure; one allocation for the common case.
    ar.Reserve(8 + m_figures.size() * 96);
    WriteFigureList(ar, m_figures);
    WriteObjectList(ar, m_registered);
    std::vector<uint8_t> bytes = ar.TakeBytes();

    PlacementRecords records;
    records.document = m_placed;
    // One record for each building in list order, because loading matches them by position.
    records.buildings.reserve(m_registered.size());
    for (const auto& building : m_registered)
        records.buildings.push_back(building->GetPlacedPhotograph());
    const std::vector<uint8_t> block = EncodePlacementBlock(records, folder);
    bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

DocumentResult CKuoberuDoc::Load(std::span<const uint8_t> bytes, const std::filesystem::path& folder)
{
    // Everything is read into locals, so a fault halfway never puts part of a file into the
    // document.
    PlacementRecords placements;
    FigureList figures;
    RegisteredList registered;
    DocumentResult result;
    std::optional<ArchiveReader> ar;
    try {
        ar.emplace(bytes, kDocumentClasses);
        ReadFigureList(*ar, figures);
        ReadObjectList(
            *ar, registered, [](const NSResultRecode& building) { return building.IsKindOf(NSResultRecode::kClass); });
        // The original reader stopped after the registered list: what follows is ours, the placed
        // photographs, or else bytes that change nothing.
        result.placement = DecodePlacementBlock(bytes.subspan(ar->Offset()), folder, registered.size(), placements);
    } catch (const ArchiveError& error) {
        result.status = error.Kind() == ArchiveErrorKind::UnexpectedFormat ? DocumentStatus::UnexpectedFormat
                                                                           : DocumentStatus::OpenFailed;
        result.detail = error.what();
        result.offset = error.Offset();
    } catch (const std::bad_alloc&) {
        result.status = DocumentStatus::OpenFailed;
        result.detail = "out of memory";
        // The reader is still empty if memory ran out while it was being made; the offset is then
        // 0.
        result.offset = ar ? ar->Offset() : 0;
    }

    // Runs after a failed read too: the old figures and buildings go either way.
    ClearLists();
    if (result.Ok()) {
        m_figures = std::move(figures);
        m_registered = std::move(registered);
        // Without a block that was read, the load still succeeds and the buildings stay as the
        // list gave them.
        if (result.placement == PlacementBlockStatus::Read) {
            for (std::size_t i = 0; i < m_registered.size(); ++i)
                m_registered[i]->SetPlacedPhotograph(std::move(placements.buildings[i]));
            // The pixels shown belong to another placement, or to this one as it was some time ago.
            RestorePlacedPhotograph(std::move(placements.document), nullptr);
        }
    }
    // Told once the document holds what it read.
    m_history.Restart();
    return result;
}

} // namespace quorvel
