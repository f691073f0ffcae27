// The comparison window's report, the note on buildings registered under different normalisers, and
// the graph window's pictures. The worked example is samples/two-buildings.kbr: 建造物1 (one line,
// normalised wavelength 1, reflection value 5000) and 建造物2 (normalised wavelength 2, 32000).
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "core/model/cp932.h"
#include "gui/common/command_id.h"
#include "gui/evaluation/comparison_windows.h"
#include "gui/evaluation/land_price_result_dlg.h"
#include "gui/evaluation/result_command.h"
#include "gui/evaluation/spectrum_dlg.h"
#include "gui/view/dialog_prompts.h"
#include "gui/view/kuoberu_view.h"
#include "render/spectrum_picture.h"
#include "support/dialog_font.h"
#include "support/fake_tool_environment.h"
#include "support/pdf_text.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"
#include "support/worked_example.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::FakeToolEnvironment;
using quorvel::gui::testing::PdfPage;
using quorvel::gui::testing::PdfPageCount;
using quorvel::gui::testing::PdfText;
using quorvel::gui::testing::Squeezed;

namespace {

const QString kWorkedExample = QStringLiteral(QUORVEL_SAMPLES "/") + QString::fromUtf8(worked_example::kFileName);
const QString kWarning =
    QStringLiteral("注意: この2つの建造物は異なる基準で登録されているため、比較結果は正確ではありません。"
                   "同じ実行中に登録し直してください。");
const QStringList kWorkedEfficiencyLines = [] {
    QStringList lines;
    for (const std::string& line : worked_example::EfficiencyLines())
        lines << QString::fromStdString(line);
    return lines;
}();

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
    Comparison() { env.doc.AddFigure(quorvel::gui::testing::MakeRect(0, 0, 10, 10)); }
    bool Open(const QString& path)
    {
        if (!env.doc.LoadFromFile(path.toStdString()).Ok())
            return false;
        CResultCommand(env, comparisons).Start();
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
    // What a report is given as the document's name and its buildings' photographs.
    render::ReportBackdrop backdrop;
    const ComparisonWindows comparisons{&owner, [this] { return backdrop; }};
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

// How many pixels of `area` of the page are close to `colour`.
int PixelsLike(const QImage& page, const QRect& area, QColor colour)
{
    return PixelsLike(page.copy(area), colour);
}

// Runs `act` on the next modal dialog of type T once it is up (the dialog's own event loop runs it);
// deleting the returned watch gives up waiting.
// A dialog still open afterwards (a check in `act` failed, or it answered nothing) is cancelled, so
// a failing test ends instead of waiting for a person.
template <typename T> QTimer* WhenModal(std::function<void(T*)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start();
    return poll;
}

// Types `name` into an open file dialog in `folder` and presses its Save button, as a person does.
// A question that comes up is answered with `replace` and its text kept in `question`.
void TypeAndSave(QFileDialog* dialog, const QString& folder, const QString& name, QMessageBox::StandardButton replace,
    QString* question)
{
    dialog->setDirectory(folder);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit != nullptr);
    edit->setText(name);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(buttons != nullptr && buttons->button(QDialogButtonBox::Save) != nullptr);
    QVERIFY(buttons->button(QDialogButtonBox::Save)->isEnabled());
    const QPointer<QTimer> watch = WhenModal<QMessageBox>([replace, question](QMessageBox* box) {
        *question = box->text();
        box->button(replace)->click();
    });
    buttons->button(QDialogButtonBox::Save)->click();
    delete watch.data(); // still waiting: no question came
}

// A one-colour photograph saved as a PNG file.
QString PhotographFile(const QTemporaryDir& dir, const QString& name, QColor colour)
{
    QImage photograph(60, 40, QImage::Format_RGB32);
    photograph.fill(colour);
    const QString path = dir.filePath(name);
    return photograph.save(path) ? path : QString();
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
    void eachBuildingShowsThePhotographItWasTracedOver();
    void namesThatLookLikeMarkupArePrintedAsTyped();
    void reportNamesTheDocumentInTheProposedFileName();
    void cancelAndFailuresWriteNothing();
    void reportDialogAddsTheExtensionBeforeItAsks();
    void sameEntryOnBothSidesAsksForNothing();
    void noteAppearsForBuildingsOfDifferentRuns();

    void graphContextMenuSavesAPicture();
    void pngIsTheWindowsOwnPaint();
    void svgHoldsTheYellowPath();
    void picturesOfOtherFormatsAreRefused();
    void pictureDialogFollowsTheChosenFormat();
    void failedPicturesAreNotReportedAsSaved();
};

void EvaluationReportTest::reportButtonAndNoteLieBelowTheTemplate()
{
    QUORVEL_REQUIRE_DIALOG_FONT();
    Comparison c;
    QVERIFY(c.Open(kWorkedExample));
    // Units of 1.77306 x 1.61328 px. The template's 271 units and 54 more: 325 x 1.61328 = 524.3.
    QCOMPARE(c.window->size(), QSize(466, 524));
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
    const QString path = dir.filePath(QStringLiteral("meeting.pdf"));
    c.SaveReport(path);
    QVERIFY(QFile::exists(path));
    QVERIFY(c.env.prompts.messages.isEmpty());
    // Only the price had been converted: the button showed the efficiency too, as the report holds it.
    QVERIFY(c.window->ResultText().startsWith(
        kWorkedEfficiencyLines[0] + QStringLiteral("\n\n") + kWorkedEfficiencyLines[1] + QStringLiteral("\n\n")));
    QCOMPARE(c.Label("result1060")->text(), c.window->ResultText());

    QCOMPARE(PdfPageCount(path), 1);
    const QString text = Squeezed(PdfText(path));
    for (const QString& expected : {QStringLiteral("建造物1"), QStringLiteral("建造物2"), QStringLiteral("5000.000000"),
             QStringLiteral("32000.000000"), QString::fromUtf8(worked_example::kLandPriceText)})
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
    // A's photograph is known, B's is not: B's figures stand on white.
    for (const bool withPhotograph : {false, true}) {
        Comparison c;
        QVERIFY(c.Open(kWorkedExample));
        if (withPhotograph) {
            QImage photograph(40, 20, QImage::Format_RGB32);
            photograph.fill(magenta);
            const NSResultRecode* a = c.env.doc.GetRegistered()[0].get();
            c.backdrop.photographOf = [a, photograph](const NSResultRecode& building) {
                return &building == a ? std::optional(render::ReportPhotograph{photograph, QRect(0, 0, 300, 150)})
                                      : std::nullopt;
            };
        }
        const QString path = dir.filePath(withPhotograph ? QStringLiteral("with.pdf") : QStringLiteral("without.pdf"));
        c.SaveReport(path);
        const QImage page = PdfPage(path, 30);
        QVERIFY(!page.isNull());
        // The figures' boxes are 80 x 58 mm each: about 95 x 68 pixels at 30 dpi, mostly photograph.
        const QRect left(0, 0, page.width() / 2, page.height());
        const QRect right(page.width() / 2, 0, page.width() - page.width() / 2, page.height());
        if (withPhotograph)
            QVERIFY2(PixelsLike(page, left, magenta) > 3000, "A's box shows its photograph");
        else
            QCOMPARE(PixelsLike(page, left, magenta), 0);
        QCOMPARE(PixelsLike(page, right, magenta), 0);
        // The outlines in their colour (green) either way.
        QVERIFY(PixelsLike(page, left, QColor(0, 255, 0)) > 0);
        QVERIFY(PixelsLike(page, right, QColor(0, 255, 0)) > 0);
    }
}

// Through the main window: a building shows the photograph that was loaded when it was registered,
// in this run; one registered without a photograph, or read from a file, stands on white.
void EvaluationReportTest::eachBuildingShowsThePhotographItWasTracedOver()
{
    QUORVEL_REQUIRE_POPPLER();
    QTemporaryDir dir;
    const QColor magenta(255, 0, 255);
    const QColor azure(0, 128, 255);
    const QString first = PhotographFile(dir, QStringLiteral("first.png"), magenta);
    const QString second = PhotographFile(dir, QStringLiteral("second.png"), azure);
    QVERIFY(!first.isEmpty() && !second.isEmpty());

    struct Case {
        const char* name;
        bool photographBeforeA;
        bool undoAndRedoB;
        bool fromFile;
        QColor left; // invalid: white
        QColor right;
    };
    const Case cases[] = {
        {"A over the first photograph, B over the second", true, false, false, magenta, azure},
        {"A before any photograph", false, false, false, QColor(), azure},
        {"B's registration undone and done again", true, true, false, magenta, azure},
        {"buildings read from a file", true, false, true, QColor(), QColor()},
    };
    for (const Case& test : cases) {
        testing::ShellFixture shell;
        testing::ScriptedToolPrompts answers;
        CKuoberuView* view = shell.frame->View();
        view->SetPrompts(&answers);
        shell.frame->resize(600, 500);
        shell.frame->show();
        testing::AddRect(shell.doc, 40, 40, 120, 100);
        answers.nameAnswers = {QStringLiteral("A"), QStringLiteral("B")};
        if (test.photographBeforeA)
            QVERIFY(view->OpenPhotograph(first));
        shell.frame->OnCommand(CommandId::RegisterAll);
        QVERIFY(view->OpenPhotograph(second));
        shell.frame->OnCommand(CommandId::RegisterAll);
        QCOMPARE(shell.doc.GetRegisteredCount(), 2);
        if (test.undoAndRedoB) {
            shell.frame->OnCommand(CommandId::EditUndo);
            QCOMPARE(shell.doc.GetRegisteredCount(), 1);
            shell.frame->OnCommand(CommandId::EditRedo);
            QCOMPARE(shell.doc.GetRegisteredCount(), 2);
        }
        if (test.fromFile) {
            // The photograph stays loaded; the file's buildings were never traced over it here.
            shell.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::No);
            QVERIFY(shell.frame->Documents().OpenDropped(kWorkedExample));
            QCOMPARE(shell.doc.GetRegisteredCount(), 2);
        }
        shell.frame->OnCommand(CommandId::Result);
        CLandPriceResultDlg* window = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<CLandPriceResultDlg*>(top); found != nullptr && found->isVisible())
                window = found;
        QVERIFY2(window != nullptr, test.name);
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        answers.reportPathAnswers.push_back(path);
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("saveReport")), Qt::LeftButton);
        window->close();
        const QImage page = PdfPage(path, 30);
        QVERIFY2(!page.isNull(), test.name);
        const QRect left(0, 0, page.width() / 2, page.height());
        const QRect right(page.width() / 2, 0, page.width() - page.width() / 2, page.height());
        for (const auto& [area, expected, side] :
            {std::tuple{left, test.left, "A"}, std::tuple{right, test.right, "B"}}) {
            for (const QColor& colour : {magenta, azure}) {
                const int count = PixelsLike(page, area, colour);
                const QString what = QStringLiteral("%1: %2's box has %3 pixels of %4")
                                         .arg(QLatin1String(test.name), QLatin1String(side))
                                         .arg(count)
                                         .arg(colour.name());
                if (colour == expected)
                    QVERIFY2(count > 2000, qPrintable(what));
                else
                    QVERIFY2(count == 0, qPrintable(what));
            }
        }
        QVERIFY(QFile::remove(path));
    }
}

// Names the user typed are text, whatever they look like: nothing of them is taken as markup.
void EvaluationReportTest::namesThatLookLikeMarkupArePrintedAsTyped()
{
    QUORVEL_REQUIRE_POPPLER();
    QTemporaryDir dir;
    Comparison c;
    const QString left = QStringLiteral("<A>");
    const QString right = QStringLiteral("案<B>&lt;");
    for (const QString& name : {left, right})
        QVERIFY(c.env.doc.Register(cp932::FromUtf8(name.toStdString()).value()));
    CResultCommand(c.env, c.comparisons).Start();
    c.window = c.owner.findChild<CLandPriceResultDlg*>();
    QVERIFY(c.window != nullptr);
    const QString path = dir.filePath(QStringLiteral("markup.pdf"));
    c.SaveReport(path);
    const QString text = Squeezed(PdfText(path));
    for (const QString& expected : {left, right, QStringLiteral("%1のクオベル効率を1とすると").arg(left)})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
    QVERIFY(!text.contains(QStringLiteral("案<B><")));
}

void EvaluationReportTest::reportNamesTheDocumentInTheProposedFileName()
{
    QUORVEL_REQUIRE_POPPLER();
    QTemporaryDir dir;
    Comparison c;
    c.backdrop.documentName = QStringLiteral("駅前の計画.kbr");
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

// The report's file dialog adds ".pdf" itself, so its replace question is about the file that will
// be written: typing "x" where "x.pdf" exists asks before anything is replaced.
void EvaluationReportTest::reportDialogAddsTheExtensionBeforeItAsks()
{
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("x.pdf")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();
    DialogPrompts prompts(nullptr);

    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString question;
        WhenModal<QFileDialog>(
            [&](QFileDialog* dialog) { TypeAndSave(dialog, dir.path(), QStringLiteral("x"), answer, &question); });
        const std::optional<QString> chosen = prompts.AskReportPath(QStringLiteral("r.pdf"));
        QVERIFY2(question.contains(QStringLiteral("x.pdf")), qPrintable(QStringLiteral("asked: ") + question));
        if (answer == QMessageBox::No)
            QVERIFY(!chosen);
        else
            QCOMPARE(chosen, std::optional<QString>(dir.filePath(QStringLiteral("x.pdf"))));
    }
    // A new name gets its extension without a question.
    QString question;
    WhenModal<QFileDialog>(
        [&](QFileDialog* dialog) { TypeAndSave(dialog, dir.path(), QStringLiteral("y"), QMessageBox::No, &question); });
    QCOMPARE(
        prompts.AskReportPath(QStringLiteral("r.pdf")), std::optional<QString>(dir.filePath(QStringLiteral("y.pdf"))));
    QVERIFY(question.isEmpty());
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
    prompts.picturePathAnswers.push_back(dir.filePath(QStringLiteral("graph.png")));
    save->trigger();
    QCOMPARE(prompts.suggestedPictures, QStringList{QStringLiteral("建造物1.png")});
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("graph.png"))));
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
    // Another extension, none at all (the file dialog adds one; nothing after it does), and a folder
    // that does not exist: the reason in the program's language, and nothing written.
    const QString missing = dir.filePath(QStringLiteral("missing/graph.png"));
    const QString kFormats = QStringLiteral("グラフの画像は .png または .svg の名前で保存してください。");
    for (const auto& [name, reason] : {std::pair{dir.filePath(QStringLiteral("graph.jpg")), kFormats},
             std::pair{dir.filePath(QStringLiteral("graph")), kFormats}, std::pair{missing, QString()}}) {
        prompts.messages.clear();
        prompts.picturePathAnswers.push_back(name);
        graph->SavePicture();
        QCOMPARE(prompts.messages.size(), 1);
        const QString heading = QStringLiteral("画像を保存できませんでした。\n") + name + QStringLiteral("\n");
        QVERIFY2(prompts.messages.front().startsWith(heading), qPrintable(prompts.messages.front()));
        if (!reason.isEmpty())
            QCOMPARE(prompts.messages.front(), heading + reason);
        else
            QVERIFY(prompts.messages.front().size() > heading.size()); // the system's reason
    }
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The picture dialog adds the extension of the format chosen in it: SVG chosen and "x" typed writes
// an SVG named x.svg.
void EvaluationReportTest::pictureDialogFollowsTheChosenFormat()
{
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    QWidget owner;
    DialogPrompts dialogs(&owner);
    QPointer<CSpectrumDlg> graph = OpenGraph(doc, 0, &owner, &dialogs);
    QTemporaryDir dir;
    for (const bool svg : {true, false}) {
        QString question;
        WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            auto* formats = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(formats != nullptr);
            QCOMPARE(formats->currentText(), QStringLiteral("PNG (*.png)"));
            if (svg) {
                formats->setFocus();
                QTest::keyClick(formats, Qt::Key_Down); // as a person picks the second format
                QCOMPARE(formats->currentText(), QStringLiteral("SVG (*.svg)"));
            }
            TypeAndSave(
                dialog, dir.path(), svg ? QStringLiteral("x") : QStringLiteral("y"), QMessageBox::No, &question);
        });
        graph->SavePicture();
        QVERIFY(question.isEmpty());
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("x.svg"), QStringLiteral("y.png")}));
    QFile written(dir.filePath(QStringLiteral("x.svg")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("<svg"));
    QVERIFY(!QImage(dir.filePath(QStringLiteral("y.png"))).isNull());
}

// A picture that cannot be made (an image too wide to exist) writes nothing and says why.
void EvaluationReportTest::failedPicturesAreNotReportedAsSaved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    const QString problem = render::SaveSpectrumPicture(path, QSize(70'000'000, 1), 96, 5000.0f, {});
    QCOMPARE(problem, QStringLiteral("PNG画像を作成できませんでした。"));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(render::SaveSpectrumPicture(dir.filePath(QStringLiteral("g.png")), QSize(0, 10), 96, 0.0f, {}),
        QStringLiteral("画像の幅と高さは1ピクセル以上必要です。"));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(EvaluationReportTest)
#include "evaluation_report_test.moc"
