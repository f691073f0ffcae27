/*
 * Checks how the document holds its contents through direct calls: figures are handed over as
 * owning pointers, read back by index and reported to an observer as they leave. Registered
 * figures are compared with the live ones, and the background image is followed across a new
 * document and two refused images. Each test builds its own document, while the wavelength norm is
 * set outside it and so is reset before and after each test.
 */
#include <gtest/gtest.h>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/wavelength_norm.h"
#include "core/model/ns_kyomei_rect.h"

using namespace quorvel;

namespace {

std::unique_ptr<NSRect> MakeRect(int32_t width, int32_t height)
{
    auto figure = std::make_unique<NSRect>();
    figure->SetBounds(0, 0, width, height);
    return figure;
}

class Document : public testing::Test {
protected:
    void SetUp() override { SetWavelengthNorm(0.0f); }
    void TearDown() override { SetWavelengthNorm(0.0f); }
};

} // namespace

TEST_F(Document, KeepsFiguresInCreationOrderAndAnswersOutOfRangeIndicesWithNull)
{
    CKuoberuDoc doc;
    doc.AddFigure(MakeRect(10, 10));
    doc.AddFigure(MakeRect(20, 20));
    EXPECT_EQ(doc.GetFigureCount(), 2);
    EXPECT_EQ(doc.GetFigure(0)->GetWidth(), 10);
    EXPECT_EQ(doc.GetFigure(1)->GetWidth(), 20);
    EXPECT_EQ(doc.GetFigure(-1), nullptr);
    EXPECT_EQ(doc.GetFigure(2), nullptr);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(Document, TellsTheObserverOfEveryFigureThatLeaves)
{
    CKuoberuDoc doc;
    std::vector<const NSobject*> left;
    doc.SetFigureLeavingObserver([&](const NSobject& figure) { left.push_back(&figure); });
    doc.AddFigure(MakeRect(10, 10));
    doc.AddFigure(MakeRect(20, 20));
    doc.AddFigure(MakeRect(30, 30));
    // Taken before the removal because later indices shift down: once second is gone, index 1
    // answers with third.
    NSobject* first = doc.GetFigure(0);
    NSobject* second = doc.GetFigure(1);
    NSobject* third = doc.GetFigure(2);

    doc.RemoveFigure(second);
    EXPECT_EQ(left, std::vector<const NSobject*>{second});
    EXPECT_EQ(doc.GetFigureCount(), 2);
    EXPECT_EQ(doc.GetFigure(1), third);

    NSRect stranger;
    doc.RemoveFigure(&stranger); // not in the document: nothing happens
    EXPECT_EQ(doc.GetFigureCount(), 2);

    doc.ClearAll();
    // The remaining two are reported in creation order, and second, already reported once, is not
    // reported again.
    EXPECT_EQ(left, (std::vector<const NSobject*>{second, first, third}));
    EXPECT_EQ(doc.GetFigureCount(), 0);
}

TEST_F(Document, RegistersOnlyWhenThereAreFiguresAndCopiesThem)
{
    CKuoberuDoc doc;
    EXPECT_FALSE(doc.Register("empty"));
    EXPECT_EQ(doc.GetRegisteredCount(), 0);

    doc.AddFigure(MakeRect(100, 50));
    ASSERT_TRUE(doc.Register("one"));
    ASSERT_EQ(doc.GetRegisteredCount(), 1);
    const NSResultRecode& building = *doc.GetRegistered()[0];
    EXPECT_EQ(building.GetName(), "one");
    ASSERT_EQ(building.GetFigures().size(), 1u);
    // The registered figure must be another object, or the brightness edit below would show
    // through it.
    EXPECT_NE(building.GetFigures()[0].get(), doc.GetFigure(0));

    // Later edits do not reach the registered copy.
    doc.GetFigure(0)->SetBrightness(5);
    // Still 1, the value the rectangle had when it was registered, as nothing had set its
    // brightness by then.
    EXPECT_EQ(building.GetFigures()[0]->GetBrightness(), 1);

    doc.ClearRegistered();
    EXPECT_EQ(doc.GetRegisteredCount(), 0);
    EXPECT_EQ(doc.GetFigureCount(), 1);
}

TEST_F(Document, ANewDocumentKeepsThePhotographAndAFailedSetDropsIt)
{
    // Static, so the pixels outlive each holder of the image, which is given only a pointer to
    // them.
    static const uint32_t kPixels[4] = {};
    auto image = std::make_shared<BackgroundImage>(BackgroundImage{2, 2, 8, kPixels, nullptr});
    CKuoberuDoc doc;
    EXPECT_EQ(doc.GetBackground(), nullptr);
    ASSERT_TRUE(doc.SetBackground(image));
    doc.AddFigure(MakeRect(10, 10));
    doc.OnNewDocument();
    EXPECT_EQ(doc.GetFigureCount(), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetBackground(), image);

    auto empty = std::make_shared<BackgroundImage>(BackgroundImage{0, 0, 0, nullptr, nullptr});
    // A refused image does not leave the previous one in place: the background set above is gone
    // afterwards.
    EXPECT_FALSE(doc.SetBackground(empty));
    EXPECT_EQ(doc.GetBackground(), nullptr);
    EXPECT_FALSE(doc.SetBackground(nullptr));
    EXPECT_EQ(doc.GetBackground(), nullptr);
}
