#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include "core/document/kuoberu_doc.h"
#include "core/document/placement_block.h"
#include "core/model/ns_rect.h"

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const Bytes& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::unique_ptr<NSRect> Face(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    auto figure = std::make_unique<NSRect>();
    figure->SetBounds(left, top, right, bottom);
    return figure;
}

PlacedPhotograph Placed(const fs::path& path, double left = 10)
{
    PlacedPhotograph placed;
    placed.path = path.string();
    placed.width = 4032;
    placed.height = 3024;
    placed.box = {left, 10.5, left + 880, 670.25};
    placed.camera = {3180.5, FocalSource::Exif35mm, 12.5};
    return placed;
}

std::shared_ptr<const BackgroundImage> Pixels()
{
    static const uint32_t kPixel = 0xFF336699;
    return std::make_shared<BackgroundImage>(BackgroundImage{1, 1, 4, &kPixel, nullptr});
}

class PlacedPhotographs : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
            ("quorvel-placed-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // A photograph file; what it holds does not matter to the document.
    fs::path Photograph(const fs::path& relative)
    {
        WriteAll(m_dir / relative, Bytes{1, 2, 3});
        return m_dir / relative;
    }

    // Two figures, a building registered over `first`, then `second` placed for the figures.
    static void Trace(CKuoberuDoc& doc, const PlacedPhotograph& first, const PlacedPhotograph& second)
    {
        doc.AddFigure(Face(30, 40, 200, 300));
        doc.AddFigure(Face(220, 40, 400, 300));
        doc.PlacePhotograph(EditKind::OpenImage, first, Pixels());
        ASSERT_TRUE(doc.Register("A"));
        doc.PlacePhotograph(EditKind::OpenImage, second, Pixels());
    }

    fs::path m_dir;
};

// The archive as written before placed photographs existed: the document's figures and buildings.
Bytes ArchiveOnly(const CKuoberuDoc& doc)
{
    CKuoberuDoc copy;
    EXPECT_TRUE(copy.Load(doc.Store()).Ok());
    copy.RestorePlacedPhotograph(std::nullopt, nullptr);
    for (const auto& building : copy.GetRegistered())
        building->SetPlacedPhotograph(std::nullopt);
    return copy.Store();
}

} // namespace

// Every sample was written before documents kept photographs: each saves to exactly its bytes.
TEST(PlacedPhotographFile, DocumentsWithoutPlacedPhotographsSaveByteForByte)
{
    for (const char* sample :
        {"facade.kbr", "facade-buildings.kbr", "first-building.kbr", "second-building.kbr", "two-buildings.kbr"}) {
        const Bytes original = ReadAll(fs::path(QUORVEL_SAMPLES) / sample);
        ASSERT_FALSE(original.empty()) << sample;
        CKuoberuDoc doc;
        const DocumentResult result = doc.Load(original, QUORVEL_SAMPLES);
        ASSERT_TRUE(result.Ok()) << sample;
        EXPECT_EQ(result.placement, PlacementBlockStatus::Absent) << sample;
        EXPECT_EQ(doc.Store(QUORVEL_SAMPLES), original) << sample;
    }
}

TEST_F(PlacedPhotographs, RoundTripKeepsTheDocumentsAndEachBuildingsPlacement)
{
    const PlacedPhotograph first = Placed(Photograph("photos/first.jpg"));
    PlacedPhotograph second = Placed(Photograph("second.heic"), -40.75);
    second.camera = {std::nullopt, FocalSource::Unknown, 0.0};
    CKuoberuDoc doc;
    Trace(doc, first, second);
    ASSERT_TRUE(doc.Register("B"));
    // A building registered with no photograph placed keeps none.
    doc.PlacePhotograph(EditKind::OpenImage, std::nullopt, nullptr);
    ASSERT_TRUE(doc.Register("C"));
    doc.PlacePhotograph(EditKind::OpenImage, second, nullptr);

    const fs::path file = m_dir / "traced.kbr";
    ASSERT_TRUE(doc.SaveToFile(file).Ok());
    const Bytes bytes = ReadAll(file);
    const Bytes archive = ArchiveOnly(doc);
    ASSERT_GT(bytes.size(), archive.size());
    // The archive comes first, as an older reader expects it, and the block after it.
    EXPECT_TRUE(std::equal(archive.begin(), archive.end(), bytes.begin()));

    CKuoberuDoc back;
    back.PlacePhotograph(EditKind::OpenImage, Placed(m_dir / "elsewhere.png"), Pixels());
    const DocumentResult result = back.LoadFromFile(file);
    ASSERT_TRUE(result.Ok()) << result.detail;
    EXPECT_EQ(result.placement, PlacementBlockStatus::Read);
    EXPECT_EQ(back.GetPlacedPhotograph(), second);
    // The pixels shown belonged to another photograph.
    EXPECT_EQ(back.GetBackground(), nullptr);
    EXPECT_FALSE(back.IsModified());
    ASSERT_EQ(back.GetRegisteredCount(), 3);
    EXPECT_EQ(back.GetRegistered()[0]->GetPlacedPhotograph(), first);
    EXPECT_EQ(back.GetRegistered()[1]->GetPlacedPhotograph(), second);
    EXPECT_EQ(back.GetRegistered()[2]->GetPlacedPhotograph(), std::nullopt);
    EXPECT_EQ(back.Store(m_dir), bytes);

    // Taking every photograph away gives the archive alone again.
    back.RestorePlacedPhotograph(std::nullopt, nullptr);
    for (const auto& building : back.GetRegistered())
        building->SetPlacedPhotograph(std::nullopt);
    EXPECT_EQ(back.Store(m_dir), archive);
}

TEST_F(PlacedPhotographs, ADocumentMovedWithItsPhotographFindsItThereAndOneMovedAloneFindsTheOriginal)
{
    CKuoberuDoc doc;
    Trace(doc, Placed(Photograph("old/photos/a.jpg")), Placed(Photograph("old/photos/b.jpg")));
    ASSERT_TRUE(doc.SaveToFile(m_dir / "old" / "facade.kbr").Ok());

    // The folder moved whole: the relative paths lead to the moved photographs, even though the old
    // ones are still there.
    fs::create_directories(m_dir / "new");
    fs::copy(m_dir / "old", m_dir / "new", fs::copy_options::recursive);
    CKuoberuDoc moved;
    ASSERT_TRUE(moved.LoadFromFile(m_dir / "new" / "facade.kbr").Ok());
    ASSERT_TRUE(moved.GetPlacedPhotograph());
    EXPECT_EQ(moved.GetPlacedPhotograph()->path, (m_dir / "new" / "photos" / "b.jpg").string());
    EXPECT_EQ(moved.GetRegistered()[0]->GetPlacedPhotograph()->path, (m_dir / "new" / "photos" / "a.jpg").string());

    // The document alone, elsewhere: the photographs where they were.
    fs::create_directories(m_dir / "mail");
    fs::copy_file(m_dir / "old" / "facade.kbr", m_dir / "mail" / "facade.kbr");
    CKuoberuDoc alone;
    ASSERT_TRUE(alone.LoadFromFile(m_dir / "mail" / "facade.kbr").Ok());
    EXPECT_EQ(alone.GetPlacedPhotograph()->path, (m_dir / "old" / "photos" / "b.jpg").string());

    // Saved there, the relative path is written from its new folder: it still finds the photograph
    // after the old document is gone.
    ASSERT_TRUE(alone.SaveToFile(m_dir / "mail" / "facade.kbr").Ok());
    fs::remove(m_dir / "old" / "facade.kbr");
    CKuoberuDoc again;
    ASSERT_TRUE(again.LoadFromFile(m_dir / "mail" / "facade.kbr").Ok());
    EXPECT_EQ(again.GetPlacedPhotograph()->path, (m_dir / "old" / "photos" / "b.jpg").string());

    // Gone everywhere: the placement stays, at the place the photograph was last known, so that
    // saving again loses nothing of it.
    fs::remove_all(m_dir / "old" / "photos");
    fs::remove_all(m_dir / "new" / "photos");
    CKuoberuDoc gone;
    ASSERT_TRUE(gone.LoadFromFile(m_dir / "new" / "facade.kbr").Ok());
    const PlacedPhotograph kept = Placed(m_dir / "old" / "photos" / "b.jpg");
    EXPECT_EQ(gone.GetPlacedPhotograph(), kept);
    ASSERT_TRUE(gone.SaveToFile(m_dir / "new" / "facade.kbr").Ok());
    CKuoberuDoc savedAgain;
    ASSERT_TRUE(savedAgain.LoadFromFile(m_dir / "new" / "facade.kbr").Ok());
    EXPECT_EQ(savedAgain.GetPlacedPhotograph(), kept);
}

namespace {

// The offset of the block in `bytes`: where the archive ends.
std::size_t BlockStart(const Bytes& bytes, const Bytes& archive)
{
    EXPECT_TRUE(std::equal(archive.begin(), archive.end(), bytes.begin()));
    return archive.size();
}

void PutU32(Bytes& bytes, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Writes the checksum again, so that only the change made is wrong.
void Reseal(Bytes& bytes, std::size_t block)
{
    const std::size_t end = bytes.size() - 4;
    PutU32(bytes, end, static_cast<uint32_t>(crc32(0, bytes.data() + block, static_cast<uInt>(end - block))));
}

} // namespace

TEST_F(PlacedPhotographs, ADamagedBlockIsReportedAndTheArchiveStillOpens)
{
    CKuoberuDoc doc;
    Trace(doc, Placed(Photograph("a.jpg")), Placed(Photograph("b.jpg")));
    const Bytes whole = doc.Store(m_dir);
    const Bytes archive = ArchiveOnly(doc);
    const std::size_t block = BlockStart(whole, archive);
    // Magic (8), version (4), length (4), then the payload: its first byte says the document has one.
    const std::size_t payload = block + 16;

    struct Case {
        const char* why;
        Bytes bytes;
        PlacementBlockStatus status;
    };
    std::vector<Case> cases;
    const auto changed = [&](const char* why, PlacementBlockStatus status, auto change) {
        Bytes bytes = whole;
        change(bytes);
        cases.push_back({why, std::move(bytes), status});
    };
    changed("a payload byte changed", PlacementBlockStatus::Damaged, [&](Bytes& b) { b[payload + 20] ^= 0x40; });
    changed("the checksum changed", PlacementBlockStatus::Damaged, [&](Bytes& b) { b.back() ^= 1; });
    changed("cut short by a byte", PlacementBlockStatus::Damaged, [&](Bytes& b) { b.pop_back(); });
    changed("cut in the header", PlacementBlockStatus::Damaged, [&](Bytes& b) { b.resize(block + 10); });
    changed("a byte after it", PlacementBlockStatus::Damaged, [&](Bytes& b) { b.push_back(0); });
    changed("the magic changed", PlacementBlockStatus::Damaged, [&](Bytes& b) { b[block] = 'X'; });
    changed("a later version", PlacementBlockStatus::UnknownVersion, [&](Bytes& b) {
        PutU32(b, block + 8, 2);
        Reseal(b, block);
    });
    changed("a length that is not the rest", PlacementBlockStatus::Damaged, [&](Bytes& b) {
        PutU32(b, block + 12, static_cast<uint32_t>(b.size()));
        Reseal(b, block);
    });
    changed("a flag that is neither 0 nor 1", PlacementBlockStatus::Damaged, [&](Bytes& b) {
        b[payload] = 2;
        Reseal(b, block);
    });
    changed("one building more than the archive has", PlacementBlockStatus::Damaged, [&](Bytes& b) {
        // Without the document's record, the building count follows the payload's first byte.
        CKuoberuDoc probe;
        ASSERT_TRUE(probe.Load(whole).Ok());
        probe.RestorePlacedPhotograph(std::nullopt, nullptr);
        b = probe.Store(m_dir);
        ASSERT_EQ(b[payload], 0);
        PutU32(b, payload + 1, 2);
        Reseal(b, block);
    });
    changed("an impossible box", PlacementBlockStatus::Damaged, [&](Bytes& b) {
        // The document's record: two paths of length-prefixed bytes, width and height, then the box.
        std::size_t at = payload + 1;
        for (int text = 0; text < 2; ++text) {
            const uint32_t length = b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
            at += 4 + length;
        }
        at += 8;
        // right (the third float64) made left of left
        for (int i = 0; i < 8; ++i)
            b[at + 16 + i] = i == 7 ? 0xC0 : 0;
        Reseal(b, block);
    });
    Bytes text = archive;
    for (const char c : std::string_view("saved by another program\n"))
        text.push_back(static_cast<uint8_t>(c));
    cases.push_back({"text another program added", text, PlacementBlockStatus::Damaged});

    for (const Case& c : cases) {
        CKuoberuDoc opened;
        const PlacedPhotograph shown = Placed(m_dir / "shown.png");
        opened.RestorePlacedPhotograph(shown, Pixels());
        const DocumentResult result = opened.Load(c.bytes, m_dir);
        ASSERT_TRUE(result.Ok()) << c.why << ": " << result.detail;
        EXPECT_EQ(result.placement, c.status) << c.why;
        EXPECT_EQ(PlacementNotice(result),
            c.status == PlacementBlockStatus::UnknownVersion ? kPlacementNewerMessage : kPlacementDamagedMessage)
            << c.why;
        // Everything else of the document is there; its photograph stays as it was.
        EXPECT_EQ(opened.GetFigureCount(), 2) << c.why;
        ASSERT_EQ(opened.GetRegisteredCount(), 1) << c.why;
        EXPECT_EQ(opened.GetRegistered()[0]->GetPlacedPhotograph(), std::nullopt) << c.why;
        EXPECT_EQ(opened.GetPlacedPhotograph(), shown) << c.why;
        EXPECT_NE(opened.GetBackground(), nullptr) << c.why;
    }
}

TEST(PlacedPhotographEdits, PlacingIsOneStepThatUndoTakesBackPixelsAndAll)
{
    CKuoberuDoc doc;
    doc.AddFigure(Face(0, 0, 10, 10));
    doc.SetModified(false);
    const PlacedPhotograph first = Placed("/photos/first.jpg");
    const auto firstPixels = Pixels();
    doc.PlacePhotograph(EditKind::OpenImage, first, firstPixels);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.History().UndoKind(), EditKind::OpenImage);
    doc.SetModified(false);

    const PlacedPhotograph second = Placed("/photos/second.jpg", 300);
    const auto secondPixels = Pixels();
    doc.PlacePhotograph(EditKind::OpenImage, second, secondPixels);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPlacedPhotograph(), second);

    ASSERT_TRUE(doc.History().Undo());
    EXPECT_EQ(doc.GetPlacedPhotograph(), first);
    EXPECT_EQ(doc.GetBackground(), firstPixels);
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.History().Redo());
    EXPECT_EQ(doc.GetPlacedPhotograph(), second);
    EXPECT_EQ(doc.GetBackground(), secondPixels);
    ASSERT_TRUE(doc.History().Undo());
    ASSERT_TRUE(doc.History().Undo());
    EXPECT_EQ(doc.GetPlacedPhotograph(), std::nullopt);
    EXPECT_EQ(doc.GetBackground(), nullptr);

    // Restoring what an opened document holds is no edit.
    doc.SetModified(false);
    doc.RestorePlacedPhotograph(first, firstPixels);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.History().CanUndo());
}

TEST(PlacedPhotographEdits, ABuildingKeepsThePhotographItWasRegisteredOver)
{
    CKuoberuDoc doc;
    doc.AddFigure(Face(30, 40, 200, 300));
    const PlacedPhotograph first = Placed("/photos/first.jpg");
    doc.PlacePhotograph(EditKind::OpenImage, first, Pixels());
    ASSERT_TRUE(doc.Register("A"));
    // A copy: placing another photograph for the figures leaves the building's as it was.
    doc.PlacePhotograph(EditKind::OpenImage, Placed("/photos/second.jpg", 300), Pixels());
    ASSERT_TRUE(doc.Register("B"));
    const NSResultRecode* a = doc.GetRegistered()[0].get();
    EXPECT_EQ(a->GetPlacedPhotograph(), first);
    EXPECT_EQ(doc.GetRegistered()[1]->GetPlacedPhotograph(), Placed("/photos/second.jpg", 300));

    // Undone and done again, re-evaluated, copied: the building keeps its photograph.
    ASSERT_TRUE(doc.History().Undo());
    ASSERT_TRUE(doc.History().Undo());
    ASSERT_TRUE(doc.History().Undo());
    ASSERT_EQ(doc.GetRegisteredCount(), 0);
    ASSERT_TRUE(doc.History().Redo());
    ASSERT_EQ(doc.GetRegisteredCount(), 1);
    EXPECT_EQ(doc.GetRegistered()[0]->GetPlacedPhotograph(), first);
    ASSERT_TRUE(doc.RecomputeRegistered());
    EXPECT_EQ(doc.GetRegistered()[0]->GetPlacedPhotograph(), first);
    ASSERT_TRUE(doc.History().Undo());
    EXPECT_EQ(doc.GetRegistered()[0]->GetPlacedPhotograph(), first);
    const auto copy = doc.GetRegistered()[0]->Clone();
    EXPECT_EQ(static_cast<const NSResultRecode&>(*copy).GetPlacedPhotograph(), first);
}

// カメラ設定: the camera changed as one step, which undo and redo take back and give again exactly,
// and which the file keeps.
TEST_F(PlacedPhotographs, SettingTheCameraIsOneStepAndTheFileKeepsIt)
{
    CKuoberuDoc doc;
    // Nothing placed: nothing to set, nothing recorded.
    EXPECT_FALSE(doc.History().ChangeCamera({2000.0, FocalSource::User, 10.0}));
    EXPECT_FALSE(doc.History().CanUndo());

    const PlacedPhotograph placed = Placed(Photograph("street.jpg"));
    const auto pixels = Pixels();
    doc.PlacePhotograph(EditKind::OpenImage, placed, pixels);
    doc.SetModified(false);
    const std::size_t steps = doc.History().StepCount();

    // The camera as it is: OK with nothing changed records nothing and leaves the mark.
    EXPECT_FALSE(doc.History().ChangeCamera(placed.camera));
    EXPECT_EQ(doc.History().StepCount(), steps);
    EXPECT_FALSE(doc.IsModified());

    const PhotographCamera typed{2000.0, FocalSource::User, -7.25};
    ASSERT_TRUE(doc.History().ChangeCamera(typed));
    EXPECT_EQ(doc.History().StepCount(), steps + 1);
    EXPECT_EQ(doc.History().UndoKind(), EditKind::CameraSettings);
    EXPECT_TRUE(doc.IsModified());
    PlacedPhotograph expected = placed;
    expected.camera = typed;
    EXPECT_EQ(doc.GetPlacedPhotograph(), expected);

    ASSERT_TRUE(doc.History().Undo());
    EXPECT_EQ(doc.GetPlacedPhotograph(), placed);
    EXPECT_EQ(doc.GetBackground(), pixels);
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.History().Redo());
    EXPECT_EQ(doc.GetPlacedPhotograph(), expected);
    EXPECT_TRUE(doc.IsModified());

    // Saved and opened again: the person's focal length and the pitch come back as set.
    const fs::path file = m_dir / "camera.kbr";
    ASSERT_TRUE(doc.SaveToFile(file).Ok());
    CKuoberuDoc back;
    ASSERT_TRUE(back.LoadFromFile(file).Ok());
    EXPECT_EQ(back.GetPlacedPhotograph(), expected);
}

// A document opened with its photograph still decoding: the camera set meanwhile is undone without
// taking away the pixels that arrived after it.
TEST(PlacedPhotographEdits, UndoingTheCameraKeepsPixelsThatArrivedAfterIt)
{
    CKuoberuDoc doc;
    const PlacedPhotograph placed = Placed("/photos/street.jpg");
    doc.RestorePlacedPhotograph(placed, nullptr);
    ASSERT_TRUE(doc.History().ChangeCamera({2500.0, FocalSource::User, 3.0}));
    const auto decoded = Pixels();
    PlacedPhotograph shown = *doc.GetPlacedPhotograph();
    doc.RestorePlacedPhotograph(shown, decoded);

    ASSERT_TRUE(doc.History().Undo());
    EXPECT_EQ(doc.GetPlacedPhotograph(), placed);
    EXPECT_EQ(doc.GetBackground(), decoded);
    ASSERT_TRUE(doc.History().Redo());
    EXPECT_EQ(doc.GetPlacedPhotograph()->camera, (PhotographCamera{2500.0, FocalSource::User, 3.0}));
    EXPECT_EQ(doc.GetBackground(), decoded);

    // The photograph taken away past the history: the step no longer matches and changes nothing.
    doc.RestorePlacedPhotograph(std::nullopt, nullptr);
    EXPECT_FALSE(doc.History().Undo());
    EXPECT_EQ(doc.GetPlacedPhotograph(), std::nullopt);
}
