#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/document/file_stamp.h"
#include "core/document/kuoberu_doc.h"
#include "core/evaluation/wavelength_norm.h"
#include "core/model/archive.h"
#include "core/model/ns_kyomei_rect.h"

using namespace quorvel;
using testing::ElementsAreArray;

namespace {

using Bytes = std::vector<uint8_t>;

std::unique_ptr<NSRect> MakeRect(Rect bounds)
{
    auto figure = std::make_unique<NSRect>();
    figure->SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
    return figure;
}

std::unique_ptr<NSKyomeiRect> MakeGroup(Rect bounds, int32_t count)
{
    auto group = std::make_unique<NSKyomeiRect>();
    group->SetCount(count);
    group->SetBoundsRect(bounds);
    return group;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Text(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

Bytes U16(uint16_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}

Bytes U32(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
        static_cast<uint8_t>(v >> 24)};
}

Bytes FromHex(std::string_view hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 3)
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// A document holding one default NSRect (10, 20, 50, 40) and nothing else.
const Bytes kOneRect = FromHex(
    "01 00 FF FF 01 00 06 00 4E 53 52 65 63 74 0A 00 00 00 14 00 00 00 32 00 00 00 28 00 00 00 01 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FF 00 00 FF 00 00 03 00 00 00 00 00 "
    "00 00 06 4E 53 52 65 63 74 00 00 ");

// The attribute record of a default figure, without its type name.
Bytes DefaultAttributes()
{
    return Concat(
        {U32(1), U32(0), U32(0), U32(0), U32(0), U32(0), U32(0), U32(0x00FF0000), U32(0x0000FF00), U32(3), U32(0)});
}

Bytes RectBody(Rect r, std::string_view typeName = "NSRect")
{
    return Concat({U32(r.left), U32(r.top), U32(r.right), U32(r.bottom), DefaultAttributes(),
        Bytes{static_cast<uint8_t>(typeName.size())}, Text(typeName)});
}

Bytes NewClass(std::string_view name, uint16_t schema = 1)
{
    return Concat({U16(0xFFFF), U16(schema), U16(static_cast<uint16_t>(name.size())), Text(name)});
}

// A document with two buildings registered in a fresh run: a realistic file to cut and damage.
Bytes RealDocument()
{
    SetWavelengthNorm(0.0f);
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect({0, 0, 100, 50}));
    doc.Register("\x8C\x9A\x91\xA2\x95\xA8\x31");
    doc.AddFigure(MakeGroup({10, 10, 30, 50}, 4));
    doc.GetFigure(1)->SetConcaveKind(5);
    doc.Register("second");
    SetWavelengthNorm(0.0f);
    return doc.Store();
}

} // namespace

TEST(DocumentFile, OneDefaultRectangleIsTheEightyThreeBytes)
{
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect({10, 20, 50, 40}));
    EXPECT_THAT(doc.Store(), ElementsAreArray(kOneRect));
    ASSERT_EQ(kOneRect.size(), 83u);
}

TEST(DocumentFile, AnEmptyDocumentIsFourZeroBytes)
{
    CKuoberuDoc doc;
    EXPECT_EQ(doc.Store(), (Bytes{0, 0, 0, 0}));
    ASSERT_TRUE(doc.Load(Bytes{0, 0, 0, 0}).Ok());
    EXPECT_EQ(doc.GetFigureCount(), 0);
    EXPECT_EQ(doc.GetRegisteredCount(), 0);
}

TEST(DocumentFile, ClassesAreWrittenOnceAndThenTaggedByTheirIndex)
{
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect({10, 20, 50, 40}));
    doc.AddFigure(MakeRect({1, 2, 3, 4}));
    doc.AddFigure(MakeGroup({0, 0, 10, 10}, 3));
    doc.AddFigure(MakeGroup({0, 0, 10, 10}, 3));
    const Bytes bytes = doc.Store();

    // count 4, NSRect (class 1, object 2), 0x8001 NSRect (object 3), new NSKyomeiRect (class 4).
    const Bytes kyomeiBody =
        Concat({U32(3), U32(0), U32(0), U32(10), U32(10), U32(0x40A00000), RectBody({0, 0, 10, 10}, "NSKyomeiRect")});
    const Bytes expected = Concat({U16(4), NewClass("NSRect"), RectBody({10, 20, 50, 40}), U16(0x8001),
        RectBody({1, 2, 3, 4}), NewClass("NSKyomeiRect"), kyomeiBody, U16(0x8004), kyomeiBody, U16(0)});
    EXPECT_THAT(bytes, ElementsAreArray(expected));
}

TEST(DocumentFile, TheFirstDefaultBuildingNameIsStoredInCodePage932)
{
    SetWavelengthNorm(0.0f);
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect({10, 20, 50, 40}));
    const std::string name = "\x8C\x9A\x91\xA2\x95\xA8\x31"; // 建造物1
    ASSERT_TRUE(doc.Register(name));
    const Bytes bytes = doc.Store();
    const Bytes nameBytes{0x07, 0x8C, 0x9A, 0x91, 0xA2, 0x95, 0xA8, 0x31};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), nameBytes.begin(), nameBytes.end()), bytes.end());
    // After the figure list: count 1, new class NSResultRecode, moment, sum, value, name.
    const Bytes tail = Concat({U16(1), NewClass("NSResultRecode")});
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.begin() + 81));
    SetWavelengthNorm(0.0f);
}

TEST(DocumentFile, LargeCountsUseTheThirtyTwoBitForm)
{
    CKuoberuDoc doc;
    for (int i = 0; i < 65535; ++i)
        doc.AddFigure(MakeRect({i, 0, i + 2, 2}));
    const Bytes bytes = doc.Store();
    EXPECT_THAT(Bytes(bytes.begin(), bytes.begin() + 6), ElementsAreArray(Concat({U16(0xFFFF), U32(65535)})));

    CKuoberuDoc back;
    ASSERT_TRUE(back.Load(bytes).Ok());
    EXPECT_EQ(back.GetFigureCount(), 65535);
    EXPECT_EQ(back.Store(), bytes);

    CKuoberuDoc justBelow;
    for (int i = 0; i < 65534; ++i)
        justBelow.AddFigure(MakeRect({i, 0, i + 2, 2}));
    const Bytes below = justBelow.Store();
    EXPECT_THAT(Bytes(below.begin(), below.begin() + 2), ElementsAreArray(U16(0xFFFE)));
}

TEST(DocumentFile, AClassFirstWrittenAfterManyObjectsIsLaterTaggedInThirtyTwoBits)
{
    CKuoberuDoc doc;
    for (int i = 0; i < 0x7FFF; ++i)
        doc.AddFigure(MakeRect({0, 0, 2, 2}));
    // NSRect is index 1 and its objects take 2 .. 0x8000, so NSKyomeiRect becomes class 0x8001.
    doc.AddFigure(MakeGroup({0, 0, 4, 4}, 2));
    doc.AddFigure(MakeGroup({0, 0, 4, 4}, 2));
    const Bytes bytes = doc.Store();
    const Bytes bigTag = Concat({U16(0x7FFF), U32(0x80000000u | 0x8001u)});
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), bigTag.begin(), bigTag.end()), bytes.end());

    CKuoberuDoc back;
    ASSERT_TRUE(back.Load(bytes).Ok());
    EXPECT_EQ(back.GetFigureCount(), 0x7FFF + 2);
    EXPECT_EQ(back.GetFigure(0x8000)->GetTypeName(), "NSKyomeiRect");
    EXPECT_EQ(back.Store(), bytes);
}

TEST(DocumentFile, ReadingAndWritingAgainGivesTheSameBytes)
{
    const Bytes original = RealDocument();
    CKuoberuDoc doc;
    ASSERT_TRUE(doc.Load(original).Ok());
    EXPECT_EQ(doc.GetFigureCount(), 2);
    ASSERT_EQ(doc.GetRegisteredCount(), 2);
    EXPECT_EQ(doc.GetRegistered()[1]->GetFigures().size(), 2u);
    EXPECT_EQ(doc.Store(), original);
}

TEST(DocumentFile, AFigureReadBackHasItsStoredFieldsAndTheHandlesOfOneJustDrawn)
{
    auto group = MakeGroup({100, 50, 120, 90}, 7);
    group->SetBrightness(3);
    group->SetVerticalTilt(12.5f);
    group->SetHorizontalTilt(80.0f);
    group->SetRecessEdges(4);
    group->SetConcaveKind(2);
    group->SetConvexKind(5);
    group->SetTopShape(1);
    group->SetSelected(true);
    group->HitHandle(100, 50);
    // Four corners, the second element's left edge, the last one's: ready before any click.
    const std::vector<Rect> handles = group->GetHandles();
    ASSERT_EQ(handles.size(), 6u);
    CKuoberuDoc doc;
    doc.AddFigure(std::move(group));
    CKuoberuDoc back;
    ASSERT_TRUE(back.Load(doc.Store()).Ok());
    const auto& read = static_cast<const NSKyomeiRect&>(*back.GetFigure(0));
    EXPECT_EQ(read.GetTypeName(), "NSKyomeiRect");
    EXPECT_EQ(read.GetCount(), 7);
    EXPECT_EQ(read.GetSpacing(), 5.0f);
    EXPECT_EQ(read.GetElementSize(), (Rect{0, 0, 20, 40}));
    EXPECT_EQ(read.GetBounds(), (Rect{100, 50, 120, 90}));
    EXPECT_EQ(read.GetBrightness(), 3);
    EXPECT_EQ(read.GetVerticalTilt(), 12.5f);
    EXPECT_EQ(read.GetHorizontalTilt(), 80.0f);
    EXPECT_EQ(read.GetRecessEdges(), 4);
    EXPECT_EQ(read.GetConcaveKind(), 2);
    EXPECT_EQ(read.GetConvexKind(), 5);
    EXPECT_EQ(read.GetTopShape(), 1);
    EXPECT_FALSE(read.IsSelected());
    EXPECT_EQ(read.GetGrabbedHandle(), -1);
    EXPECT_EQ(read.GetHandles(), handles);
}

TEST(DocumentFile, NullsAreSkippedAndBackReferencesGiveCopies)
{
    // count 3: a new NSRect (class 1, object 2), a null, a reference back to object 2.
    const Bytes bytes = Concat({U16(3), NewClass("NSRect"), RectBody({10, 20, 50, 40}), U16(0), U16(2), U16(0)});
    CKuoberuDoc doc;
    ASSERT_TRUE(doc.Load(bytes).Ok());
    ASSERT_EQ(doc.GetFigureCount(), 2);
    EXPECT_NE(doc.GetFigure(0), doc.GetFigure(1));
    EXPECT_EQ(static_cast<NSRect*>(doc.GetFigure(1))->GetBounds(), (Rect{10, 20, 50, 40}));
    EXPECT_EQ(doc.GetFigure(1)->GetTypeName(), "NSRect");
}

struct Malformed {
    const char* why;
    Bytes bytes;
    std::size_t offset; // where the reader must say it found the fault
};

void PrintTo(const Malformed& c, std::ostream* os)
{
    *os << c.why;
}

class DocumentFileRefuses : public testing::TestWithParam<Malformed> {};

TEST_P(DocumentFileRefuses, WithTheFormatMessageAndLeavesAnEmptyDocument)
{
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect({1, 1, 5, 5}));
    const DocumentResult result = doc.Load(GetParam().bytes);
    EXPECT_EQ(result.status, DocumentStatus::UnexpectedFormat) << GetParam().why;
    EXPECT_EQ(UserMessage(result), "予期しないﾌｧｲﾙ形式です。");
    EXPECT_EQ(result.offset, GetParam().offset) << GetParam().why << ": " << result.detail;
    EXPECT_FALSE(result.detail.empty());
    EXPECT_EQ(doc.GetFigureCount(), 0);
    EXPECT_EQ(doc.GetRegisteredCount(), 0);
    EXPECT_FALSE(doc.IsModified());
}

Bytes BuildingWith(std::initializer_list<Bytes> linesAndFigures)
{
    return Concat({U32(0), U32(0), U32(0), Bytes{0}, Concat(linesAndFigures)});
}

// Offsets. A figure list's count is bytes 0-1; its first object's tag is at 2. A new class record is
// tag 2-3, schema 4-5, name length 6-7, name from 8: "NSRect" is 8-13, so an NSRect body runs from 14:
// bounds 14-29, attributes 30-73 (11 fields of 4 bytes), type name length 74, "NSRect" 75-80; the
// body is 67 bytes. A building's new class record "NSResultRecode" after an empty figure list and
// the registered count is 4-23; its body: three floats 24-35, an empty name 36, line count 37-38,
// figure count 39-40 when there are no lines. An object that does not belong where it stands is
// reported at its tag; a record that the file cuts short, where the missing data begins.
INSTANTIATE_TEST_SUITE_P(FailureTable, DocumentFileRefuses,
    testing::Values(Malformed{"empty file", {}, 0}, // the figure count
        Malformed{"the registered list is missing", Bytes{0, 0}, 2}, // the registered count after 2 bytes
        // The horizontal tilt, 38-41, is the first field not wholly inside the 40 bytes.
        Malformed{"the file ends inside a record", Bytes(kOneRect.begin(), kOneRect.begin() + 40), 38},
        Malformed{"a class tag refers to nothing read", Concat({U16(1), U16(0x8001)}), 2},
        Malformed{"an object tag refers to nothing read", Concat({U16(1), U16(5), U16(0)}), 2},
        // Count 2, then the NSRect 2-80 (record 2-13, body 14-80); the second tag, at 81, names class 1.
        Malformed{"an object tag refers to a class",
            Concat({U16(2), NewClass("NSRect"), RectBody({0, 0, 2, 2}), U16(1), U16(0)}), 81},
        Malformed{"an unknown class name", Concat({U16(1), NewClass("NSCircle"), RectBody({0, 0, 2, 2}), U16(0)}), 8},
        Malformed{"the bare figure base class",
            Concat({U16(1), NewClass("NSobject"), DefaultAttributes(), Bytes{0}, U16(0)}), 8},
        Malformed{"a class name over 63 bytes", Concat({U16(1), NewClass(std::string(64, 'N')), U16(0)}),
            6}, // the name length
        Malformed{"a schema other than 1", Concat({U16(1), NewClass("NSRect", 2), RectBody({0, 0, 2, 2}), U16(0)}), 4},
        Malformed{"a building where a figure belongs",
            Concat({U16(1), NewClass("NSResultRecode"), BuildingWith({U16(0), U16(0)}), U16(0)}), 2},
        Malformed{"a line where a figure belongs",
            Concat({U16(1), NewClass("NSResult"), U32(0), U32(0), U32(0), U32(0), U16(0)}), 2},
        // Figure count 0-1, registered count 2-3, the figure's tag at 4.
        Malformed{"a figure where a building belongs",
            Concat({U16(0), U16(1), NewClass("NSRect"), RectBody({0, 0, 2, 2})}), 4},
        // No lines (37-38), one figure (39-40): the line stands at 41, among the building's figures.
        Malformed{"a line outside a building's lines",
            Concat({U16(0), U16(1), NewClass("NSResultRecode"),
                BuildingWith({U16(0), U16(1), NewClass("NSResult"), U32(0), U32(0), U32(0), U32(0)})}),
            41},
        // One line (37-38): the figure stands at 39, among the building's lines.
        Malformed{"a figure among a building's lines",
            Concat({U16(0), U16(1), NewClass("NSResultRecode"),
                BuildingWith({U16(1), NewClass("NSRect"), RectBody({0, 0, 2, 2}), U16(0)})}),
            39},
        Malformed{"an NSRect calling itself NSKyomeiRect",
            Concat({U16(1), NewClass("NSRect"), RectBody({0, 0, 2, 2}, "NSKyomeiRect"), U16(0)}), 2},
        Malformed{"a type name differing only in case",
            Concat({U16(1), NewClass("NSRect"), RectBody({0, 0, 2, 2}, "nsrect"), U16(0)}), 2},
        // Count 0-5 (FFFF and 32 bits), the first NSRect 6-84 (record 6-17, body 18-84): the file ends
        // where the second figure's tag should be, at 85.
        Malformed{"a count of four billion figures",
            Concat({U16(0xFFFF), U32(0xFFFFFFFFu), NewClass("NSRect"), RectBody({0, 0, 2, 2})}), 85},
        // Length prefix FF at 74, FFFF at 75-76, the 32-bit length at 77-80: the text would start at 81.
        Malformed{"a string longer than the file",
            Concat({U16(1), NewClass("NSRect"), U32(0), U32(0), U32(2), U32(2), DefaultAttributes(),
                Bytes{0xFF, 0xFF, 0xFF}, U32(0xFFFFFFF0u)}),
            81},
        // Length prefix FF at 74, then the wide-character mark FFFE at 75.
        Malformed{"a wide-character string",
            Concat({U16(1), NewClass("NSRect"), U32(0), U32(0), U32(2), U32(2), DefaultAttributes(), Bytes{0xFF},
                U16(0xFFFE)}),
            75}));

// The original reader stopped after the registered list, so whatever follows it is not part of the
// document: the file reads exactly like the same bytes without it.
TEST(DocumentFile, BytesAfterTheRegisteredListAreIgnored)
{
    const Bytes whole = RealDocument();
    const struct {
        const char* why;
        Bytes trailer;
    } cases[] = {
        {"one zero byte", Bytes{0x00}},
        {"a second document", kOneRect},
        {"the start of an unknown class", Concat({U16(1), NewClass("NSCircle")})},
        {"a tag cut in half", Bytes{0xFF}},
        {"text", Text("saved by another program\n")},
    };
    for (const auto& c : cases) {
        CKuoberuDoc doc;
        doc.AddFigure(MakeRect({1, 1, 5, 5}));
        const DocumentResult result = doc.Load(Concat({whole, c.trailer}));
        ASSERT_TRUE(result.Ok()) << c.why << ": " << result.detail << " at byte " << result.offset;
        EXPECT_EQ(doc.GetFigureCount(), 2) << c.why;
        EXPECT_EQ(doc.GetRegisteredCount(), 2) << c.why;
        EXPECT_FALSE(doc.IsModified()) << c.why;
        EXPECT_EQ(doc.Store(), whole) << c.why;
    }

    // An empty document followed by more bytes is still an empty document.
    CKuoberuDoc empty;
    ASSERT_TRUE(empty.Load(Concat({Bytes{0, 0, 0, 0}, kOneRect})).Ok());
    EXPECT_EQ(empty.GetFigureCount(), 0);
    EXPECT_EQ(empty.GetRegisteredCount(), 0);
}

// References back to an object give copies. A few bytes of references to a building of many figures
// would copy it without end, so copies may add up to no more than 16 times the file's own bytes;
// beyond that the file is refused as one the program cannot open, not as a damaged one.
TEST(DocumentFile, ReferencesThatCopyMoreThanTheFileJustifiesFailToOpen)
{
    // An empty figure list (0-1), the registered count (2-3), a new building (tag 4, class record
    // 4-23, body 24-119 holding one NSRect: record 41-52, body 53-119), then n references to the
    // building, object 2, at 120, 122, ... Each copy costs the building's 116 bytes (4-119) and the
    // file is 120 + 2n bytes. 22 references copy 2552 bytes of the 16 * 164 = 2624 allowed; 23 copy
    // 2668 of 16 * 166 = 2656, so the 23rd, at 120 + 22 * 2 = 164, is refused.
    const auto buildingAndCopies = [](int copies) {
        Bytes bytes = Concat({U16(0), U16(static_cast<uint16_t>(copies + 1)), NewClass("NSResultRecode"),
            BuildingWith({U16(0), U16(1), NewClass("NSRect"), RectBody({0, 0, 2, 2})})});
        for (int i = 0; i < copies; ++i)
            bytes = Concat({bytes, U16(2)});
        return bytes;
    };
    ASSERT_EQ(buildingAndCopies(0).size(), 120u);

    CKuoberuDoc doc;
    doc.AddFigure(MakeRect({1, 1, 5, 5}));
    const DocumentResult result = doc.Load(buildingAndCopies(23));
    EXPECT_EQ(result.status, DocumentStatus::OpenFailed);
    EXPECT_EQ(UserMessage(result), "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。");
    EXPECT_EQ(result.offset, 164u) << result.detail;
    EXPECT_EQ(doc.GetFigureCount(), 0);
    EXPECT_EQ(doc.GetRegisteredCount(), 0);
    EXPECT_FALSE(doc.IsModified());

    // Within the limit the references are copies, each its own building.
    ASSERT_TRUE(doc.Load(buildingAndCopies(22)).Ok());
    ASSERT_EQ(doc.GetRegisteredCount(), 23);
    EXPECT_NE(doc.GetRegistered()[0].get(), doc.GetRegistered()[22].get());
    EXPECT_EQ(doc.GetRegistered()[22]->GetFigures().size(), 1u);
}

TEST(DocumentFile, EveryTruncationOfARealDocumentIsRefusedCleanly)
{
    const Bytes whole = RealDocument();
    ASSERT_GT(whole.size(), 200u);
    for (std::size_t length = 0; length < whole.size(); ++length) {
        CKuoberuDoc doc;
        const DocumentResult result = doc.Load(std::span<const uint8_t>(whole.data(), length));
        ASSERT_EQ(result.status, DocumentStatus::UnexpectedFormat) << "cut at " << length;
        ASSERT_EQ(doc.GetFigureCount(), 0);
        ASSERT_EQ(doc.GetRegisteredCount(), 0);
    }
}

TEST(DocumentFile, LoadingKeepsThePhotograph)
{
    static const uint32_t kPixel = 0xFF336699;
    auto image = std::make_shared<BackgroundImage>(BackgroundImage{1, 1, 4, &kPixel, nullptr});
    CKuoberuDoc doc;
    ASSERT_TRUE(doc.SetBackground(image));
    EXPECT_FALSE(doc.Load(Bytes{1, 2, 3}).Ok());
    EXPECT_EQ(doc.GetBackground(), image);
    ASSERT_TRUE(doc.Load(kOneRect).Ok());
    EXPECT_EQ(doc.GetBackground(), image);
}

class DocumentOnDisk : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
            ("quorvel-doc-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    static Bytes ReadAll(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::filesystem::path m_dir;
};

TEST_F(DocumentOnDisk, SavesAndOpensTheSameBytes)
{
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect({10, 20, 50, 40}));
    const auto path = m_dir / "house.kbr";
    ASSERT_TRUE(doc.SaveToFile(path).Ok());
    EXPECT_EQ(ReadAll(path), kOneRect);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left beside the document";

    CKuoberuDoc back;
    ASSERT_TRUE(back.LoadFromFile(path).Ok());
    EXPECT_EQ(back.Store(), kOneRect);
}

TEST_F(DocumentOnDisk, AFailedSaveLeavesTheOldFileWhole)
{
    const auto path = m_dir / "house.kbr";
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(kOneRect.data()), kOneRect.size());
    }
    CKuoberuDoc doc;
    for (int i = 0; i < 10; ++i)
        doc.AddFigure(MakeRect({i, i, i + 5, i + 5}));

    // A file-size limit makes the write fail part-way, as a full disk would, even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit small = original;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const DocumentResult result = doc.SaveToFile(path);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &original), 0);

    EXPECT_EQ(result.status, DocumentStatus::SaveFailed);
    EXPECT_THAT(UserMessage(result), testing::StartsWith("ﾄﾞｷｭﾒﾝﾄの保存に失敗しました。"));
    EXPECT_EQ(ReadAll(path), kOneRect);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), std::filesystem::directory_iterator()), 1)
        << "the partial temporary file is removed";
}

// A file larger than the memory the program may take cannot be read into it: that is a failure to
// open, not a damaged file, and the document is left empty. In a child process, so that the limit
// on its memory ends with it.
TEST_F(DocumentOnDisk, AFileLargerThanMemoryFailsToOpen)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators stop the program instead of failing an allocation";
#endif
    long pages = 0;
    if (!(std::ifstream("/proc/self/statm") >> pages) || pages <= 0)
        GTEST_SKIP() << "no /proc/self/statm to learn how much memory the process holds";
    const auto held = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));

    // 1 GiB long, sparse: it takes no room on the disk.
    const auto path = m_dir / "huge.kbr";
    std::ofstream(path, std::ios::binary).put('\0');
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 64 MiB more than the process holds now.
        const rlimit limit{held + (rlim_t{64} << 20), held + (rlim_t{64} << 20)};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(10);
        CKuoberuDoc doc;
        doc.AddFigure(MakeRect({1, 1, 5, 5}));
        const DocumentResult result = doc.LoadFromFile(path);
        if (result.status != DocumentStatus::OpenFailed)
            ::_exit(11 + static_cast<int>(result.status));
        if (UserMessage(result) != "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。")
            ::_exit(20);
        if (doc.GetFigureCount() != 0 || doc.IsModified())
            ::_exit(21);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the reader was stopped by signal " << WTERMSIG(status);
    // 10: no limit could be set; 11 + status: another result (11 read it whole); 20: another message;
    // 21: the document kept its figure or is marked modified.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(DocumentOnDisk, SavingIntoAMissingFolderFailsAndCreatesNothing)
{
    CKuoberuDoc doc;
    const auto path = m_dir / "missing" / "house.kbr";
    const DocumentResult result = doc.SaveToFile(path);
    EXPECT_EQ(result.status, DocumentStatus::SaveFailed);
    EXPECT_THAT(UserMessage(result), testing::HasSubstr(std::strerror(ENOENT)));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "missing"));
}

TEST_F(DocumentOnDisk, OpeningAMissingFileOrAFolderGivesTheSystemsReason)
{
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect({1, 1, 5, 5}));
    DocumentResult result = doc.LoadFromFile(m_dir / "nothing.kbr");
    EXPECT_EQ(result.status, DocumentStatus::FileError);
    EXPECT_EQ(UserMessage(result), std::strerror(ENOENT));
    EXPECT_EQ(doc.GetFigureCount(), 0);

    result = doc.LoadFromFile(m_dir);
    EXPECT_EQ(result.status, DocumentStatus::FileError);
    EXPECT_EQ(UserMessage(result), std::strerror(EISDIR));
}

// Saving through symbolic links: the file at the end of the links gets the new bytes and keeps its
// permissions, every link stays a link to where it pointed, and no temporary file is left anywhere.
TEST_F(DocumentOnDisk, SavingThroughLinksWritesTheFileTheyPointTo)
{
    namespace fs = std::filesystem;
    struct Layout {
        const char* why;
        // Makes the links in `dir` (holding files/house.kbr) and returns the one saved through.
        fs::path (*make)(const fs::path& dir);
    };
    const Layout layouts[] = {
        {"a link by its absolute path",
            [](const fs::path& dir) {
                fs::create_symlink(dir / "files" / "house.kbr", dir / "link.kbr");
                return dir / "link.kbr";
            }},
        {"a relative link from another folder",
            [](const fs::path& dir) {
                fs::create_directories(dir / "desk");
                fs::create_symlink("../files/house.kbr", dir / "desk" / "link.kbr");
                return dir / "desk" / "link.kbr";
            }},
        {"a chain of links, relative and absolute",
            [](const fs::path& dir) {
                fs::create_symlink("house.kbr", dir / "files" / "second.kbr");
                fs::create_symlink(dir / "files" / "second.kbr", dir / "first.kbr");
                fs::create_symlink("first.kbr", dir / "link.kbr");
                return dir / "link.kbr";
            }},
        {"a link reached through a linked folder",
            [](const fs::path& dir) {
                fs::create_directory_symlink("files", dir / "shelf");
                fs::create_symlink("house.kbr", dir / "files" / "link.kbr");
                return dir / "shelf" / "link.kbr";
            }},
    };
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect({10, 20, 50, 40}));
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.why);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "files");
        const fs::path house = m_dir / "files" / "house.kbr";
        std::ofstream(house, std::ios::binary) << "old bytes";
        fs::permissions(house, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        const fs::path link = layout.make(m_dir);
        // Every link on the way, with what it says.
        std::vector<std::pair<fs::path, fs::path>> links;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_dir))
            if (entry.is_symlink())
                links.emplace_back(entry.path(), fs::read_symlink(entry.path()));

        const DocumentResult result = doc.SaveToFile(link);
        ASSERT_TRUE(result.Ok()) << result.detail;

        EXPECT_EQ(ReadAll(house), kOneRect);
        EXPECT_EQ(fs::status(house).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        for (const auto& [path, target] : links) {
            if (fs::is_symlink(path))
                EXPECT_EQ(fs::read_symlink(path), target) << path;
            else
                ADD_FAILURE() << path << " is no longer a link";
        }
        std::size_t files = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_dir))
            files += entry.is_regular_file() && !entry.is_symlink();
        EXPECT_EQ(files, 1u) << "a temporary file was left behind";
    }
}

// A link whose file does not exist yet makes that file, as editors do; the link stays.
TEST_F(DocumentOnDisk, SavingThroughADanglingLinkMakesItsFile)
{
    namespace fs = std::filesystem;
    fs::create_directories(m_dir / "files");
    fs::create_symlink("files/new.kbr", m_dir / "link.kbr");
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect({10, 20, 50, 40}));

    const DocumentResult result = doc.SaveToFile(m_dir / "link.kbr");
    ASSERT_TRUE(result.Ok()) << result.detail;
    ASSERT_TRUE(fs::is_symlink(m_dir / "link.kbr"));
    EXPECT_EQ(fs::read_symlink(m_dir / "link.kbr"), "files/new.kbr");
    EXPECT_EQ(ReadAll(m_dir / "files" / "new.kbr"), kOneRect);
    // A new document gets the usual permissions, not the temporary file's owner-only ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(
        static_cast<mode_t>(fs::status(m_dir / "files" / "new.kbr").permissions() & fs::perms::all), 0666 & ~mask);
}

// Links that lead nowhere a file can be made are refused, and left as they were.
TEST_F(DocumentOnDisk, LinksThatCannotBeSavedThroughFailAndStay)
{
    namespace fs = std::filesystem;
    fs::create_symlink("missing/house.kbr", m_dir / "nowhere.kbr");
    fs::create_symlink("loop-b.kbr", m_dir / "loop-a.kbr");
    fs::create_symlink("loop-a.kbr", m_dir / "loop-b.kbr");
    const struct {
        const char* name;
        int error;
    } cases[] = {{"nowhere.kbr", ENOENT}, {"loop-a.kbr", ELOOP}};
    CKuoberuDoc doc;
    for (const auto& c : cases) {
        const DocumentResult result = doc.SaveToFile(m_dir / c.name);
        EXPECT_EQ(result.status, DocumentStatus::SaveFailed) << c.name;
        EXPECT_THAT(UserMessage(result), testing::HasSubstr(std::strerror(c.error))) << c.name;
    }
    ASSERT_TRUE(fs::is_symlink(m_dir / "nowhere.kbr"));
    ASSERT_TRUE(fs::is_symlink(m_dir / "loop-a.kbr"));
    EXPECT_EQ(fs::read_symlink(m_dir / "nowhere.kbr"), "missing/house.kbr");
    EXPECT_EQ(fs::read_symlink(m_dir / "loop-a.kbr"), "loop-b.kbr");
    EXPECT_EQ(fs::read_symlink(m_dir / "loop-b.kbr"), "loop-a.kbr");
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 3);
}

// A file's stamp tells the saved version from any other: another program's atomic save of the same
// size at the same time is still another file. The stamp a save reports is the file's as it lies on
// disk, through a link too.
TEST_F(DocumentOnDisk, AFilesStampTellsItsVersions)
{
    namespace fs = std::filesystem;
    EXPECT_FALSE(ReadFileStamp(m_dir / "house.kbr").exists);

    CKuoberuDoc doc;
    doc.AddFigure(MakeRect({10, 20, 50, 40}));
    fs::create_symlink("house.kbr", m_dir / "link.kbr");
    FileStamp saved;
    ASSERT_TRUE(doc.SaveToFile(m_dir / "link.kbr", &saved).Ok());
    EXPECT_TRUE(saved.exists);
    EXPECT_EQ(saved.size, kOneRect.size());
    EXPECT_EQ(ReadFileStamp(m_dir / "house.kbr"), saved);
    EXPECT_EQ(ReadFileStamp(m_dir / "link.kbr"), saved);

    // The same bytes and time in a new file put in its place.
    std::ofstream(m_dir / "copy.kbr", std::ios::binary)
        .write(reinterpret_cast<const char*>(kOneRect.data()), kOneRect.size());
    fs::last_write_time(m_dir / "copy.kbr", fs::last_write_time(m_dir / "house.kbr"));
    fs::rename(m_dir / "copy.kbr", m_dir / "house.kbr");
    const FileStamp replaced = ReadFileStamp(m_dir / "house.kbr");
    EXPECT_EQ(replaced.size, saved.size);
    EXPECT_EQ(replaced.modifiedNs, saved.modifiedNs);
    EXPECT_NE(replaced, saved);

    // Written in place, one nanosecond later.
    fs::last_write_time(m_dir / "house.kbr", fs::last_write_time(m_dir / "house.kbr") + std::chrono::nanoseconds(1));
    EXPECT_EQ(ReadFileStamp(m_dir / "house.kbr").modifiedNs, replaced.modifiedNs + 1);
    EXPECT_NE(ReadFileStamp(m_dir / "house.kbr"), replaced);
}
