/*
 * Runs the command-line program's recompute on documents in a scratch directory and compares exit
 * status, printed text and file bytes with what is expected. SetUp first turns a JSON document
 * whose two buildings come from different runs into runs.kbr, which the tests then read or try to
 * replace. The reference bytes come from registering the same two figures inside this process.
 * That registration depends on a wavelength normaliser held outside the document, so it is cleared
 * before use and again after each test.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/normaliser_check.h"
#include "core/evaluation/wavelength_norm.h"
#include "core/model/cp932.h"
#include "core/model/ns_rect.h"
#include "support/designs_in_runs.h"
#include "support/scratch_dir.h"
#include "support/shell_run.h"

using namespace quorvel;
using testing::HasSubstr;

namespace {

const std::string kTestData = QUORVEL_TEST_DATA;

std::string ReadAll(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as stored, since whole files are compared. A file that cannot be
    // opened reads as an empty string, so a missing output shows up as a mismatch with the
    // expected bytes.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the real program; its exit status, and what it printed on both streams in `output`.
int RunProgram(const std::string& arguments, std::string* output = nullptr)
{
    return test_shell::RunProgram(QUORVEL_CLI, arguments, output);
}

std::unique_ptr<NSobject> Rect(int width, int height, int brightness)
{
    auto rect = std::make_unique<NSRect>();
    rect->SetBounds(0, 0, width, height);
    rect->SetBrightness(brightness);
    return rect;
}

// tests/data/different-runs.json: "東の案" (a 100-pixel face) and "西の案" (200 pixels, brightness 3)
// registered in two runs, each dividing by its own widest face; the figures traced now are west's.
class Recompute : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without its input
    // document.
    void SetUp() override { ASSERT_EQ(RunProgram("from-json " + kTestData + "/different-runs.json " + Runs()), 0); }
    // The normaliser outlives both document and fixture; left set, it would carry over into the
    // next test in this process.
    void TearDown() override { SetWavelengthNorm(0.0f); }

    std::string Runs() const { return (m_dir / "runs.kbr").string(); }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    // The same document as the user would make it in one run: east traced and registered, then west.
    static std::string RegisteredInOneRun()
    {
        // Nothing clears the normaliser again between the two registrations below, which is what
        // makes them one run.
        SetWavelengthNorm(0.0f);
        CKuoberuDoc doc;
        doc.History().AddFigures(EditKind::CreateRect, [] {
            FigureList list;
            list.push_back(Rect(100, 50, 1));
            return list;
        }());
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so
        // cannot stand in a function that returns a string.
        EXPECT_TRUE(doc.Register(*cp932::FromUtf8("東の案")));
        // East's figure has to go before west's is added, or west would be registered with both.
        // It also leaves west's figure as the only one traced, as in runs.kbr.
        doc.RemoveFigure(doc.GetFigure(0));
        doc.History().AddFigures(EditKind::CreateRect, [] {
            FigureList list;
            list.push_back(Rect(200, 50, 3));
            return list;
        }());
        EXPECT_TRUE(doc.Register(*cp932::FromUtf8("西の案")));
        const std::vector<uint8_t> bytes = doc.Store();
        return std::string(bytes.begin(), bytes.end());
    }

    test::ScratchDir m_dir;
};

} // namespace

TEST_F(Recompute, WritesTheBytesOfRegisteringTheSameFiguresInOneRun)
{
    const std::string input = ReadAll(Runs());
    CKuoberuDoc doc;
    ASSERT_TRUE(doc.LoadFromFile(Runs()).Ok());
    // Makes sure the input really mixes normalisers; otherwise finding no differing pair after
    // recompute would prove nothing.
    ASSERT_TRUE(test_designs::AnyPairDiffers(doc));
    const std::string expected = RegisteredInOneRun();
    ASSERT_NE(input, expected);

    std::string output;
    ASSERT_EQ(RunProgram("recompute " + Runs() + " --output " + Path("out.kbr"), &output), 0) << output;
    EXPECT_THAT(output, HasSubstr("evaluated 2 buildings again in one run"));
    EXPECT_EQ(ReadAll(Path("out.kbr")), expected);
    EXPECT_EQ(ReadAll(Runs()), input) << "the document itself is left alone";
    ASSERT_TRUE(doc.LoadFromFile(Path("out.kbr")).Ok());
    EXPECT_FALSE(test_designs::AnyPairDiffers(doc));

    // Replacing the document itself takes --in-place, and gives the same bytes.
    ASSERT_EQ(RunProgram("recompute --in-place " + Runs(), &output), 0) << output;
    EXPECT_EQ(ReadAll(Runs()), expected);
}

TEST_F(Recompute, ABuildingWithoutFiguresIsKeptAsStoredAndNamed)
{
    const std::string json = Path("three.json");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program reads it.
    std::ofstream(json) << R"({"buildings":[
        {"name":"古い案","attributeSum":2,"spectrumMoment":3,"reflectionValue":6,
         "results":[{"wavelength":50,"normWavelength":0.5,"reflection":1,"share":1}]},
        {"name":"新しい案","figures":[{"class":"NSRect","bounds":[0,0,80,10]}]}]})";
    ASSERT_EQ(RunProgram("from-json " + json + " " + Path("three.kbr")), 0);
    std::string output;
    ASSERT_EQ(RunProgram("recompute " + Path("three.kbr") + " --output " + Path("out.kbr"), &output), 0) << output;
    EXPECT_THAT(output, HasSubstr("building 1 \"古い案\" holds no figures to evaluate; kept as stored"));
    EXPECT_THAT(output, HasSubstr("evaluated 1 building again"));
    CKuoberuDoc doc;
    ASSERT_TRUE(doc.LoadFromFile(Path("out.kbr")).Ok());
    ASSERT_EQ(doc.GetRegisteredCount(), 2);
    EXPECT_EQ(doc.GetRegistered()[0]->GetReflectionValue(), 6.0f);
    EXPECT_EQ(doc.GetRegistered()[0]->GetResults().at(0)->m_fNormWavelength, 0.5f);
    // The new building is divided by its own width, 80 / 80 = 1. Taking over the normaliser
    // implied by the stored building, 50 / 0.5 = 100, would give 0.8 instead.
    EXPECT_EQ(doc.GetRegistered()[1]->GetResults().at(0)->m_fNormWavelength, 1.0f);
}

// Bad arguments exit with 2, a file that cannot be used with 1; neither writes anything.
TEST_F(Recompute, RefusesWithoutWriting)
{
    const std::string damaged = Path("damaged.kbr");
    // The length is passed because the second byte is zero, where a plain C string would end.
    std::ofstream(damaged, std::ios::binary) << std::string("\x01\x00\xFF\xFF\x01\x00\x06\x00NSRecX", 14);
    const std::string empty = Path("empty.kbr");
    std::ofstream(empty, std::ios::binary) << std::string(4, '\0');
    // The link gives the input a second path, so comparing path strings alone would not show that
    // output and input are one file.
    std::filesystem::create_symlink(Runs(), Path("link.kbr"));
    // The cases share this path, and the loop looks for it after each one, so a single stray write
    // also fails the cases that follow.
    const std::string out = Path("out.kbr");

    struct Case {
        std::string arguments;
        int status;
        const char* says;
    } const cases[] = {
        {"recompute", 2, "FILE"},
        {"recompute " + Runs(), 2, "--output OUT.kbr"},
        {"recompute " + Runs() + " --output " + Runs(), 2, "give --in-place to replace it"},
        {"recompute " + Runs() + " --output " + Path("link.kbr"), 2, "give --in-place to replace it"},
        {"recompute " + Runs() + " --output " + out + " --in-place", 2, "not both"},
        {"recompute " + Runs() + " --output", 2, "--output"},
        {"recompute " + damaged + " --output " + out, 1, "予期しないﾌｧｲﾙ形式です。"},
        {"recompute " + Path("missing.kbr") + " --output " + out, 1, "missing.kbr"},
        {"recompute " + empty + " --output " + out, 1, "no registered building"},
    };
    // Read before the loop because two cases name this file as their output, once directly and
    // once through the link.
    const std::string input = ReadAll(Runs());
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(RunProgram(c.arguments, &output), c.status) << c.arguments << "\n" << output;
        EXPECT_THAT(output, HasSubstr(c.says)) << c.arguments;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.arguments;
        EXPECT_EQ(ReadAll(Runs()), input) << c.arguments;
    }
    std::string help;
    EXPECT_EQ(RunProgram("recompute --help", &help), 0);
    EXPECT_THAT(help, HasSubstr("--in-place"));
    EXPECT_EQ(RunProgram("--help", &help), 0);
    EXPECT_THAT(help, HasSubstr("recompute"));
}
