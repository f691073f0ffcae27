// The comparison window's report, the note on buildings registered under different normalisers, and
// the graph window's pictures. The worked example is samples/two-buildings.kbr: 建造物1 (one line,
// normalised wavelength 1, reflection value 5000) and 建造物2 (normalised wavelength 2, 32000).
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "core/model/cp932.h"
#include "gui/evaluation/land_price_result_dlg.h"
#include "gui/evaluation/result_command.h"
#include "gui/evaluation/spectrum_dlg.h"
#include "support/dialog_font.h"
#include "support/fake_tool_environment.h"
#include "support/pdf_text.h"
#include "support/scripted_tool_prompts.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::FakeToolEnvironment;
using quorvel::gui::testing::PdfPage;
using quorvel::gui::testing::PdfPageCount;
using quorvel::gui::testing::PdfText;
using quorvel::gui::testing::Squeezed;

namespace {

const QString kWorkedExample = QStringLiteral(QUORVEL_SAMPLES "/two-buildings.kbr");
const QString kWarning =
    QStringLiteral("注意: この2つの建造物は異なる基準で登録されているため、比較結果は正確ではありません。"
                   "同じ実行中に登録し直してください。");
const QStringList kWorkedEfficiencyLines{QStringLiteral("建造物1 のクオベル効率を 1 とすると"),
    QStringLiteral("建造物2 のクオベル効率は 6.400 です。つまり、"),
    QStringLiteral("クオベル効率により圧迫感が増加しています。このため、"),
    QStringLiteral("建造物2 は 建造物1 にくらべ 0.629 倍遠くに見える事になります"),
    QStringLiteral("( つまり、圧迫感が増えた分だけ近く見えます。)"),
    QStringLiteral("同様に建物の前の敷地面積も見かけ上 0.395 倍広く感じられる事になります"),
    QStringLiteral("( つまり、圧迫感が増えた分だけ狭く見えます。)")};

// A document whose two buildings were registered in different runs, made as a user would make it:
// 東の案 (100 wide, alone in its run: normaliser 100) and 西の案 (200 wide, alone in another run:
// normaliser 200, so its normalised wavelength is 1, not 2).
QString DifferentRunsDocument(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("different-runs.kbr"));
    const int status = QProcess::execute(QStringLiteral(QUORVEL_CLI),
        {QStringLiteral("from-json"), QStringLiteral(QUORVEL_TEST_DATA "/different-runs.json"), path});
    return status == 0 ? path : QString();
}

// The comparison window as the result command opens it, over a stand-in view.
struct Comparison {
    Comparison()
    {
        env.owner = &owner;
        env.doc.AddFigure(quorvel::gui::testing::MakeRect(0, 0, 10, 10));
    }
    bool Open(const QString& path)
    {
        if (!env.doc.LoadFromFile(path.toStdString()).Ok())
            return false;
        CResultCommand(env).Start();
        window = owner.findChild<CLandPriceResultDlg*>();
        return window != nullptr;
    }
    QPushButton* Button(const char* name) const { return window->findChild<QPushButton*>(QLatin1String(name)); }
    QLabel* Label(const char* name) const { return window->findChild<QLabel*>(QLatin1String(name)); }
    void Click(const char* name) const { QTest::mouseClick(Button(name), Qt::LeftButton); }
    void Convert(const QString& price) const
    {
        window->findChild<QLineEdit*>(QStringLiteral("price1010"))->setText(price);
        Click("convert1055");
    }
    // Saves the report to `path` through the window's button.
    void SaveReport(const QString& path)
    {
        env.prompts.reportPathAnswers.push_back(path);
        Click("saveReport");
    }

    QWidget owner;
    FakeToolEnvironment env;
    QPointer<CLandPriceResultDlg> window;
};

// How many pixels of the page are close to `colour`.
int PixelsLike(const QImage& page, QColor colour)
{
    int count = 0;
    for (int y = 0; y < page.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = row[x];
            if (std::abs(qRed(p) - colour.red()) < 24 && std::abs(qGreen(p) - colour.green()) < 24 &&
                std::abs(qBlue(p) - colour.blue()) < 24)
                ++count;
        }
    }
    return count;
}

// The graph window of one registered building, as its button opens it.
CSpectrumDlg* OpenGraph(const CKuoberuDoc& doc, int position, QWidget* owner, ToolPrompts* prompts)
{
    CSpectrumDlg* graph = CSpectrumDlg::Open(*doc.GetRegistered()[position], owner);
    graph->SetPrompts(prompts);
    return graph;
}

} // namespace

class EvaluationReportTest : public QObject {
    Q_OBJECT
private slots:
    void reportButtonAndNoteLieBelowTheTemplate();
    void reportHoldsNamesValuesAndTexts();
    void reportShowsThePhotographBehindTheFigures();
    void reportNamesTheDocumentInTheProposedFileName();
    void cancelAndFailuresWriteNothing();
    void sameEntryOnBothSidesAsksForNothing();
    void noteAppearsForBuildingsOfDifferentRuns();

    void graphContextMenuSavesAPicture();
    void pngIsTheWindowsOwnPaint();
    void svgHoldsTheYellowPath();
    void picturesOfOtherFormatsAreRefused();
};

void EvaluationReportTest::reportButtonAndNoteLieBelowTheTemplate()
{
    QUORVEL_REQUIRE_DIALOG_FONT();
    Comparison c;
    QVERIFY(c.Open(kWorkedExample));
    // Units of 1.77306 x 1.61328 px. The template's 271 units and 38 more: 309 x 1.61328 = 498.5.
    QCOMPARE(c.window->size(), QSize(466, 499));
    // The template's last row stays put: the graph buttons at (7, 250) 122 x 14 and (134, 250).
    QCOMPARE(c.Button("graph1066")->geometry(), QRect(12, 403, 216, 23));
    QCOMPARE(c.Button("graph1067")->geometry(), QRect(238, 403, 216, 23));
    // "レポート保存" one row below them, (7, 268) 249 x 14: y 432.36, width 441.49, height 22.59.
    QCOMPARE(c.Button("saveReport")->geometry(), QRect(12, 432, 441, 23));
    QCOMPARE(c.Button("saveReport")->text(), QStringLiteral("レポート保存"));
    // The note below that, (7, 286) 249 x 18, red, empty until a comparison needs it.
    QLabel* note = c.Label("normaliserWarning");
    QCOMPARE(note->geometry(), QRect(12, 461, 441, 29));
    QVERIFY(note->text().isEmpty());
    QCOMPARE(note->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    QCOMPARE(note->accessibleDescription(), QStringLiteral("注意"));
    // The button comes last in the tab order, after the graph buttons.
    QCOMPARE(c.Button("graph1067")->nextInFocusChain(), c.Button("saveReport"));
}

void EvaluationReportTest::reportHoldsNamesValuesAndTexts()
{
    QUORVEL_REQUIRE_POPPLER();
    QTemporaryDir dir;
    Comparison c;
    QVERIFY(c.Open(kWorkedExample));
    c.Convert(QStringLiteral("10000000"));
    // A name without the extension gets it.
    c.SaveReport(dir.filePath(QStringLiteral("meeting")));
    const QString path = dir.filePath(QStringLiteral("meeting.pdf"));
    QVERIFY2(QFile::exists(path), "the report is written with .pdf added");
    QVERIFY(c.env.prompts.messages.isEmpty());
    // Only the price had been converted: the button showed the efficiency too, as the report holds it.
    QVERIFY(c.window->ResultText().startsWith(
        kWorkedEfficiencyLines[0] + QStringLiteral("\n\n") + kWorkedEfficiencyLines[1] + QStringLiteral("\n\n")));
    QCOMPARE(c.Label("result1060")->text(), c.window->ResultText());

    QCOMPARE(PdfPageCount(path), 1);
    const QString text = Squeezed(PdfText(path));
    for (const QString& expected : {QStringLiteral("建造物1"), QStringLiteral("建造物2"), QStringLiteral("5000.000000"),
             QStringLiteral("32000.000000"),
             QStringLiteral("建造物2 の場合、クオベル効率によって 3628291 円、損をすることになります")})
        QVERIFY2(text.contains(Squeezed(expected)), qPrintable(expected));
    for (const QString& line : kWorkedEfficiencyLines)
        QVERIFY2(text.contains(Squeezed(line)), qPrintable(line));
    QVERIFY(!text.contains(Squeezed(kWarning)));
    // 建造物2's spike stands at twice the axis: beyond the graph's edge, so the page says where.
    QVERIFY(text.contains(Squeezed(QStringLiteral("λ = 2.000"))));
}

void EvaluationReportTest::reportShowsThePhotographBehindTheFigures()
{
    QUORVEL_REQUIRE_POPPLER();
    QTemporaryDir dir;
    const QColor magenta(255, 0, 255);
    for (const bool withPhotograph : {false, true}) {
        Comparison c;
        if (withPhotograph) {
            QImage photograph(40, 20, QImage::Format_RGB32);
            photograph.fill(magenta);
            c.env.backdrop.photograph = photograph;
            c.env.backdrop.photographBox = QRect(0, 0, 300, 150);
        }
        QVERIFY(c.Open(kWorkedExample));
        const QString path = dir.filePath(withPhotograph ? QStringLiteral("with.pdf") : QStringLiteral("without.pdf"));
        c.SaveReport(path);
        const QImage page = PdfPage(path, 30);
        QVERIFY(!page.isNull());
        // The figures' boxes are 80 x 58 mm each: about 95 x 68 pixels at 30 dpi, mostly photograph.
        if (withPhotograph)
            QVERIFY2(PixelsLike(page, magenta) > 2 * 3000, "both boxes show the photograph");
        else
            QCOMPARE(PixelsLike(page, magenta), 0);
        // The outlines in their colour (green) either way.
        QVERIFY(PixelsLike(page, QColor(0, 255, 0)) > 0);
    }
}

void EvaluationReportTest::reportNamesTheDocumentInTheProposedFileName()
{
    QUORVEL_REQUIRE_POPPLER();
    QTemporaryDir dir;
    Comparison c;
    c.env.backdrop.documentName = QStringLiteral("駅前の計画.kbr");
    QVERIFY(c.Open(kWorkedExample));
    c.SaveReport(dir.filePath(QStringLiteral("r.pdf")));
    QCOMPARE(c.env.prompts.suggestedReports, QStringList{QStringLiteral("駅前の計画-建造物1と建造物2.pdf")});
    QVERIFY(Squeezed(PdfText(dir.filePath(QStringLiteral("r.pdf")))).contains(QStringLiteral("駅前の計画.kbr")));
}

void EvaluationReportTest::cancelAndFailuresWriteNothing()
{
    QTemporaryDir dir;
    Comparison c;
    QVERIFY(c.Open(kWorkedExample));
    c.env.prompts.reportPathAnswers.push_back(std::nullopt);
    c.Click("saveReport");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    QVERIFY(c.env.prompts.messages.isEmpty());

    // A folder that does not exist: the user is told why, with the system's reason.
    const QString nowhere = dir.filePath(QStringLiteral("missing/report.pdf"));
    c.SaveReport(nowhere);
    QCOMPARE(c.env.prompts.messages.size(), 1);
    QVERIFY(c.env.prompts.messages.front().startsWith(QStringLiteral("レポートを保存できませんでした。\n") + nowhere));
    QVERIFY(c.env.prompts.messages.front().size() > nowhere.size() + 20);
    QVERIFY(!QFile::exists(nowhere));
    QVERIFY(c.env.prompts.unanswered.isEmpty());
}

void EvaluationReportTest::sameEntryOnBothSidesAsksForNothing()
{
    Comparison c;
    QVERIFY(c.Open(kWorkedExample));
    auto* right = c.window->findChild<QComboBox*>(QStringLiteral("building1029"));
    right->setCurrentIndex(0);
    emit right->activated(0);
    c.Click("saveReport");
    QCOMPARE(c.Label("result1060")->text(), QStringLiteral("異なる建造物を選択してください。"));
    QVERIFY(c.env.prompts.suggestedReports.isEmpty());
}

void EvaluationReportTest::noteAppearsForBuildingsOfDifferentRuns()
{
    QUORVEL_REQUIRE_POPPLER();
    QTemporaryDir dir;
    const QString document = DifferentRunsDocument(dir);
    QVERIFY2(!document.isEmpty(), "quorvel-cli from-json builds the document");

    Comparison worked;
    QVERIFY(worked.Open(kWorkedExample));
    worked.Click("show1063");
    QVERIFY(worked.Label("normaliserWarning")->text().isEmpty());
    QVERIFY(worked.window->WarningText().isEmpty());

    Comparison c;
    QVERIFY(c.Open(document));
    c.Click("show1063");
    QCOMPARE(c.Label("normaliserWarning")->text(), kWarning);
    // The efficiency text itself is the window's usual one: 8000 / 5000 = 1.600.
    QVERIFY(
        c.Label("result1060")
            ->text()
            .startsWith(QStringLiteral("東の案 のクオベル効率を 1 とすると\n\n西の案 のクオベル効率は 1.600 です。")));
    QVERIFY(!c.Label("result1060")->text().contains(QStringLiteral("注意")));
    // The report carries the note too.
    c.SaveReport(dir.filePath(QStringLiteral("note.pdf")));
    QVERIFY(Squeezed(PdfText(dir.filePath(QStringLiteral("note.pdf")))).contains(Squeezed(kWarning)));

    // Comparing a building with itself says nothing of normalisers.
    auto* right = c.window->findChild<QComboBox*>(QStringLiteral("building1029"));
    right->setCurrentIndex(0);
    emit right->activated(0);
    c.Click("show1063");
    QVERIFY(c.Label("normaliserWarning")->text().isEmpty());
}

void EvaluationReportTest::graphContextMenuSavesAPicture()
{
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    QWidget owner;
    testing::ScriptedToolPrompts prompts;
    QPointer<CSpectrumDlg> graph = OpenGraph(doc, 0, &owner, &prompts);
    QCOMPARE(graph->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(graph->actions().size(), 1);
    QAction* save = graph->actions().front();
    QCOMPARE(save->text(), QStringLiteral("画像として保存…"));

    QTemporaryDir dir;
    prompts.picturePathAnswers.push_back(dir.filePath(QStringLiteral("graph")));
    save->trigger();
    QCOMPARE(prompts.suggestedPictures, QStringList{QStringLiteral("建造物1.png")});
    QVERIFY2(QFile::exists(dir.filePath(QStringLiteral("graph.png"))), "a name without an extension is a PNG");
    prompts.picturePathAnswers.push_back(std::nullopt);
    save->trigger();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    QVERIFY(prompts.messages.isEmpty());
}

void EvaluationReportTest::pngIsTheWindowsOwnPaint()
{
    // The worked example's two buildings and one with many lines of every height.
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    for (int32_t width = 5; width <= 100; width += 5)
        doc.AddFigure(quorvel::gui::testing::MakeRect(0, 0, width, width % 3 == 0 ? 90 : 7));
    QVERIFY(doc.Register("many"));
    QWidget owner;
    testing::ScriptedToolPrompts prompts;
    QTemporaryDir dir;
    for (int position = 0; position < doc.GetRegisteredCount(); ++position) {
        CSpectrumDlg* graph = OpenGraph(doc, position, &owner, &prompts);
        QVERIFY(QTest::qWaitForWindowExposed(graph));
        const QString path = dir.filePath(QStringLiteral("graph%1.png").arg(position));
        prompts.picturePathAnswers.push_back(path);
        graph->SavePicture();
        const QImage saved(path);
        const QImage shown = graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), graph->size());
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), shown);
        graph->close();
    }
}

void EvaluationReportTest::svgHoldsTheYellowPath()
{
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    QWidget owner;
    testing::ScriptedToolPrompts prompts;
    QTemporaryDir dir;
    CSpectrumDlg* graph = OpenGraph(doc, 0, &owner, &prompts);
    const QString path = dir.filePath(QStringLiteral("graph.svg"));
    prompts.picturePathAnswers.push_back(path);
    graph->SavePicture();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    const int h = graph->height();
    QVERIFY(svg.contains(QStringLiteral("width=\"%1\" height=\"%2\"").arg(graph->width()).arg(h)) ||
        svg.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(graph->width()).arg(h)));
    // The one line of 建造物1: from the origin (20, H - 20) along the baseline to its spike at 360,
    // up to H - 360 and down again, in yellow.
    const QString points = QStringLiteral("20,%1 359,%1 360,%2 361,%1").arg(h - 20).arg(h - 360);
    const QRegularExpression yellowPath(QStringLiteral("stroke=\"#ffff00\"[^<]*>\\s*<polyline[^>]*points=\"%1")
                                            .arg(QRegularExpression::escape(points)));
    QVERIFY2(yellowPath.match(svg).hasMatch(), qPrintable(svg.left(3000)));
}

void EvaluationReportTest::picturesOfOtherFormatsAreRefused()
{
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    QWidget owner;
    testing::ScriptedToolPrompts prompts;
    QTemporaryDir dir;
    CSpectrumDlg* graph = OpenGraph(doc, 1, &owner, &prompts);
    prompts.picturePathAnswers.push_back(dir.filePath(QStringLiteral("graph.jpg")));
    graph->SavePicture();
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY(prompts.messages.front().contains(QStringLiteral(".png or .svg")));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(EvaluationReportTest)
#include "evaluation_report_test.moc"
