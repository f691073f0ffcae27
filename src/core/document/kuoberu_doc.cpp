#include "core/document/kuoberu_doc.h"

#include <algorithm>
#include <array>
#include <optional>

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
    // Observers may refer to objects that are already gone when the document itself goes.
    m_figureLeaving = nullptr;
    m_history.SetChangeObserver(nullptr);
    ClearAll();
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
    SetModified(true);
}

void CKuoberuDoc::SetModified(bool modified)
{
    m_modified = modified;
    if (!modified)
        m_history.MarkClean();
    else if (m_history.IsClean())
        m_history.ForgetClean();
}

NSobject* CKuoberuDoc::GetFigure(int index) const
{
    if (index < 0 || index >= GetFigureCount())
        return nullptr;
    return m_figures[static_cast<std::size_t>(index)].get();
}

void CKuoberuDoc::RemoveFigure(const NSobject* figure)
{
    const auto first =
        std::find_if(m_figures.begin(), m_figures.end(), [figure](const auto& entry) { return entry.get() == figure; });
    if (first == m_figures.end())
        return;
    NotifyLeaving(*figure);
    // The list owns each figure once, so this erases exactly the one entry found.
    m_figures.erase(first);
    m_history.Clear();
    SetModified(true);
}

void CKuoberuDoc::ClearAll()
{
    for (const auto& figure : m_figures)
        NotifyLeaving(*figure);
    m_figures.clear();
    ClearRegistered();
    m_history.Clear();
}

void CKuoberuDoc::ClearRegistered()
{
    m_registered.clear();
}

bool CKuoberuDoc::Register(const std::string& nameCp932)
{
    auto building = std::make_unique<NSResultRecode>();
    if (!building->Evaluate(m_figures, nameCp932))
        return false;
    m_registered.push_back(std::move(building));
    SetModified(true);
    return true;
}

void CKuoberuDoc::AddRegistered(std::unique_ptr<NSResultRecode> building)
{
    if (!building)
        return;
    m_registered.push_back(std::move(building));
    SetModified(true);
}

bool CKuoberuDoc::SetBackground(std::shared_ptr<const BackgroundImage> image)
{
    m_hasBackground = image && image->IsValid();
    m_background = m_hasBackground ? std::move(image) : nullptr;
    return m_hasBackground;
}

std::shared_ptr<const BackgroundImage> CKuoberuDoc::GetBackground() const
{
    return m_hasBackground ? m_background : nullptr;
}

void CKuoberuDoc::OnNewDocument()
{
    ClearAll();
    SetModified(false);
}

std::vector<uint8_t> CKuoberuDoc::Store() const
{
    ArchiveWriter ar;
    // About 90 bytes a figure; one allocation for the common case.
    ar.Reserve(8 + m_figures.size() * 96);
    WriteFigureList(ar, m_figures);
    WriteObjectList(ar, m_registered);
    return ar.TakeBytes();
}

DocumentResult CKuoberuDoc::Load(std::span<const uint8_t> bytes)
{
    FigureList figures;
    RegisteredList registered;
    DocumentResult result;
    std::optional<ArchiveReader> ar;
    try {
        ar.emplace(bytes, kDocumentClasses);
        ReadFigureList(*ar, figures);
        ReadObjectList(
            *ar, registered, [](const NSResultRecode& building) { return building.IsKindOf(NSResultRecode::kClass); });
        // Whatever follows the registered list is not read: the original reader stopped there too,
        // so such files open as the document without those bytes.
    } catch (const ArchiveError& error) {
        result.status = error.Kind() == ArchiveErrorKind::UnexpectedFormat ? DocumentStatus::UnexpectedFormat
                                                                           : DocumentStatus::OpenFailed;
        result.detail = error.what();
        result.offset = error.Offset();
    } catch (const std::bad_alloc&) {
        result.status = DocumentStatus::OpenFailed;
        result.detail = "out of memory";
        result.offset = ar ? ar->Offset() : 0;
    }

    ClearAll();
    SetModified(false);
    if (result.Ok()) {
        m_figures = std::move(figures);
        m_registered = std::move(registered);
    }
    return result;
}

} // namespace quorvel
