// quorvel-cli table and chart, and the report's variants pages, run as the program.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "support/scratch_dir.h"
#include "support/shell_run.h"
#include "support/worked_example.h"

#ifdef QUORVEL_CLI_PAINTS
#include <QColor>
#include <QImage>

#include "render/variants_chart.h"
#endif

using namespace quorvel::cli;
using testing::HasSubstr;
using testing::Not;

namespace {

using quorvel::test_shell::Outcome;
using quorvel::test_shell::Shell;

// Standard output only, unless told to take the other stream too.
Outcome Cli(const std::string& arguments, bool withErrors = false)
{
    return Shell(std::string(QUORVEL_CLI) + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null"));
}

const std::string kMixedReason = "※ 印の建造物は基準の建造物と異なる基準 (別の実行) で登録されているため、"
                                 "比較結果は正確ではありません。同じ実行中に登録し直してください。";

class VariantsCommands : public testing::Test {
protected:
    // tests/data/variants.json: the worked example's two buildings and four more, worked out by hand
    // in tests/core/variants_table_test.cpp (Lower in another run).
    void SetUp() override
    {
        m_kbr = (m_dir / "variants.kbr").string();
        ASSERT_EQ(Cli("from-json " QUORVEL_TEST_DATA "/variants.json " + m_kbr).status, 0);
    }
    quorvel::test::ScratchDir m_dir;
    std::string m_kbr;
};

} // namespace

TEST_F(VariantsCommands, CsvHoldsTheHandWorkedRowsWithByteOrderMark)
{
    const Outcome run = Cli("table " + m_kbr + " --base 1 --price 10000000 --format csv");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string expected =
        "\xEF\xBB\xBF"
        "番号,建造物名,反射値,クオベル効率,見かけの距離 (倍),見かけの敷地面積 (倍),損得 (円),備考,基準の建造物,"
        "地所価格 (円)\r\n"
        "1,建造物1,5000.000000,1.000,1.000,1.000,0,基準,建造物1,10000000\r\n"
        "2,建造物2,32000.000000,6.400,0.629,0.395,-3628291,,建造物1,10000000\r\n"
        "3,Taller,20000.000000,4.000,0.707,0.500,-3000000,,建造物1,10000000\r\n"
        "4,Lower,1250.000000,0.250,1.414,2.000,6000000,※ 基準と異なる実行で登録,建造物1,10000000\r\n"
        "5,Tower,50000.000000,10.000,0.562,0.316,-4102633,,建造物1,10000000\r\n"
        "6,Empty,0.000000,,,,,Empty の反射値が 0 以下のため、"
        "クオベル効率を求めることができません。,建造物1,10000000\r\n";
    EXPECT_EQ(run.output, expected);
    // The explanation of the mark goes to the error stream, so standard output stays the table.
    EXPECT_THAT(Cli("table " + m_kbr + " --base 1 --format csv", true).output, HasSubstr(kMixedReason));
}

TEST_F(VariantsCommands, TextAndJsonShowTheSameDigits)
{
    const Outcome text = Cli("table " + m_kbr + " --base 2 --price 10000000");
    ASSERT_EQ(text.status, 0);
    // Against 建造物2, 建造物1 is the worked example swapped: 9178933 gained.
    EXPECT_THAT(text.output, HasSubstr("   1  建造物1    5000.000000         0.156"));
    EXPECT_THAT(text.output, HasSubstr("9178933"));
    EXPECT_THAT(text.output, HasSubstr("   2  建造物2   32000.000000         1.000"));
    // The header leads, each row ends at its last cell.
    EXPECT_EQ(text.output.rfind("番号  建造物名", 0), 0u) << text.output;
    EXPECT_THAT(text.output, Not(HasSubstr(" \n")));

    const Outcome json = Cli("table " + m_kbr + " --base 1 --price 10000000 --format json");
    ASSERT_EQ(json.status, 0);
    const nlohmann::json parsed = nlohmann::json::parse(json.output);
    EXPECT_EQ(parsed["base"], 1);
    EXPECT_EQ(parsed["price"], 10000000);
    ASSERT_EQ(parsed["rows"].size(), 6u);
    const auto& second = parsed["rows"][1];
    EXPECT_EQ(second["name"], "建造物2");
    EXPECT_DOUBLE_EQ(second["efficiency"].get<double>(), 6.4);
    EXPECT_DOUBLE_EQ(second["distance"].get<double>(), 0.629);
    EXPECT_DOUBLE_EQ(second["area"].get<double>(), 0.395);
    EXPECT_EQ(second["priceDifference"], -3628291);
    EXPECT_EQ(parsed["rows"][0]["base"], true);
    EXPECT_EQ(parsed["rows"][3]["mixedNormaliser"], true);
    EXPECT_TRUE(parsed["rows"][5]["efficiency"].is_null());
    // Without a price there is no price at all.
    const nlohmann::json plain = nlohmann::json::parse(Cli("table " + m_kbr + " --base 1 --format json").output);
    EXPECT_TRUE(plain["price"].is_null());
    EXPECT_FALSE(plain["rows"][0].contains("priceDifference"));
}

TEST_F(VariantsCommands, ExitsAsTheOtherCommands)
{
    const std::string damaged = (m_dir / "damaged.kbr").string();
    std::ofstream(damaged, std::ios::binary) << "not a document";
    struct Case {
        std::string arguments;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"table " + m_kbr + " --base 1", 0, "建造物1"},
        {"table " + m_kbr + " --base 6", 0, "基準"},
        {"table " + m_kbr + " --base 0", 2, "6 registered buildings; 0 is not one of them"},
        {"table " + m_kbr + " --base 7", 2, "7 is not one of them"},
        {"table " + m_kbr + " --base one", 2, "--base"},
        {"table " + m_kbr, 2, "--base is required"},
        {"table " + m_kbr + " --base 1 --format xml", 2, "--format \"xml\": give text, csv or json"},
        {"table " + m_kbr + " --base 1 --price abc", 2, "地所価格を入力して下さい。"},
        {"table " + m_kbr + " --base 1 --price 99999999999", 2,
            "地所価格は 1 から 2147483647 までの整数で入力してください。"},
        // A land price is positive: below 0 it is refused with what to type, as in the window.
        {"table " + m_kbr + " --base 1 --price=-5", 2, "--price \"-5\": 地所価格は 1 から 2147483647 まで"},
        {"table " + m_kbr + " --base 1 --price=-100000000", 2, "地所価格は 1 から 2147483647 まで"},
        {"compare " + m_kbr + " --left 1 --right 2 --price=-5", 2, "--price \"-5\": 地所価格は 1 から 2147483647 まで"},
        {"compare " + m_kbr + " --left 1 --right 2 --price 0", 2, "--price \"0\": 地所価格を入力して下さい。"},
        {"compare " + m_kbr + " --left 1 --right 2 --price 99999999999", 2, "地所価格は 1 から 2147483647 まで"},
        {"table " + damaged + " --base 1", 1, damaged},
        {"table " + (m_dir / "missing.kbr").string() + " --base 1", 1, "missing.kbr"},
        {"table --help", 0, "--format"},
#ifdef QUORVEL_CLI_PAINTS
        {"chart " + m_kbr + " --base 7 --output " + (m_dir / "c.png").string(), 2, "7 is not one of them"},
        {"chart " + m_kbr + " --base 1 --output " + (m_dir / "c.gif").string(), 2, ".png or .svg"},
        {"chart " + damaged + " --base 1 --output " + (m_dir / "c.png").string(), 1, damaged},
        {"chart " + m_kbr + " --base 1 --output " + (m_dir / "no" / "c.png").string(), 1, "c.png"},
        {"chart --help", 0, "--output"},
#endif
    };
    for (const Case& c : cases) {
        const Outcome run = Cli(c.arguments, true);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_THAT(run.output, HasSubstr(c.says)) << c.arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "c.png"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "c.gif"));
}

#ifdef QUORVEL_CLI_PAINTS

TEST_F(VariantsCommands, ChartMarksOneAndDrawsBarsToScale)
{
    const auto png = m_dir / "chart.png";
    const Outcome run = Cli("chart " + m_kbr + " --base 1 --output " + png.string(), true);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("(520x194)"));
    const QImage image(QString::fromStdString(png.string()));
    ASSERT_EQ(image.size(), QSize(520, 194));
    // By hand: names take round(520 x 0.28) = 146 pixels, the bars 520 - 16 - 146 = 358; the largest
    // efficiency, 10, times 1.1 gives a scale to 11. Six rows of (194 - 38 - 24) / 6 = 22 pixels,
    // bars 13.2 high in the middle of each.
    //   1.0 at 146 + 358 / 11 = 178.5: the red line, 2 pixels wide, covers columns 178 and 179.
    //   Taller (row 2, e = 4) ends at 146 + 358 x 4 / 11 = 276.2, from y 86.4 to 99.6.
    const auto colour = [&image](int x, int y) { return QColor(image.pixel(x, y)); };
    for (int y : {40, 62, 84, 150})
        EXPECT_EQ(colour(178, y), quorvel::render::kChartOneLine) << "y " << y;
    EXPECT_EQ(colour(179, 93), quorvel::render::kChartOneLine);
    EXPECT_EQ(colour(181, 62), quorvel::render::kChartGround);
    EXPECT_EQ(colour(150, 93), quorvel::render::kChartMoreBar);
    EXPECT_EQ(colour(275, 93), quorvel::render::kChartMoreBar);
    EXPECT_EQ(colour(278, 93), quorvel::render::kChartGround);
    EXPECT_EQ(colour(275, 85), quorvel::render::kChartGround);
    // Tower (row 4, e = 10) reaches 146 + 358 x 10 / 11 = 471.5; Lower (row 3, e = 0.25) stops at 154.1.
    EXPECT_EQ(colour(470, 137), quorvel::render::kChartMoreBar);
    EXPECT_NE(colour(160, 115), quorvel::render::kChartLessBar);
    // The base is grey up to 1.0; Empty (row 5) has no bar.
    EXPECT_EQ(colour(170, 49), quorvel::render::kChartBaseBar);
    for (int x = 150; x < 176; ++x)
        EXPECT_EQ(colour(x, 159), quorvel::render::kChartGround) << "x " << x;

    // The same painting as an SVG.
    const auto svg = m_dir / "chart.svg";
    ASSERT_EQ(Cli("chart " + m_kbr + " --base 1 --output " + svg.string()).status, 0);
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THAT(text, HasSubstr("<svg"));
    EXPECT_THAT(text, HasSubstr("Taller"));
    EXPECT_THAT(text, HasSubstr("6.400"));
}

TEST_F(VariantsCommands, ReportSetsLongNumbersWholeInTheirColumns)
{
    ASSERT_EQ(Shell("command -v pdftotext >/dev/null").status, 0) << "pdftotext is missing (poppler-utils)";
    // Ten-character names, reflection values of up to twelve digits, and at 20億 against 現状 gains
    // and losses of ten: 1200000000 gained by 壁面を明るくする改修, 1080000000 lost by the balcony.
    std::string json = R"({"figures": [], "buildings": [)";
    const std::pair<const char*, const char*> buildings[] = {{"現状", "1e9"}, {"外壁を暗い色にする案", "4e9"},
        {"壁面を明るくする改修", "2.5e8"}, {"窓を大きく開ける計画", "1e10"}, {"バルコニーを付ける案", "1e11"}};
    for (const auto& [name, value] : buildings) {
        json += std::string(json.back() == '[' ? "" : ",") + R"({"name": ")" + name + R"(", "attributeSum": )" + value +
            R"(, "spectrumMoment": 1, "reflectionValue": )" + value + R"(, "results": [], "figures": []})";
    }
    json += "]}";
    const auto source = m_dir / "long.json";
    std::ofstream(source) << json;
    const std::string kbr = (m_dir / "long.kbr").string();
    ASSERT_EQ(Cli("from-json " + source.string() + " " + kbr).status, 0);
    const auto pdf = m_dir / "long.pdf";
    ASSERT_EQ(Cli("report " + kbr + " --left 1 --right 2 --price 20億 --output " + pdf.string()).status, 0);

    // The words of the variants page with their boxes, in points.
    struct Word {
        double left, right, middle;
        std::string text;
    };
    std::vector<Word> words;
    const std::string html = Shell("pdftotext -enc UTF-8 -bbox -f 2 -l 2 '" + pdf.string() + "' -").output;
    const std::regex box(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), box); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        words.push_back({std::stod(m[1]), std::stod(m[3]), (std::stod(m[2]) + std::stod(m[4])) / 2, m[5]});
    }
    std::vector<std::string> texts;
    for (const Word& word : words)
        texts.push_back(word.text);
    for (const char* whole : {"1200000000", "-1080000000", "-820526656", "99999997952.000000", "10000000000.000000"})
        EXPECT_THAT(texts, testing::Contains(std::string(whole)));

    // A table row's cells are centred on one line and each is set inside its column, so two numbers
    // side by side keep both columns' margins between them (0.8 mm each, here at least 4 points);
    // a number running into its neighbour's column, cut at its edge, would not.
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.middle < b.middle; });
    int rows = 0;
    for (std::size_t first = 0; first < words.size();) {
        std::size_t end = first + 1;
        while (end < words.size() && words[end].middle - words[first].middle < 2.0)
            ++end;
        std::vector<Word> line(words.begin() + long(first), words.begin() + long(end));
        std::sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.left < b.left; });
        // Data rows begin with their number in the list.
        if (line.size() >= 7 && line.front().text.size() == 1 && line.front().text[0] >= '1' &&
            line.front().text[0] <= '5') {
            ++rows;
            for (std::size_t i = 1; i < line.size(); ++i)
                EXPECT_GE(line[i].left - line[i - 1].right, 4.0) << line[i - 1].text << " | " << line[i].text;
        }
        first = end;
    }
    EXPECT_EQ(rows, 5);
}

TEST_F(VariantsCommands, ReportOfMoreThanTwoBuildingsAddsTheVariantsPages)
{
    ASSERT_EQ(Shell("command -v pdftotext >/dev/null").status, 0) << "pdftotext is missing (poppler-utils)";
    const auto pdf = m_dir / "report.pdf";
    ASSERT_EQ(Cli("report " + m_kbr + " --left 3 --right 1 --price 10000000 --output " + pdf.string()).status, 0);
    std::string text = Shell("pdftotext -enc UTF-8 '" + pdf.string() + "' -").output;
    const auto pages = std::count(text.begin(), text.end(), '\f');
    // The comparison; then the table with the chart under it, as six rows leave room for it.
    EXPECT_EQ(pages, 2);
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    const std::string variants = text.substr(text.find('\f'));
    // Against building A, Taller: 建造物2 is 32000 / 20000 = 1.6; Tower 2.5.
    for (const std::string expected : {"比較一覧", "基準の建造物:Taller", "地所価格10000000円", "1.600", "2.500",
             "※基準と異なる実行で登録", "※印の建造物は基準の建造物と異なる基準"})
        EXPECT_THAT(variants, HasSubstr(expected));

    // With two buildings the report stays one page (the worked example).
    const auto two = m_dir / "two.pdf";
    ASSERT_EQ(
        Cli("report " QUORVEL_SAMPLES "/two-buildings.kbr --left 1 --right 2 --output " + two.string()).status, 0);
    const std::string twoText = Shell("pdftotext -enc UTF-8 '" + two.string() + "' -").output;
    EXPECT_EQ(std::count(twoText.begin(), twoText.end(), '\f'), 1);
    EXPECT_THAT(twoText, Not(HasSubstr("比較一覧")));

    // 40 buildings: 36 rows on the first table page, 4 on the next, and the chart, too tall for what
    // is left, on a page of its own.
    std::string json = R"({"figures": [], "buildings": [)";
    for (int i = 1; i <= 40; ++i) {
        json += std::string(i > 1 ? "," : "") + R"({"name": "V)" + std::to_string(i) + R"(", "attributeSum": )" +
            std::to_string(1000 * i) + R"(, "spectrumMoment": 1, "reflectionValue": )" + std::to_string(1000 * i) +
            R"(, "results": [], "figures": []})";
    }
    json += "]}";
    const auto many = m_dir / "many.json";
    std::ofstream(many) << json;
    const std::string manyKbr = (m_dir / "many.kbr").string();
    ASSERT_EQ(Cli("from-json " + many.string() + " " + manyKbr).status, 0);
    const auto long_ = m_dir / "long.pdf";
    ASSERT_EQ(Cli("report " + manyKbr + " --left 1 --right 2 --output " + long_.string()).status, 0);
    const std::string longText = Shell("pdftotext -enc UTF-8 '" + long_.string() + "' -").output;
    EXPECT_EQ(std::count(longText.begin(), longText.end(), '\f'), 4);
    std::vector<std::string> pageTexts;
    for (std::size_t start = 0, end; (end = longText.find('\f', start)) != std::string::npos; start = end + 1)
        pageTexts.push_back(longText.substr(start, end - start));
    ASSERT_EQ(pageTexts.size(), 4u);
    EXPECT_THAT(pageTexts[1], HasSubstr("V36"));
    EXPECT_THAT(pageTexts[1], Not(HasSubstr("V37")));
    // Against V1, V40 is 40 times as oppressive.
    EXPECT_THAT(pageTexts[2], HasSubstr("V40"));
    EXPECT_THAT(pageTexts[2], HasSubstr("40.000"));
    EXPECT_THAT(pageTexts[3], HasSubstr("クオベル効率 (基準の建造物 = 1.0)"));
}

#endif
