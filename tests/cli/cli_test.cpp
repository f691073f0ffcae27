/*
 * Exercises the commands of quorvel-cli at two levels. Some tests call the Run functions
 * in-process with string streams and compare status, output and written files; others start the
 * built program through RunProgram, which also covers argument parsing and the real exit status.
 * Every test gets its own empty folder from the fixture, and samples are copied into it before a
 * command writes to them. Several tests go full circle, writing a document, reading it back and
 * comparing bytes or fields, so that a loss on either side shows.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/commands.h"
#include "cli/json_document.h"
#include "core/document/kuoberu_doc.h"
#include "support/shell_run.h"
#include "support/worked_example.h"

using namespace quorvel;
using namespace quorvel::cli;
using testing::HasSubstr;
using namespace std::string_literals;

namespace {

const std::string kSamples = QUORVEL_SAMPLES;

// googletest builds a new fixture object for each test, so the streams start empty, but within one
// test they keep adding up. A check on exact output after an earlier call therefore needs a stream
// of its own.
class Cli : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests apart when several run at once as separate
        // processes.
        m_dir = std::filesystem::temp_directory_path() /
            ("quorvel-cli-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and a reused process id could find its
        // files here.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    // The temporary stream closes at the end of its statement, so the content is written out
    // before the path is returned. A subfolder in the name must exist already.
    std::string Write(const std::string& name, const std::string& content) const
    {
        std::ofstream(Path(name), std::ios::binary) << content;
        return Path(name);
    }

    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Runs the real program; returns its exit status and what it printed.
    static int RunProgram(const std::string& arguments, std::string* output = nullptr)
    {
        return test_shell::RunProgram(QUORVEL_CLI, arguments, output);
    }

    std::filesystem::path m_dir;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

// What the command prints: the efficiency text and a line.
const std::string kWorkedEfficiency = std::string(worked_example::kEfficiencyText) + "\n";

} // namespace

TEST_F(Cli, CompareGivesTheWindowsTextsForTheWorkedExample)
{
    ASSERT_EQ(RunCompare(kSamples + "/two-buildings.kbr", 1, 2, "10000000", m_out, m_err), kExitOk) << m_err.str();
    // kWorkedEfficiency already ends its line, so the added newline makes the blank line between
    // the two texts.
    EXPECT_EQ(m_out.str(), kWorkedEfficiency + "\n" + std::string(worked_example::kLandPriceText) + "\n");

    std::ostringstream swapped;
    ASSERT_EQ(RunCompare(kSamples + "/two-buildings.kbr", 2, 1, "10000000", swapped, m_err), kExitOk);
    EXPECT_THAT(swapped.str(), HasSubstr("\n" + std::string(worked_example::kSwappedLandPriceText) + "\n"));
}

TEST_F(Cli, CompareReadsThePriceLikeThePriceBoxAndRefusesTheSameEntryTwice)
{
    std::ostringstream typed;
    // Reading stops at the first character that is no digit, so this is a price of 12, not a
    // refusal.
    ASSERT_EQ(RunCompare(kSamples + "/two-buildings.kbr", 1, 2, "12abc", typed, m_err), kExitOk);
    EXPECT_THAT(typed.str(), HasSubstr("によって 4 円、損を")); // 12 * 0.6 * (1 - 0.395) = 4.35

    // A price the window refuses is a bad argument: its message, status 2, and nothing printed.
    const struct {
        // With no number at the start the message asks for a price. A number below 1 or above
        // 2147483647 gets the range message instead, and 99999999999 shows that a value too large
        // for a 32-bit int is reported rather than wrapped.
        const char* typed;
        std::string said;
    } refused[] = {{"", "地所価格を入力して下さい。"}, {"abc", "地所価格を入力して下さい。"},
        {"-500", "地所価格は 1 から 2147483647 までの整数で入力してください。"},
        {"-100000000", "地所価格は 1 から 2147483647 までの整数で入力してください。"},
        {"99999999999", "地所価格は 1 から 2147483647 までの整数で入力してください。"}};
    for (const auto& price : refused) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunCompare(kSamples + "/two-buildings.kbr", 1, 2, price.typed, out, err), kExitUsage) << price.typed;
        EXPECT_EQ(out.str(), "") << price.typed;
        EXPECT_EQ(err.str(), "quorvel-cli: --price \"" + std::string(price.typed) + "\": " + price.said + "\n");
    }

    std::ostringstream same;
    ASSERT_EQ(RunCompare(kSamples + "/two-buildings.kbr", 2, 2, "500", same, m_err), kExitOk);
    // Not an error for the command: the status is still kExitOk and the message stands once in
    // place of each text, with the blank line between.
    EXPECT_EQ(same.str(), "異なる建造物を選択してください。\n\n異なる建造物を選択してください。\n");

    EXPECT_EQ(RunCompare(kSamples + "/two-buildings.kbr", 1, 3, std::nullopt, m_out, m_err), kExitUsage);
    EXPECT_THAT(m_err.str(), HasSubstr("2 registered buildings; 3 is not one of them"));
}

TEST_F(Cli, EvaluateRegistersTheFilesInOneRunInTheOrderGiven)
{
    ASSERT_EQ(
        RunEvaluate({kSamples + "/first-building.kbr", kSamples + "/second-building.kbr"}, m_out, m_err), kExitOk);
    const Json buildings = Json::parse(m_out.str());
    ASSERT_EQ(buildings.size(), 2u);
    EXPECT_EQ(buildings[0]["name"], "first-building");
    EXPECT_FALSE(buildings[0].contains("figures"));
    EXPECT_EQ(buildings[0]["reflectionValue"].get<float>(), 5000.0f);
    EXPECT_EQ(buildings[1]["reflectionValue"].get<float>(), 32000.0f);
    EXPECT_EQ(buildings[1]["results"][0]["normWavelength"].get<float>(), 2.0f);

    // The sample's stored buildings are exactly what one run computes.
    std::ostringstream dump;
    ASSERT_EQ(RunDump(kSamples + "/two-buildings.kbr", dump, m_err), kExitOk);
    const Json stored = Json::parse(dump.str())["buildings"];
    for (std::size_t i = 0; i < 2; ++i) {
        Json computed = buildings[i];
        Json expected = stored[i];
        // Only the dump carries figures, and evaluate takes its names from the files. With both
        // evened out, every other field has to match exactly.
        expected.erase("figures");
        computed["name"] = expected["name"];
        EXPECT_EQ(computed, expected) << i;
    }

    // In the other order the wider building fixes the normaliser at 200.
    std::ostringstream reversed;
    ASSERT_EQ(
        RunEvaluate({kSamples + "/second-building.kbr", kSamples + "/first-building.kbr"}, reversed, m_err), kExitOk);
    const Json other = Json::parse(reversed.str());
    // Both values are a quarter of those above: 32000 becomes 8000 and 5000 becomes 1250. The
    // first file of a run sets the scale for the rest, so the order is part of the result. A
    // normaliser left over from the earlier run would give 32000 and 5000 again.
    EXPECT_EQ(other[0]["reflectionValue"].get<float>(), 8000.0f);
    EXPECT_EQ(other[1]["reflectionValue"].get<float>(), 1250.0f);
}

TEST_F(Cli, DumpAndFromJsonAreInverses)
{
    for (const char* sample : {"two-buildings.kbr", "first-building.kbr"}) {
        std::ostringstream dump;
        ASSERT_EQ(RunDump(kSamples + "/" + sample, dump, m_err), kExitOk);
        const std::string json = Write("doc.json", dump.str());
        ASSERT_EQ(RunFromJson(json, Path("back.kbr"), m_out, m_err), kExitOk) << m_err.str();
        // A field missing from the dump could come back only as its default, and the byte
        // comparison shows it wherever the sample holds something else.
        EXPECT_EQ(ReadAll(Path("back.kbr")), ReadAll(kSamples + "/" + sample)) << sample;
    }
}

TEST_F(Cli, DumpAndFromJsonCarryThePlacedPhotographs)
{
    std::filesystem::create_directories(m_dir / "photos");
    // Plain text is enough: the conversion succeeds without a real picture, so width and height
    // are taken from the description and not from the file.
    Write("photos/front.jpg", "a photograph");
    // The document's photograph by a path relative to where the document goes; the building's absolute.
    const std::string json = Write("placed.json",
        R"({
  "figures": [{"class": "NSRect", "bounds": [10, 20, 30, 40]}],
  "photograph": {"path": "photos/front.jpg", "width": 4032, "height": 3024, "box": [10, 10.5, 890, 670.25],
                 "focalPx": 3180.5, "focalSource": "exif35mm", "pitchDegrees": 12.5},
  "buildings": [{"name": "A", "figures": [{"class": "NSRect", "bounds": [10, 20, 30, 40]}],
                 "photograph": {"path": ")" +
            Path("photos/front.jpg") + R"(", "width": 640, "height": 480,
                                "box": [-5, 0, 635, 480], "focalPx": 600, "focalSource": "user"}},
                {"name": "B"}]
})");
    ASSERT_EQ(RunFromJson(json, Path("placed.kbr"), m_out, m_err), kExitOk) << m_err.str();
    std::ostringstream dump;
    ASSERT_EQ(RunDump(Path("placed.kbr"), dump, m_err), kExitOk);
    const Json back = Json::parse(dump.str());
    // The relative path comes back absolute. Comparing the whole object also fails on a key too
    // many or too few.
    EXPECT_EQ(back["photograph"], Json::parse(R"({"path": ")" + Path("photos/front.jpg") + R"(", "width": 4032,
        "height": 3024, "box": [10, 10.5, 890, 670.25], "focalPx": 3180.5, "focalSource": "exif35mm",
        "pitchDegrees": 12.5})"));
    EXPECT_EQ(back["buildings"][0]["photograph"]["box"], Json::parse("[-5, 0, 635, 480]"));
    EXPECT_EQ(back["buildings"][0]["photograph"]["focalSource"], "user");
    EXPECT_FALSE(back["buildings"][1].contains("photograph"));
    // And back again: the same file.
    ASSERT_EQ(RunFromJson(Write("back.json", dump.str()), Path("back.kbr"), m_out, m_err), kExitOk) << m_err.str();
    // The second file was made from absolute paths only, the first from a relative and an absolute
    // one, so what is stored does not depend on how the path was written.
    EXPECT_EQ(ReadAll(Path("back.kbr")), ReadAll(Path("placed.kbr")));

    // What no placement can be is refused, naming where.
    const struct {
        // Each row breaks one rule of an otherwise acceptable photograph. In the second, box [5,
        // 0, 1, 1] has its right edge to the left of its left edge; a pitch of 90 is already
        // refused, while 12.5 passed above.
        const char* photograph;
        const char* says;
    } refused[] = {
        {R"({"path": "a.jpg", "width": 0, "height": 3, "box": [0, 0, 1, 1]})", "photograph.width"},
        {R"({"path": "a.jpg", "width": 4, "height": 3, "box": [5, 0, 1, 1]})", "photograph.box"},
        {R"({"path": "a.jpg", "width": 4, "height": 3})", "expected \"box\""},
        {R"({"path": "a.jpg", "width": 4, "height": 3, "box": [0, 0, 4, 3], "focalPx": -1})", "photograph.focalPx"},
        {R"({"path": "a.jpg", "width": 4, "height": 3, "box": [0, 0, 4, 3], "focalSource": "guess"})",
            "photograph.focalSource"},
        {R"({"path": "a.jpg", "width": 4, "height": 3, "box": [0, 0, 4, 3], "pitchDegrees": 90})",
            "photograph.pitchDegrees"},
        {R"({"path": "", "width": 4, "height": 3, "box": [0, 0, 4, 3]})", "photograph.path"},
    };
    for (const auto& c : refused) {
        std::ostringstream err;
        const std::string bad = Write("bad.json", std::string(R"({"photograph": )") + c.photograph + "}");
        EXPECT_EQ(RunFromJson(bad, Path("bad.kbr"), m_out, err), kExitFailure) << c.photograph;
        EXPECT_THAT(err.str(), HasSubstr(c.says)) << c.photograph;
    }
}

TEST_F(Cli, FromJsonKeepsOddStoredValuesAndFillsInWhatIsLeftOut)
{
    // The first figure's bounds have left beyond right and its element size has a negative part,
    // and both are legal in a stored figure. The second figure gives only its class, to show the
    // defaults.
    const std::string json = Write("odd.json", R"({"figures":[
        {"class":"NSKyomeiRect","bounds":[50,40,10,20],"count":1,"elementSize":[0,0,-3,7],"spacing":0.1,
         "curvature":4,"verticalTilt":1e-7},
        {"class":"NSRect"}]})");
    ASSERT_EQ(RunFromJson(json, Path("odd.kbr"), m_out, m_err), kExitOk) << m_err.str();
    CKuoberuDoc doc;
    ASSERT_TRUE(doc.LoadFromFile(Path("odd.kbr")).Ok());
    ASSERT_EQ(doc.GetFigureCount(), 2);
    std::ostringstream dump;
    ASSERT_EQ(RunDump(Path("odd.kbr"), dump, m_err), kExitOk);
    const Json back = Json::parse(dump.str());
    const Json& group = back["figures"][0];
    EXPECT_EQ(group["bounds"], Json::parse("[50,40,10,20]")); // not normalised
    EXPECT_EQ(group["count"], 1);
    EXPECT_EQ(group["spacing"].get<float>(), 0.1f);
    EXPECT_EQ(group["curvature"], 4);
    EXPECT_EQ(group["lineColor"], 0x0000FF00u); // the curvature alone does not recolour
    EXPECT_EQ(group["verticalTilt"].get<float>(), 1e-7f);
    EXPECT_EQ(group["typeName"], "NSKyomeiRect");
    const Json& plain = back["figures"][1];
    EXPECT_EQ(plain["brightness"], 1);
    EXPECT_EQ(plain["handleSize"], 3);
    EXPECT_EQ(plain["typeName"], "NSRect");
    // Floats print in their shortest exact form.
    EXPECT_THAT(dump.str(), HasSubstr("\"spacing\": 0.1\n"));
}

TEST_F(Cli, FromJsonRefusesWhatCannotBecomeADocument)
{
    struct Case {
        // 4294967296 is 2^32, one more than 32 bits can hold. 1e39 fits a double but not a float,
        // whose largest value is about 3.4e38. The name with an emoji is refused because the
        // document's text encoding has no code for it.
        const char* json;
        const char* says;
    } const cases[] = {
        {R"({"figures":[{"class":"NSCircle"}]})", "neither \"NSRect\" nor \"NSKyomeiRect\""},
        {R"({"figures":[{"class":"NSRect","typeName":"NSKyomeiRect"}]})", "must be \"NSRect\""},
        {R"({"figures":[{"class":"NSRect","brightness":4294967296}]})", "brightness"},
        {R"({"figures":[{"class":"NSRect","bounds":[1,2,3]}]})", "bounds"},
        {R"({"figures":[{"class":"NSRect","colour":3}]})", "unknown key \"colour\""},
        {R"({"buildings":[{"name":"😀"}]})", "cannot hold"},
        {R"({"buildings":[{"attributeSum":1e39}]})", "number overflow"},
        {R"({"figures":[)", "not a document description"},
        {R"([1,2])", "expected an object"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        const std::string json = Write("bad.json", c.json);
        EXPECT_EQ(RunFromJson(json, Path("bad.kbr"), m_out, err), kExitFailure) << c.json;
        EXPECT_THAT(err.str(), HasSubstr(c.says)) << c.json;
        // A refusal must leave no file behind. The rows share one target, so a file left by one
        // would also fail the rows after it.
        EXPECT_FALSE(std::filesystem::exists(Path("bad.kbr"))) << c.json;
    }
}

TEST_F(Cli, RegisterAddsABuildingUnderTheDefaultOrAGivenName)
{
    const std::string copy = Path("house.kbr");
    std::filesystem::copy_file(kSamples + "/two-buildings.kbr", copy);
    // Without an output path the input itself is rewritten, so copy now holds three buildings.
    ASSERT_EQ(RunRegister(copy, std::nullopt, std::nullopt, m_out, m_err), kExitOk) << m_err.str();
    // Reads those three and writes four to out.kbr; copy keeps three, as checked below.
    ASSERT_EQ(RunRegister(copy, std::string("東側の案"), Path("out.kbr"), m_out, m_err), kExitOk) << m_err.str();

    CKuoberuDoc doc;
    ASSERT_TRUE(doc.LoadFromFile(copy).Ok());
    ASSERT_EQ(doc.GetRegisteredCount(), 3);
    // GetName returns the stored bytes, not UTF-8. The default name ends in the new building's
    // number, 3 here.
    EXPECT_EQ(doc.GetRegistered()[2]->GetName(), "\x8C\x9A\x91\xA2\x95\xA8\x33"); // 建造物3
    // A fresh run: this building's own widest figure becomes the normaliser.
    EXPECT_EQ(doc.GetRegistered()[2]->GetReflectionValue(), 8000.0f);

    ASSERT_TRUE(doc.LoadFromFile(Path("out.kbr")).Ok());
    ASSERT_EQ(doc.GetRegisteredCount(), 4);
    EXPECT_EQ(doc.GetRegistered()[3]->GetName(), "\x93\x8C\x91\xA4\x82\xCC\x88\xC4"); // 東側の案
}

// The commands that write a document write the file a symbolic link points to and keep the link.
TEST_F(Cli, WritingThroughALinkKeepsTheLink)
{
    std::filesystem::create_directories(Path("files"));
    const std::string house = Path("files/house.kbr");
    std::filesystem::copy_file(kSamples + "/first-building.kbr", house);
    std::filesystem::create_symlink("files/house.kbr", Path("link.kbr"));
    CKuoberuDoc doc;
    ASSERT_TRUE(doc.LoadFromFile(house).Ok());
    const int before = doc.GetRegisteredCount();

    ASSERT_EQ(RunRegister(Path("link.kbr"), std::nullopt, std::nullopt, m_out, m_err), kExitOk) << m_err.str();
    // Saving by renaming a new file over the path would leave a plain file here, and read_symlink
    // would throw.
    EXPECT_EQ(std::filesystem::read_symlink(Path("link.kbr")), "files/house.kbr");
    ASSERT_TRUE(doc.LoadFromFile(house).Ok());
    EXPECT_EQ(doc.GetRegisteredCount(), before + 1);

    const std::string json = Write("doc.json", R"({"figures":[{"class":"NSRect"}]})");
    std::string output;
    ASSERT_EQ(RunProgram("from-json " + json + " " + Path("link.kbr"), &output), kExitOk) << output;
    EXPECT_EQ(std::filesystem::read_symlink(Path("link.kbr")), "files/house.kbr");
    ASSERT_TRUE(doc.LoadFromFile(house).Ok());
    EXPECT_EQ(doc.GetFigureCount(), 1);
    EXPECT_EQ(doc.GetRegisteredCount(), 0);
}

TEST_F(Cli, RegisterRefusesLongNamesAndEmptyDocumentsWithoutWriting)
{
    const std::string empty = Write("empty.kbr", std::string(4, '\0'));
    EXPECT_EQ(RunRegister(empty, std::nullopt, std::nullopt, m_out, m_err), kExitFailure);
    EXPECT_THAT(m_err.str(), HasSubstr("no figures"));
    EXPECT_EQ(ReadAll(empty), std::string(4, '\0'));

    const std::string copy = Path("house.kbr");
    std::filesystem::copy_file(kSamples + "/first-building.kbr", copy);
    std::ostringstream err;
    // Eleven double-byte characters are 22 bytes; twenty single-byte ones are fine.
    EXPECT_EQ(RunRegister(copy, std::string("建造物建造物建造物建造"), std::nullopt, m_out, err), kExitUsage);
    // The limit counts stored bytes although the message speaks of characters: eleven would pass a
    // limit of 20 characters. A bad name is a bad argument, hence kExitUsage.
    EXPECT_THAT(err.str(), HasSubstr("20 文字以内で入力してください。"));
    EXPECT_EQ(ReadAll(copy), ReadAll(kSamples + "/first-building.kbr"));
    // Exactly 20 bytes is accepted. This call writes to copy, so it comes after the check that
    // copy is unchanged.
    EXPECT_EQ(RunRegister(copy, std::string(20, 'a'), std::nullopt, m_out, err), kExitOk);
}

TEST_F(Cli, UnreadableFilesGiveTheProgramsMessageAndStatusOne)
{
    // One figure of a class named "NSRecX": count, new-class tag, schema 1, name length 6, the name
    // from byte 8. Written with its length, zero bytes and all.
    const std::string bytes = "\x01\x00\xFF\xFF\x01\x00\x06\x00NSRecX"s;
    // Two bytes each for count, tag, schema and length, then six for the name. Without the s
    // suffix the string would end at its first zero byte, one byte long.
    ASSERT_EQ(bytes.size(), 14u);
    const std::string damaged = Write("damaged.kbr", bytes);
    ASSERT_EQ(ReadAll(damaged), bytes);
    std::string output;
    EXPECT_EQ(RunProgram("dump " + damaged, &output), 1);
    EXPECT_THAT(output, HasSubstr("予期しないﾌｧｲﾙ形式です。"));
    EXPECT_THAT(output, HasSubstr("unknown class name \"NSRecX\", byte 8"));
    EXPECT_EQ(RunProgram("compare " + Path("missing.kbr") + " --left 1 --right 2", &output), 1);
    EXPECT_THAT(output, HasSubstr(std::strerror(ENOENT)));
}

// Whatever follows the registered list is not part of the document: every command reads the file
// as if it ended there.
TEST_F(Cli, BytesAfterTheRegisteredListChangeNoCommand)
{
    const std::string sample = ReadAll(kSamples + "/two-buildings.kbr");
    // ReadAll gives an empty string for a file it cannot open, and the comparisons below would
    // then prove nothing about the sample.
    ASSERT_FALSE(sample.empty());
    // The same name in two folders, since evaluate names each building after its file.
    std::filesystem::create_directories(m_dir / "clean");
    std::filesystem::create_directories(m_dir / "trailing");
    const std::string clean = Write("clean/house.kbr", sample);
    // The s suffix keeps the zero bytes. The tail imitates the new-class tag and schema number of
    // the test above, so a reader that went on would find something that looks like data.
    const std::string trailing = Write("trailing/house.kbr", sample + "\0\xFF\xFF\x01\x00 and more"s);

    for (const char* command : {"dump", "evaluate", "compare"}) {
        std::ostringstream cleanOut;
        std::ostringstream trailingOut;
        std::ostringstream err;
        const auto run = [&](const std::string& path, std::ostream& out) {
            if (std::string(command) == "dump")
                return RunDump(path, out, err);
            if (std::string(command) == "evaluate")
                return RunEvaluate({path}, out, err);
            return RunCompare(path, 1, 2, "10000000", out, err);
        };
        ASSERT_EQ(run(clean, cleanOut), kExitOk) << command << ": " << err.str();
        ASSERT_EQ(run(trailing, trailingOut), kExitOk) << command << ": " << err.str();
        // Two empty outputs would be equal too.
        EXPECT_FALSE(cleanOut.str().empty()) << command;
        EXPECT_EQ(trailingOut.str(), cleanOut.str()) << command;
    }

    // Register writes the document it read plus the new building: the extra bytes are not kept.
    ASSERT_EQ(RunRegister(clean, std::nullopt, Path("clean/out.kbr"), m_out, m_err), kExitOk) << m_err.str();
    ASSERT_EQ(RunRegister(trailing, std::nullopt, Path("trailing/out.kbr"), m_out, m_err), kExitOk) << m_err.str();
    EXPECT_EQ(ReadAll(Path("trailing/out.kbr")), ReadAll(Path("clean/out.kbr")));
    // Equal files could also mean that nothing was added to either; the larger size rules that
    // out.
    EXPECT_GT(ReadAll(Path("clean/out.kbr")).size(), sample.size());

    // The program itself, end to end.
    std::string output;
    EXPECT_EQ(RunProgram("compare " + trailing + " --left 1 --right 2 --price 10000000", &output), 0) << output;
    EXPECT_THAT(output, HasSubstr("3628291 円、損をすることになります"));
}

TEST_F(Cli, BadArgumentsExitWithStatusTwo)
{
    // Among these are an unknown command, a missing option and a building number that is no
    // number. Status 2 and not 1 shows that the arguments are checked before x is looked for.
    for (const char* arguments : {"", "dump", "frobnicate x", "compare x --left 1", "compare x --left one --right 2"})
        EXPECT_EQ(RunProgram(arguments), 2) << arguments;
    std::string output;
    EXPECT_EQ(RunProgram("compare " + kSamples + "/two-buildings.kbr --left 1 --right 2 --price 10000000", &output), 0);
    EXPECT_THAT(output, HasSubstr("3628291 円、損をすることになります"));
    EXPECT_EQ(RunProgram("--help"), 0);
}

// The version of project() in CMakeLists.txt: the About box's and the package's.
TEST_F(Cli, VersionIsTheProgramsVersion)
{
    std::string output;
    EXPECT_EQ(RunProgram("--version", &output), 0);
    // The full output is compared, so this text has to change together with the project version.
    EXPECT_EQ(output, "quorvel-cli 2.0.6\n");
}

TEST_F(Cli, ImageInfoIsOneOfTheProgramsCommands)
{
    std::string output;
    EXPECT_EQ(
        RunProgram("image-info " + std::string(QUORVEL_IMAGES) + "/png_rgb.png --png " + Path("out.png"), &output), 0)
        << output;
    EXPECT_EQ(output, "PNG 5x3\n");
    EXPECT_TRUE(std::filesystem::exists(Path("out.png")));
    // A file that is no picture is a failure, status 1; leaving the file out is bad usage, status
    // 2.
    const std::string text = Write("notes.txt", "not a picture");
    EXPECT_EQ(RunProgram("image-info " + text, &output), 1);
    EXPECT_EQ(RunProgram("image-info", &output), 2);
}
