// quorvel-cli report and graph, run as the program (each run makes its own offscreen application).
// The report's text is read back with pdftotext (Debian package poppler-utils).
#ifdef QUORVEL_CLI_PAINTS

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include "cli/commands.h"
#include "support/scratch_dir.h"
#include "support/shell_run.h"
#include "support/worked_example.h"

using namespace quorvel::cli;
namespace worked_example = quorvel::worked_example;
using testing::HasSubstr;
using testing::Not;
using namespace std::string_literals;

namespace {

// Runs the report and graph commands as separate processes and judges them by exit status, printed
// text and the files they leave in a scratch directory. PDFs are turned back into text, PNGs are
// loaded as QImage and SVGs are read as plain text. RunCompare is also called directly in one
// test, which needs standard output and standard error apart. The expected statuses are 0 for
// success, 2 for refused arguments and 1 for files that cannot be read or written.
const std::string kSamples = QUORVEL_SAMPLES;
const std::string kWorked = kSamples + "/" + std::string(quorvel::worked_example::kFileName);
// The two literals join into one line. It is matched exactly against standard error, and with its
// white space removed against the PDF.
const std::string kWarning = "注意: この2つの建造物は異なる基準で登録されているため、比較結果は正確ではありません。"
                             "同じ実行中に登録し直してください。";

using quorvel::test_shell::Outcome;
using quorvel::test_shell::Shell;

// Standard error is merged into the output, so one string holds both results and messages. The
// arguments reach the shell as they are: a path with characters special to the shell must be
// quoted by the caller.
Outcome Cli(const std::string& arguments)
{
    return Shell(std::string(QUORVEL_CLI) + " " + arguments + " 2>&1");
}

// A file that cannot be opened gives an empty string, so a check of its first bytes fails as a
// plain mismatch.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The PDF's text layer without white space, and its page count (pages end in form feeds).
std::string PdfText(const std::filesystem::path& pdf, int* pages)
{
    // The form feeds have to be counted before erase_if removes them. Removing single bytes leaves
    // the Japanese text whole, because no byte of a multi-byte UTF-8 character equals a space, a
    // newline or a form feed.
    std::string text = Shell("pdftotext -enc UTF-8 '" + pdf.string() + "' -").output;
    *pages = static_cast<int>(std::count(text.begin(), text.end(), '\f'));
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
    return text;
}

// Expected text must lose its spaces just as PdfText's result does, or it could not match: "建造物2
// のクオベル効率を 1 とすると" becomes "建造物2のクオベル効率を1とすると". This makes the comparison independent of where the
// PDF's lines break.
std::string Squeezed(std::string text)
{
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
}

class PaintingCommands : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing tool is reported
        // once by name and not as a series of empty texts.
        ASSERT_EQ(Shell("command -v pdftotext >/dev/null").status, 0)
            << "pdftotext is missing (Debian package poppler-utils)";
    }
    // A document whose buildings were registered in different runs (see tests/data/different-runs.json:
    // 東の案 alone in one run, normaliser 100; 西の案 alone in another, normaliser 200).
    std::string DifferentRuns() const
    {
        const std::string path = (m_dir / "different-runs.kbr").string();
        // EXPECT is used because ASSERT needs a function that returns void. If the conversion
        // fails the path is still returned, and the caller's own checks then fail too.
        EXPECT_EQ(Cli("from-json " QUORVEL_TEST_DATA "/different-runs.json " + path).status, 0);
        return path;
    }
    quorvel::test::ScratchDir m_dir;
};

} // namespace

TEST_F(PaintingCommands, ReportOfTheWorkedExampleHoldsNamesValuesAndTexts)
{
    const auto pdf = m_dir / "report.pdf";
    const Outcome run = Cli("report " + kWorked + " --left 1 --right 2 --price 10000000 --output " + pdf.string());
    ASSERT_EQ(run.status, 0) << run.output;
    // Both buildings of the worked example come from one run, so neither the printed text nor the
    // PDF may carry the note.
    EXPECT_THAT(run.output, Not(HasSubstr("注意")));
    int pages = 0;
    const std::string text = PdfText(pdf, &pages);
    EXPECT_EQ(pages, 1);
    std::vector<std::string> expected{std::string(worked_example::kFileName), "建造物1", "建造物2", "5000.000000",
        "32000.000000", std::string(worked_example::kLandPriceText)};
    for (const std::string& line : worked_example::EfficiencyLines())
        expected.push_back(line);
    // Each expected string is squeezed for the search but shown in its readable form on failure.
    for (const std::string& each : expected)
        EXPECT_THAT(text, HasSubstr(Squeezed(each))) << each;
    EXPECT_THAT(text, Not(HasSubstr(Squeezed(kWarning))));

    // Without a price there is no land-price text.
    const auto plain = m_dir / "plain.pdf";
    // Left and right are exchanged here, so building 2 becomes the one whose efficiency counts as
    // 1. This shows that the options, not the order in the document, decide the roles.
    ASSERT_EQ(Cli("report " + kWorked + " --left 2 --right 1 --output " + plain.string()).status, 0);
    const std::string swapped = PdfText(plain, &pages);
    EXPECT_THAT(swapped, HasSubstr(Squeezed("建造物2 のクオベル効率を 1 とすると")));
    EXPECT_THAT(swapped, Not(HasSubstr("円、")));
}

TEST_F(PaintingCommands, BuildingsOfDifferentRunsCarryTheNote)
{
    const std::string document = DifferentRuns();
    // compare: standard output is the window's texts alone; the note goes to standard error.
    std::ostringstream out;
    std::ostringstream err;
    // Called in process with two streams, because Cli would merge the note into the texts. The
    // nullopt stands for no price given.
    ASSERT_EQ(RunCompare(document, 1, 2, std::nullopt, out, err), kExitOk);
    EXPECT_THAT(out.str(), HasSubstr("西の案 のクオベル効率は 1.600 です。"));
    EXPECT_THAT(out.str(), Not(HasSubstr("注意")));
    // Equality, not a substring: the note must appear once, with its newline and nothing else
    // beside it.
    EXPECT_EQ(err.str(), kWarning + "\n");
    // The worked example was registered in one run: no note.
    std::ostringstream workedOut;
    std::ostringstream workedErr;
    ASSERT_EQ(RunCompare(kWorked, 1, 2, "10000000", workedOut, workedErr), kExitOk);
    EXPECT_EQ(workedErr.str(), "");
    // The program end to end: stdout alone has no note.
    EXPECT_THAT(Shell(std::string(QUORVEL_CLI) + " compare " + document + " --left 1 --right 2 2>/dev/null").output,
        Not(HasSubstr("注意")));

    const auto pdf = m_dir / "note.pdf";
    const Outcome run = Cli("report " + document + " --left 1 --right 2 --output " + pdf.string());
    ASSERT_EQ(run.status, 0) << run.output;
    int pages = 0;
    EXPECT_THAT(PdfText(pdf, &pages), HasSubstr(Squeezed(kWarning)));
}

TEST_F(PaintingCommands, GraphIsThePictureOfTheWindow)
{
    // The window's client area: 299 x 257 dialog units of 1.77306 x 1.61328 px = 530.15 x 414.61.
    const auto png = m_dir / "graph.png";
    Outcome run = Cli("graph " + kWorked + " --building 1 --output " + png.string());
    ASSERT_EQ(run.status, 0) << run.output;
    QImage picture(QString::fromStdString(png.string()));
    // A picture that failed to load is null, and the size and pixel checks below would say nothing
    // useful about it.
    ASSERT_FALSE(picture.isNull());
    // The sizes are rounded to the nearest pixel: 530.15 gives 530 and 414.61 gives 415.
    EXPECT_EQ(picture.width(), 530);
    EXPECT_EQ(picture.height(), 415);
    // 建造物1's spike: yellow from (360, 55) down to the baseline; black ground beside it.
    EXPECT_EQ(picture.pixel(360, 100) & 0xFFFFFF, 0xFFFF00u);
    // The mask drops the alpha byte so that only the colour counts. Row 100 lies between the
    // spike's peak at 55 and its baseline at 395, hence yellow at x = 360 and black 60 pixels to
    // the left.
    EXPECT_EQ(picture.pixel(300, 100) & 0xFFFFFF, 0x000000u);

    const auto small = m_dir / "small.png";
    // An explicit size replaces the window's 530 x 415.
    ASSERT_EQ(Cli("graph " + kWorked + " --building 2 --size 300x200 --output " + small.string()).status, 0);
    EXPECT_EQ(QImage(QString::fromStdString(small.string())).size(), QSize(300, 200));

    // The SVG draws the same path: (20, H - 20), the spike at 360 up to H - 360, with H = 415.
    const auto svg = m_dir / "graph.svg";
    ASSERT_EQ(Cli("graph " + kWorked + " --building 1 --output " + svg.string()).status, 0);
    const std::string text = ReadAll(svg);
    // With H = 415 the baseline is 415 - 20 = 395 and the peak 415 - 360 = 55, and the line is
    // back on the baseline one pixel to either side. Since [^<]* cannot cross into another tag,
    // the polyline must directly follow the element that sets the yellow stroke.
    EXPECT_TRUE(std::regex_search(
        text, std::regex("stroke=\"#ffff00\"[^<]*>\\s*<polyline[^>]*points=\"20,395 359,395 360,55 361,395 ")))
        << text.substr(0, 3000);
}

// Output names are bytes, as the system keeps them: a name that is not UTF-8 (Latin-1 "café", with
// E9 for é, from an old folder) is written under exactly those bytes, and the name printed is the one
// given. UTF-8 names keep working.
TEST_F(PaintingCommands, OutputNamesAreWrittenUnderTheirExactBytes)
{
    // The escape comes last in its literal because a hex escape takes in every hex digit after it;
    // the extensions are joined on at run time.
    const std::string latin1 = "caf\xE9";
    const std::string japanese = "報告";
    const struct {
        std::string name;
        std::string command;
        std::string starts;
    } runs[] = {
        {latin1 + ".pdf", "report " + kWorked + " --left 1 --right 2 --output ", "%PDF"},
        {latin1 + ".png", "graph " + kWorked + " --building 1 --output ", "\x89PNG"},
        {latin1 + ".svg", "graph " + kWorked + " --building 2 --output ", "<?xml"},
        {japanese + ".pdf", "report " + kWorked + " --left 2 --right 1 --output ", "%PDF"},
    };
    std::set<std::string> expected;
    for (const auto& run : runs) {
        // native() hands over the path's bytes without conversion, which the comparison with the
        // printed name relies on.
        const std::string path = (m_dir.Path() / run.name).native();
        const Outcome done = Cli(run.command + "'" + path + "'");
        EXPECT_EQ(done.status, 0) << run.command << "\n" << done.output;
        EXPECT_THAT(done.output, HasSubstr(" to " + path + "\n")) << run.command;
        // Reading under the exact name shows that the file is there, and its first bytes show that
        // the format follows the extension.
        EXPECT_EQ(ReadAll(m_dir / run.name).substr(0, run.starts.size()), run.starts) << run.command;
        expected.insert(run.name);
    }
    std::set<std::string> listed;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
        listed.insert(entry.path().filename().native());
    // Comparing the full listing also catches files under altered names and leftovers beside the
    // wanted ones.
    EXPECT_EQ(listed, expected);
}

TEST_F(PaintingCommands, OutputThroughALinkWritesTheFileItLeadsTo)
{
    const std::filesystem::path target = m_dir / "target.pdf";
    const std::filesystem::path link = m_dir / "link.pdf";
    // The link's target is relative, so it is resolved from the link's own folder. It does not
    // exist yet: the command has to create it through the link.
    std::filesystem::create_symlink("target.pdf", link);
    const Outcome done = Cli("report " + kWorked + " --left 1 --right 2 --output '" + link.native() + "'");
    EXPECT_EQ(done.status, 0) << done.output;
    // Putting a finished file in the link's place would also produce a readable PDF, but it would
    // destroy the link; these checks tell the two apart.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), "target.pdf");
    EXPECT_EQ(ReadAll(target).substr(0, 4), "%PDF");
}

TEST_F(PaintingCommands, BadArgumentsExitWithStatusTwo)
{
    const std::string out = (m_dir / "out.pdf").string();
    const std::string pic = (m_dir / "out.png").string();
    // Each row holds an argument pattern and the reason it must be refused. FILE, OUT and PIC are
    // placeholders for real paths, and the document is readable, so the arguments alone are at
    // fault. For example, 99999999999 is above 4294967295, the largest unsigned 32-bit value.
    const char* const reasons[][2] = {
        {"report", "no arguments"},
        {"report FILE --left 1 --right 2", "no output"},
        {"report FILE --left 1 --right 2 --output OUT.txt", "not a PDF"},
        {"report FILE --left 1 --right 3 --output OUT", "no building 3"},
        {"report FILE --left 0 --right 2 --output OUT", "positions count from 1"},
        {"report FILE --left 2 --right 2 --output OUT", "a building against itself"},
        {"report FILE --left 1 --right 2 --price abc --output OUT", "a price without digits"},
        {"report FILE --left 1 --right 2 --price 99999999999 --output OUT", "a price beyond 32 bits"},
        {"report FILE --left one --right 2 --output OUT", "a position that is no number"},
        {"graph FILE --output PIC", "no building"},
        {"graph FILE --building 3 --output PIC", "no building 3"},
        {"graph FILE --building 1 --output OUT.jpg", "neither PNG nor SVG"},
        {"graph FILE --building 1 --size 0x10 --output PIC", "no width"},
        {"graph FILE --building 1 --size 10 --output PIC", "no height"},
        {"graph FILE --building 1 --size 9000x10 --output PIC", "wider than 8192"},
        {"graph FILE --building 1 --size -5x10 --output PIC", "a negative width"},
    };
    for (const auto& [pattern, reason] : reasons) {
        std::string arguments = pattern;
        // OUT.jpg has to be replaced before OUT, since \b also matches in front of a dot: the
        // other way round it would become out.pdf.jpg and not out.png.jpg. The s suffixes give
        // every pair the same type, which the braced list needs.
        for (const auto& [from, to] : {std::pair{"FILE"s, kWorked}, std::pair{"OUT.txt"s, out + ".txt"},
                 std::pair{"OUT.jpg"s, pic + ".jpg"}, std::pair{"OUT"s, out}, std::pair{"PIC"s, pic}})
            arguments = std::regex_replace(arguments, std::regex("\\b" + from + "\\b"), to);
        const Outcome run = Cli(arguments);
        EXPECT_EQ(run.status, 2) << reason << ": " << arguments << "\n" << run.output;
    }
    // A refused command must not have created its output, not even an empty file.
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_FALSE(std::filesystem::exists(pic));
}

TEST_F(PaintingCommands, UnreadableFilesGiveTheSystemsMessageAndStatusOne)
{
    // One figure of a class named "NSRecX" (see the dump test): refused at byte 8.
    const auto damaged = m_dir / "damaged.kbr";
    // The s suffix keeps the literal's full length; as a plain C string it would end at the first
    // zero byte.
    std::ofstream(damaged, std::ios::binary) << "\x01\x00\xFF\xFF\x01\x00\x06\x00NSRecX"s;
    const auto missing = m_dir / "missing.kbr";
    const std::string out = (m_dir / "out.pdf").string();
    for (const std::string& command : {"report " + damaged.string() + " --left 1 --right 2 --output " + out,
             "graph " + damaged.string() + " --building 1 --output " + (m_dir / "out.png").string()}) {
        const Outcome run = Cli(command);
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_THAT(run.output, HasSubstr("予期しないﾌｧｲﾙ形式です。")) << command;
    }
    for (const std::string& command : {"report " + missing.string() + " --left 1 --right 2 --output " + out,
             "graph " + missing.string() + " --building 1 --output " + (m_dir / "out.svg").string()}) {
        const Outcome run = Cli(command);
        EXPECT_EQ(run.status, 1) << command;
        // The expected wording is taken from strerror, as it belongs to the system and may differ
        // between platforms.
        EXPECT_THAT(run.output, HasSubstr(std::strerror(ENOENT))) << command;
    }
    // An output that cannot be written: the system's reason, and nothing left behind.
    const auto nowhere = m_dir / "no-such-folder";
    for (const std::string& command :
        {"report " + kWorked + " --left 1 --right 2 --output " + (nowhere / "r.pdf").string(),
            "graph " + kWorked + " --building 1 --output " + (nowhere / "g.png").string()}) {
        const Outcome run = Cli(command);
        EXPECT_EQ(run.status, 1) << command;
        // The message has to name the folder, so the user can see which path failed.
        EXPECT_THAT(run.output, HasSubstr(nowhere.string())) << command;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    // The missing folder must not be created as a side effect of trying to write into it.
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

#endif
