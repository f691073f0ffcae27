// "表示" → "形態率": the window of the 形態率図 through the real main window, read as outside tools
// read it, from the accessibility tree.
#include <QAccessible>
#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QtTest>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/fixed_text.h"
#include "core/evaluation/form_factor.h"
#include "core/model/ns_rect.h"
#include "gui/evaluation/form_factor_wnd.h"
#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"
#include "imagekit/camera.h"
#include "imagekit/exif_bytes.h"
#include "render/dialog_units.h"
#include "render/sky_diagram_painter.h"
#include "support/lens_photograph.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::LensFocalPx;
using quorvel::gui::testing::LensPhotograph;
using quorvel::gui::testing::ScriptedToolPrompts;
using quorvel::gui::testing::ShellFixture;

namespace {

// Drives the diagram's window in a running main frame and compares the text it offers to
// accessibility with values worked out separately. The Window fixture holds the shell and the
// scripted answers. A test loads a photograph, adds faces by their share of its rectangle, opens
// the window from its menu item and reads the description back. The expected first line is
// measured from the document's current figures, so it can be asked for again after an edit. The
// selection is global and is cleared between tests. The last test leaves the frame out and
// compares a reused painter with a full paint, pixel by pixel.
constexpr int kWidth = 600;
constexpr int kHeight = 400;
const QString kTopEdge = QStringLiteral("写真の上端で切れています: 実際の形態率はこれより大きくなります");

QByteArray Photograph(std::optional<std::uint16_t> focal35mm)
{
    return LensPhotograph(kWidth, kHeight, focal35mm);
}

// Takes the same size constants as Photograph, because a focal length in pixels depends on the
// pixel size of the picture it belongs to.
double FocalPx(std::uint16_t focal35mm)
{
    return LensFocalPx(focal35mm, kWidth, kHeight);
}

// Looks through the menus of the bar, one level deep, and matches the command number kept in an
// item's data. This shows that the command can be reached from a menu, not only that the frame has
// an action for it. Returns null when nothing matches.
QAction* MenuItem(CMainFrame& frame, CommandId id)
{
    for (QAction* menu : frame.menuBar()->actions()) {
        if (menu->menu() == nullptr)
            continue;
        for (QAction* item : menu->menu()->actions())
            if (item->data().toInt() == ToInt(id))
                return item;
    }
    return nullptr;
}

struct Window {
    Window()
    {
        shell.frame->View()->SetPrompts(&answers);
        shell.frame->show();
    }

    void OpenPhotograph(std::optional<std::uint16_t> focal35mm)
    {
        // A failure here marks the test as failed but returns only from this helper; the calling
        // test goes on.
        QVERIFY(shell.frame->View()->OpenPhotograph(shell.Write(QStringLiteral("street.jpg"), Photograph(focal35mm))));
    }

    // "表示" → "形態率", as chosen from the menu.
    CFormFactorWnd* Open()
    {
        // Triggering toggles the item, so one that is already checked would hide the window
        // instead. Null stands for a missing, uncheckable or checked item, and the callers' null
        // checks cover these cases too.
        QAction* item = MenuItem(*shell.frame, CommandId::FormFactor);
        if (item == nullptr || !item->isCheckable() || item->isChecked())
            return nullptr;
        item->trigger();
        return shell.frame->FormFactorWindow();
    }

    // What the accessibility tree offers of the diagram: its name and its description.
    QString Read(CFormFactorWnd& window, QAccessible::Text text = QAccessible::Description) const
    {
        // Without a diagram or an accessible interface the result is an empty string, so the text
        // comparisons fail instead of the test crashing.
        auto* diagram = window.findChild<SkyDiagramWidget*>();
        QAccessibleInterface* accessible = diagram ? QAccessible::queryAccessibleInterface(diagram) : nullptr;
        return accessible ? accessible->text(text) : QString();
    }

    // A face in drawing space at these shares of the photograph's box (0 left or top, 1 right or bottom).
    void AddFace(double left, double top, double right, double bottom)
    {
        const QRect box = shell.frame->View()->PhotographRect();
        FigureList faces;
        // int() cuts toward zero. Shares outside 0 to 1 place an edge beyond the photograph: a top
        // of -0.1 in a box 400 high lies 40 above the box.
        faces.push_back(testing::MakeRect(box.left() + int(left * box.width()), box.top() + int(top * box.height()),
            box.left() + int(right * box.width()), box.top() + int(bottom * box.height())));
        shell.doc.History().AddFigures(EditKind::CreateRect, std::move(faces));
    }

    // The first line as FormFactorOf gives the value for the document's figures now.
    QString Expected(std::uint16_t focal35mm) const
    {
        const QRect box = shell.frame->View()->PhotographRect();
        // Right and bottom are left plus width and top plus height, because QRect::right() and
        // bottom() lie one less: with left 0 and width 600, right() is 599.
        const PhotographBox drawn{
            double(box.left()), double(box.top()), double(box.left() + box.width()), double(box.top() + box.height())};
        const PinholeCamera camera{kWidth, kHeight, FocalPx(focal35mm), 0.0};
        const FormFactor value = FormFactorOf(shell.doc.GetFigures(), drawn, camera);
        // The share is a fraction and is shown as a percentage with two decimals: 0.1234 becomes
        // "12.34 %".
        return QStringLiteral("形態率: %1 %").arg(QString::fromStdString(FixedText(value.share.formFactor * 100, 2)));
    }

    ShellFixture shell;
    ScriptedToolPrompts answers;
};

} // namespace

class AppFormFactorTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function. The selection outlives a test's Window, and
    // SelectAll in the first test fills it, so it must not reach the next test.
    void cleanup() { g_selection.clear(); }
    void showsTheValueAndFollowsEdits();
    void warnsWhenAFigureReachesThePhotographsTop();
    void saysWhatIsMissingInsteadOfANumber();
    void closingUnchecksTheItemAndItOpensWhereItWas();
    void savesThePictureFromItsContextMenu();
    void repaintsShowWhatAFullPaintShows();
};

void AppFormFactorTest::showsTheValueAndFollowsEdits()
{
    Window w;
    w.OpenPhotograph(26);
    w.AddFace(0.3, 0.2, 0.7, 0.5);
    CFormFactorWnd* window = w.Open();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QVERIFY(MenuItem(*w.shell.frame, CommandId::FormFactor)->isChecked());
    QCOMPARE(window->accessibleName(), QStringLiteral("形態率"));
    QCOMPARE(w.Read(*window, QAccessible::Name), QStringLiteral("形態率図"));

    const QStringList lines = w.Read(*window).split(QLatin1Char('\n'));
    // Value, solid angle and camera; a fourth line comes only with the warning about the top edge.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], w.Expected(26));
    // The face's value is a real share, not a leftover zero.
    QVERIFY(!lines[0].startsWith(QStringLiteral("形態率: 0.00")));
    QVERIFY(lines[1].startsWith(QStringLiteral("立体角: ")));
    const QString focal = QString::fromStdString(FixedText(FocalPx(26), 1));
    QCOMPARE(
        lines[2], QStringLiteral("カメラ: 焦点距離 %1 px (写真のファイルから)、仰角 0.0° (水平と仮定)").arg(focal));

    // Moved 50 drawing pixels up (selected, then Shift+Up five times).
    w.shell.frame->Action(CommandId::SelectAll)->trigger();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(w.shell.frame->View(), Qt::Key_Up, Qt::ShiftModifier);
    const QString moved = w.Read(*window).section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(moved, w.Expected(26));
    // Without this check the comparison above would also pass if the keys had moved nothing.
    QVERIFY(moved != lines[0]);
    // Undone, the value is back.
    w.shell.frame->Action(CommandId::EditUndo)->trigger();
    // One Undo has to take back all five key presses, so the whole move must count as a single
    // step of the history.
    QCOMPARE(w.Read(*window).section(QLatin1Char('\n'), 0, 0), lines[0]);
}

void AppFormFactorTest::warnsWhenAFigureReachesThePhotographsTop()
{
    Window w;
    w.OpenPhotograph(35);
    w.AddFace(0.1, 0.3, 0.4, 0.6);
    CFormFactorWnd* window = w.Open();
    QVERIFY(window != nullptr);
    // The first face starts at 0.3 of the height, well inside the photograph, so the warning seen
    // later can only come from the second one.
    QVERIFY(!w.Read(*window).contains(kTopEdge));
    // A tower drawn up past the photograph's top.
    w.AddFace(0.5, -0.1, 0.6, 0.6);
    const QStringList lines = w.Read(*window).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    // The value is still given when a figure is cut off; the warning follows it as the last line
    // and does not replace it.
    QCOMPARE(lines[0], w.Expected(35));
    QCOMPARE(lines[3], kTopEdge);
    w.shell.frame->Action(CommandId::EditUndo)->trigger();
    QVERIFY(!w.Read(*window).contains(kTopEdge));
}

void AppFormFactorTest::saysWhatIsMissingInsteadOfANumber()
{
    Window w;
    w.AddFace(0.3, 0.2, 0.7, 0.5);
    CFormFactorWnd* window = w.Open();
    QVERIFY(window != nullptr);
    QVERIFY(w.Read(*window).startsWith(QStringLiteral("写真がありません")));
    QVERIFY(!w.Read(*window).contains(QStringLiteral("形態率: ")));

    // A photograph whose file does not record the lens: said plainly, with what to do, and no number.
    w.OpenPhotograph(std::nullopt);
    const QString text = w.Read(*window);
    QVERIFY2(text.startsWith(QStringLiteral("カメラが不明です")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("「カメラ設定」で焦点距離を入力してください")));
    QVERIFY(!text.contains(QStringLiteral("形態率: ")));
    // Catches a percentage under another label, which the check for the value's own label would
    // let through.
    QVERIFY(!text.contains(QLatin1Char('%')));

    // Then one that does: the value arrives without an edit.
    w.OpenPhotograph(26);
    // The face was placed before either photograph was opened, so Expected uses the photograph's
    // present rectangle, not the one the shares were taken from.
    QCOMPARE(w.Read(*window).section(QLatin1Char('\n'), 0, 0), w.Expected(26));
}

void AppFormFactorTest::closingUnchecksTheItemAndItOpensWhereItWas()
{
    Window w;
    CFormFactorWnd* window = w.Open();
    QVERIFY(window != nullptr);
    QAction* item = MenuItem(*w.shell.frame, CommandId::FormFactor);
    // Moved away from its first place, so that a window reopened at that first place would fail
    // the comparison of positions.
    window->move(window->pos() + QPoint(30, 20));
    const QPoint where = window->pos();
    window->close();
    QVERIFY(!window->isVisible());
    QVERIFY(!item->isChecked());
    // Edits while it is closed are measured when it opens again.
    w.OpenPhotograph(26);
    w.AddFace(0.3, 0.2, 0.7, 0.5);
    // The same pointer means the closed window was kept and shown again. Open returns null for a
    // checked item, so this also depends on the close having unchecked it.
    QCOMPARE(w.Open(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->pos(), where);
    QCOMPARE(w.Read(*window).section(QLatin1Char('\n'), 0, 0), w.Expected(26));
    // The item hides it as well.
    item->trigger();
    QVERIFY(!window->isVisible());
}

void AppFormFactorTest::savesThePictureFromItsContextMenu()
{
    Window w;
    w.OpenPhotograph(26);
    w.AddFace(0.3, 0.2, 0.7, 0.5);
    CFormFactorWnd* window = w.Open();
    QVERIFY(window != nullptr);
    auto* diagram = window->findChild<SkyDiagramWidget*>();
    QVERIFY(diagram != nullptr);
    // Under this policy Qt builds the context menu from the widget's own actions, so the save
    // action has to be in the diagram's list, not only somewhere in the window.
    QCOMPARE(diagram->contextMenuPolicy(), Qt::ActionsContextMenu);
    QAction* save = window->findChild<QAction*>(QStringLiteral("savePicture"));
    QVERIFY(save != nullptr);
    QVERIFY(diagram->actions().contains(save));
    QCOMPARE(save->text(), QStringLiteral("画像として保存…"));
    // From the keyboard: Shift+F10 (or the menu key) on the diagram, which takes the window's focus.
    QCOMPARE(window->focusProxy(), diagram);
    QStringList offered;
    // The context menu runs its own event loop, and the key click below does not return until the
    // menu closes. The timer is therefore started first: it fires inside that loop, notes the
    // items and closes the menu. Started after the click, it would never get its turn.
    QTimer::singleShot(0, [&offered] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* item : menu->actions())
                offered << item->text();
            menu->close();
        }
    });
    QTest::keyClick(diagram, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(offered, QStringList{save->text()});

    const QString png = w.shell.Path(QStringLiteral("disc.png"));
    const QString svg = w.shell.Path(QStringLiteral("disc.svg"));
    const QString bmp = w.shell.Path(QStringLiteral("disc.bmp"));
    // One answer for each of the four triggers: two formats that are written, one that is refused
    // with a message, and a cancelled choice that leaves no message. That is why exactly one
    // message is expected below.
    w.answers.picturePathAnswers = {png, svg, bmp, std::nullopt};
    for (int i = 0; i < 4; ++i)
        save->trigger();
    QCOMPARE(w.answers.suggestedPictures.value(0), QStringLiteral("形態率.png"));
    const QImage picture(png);
    QCOMPARE(picture.size(), diagram->size());
    // The window's diagram as its painter paints it, silhouette and all.
    QImage shown(diagram->size(), QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is compared.
        QPainter painter(&shown);
        render::PaintSkyDiagram(painter, shown.size(), diagram->Shapes(), diagram->font());
    }
    // Two pictures without a silhouette would match as well and prove little.
    QVERIFY(!diagram->Shapes().silhouette.isEmpty());
    // Images of different formats never compare equal, and a loaded PNG need not come back as
    // RGB32.
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), shown);
    QVERIFY(w.shell.Read(svg).contains("<svg"));
    QVERIFY(!QFile::exists(bmp));
    QCOMPARE(w.answers.messages.size(), 1);
    QVERIFY(w.answers.messages[0].contains(QStringLiteral(".png または .svg")));
    QVERIFY(w.answers.unanswered.isEmpty());
}

// The window keeps what lies under the silhouette as an image; whatever changed since (the text, the
// camera, the size, the pixel ratio), a repaint looks exactly as the whole diagram painted anew.
void AppFormFactorTest::repaintsShowWhatAFullPaintShows()
{
    FigureList figures;
    figures.push_back(testing::MakeRect(150, 60, 450, 260));
    // Every call sets the top of the same rectangle and prepares the shapes from it. The entries
    // of the braced list below are evaluated in order, so each step is measured before the next
    // one moves the rectangle.
    const auto shapes = [&figures](double focalPx, double pitch, int top) {
        static_cast<NSRect&>(*figures.front()).SetBounds(150, top, 450, 260);
        FormFactorInput input;
        input.figures = &figures;
        input.box = PhotographBox{0, 0, 600, 500};
        // The photograph is 6000 x 5000 pixels in a box of 600 x 500, ten to one both ways: a top
        // of 60 in the drawing is row 600 of the photograph.
        input.camera = PinholeCamera{6000, 5000, focalPx, pitch};
        return render::PrepareSkyDiagram(MakeSkyDiagram(input));
    };
    // Each step changes one thing from the step before, so the name of a failing step tells which
    // change left something stale.
    const struct {
        const char* what;
        render::SkyDiagramShapes shapes;
        QSize size;
        qreal ratio;
    } steps[] = {
        {"first", shapes(2000, 0, 60), {440, 560}, 1},
        {"another value", shapes(2000, 0, 100), {440, 560}, 1},
        {"reaching the top: a line more", shapes(2000, 0, 0), {440, 560}, 1},
        {"another pitch", shapes(2000, 10, 0), {440, 560}, 1},
        {"another lens", shapes(3000, 10, 0), {440, 560}, 1},
        {"another size", shapes(3000, 10, 0), {300, 420}, 1},
        {"twice the pixels", shapes(3000, 10, 0), {300, 420}, 2},
    };
    // One painter serves all the steps, so what it kept from one step is there in the next. Made
    // anew inside the loop, it would have nothing old to reuse and the test would show nothing.
    render::SkyDiagramPainter window;
    const QFont font = render::DialogFont();
    for (const auto& step : steps) {
        const auto surface = [&step] {
            // The image is sized in device pixels: 300 x 420 at ratio 2 gives 600 x 840, while
            // painting still uses 300 x 420.
            QImage image(step.size * step.ratio, QImage::Format_RGB32);
            image.setDevicePixelRatio(step.ratio);
            // A new QImage holds undefined pixels. The same fill on both surfaces keeps spots that
            // neither paint touches from differing by chance.
            image.fill(Qt::black);
            return image;
        };
        QImage repainted = surface();
        {
            QPainter painter(&repainted);
            window.Paint(painter, step.size, step.shapes, font);
        }
        QImage whole = surface();
        {
            QPainter painter(&whole);
            render::PaintSkyDiagram(painter, step.size, step.shapes, font);
        }
        QVERIFY2(repainted == whole, step.what);
    }
}

QTEST_MAIN(AppFormFactorTest)
#include "app_form_factor_test.moc"
