#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/document/document_result.h"
#include "core/document/edit_history.h"
#include "core/document/file_stamp.h"
#include "core/evaluation/ns_result_recode.h"
#include "core/model/background_image.h"
#include "core/model/figure_list.h"
#include "core/model/placed_photograph.h"

namespace quorvel {

// The document: the traced figures in creation order (also drawing and file order), the
// registered buildings in registration order, and the photograph behind them: where it lies (its
// placed photograph) and its decoded pixels. Files (".kbr") hold the figures and the buildings in
// the archive, and the placed photographs (the document's and each building's) in a block after it;
// never the pixels.
class CKuoberuDoc {
public:
    using RegisteredList = std::vector<std::unique_ptr<NSResultRecode>>;

    CKuoberuDoc() = default;
    CKuoberuDoc(const CKuoberuDoc&) = delete;
    CKuoberuDoc& operator=(const CKuoberuDoc&) = delete;
    ~CKuoberuDoc();

    // Takes ownership.
    void AddFigure(std::unique_ptr<NSobject> figure);
    int GetFigureCount() const { return static_cast<int>(m_figures.size()); }
    // Null for an index outside the list.
    NSobject* GetFigure(int index) const;
    const FigureList& GetFigures() const { return m_figures; }
    // Takes `figure` out of the document as one undo step ("削除"), which owns it from then on and
    // deletes it when the history drops the step. A figure that is not in the document is ignored.
    void RemoveFigure(NSobject* figure);
    // Deletes all figures, first to last, then all registered buildings, and empties the undo
    // history.
    void ClearAll();
    void ClearRegistered();

    // Evaluates the figures and appends the building, with a copy of the placed photograph and the
    // 形態率 measured through it, as one undo step; false (nothing added, nothing recorded) without
    // figures.
    bool Register(const std::string& nameCp932);
    // Evaluates every registered building again from its figure copies, in list order, as if they
    // were registered now one after another, as one undo step: they all share this run's normaliser
    // afterwards, and each 形態率 is measured again through the building's own photograph. Names,
    // order, figure copies and photographs stay. `kept`, when given, receives the positions of
    // the buildings kept as stored (they hold no figure copies). False, nothing recorded, when no
    // building could be evaluated.
    bool RecomputeRegistered(std::vector<std::size_t>* kept = nullptr);
    const RegisteredList& GetRegistered() const { return m_registered; }
    int GetRegisteredCount() const { return static_cast<int>(m_registered.size()); }
    // Appends a building made elsewhere (a file, the command-line tool); takes ownership.
    void AddRegistered(std::unique_ptr<NSResultRecode> building);

    // Where the photograph the figures are traced over lies, and its camera; none when no
    // photograph is placed. Registration copies it into the building.
    const std::optional<PlacedPhotograph>& GetPlacedPhotograph() const { return m_placed; }
    // Places a photograph (none takes it away) with its decoded pixels (null while they are not
    // decoded) as one undo step named `kind`: the file holds where it lies, so this is an edit.
    void PlacePhotograph(
        EditKind kind, std::optional<PlacedPhotograph> placed, std::shared_ptr<const BackgroundImage> pixels);
    // The same past the history and without marking the document modified: what an opened
    // document's photograph turned out to be when it was decoded (or remembered for it).
    void RestorePlacedPhotograph(std::optional<PlacedPhotograph> placed, std::shared_ptr<const BackgroundImage> pixels);

    // Shares the decoded pixels of the placed photograph; false, and no pixels held, when the image
    // has none.
    bool SetBackground(std::shared_ptr<const BackgroundImage> image);
    // Null when no pixels are held.
    std::shared_ptr<const BackgroundImage> GetBackground() const;

    // A new document: no figures, no buildings, not modified. The photograph stays.
    void OnNewDocument();

    // The file's bytes: the archive, then the placed photographs' block when there are any, their
    // paths relative to `folder` (the folder the file goes to; none when empty) and absolute.
    std::vector<uint8_t> Store(const std::filesystem::path& folder = {}) const;
    // Replaces figures and buildings with those of the bytes. On failure the document is left
    // new and empty. Placed photographs found after the archive replace the document's (its pixels
    // are then to be decoded anew) and go to their buildings, which measure their 形態率 through
    // them; their relative paths are resolved
    // against `folder`. Without them (or when they cannot be read: the result says so), the
    // photograph stays.
    DocumentResult Load(std::span<const uint8_t> bytes, const std::filesystem::path& folder = {});
    DocumentResult LoadFromFile(const std::filesystem::path& path);
    // Writes beside the target and renames into place, so a failed save leaves the old file whole.
    // Through symbolic links it writes the file they lead to and keeps the links. `written`, when
    // given, receives the saved file's stamp.
    DocumentResult SaveToFile(const std::filesystem::path& path, FileStamp* written = nullptr) const;

    // Modified whenever the history is not at its clean state: every recorded edit and every edit
    // past the history (AddFigure, AddRegistered) leaves it, undoing back to it returns to it.
    bool IsModified() const { return !m_history.IsClean(); }
    // False: the document as it is now is the saved one (the history's clean state). True: it
    // differs from it in a way no step records (a recovered copy), so the saved state can no longer
    // be reached by undoing.
    void SetModified(bool modified);

    // The undo history of this document, emptied with the document (New, Open). Its recording
    // functions are the way to edit the document; its listeners hear of every edit.
    EditHistory& History() { return m_history; }
    const EditHistory& History() const { return m_history; }

    // Called with each figure just before it leaves the document and is deleted, so that lists that
    // refer to figures without owning them (the selection) can let go of it.
    void SetFigureLeavingObserver(std::function<void(const NSobject&)> observer)
    {
        m_figureLeaving = std::move(observer);
    }

private:
    // Carries out the edits it records on the lists directly.
    friend class EditHistory;

    void NotifyLeaving(const NSobject& figure) const;
    // ClearAll without the history.
    void ClearLists();

    RegisteredList m_registered;
    std::optional<PlacedPhotograph> m_placed;
    std::shared_ptr<const BackgroundImage> m_background;
    FigureList m_figures;
    std::function<void(const NSobject&)> m_figureLeaving;
    // Last: its steps own figures that left the lists above and refer to those in them.
    EditHistory m_history{*this};
};

} // namespace quorvel
