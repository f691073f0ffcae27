// The comparison report's 形態率: a line in each building's column, and for buildings with a camera
// a page of their 形態率図 and values, with the reference values named as the studies' proposals.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/fixed_text.h"
#include "core/evaluation/sky_diagram.h"
#include "core/evaluation/wavelength_norm.h"
#include "render/report_writer.h"
#include "render/sky_diagram_painter.h"
#include "support/pdf_text.h"
#include "support/sky_buildings.h"

using namespace quorvel;
using quorvel::gui::testing::PdfText;
using quorvel::gui::testing::Squeezed;
using test_sky::Face;
using test_sky::Photograph;

namespace {

const QString kTopEdge = QStringLiteral("写真の上端で切れています: 実際の形態率はこれより大きくなります");
const QString kEightPercent = QStringLiteral("8 %: 武井・大原の研究が提案した許容値");
const QString kFourPercent = QStringLiteral("4 %: 周囲への影響要素とされる目安として提案された値");

// Page `page` (from 1) of the PDF at `dpi`; null when it cannot be drawn.
QImage PdfPageImage(const QString& path, int page, int dpi)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess::execute(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
            QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), path,
            stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// How many pixels of `area` are `colour`, give or take a little: too little for the greys of text
// edges to pass for the disc's pale blue.
int PixelsLike(const QImage& page, const QRect& area, const QColor& colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom() && y < page.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            if (std::abs(qRed(p) - colour.red()) < 5 && std::abs(qGreen(p) - colour.green()) < 5 &&
                std::abs(qBlue(p) - colour.blue()) < 5)
                ++count;
        }
    return count;
}

// Two buildings registered as a user registers them: 北の案 over a level 500-pixel lens, with a
// tower reaching above the photograph when `tower`; 南の案, one face more, with no photograph placed,
// or, when `bothMeasured`, over a 700-pixel lens pitched up 5 degrees in a photograph placed 100
// higher, which shows the tower whole.
struct Buildings {
    Buildings(bool tower, bool bothMeasured)
    {
        SetWavelengthNorm(0.0f);
        doc.AddFigure(Face(150, 30, 450, 195));
        if (tower)
            doc.AddFigure(Face(470, -30, 520, 195));
        doc.PlacePhotograph(EditKind::OpenImage, Photograph(500.0), nullptr);
        doc.Register("\x96\x6b\x82\xcc\x88\xc4"); // 北の案
        doc.AddFigure(Face(40, 60, 120, 199));
        doc.PlacePhotograph(EditKind::OpenImage,
            bothMeasured ? std::optional(Photograph(700.0, 5.0, 0.0, -100.0)) : std::nullopt, nullptr);
        doc.Register("\x93\xec\x82\xcc\x88\xc4"); // 南の案
        SetWavelengthNorm(0.0f);
    }

    QString Write(const QTemporaryDir& dir) const
    {
        render::ReportContent content;
        content.backdrop.documentName = QStringLiteral("study.kbr");
        content.left = doc.GetRegistered()[0].get();
        content.right = doc.GetRegistered()[1].get();
        content.efficiencyText = QStringLiteral("北の案 のクオベル効率を 1 とすると");
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        const QString problem = render::WriteReport(path, content);
        return problem.isEmpty() ? path : QString();
    }

    // What the 形態率 window writes of building `i`: its lines, one a line.
    QStringList Lines(int i) const
    {
        const NSResultRecode& building = *doc.GetRegistered()[std::size_t(i)];
        QStringList lines;
        for (const SkyDiagramLine& line :
            SkyDiagramLines(MakeSkyDiagram(FormFactorInputOf(building.GetFigures(), building.GetPlacedPhotograph()))))
            lines << QString::fromStdString(line.text);
        return lines;
    }

    QString Percent(int i) const
    {
        const FormFactor& value = *doc.GetRegistered()[std::size_t(i)]->GetFormFactor();
        return (value.touchesTop ? QStringLiteral("≥ ") : QString()) +
            QString::fromStdString(FixedText(value.share.formFactor * 100.0, 2)) + QStringLiteral(" %");
    }

    CKuoberuDoc doc;
};

} // namespace

class EvaluationFormFactorReportTest : public QObject {
    Q_OBJECT
private slots:
    void aBuildingWithACameraHasItsDiagramAndValues();
    void theTopEdgeWarningGoesWithALowerBound();
    void buildingsWithoutACameraAddOneLineAndNoPage();
};

void EvaluationFormFactorReportTest::aBuildingWithACameraHasItsDiagramAndValues()
{
    QUORVEL_REQUIRE_POPPLER();
    QTemporaryDir dir;
    const Buildings b(false, false);
    QVERIFY(b.doc.GetRegistered()[0]->GetFormFactor());
    QVERIFY(!b.doc.GetRegistered()[1]->GetFormFactor());
    const QString path = b.Write(dir);
    QVERIFY(!path.isEmpty());
    const QStringList pages = PdfText(path).split(QChar(u'\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    // The first page: each column's line.
    const QString first = Squeezed(pages[0]);
    QVERIFY2(first.contains(Squeezed(QStringLiteral("形態率") + b.Percent(0))), qPrintable(pages[0]));
    QVERIFY2(first.contains(Squeezed(QStringLiteral("形態率—"))), qPrintable(pages[0]));
    // The page of its own: 北の案's values as the 形態率 window words them (the 形態率, the solid
    // angle in sr and as a share of the hemisphere, the camera and where its values came from), "—"
    // for 南の案, and the references as the studies' proposals.
    const QString second = Squeezed(pages[1]);
    const QStringList lines = b.Lines(0);
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[1].contains(QStringLiteral(" sr (天空の半球の ")));
    QVERIFY(lines[2].contains(QStringLiteral("(写真のファイルから)")));
    for (const QString& line : lines)
        QVERIFY2(second.contains(Squeezed(line)), qPrintable(line + QStringLiteral(" in ") + pages[1]));
    QVERIFY(second.contains(Squeezed(QStringLiteral("形態率—"))));
    QVERIFY(second.contains(Squeezed(kEightPercent)));
    QVERIFY(second.contains(Squeezed(kFourPercent)));
    QVERIFY(second.contains(Squeezed(QStringLiteral("法令の基準ではありません"))));
    QVERIFY(!second.contains(Squeezed(kTopEdge)));

    // The diagram: 北の案's silhouette filled on its disc in the left column, nothing of the kind in
    // the right one.
    const QImage page = PdfPageImage(path, 2, 50);
    QVERIFY(!page.isNull());
    const QRect leftColumn(0, 0, page.width() / 2, page.height());
    const QRect rightColumn(page.width() / 2, 0, page.width() / 2, page.height());
    QVERIFY(PixelsLike(page, leftColumn, render::kSkySilhouette) > 20);
    QVERIFY(PixelsLike(page, leftColumn, render::kSkyDisc) > 1000);
    QCOMPARE(PixelsLike(page, rightColumn, render::kSkySilhouette), 0);
    QCOMPARE(PixelsLike(page, rightColumn, render::kSkyDisc), 0);
}

void EvaluationFormFactorReportTest::theTopEdgeWarningGoesWithALowerBound()
{
    QUORVEL_REQUIRE_POPPLER();
    QTemporaryDir dir;
    const Buildings b(true, true);
    QVERIFY(b.doc.GetRegistered()[0]->GetFormFactor()->touchesTop);
    QVERIFY(!b.doc.GetRegistered()[1]->GetFormFactor()->touchesTop);
    const QString path = b.Write(dir);
    const QStringList pages = PdfText(path).split(QChar(u'\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QVERIFY(b.Percent(0).startsWith(QStringLiteral("≥ ")));
    QVERIFY(Squeezed(pages[0]).contains(Squeezed(QStringLiteral("形態率") + b.Percent(0))));
    QVERIFY(Squeezed(pages[0]).contains(Squeezed(QStringLiteral("形態率") + b.Percent(1))));
    QCOMPARE(Squeezed(pages[1]).count(Squeezed(kTopEdge)), 1);
    // Both buildings' values, each through its own camera: 南の案's pitch was entered.
    for (int i : {0, 1})
        for (const QString& line : b.Lines(i))
            QVERIFY2(Squeezed(pages[1]).contains(Squeezed(line)), qPrintable(line));
    QVERIFY(b.Lines(1)[2].contains(QStringLiteral("仰角 5.0° (入力値)")));
    const QImage page = PdfPageImage(path, 2, 50);
    QVERIFY(PixelsLike(page, QRect(page.width() / 2, 0, page.width() / 2, page.height()), render::kSkySilhouette) > 20);
}

void EvaluationFormFactorReportTest::buildingsWithoutACameraAddOneLineAndNoPage()
{
    QUORVEL_REQUIRE_POPPLER();
    QTemporaryDir dir;
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(QUORVEL_SAMPLES "/two-buildings.kbr").Ok());
    render::ReportContent content;
    content.left = doc.GetRegistered()[0].get();
    content.right = doc.GetRegistered()[1].get();
    const QString path = dir.filePath(QStringLiteral("original.pdf"));
    QVERIFY(render::WriteReport(path, content).isEmpty());
    const QString text = PdfText(path);
    QCOMPARE(text.count(QChar(u'\f')), 1);
    QCOMPARE(Squeezed(text).count(Squeezed(QStringLiteral("形態率—"))), 2);
    QVERIFY(!text.contains(QStringLiteral("8 %")));
}

QTEST_MAIN(EvaluationFormFactorReportTest)
#include "evaluation_form_factor_report_test.moc"
