// What the window lets the user reach of a document just opened: the scroll bars take in the whole
// of every figure (a row to its last element) at any zoom and after an edit, Ctrl+0 fits the
// photograph and every figure at the first press, and Ctrl+A shows and grabs the handles of figures
// read from the file before any click.
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest>

#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"
#include "render/painter_device_context.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::ShellFixture;
using quorvel::gui::testing::ToByteArray;

class AppDrawingReachTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ClearSelection(g_selection); }
    void rowBeyondTheWindowIsInReach_data();
    void rowBeyondTheWindowIsInReach();
    void fitFitsAtTheFirstPress_data();
    void fitFitsAtTheFirstPress();
    void handlesAreReadyWhenTheDocumentOpens();
};

namespace {

// A row of `count` elements 100 x 100 at gaps of 50, the first at (left, top).
std::unique_ptr<NSobject> MakeRow(int left, int top, int count)
{
    auto row = std::make_unique<NSKyomeiRect>();
    row->RestoreLayout(count, {}, 50.0f);
    row->SetBoundsRect({left, top, left + 100, top + 100});
    return row;
}

// Opens the figures as a document from a file, as a user's document arrives.
void OpenFigures(ShellFixture& shell, FigureList figures, QSize window = QSize(1024, 768))
{
    CKuoberuDoc doc;
    for (auto& figure : figures)
        doc.AddFigure(std::move(figure));
    const QString path = shell.Write(QStringLiteral("figures.kbr"), ToByteArray(doc.Store()));
    QVERIFY(shell.frame->Documents().OpenAtStartup(path));
    shell.frame->show();
    shell.frame->resize(window);
    QVERIFY(QTest::qWaitForWindowActive(shell.frame.get()));
    QCoreApplication::processEvents();
}

QScrollBar* Bar(ShellFixture& shell, const QString& name)
{
    for (QScrollBar* bar : shell.frame->findChildren<QScrollBar*>())
        if (bar->accessibleName() == name)
            return bar;
    return nullptr;
}

QScrollBar* Across(ShellFixture& shell)
{
    return Bar(shell, QStringLiteral("横スクロール"));
}

QScrollBar* Down(ShellFixture& shell)
{
    return Bar(shell, QStringLiteral("縦スクロール"));
}

// Whether the view paints `colour` in screen column `column` anywhere between the drawing's y0
// and y1.
bool PaintsColumn(CKuoberuView& view, int column, double y0, double y1, const QColor& colour)
{
    const QImage picture = view.grab().toImage();
    if (column < 0 || column >= picture.width())
        return false;
    const int from = std::max(0, view.Transform().ScreenY(y0));
    const int to = std::min(picture.height(), view.Transform().ScreenY(y1));
    for (int y = from; y < to; ++y)
        if (picture.pixelColor(column, y) == colour)
            return true;
    return false;
}

// The outline of an edge at drawing x: a left edge runs in the column x starts, a right edge in the
// one before the column x starts.
bool LeftEdgeShows(CKuoberuView& view, int x, const QColor& colour)
{
    return PaintsColumn(view, view.Transform().ScreenX(x), 100, 200, colour);
}

bool RightEdgeShows(CKuoberuView& view, int x, const QColor& colour)
{
    return PaintsColumn(view, view.Transform().ScreenX(x) - 1, 100, 200, colour);
}

// A press of the left button where the pointer stands, as the window delivers it.
void ClickAt(CKuoberuView& view, const QPoint& at)
{
    QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QMouseEvent press(
        QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
}

} // namespace

void AppDrawingReachTest::rowBeyondTheWindowIsInReach_data()
{
    QTest::addColumn<QList<CommandId>>("zoom");
    QTest::addColumn<double>("expected");
    QTest::newRow("100 %") << QList<CommandId>{} << 1.0;
    QTest::newRow("400 %") << QList<CommandId>{CommandId::ZoomIn, CommandId::ZoomIn, CommandId::ZoomIn,
                                  CommandId::ZoomIn}
                           << 4.0;
    QTest::newRow("33 %") << QList<CommandId>{CommandId::ZoomOut, CommandId::ZoomOut, CommandId::ZoomOut} << 1.0 / 3.0;
}

void AppDrawingReachTest::rowBeyondTheWindowIsInReach()
{
    QFETCH(QList<CommandId>, zoom);
    QFETCH(double, expected);
    ShellFixture shell;
    FigureList figures;
    // Ten elements from x = 1500 to 2950, beyond the window.
    figures.push_back(MakeRow(1500, 100, 10));
    OpenFigures(shell, std::move(figures));
    CKuoberuView* view = shell.frame->View();
    for (CommandId id : zoom)
        shell.frame->Action(id)->trigger();
    QCOMPARE(view->Transform().Zoom(), expected);
    const QColor line = render::QPainterDeviceContext::ToQColor(shell.doc.GetFigure(0)->GetLineColor());

    // Scrolled as far right and down as the bars go (or not at all when they do not show), the
    // last element's right edge is on the screen, painted.
    const auto lastEdgeShows = [&](int right) {
        QScrollBar* across = Across(shell);
        QScrollBar* down = Down(shell);
        if (across->isVisible())
            across->setValue(across->maximum());
        if (down->isVisible())
            down->setValue(down->maximum());
        return RightEdgeShows(*view, right, line);
    };
    QVERIFY(lastEdgeShows(2950));

    // After an edit (the row moved 10 to the right with the keyboard) the reach follows.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(static_cast<const NSRect*>(shell.doc.GetFigure(0))->GetBounds().left, 1510);
    QVERIFY(lastEdgeShows(2960));

    // Ctrl+0 shows the whole row, with nothing to scroll.
    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
    QVERIFY(!Across(shell)->isVisible() && !Down(shell)->isVisible());
    const QRect shown = view->Transform().ToScreen(QRect(QPoint(1510, 100), QPoint(2959, 199)));
    QVERIFY2(view->rect().contains(shown),
        qPrintable(
            QStringLiteral("%1 %2 %3 %4").arg(shown.left()).arg(shown.top()).arg(shown.right()).arg(shown.bottom())));
    QVERIFY(LeftEdgeShows(*view, 1510, line));
    QVERIFY(RightEdgeShows(*view, 2960, line));
}

void AppDrawingReachTest::fitFitsAtTheFirstPress_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("figureBeyond");
    QTest::newRow("900 x 680") << QSize(900, 680) << false;
    QTest::newRow("1000 x 700") << QSize(1000, 700) << false;
    QTest::newRow("1137 x 811") << QSize(1137, 811) << false;
    QTest::newRow("820 x 640") << QSize(820, 640) << false;
    QTest::newRow("1024 x 768, a row beyond the photograph") << QSize(1024, 768) << true;
}

void AppDrawingReachTest::fitFitsAtTheFirstPress()
{
    QFETCH(QSize, window);
    QFETCH(bool, figureBeyond);
    ShellFixture shell;
    FigureList figures;
    if (figureBeyond)
        figures.push_back(MakeRow(900, 500, 4)); // to x = 1450, y = 600
    // The sample photograph opened at the window's first size, then the window made another size.
    OpenFigures(shell, std::move(figures), QSize(1024, 768));
    CKuoberuView* view = shell.frame->View();
    QVERIFY(view->OpenPhotograph(QStringLiteral(QUORVEL_SAMPLES "/facade.png")));
    const QRect photograph = view->PhotographRect();
    shell.frame->resize(window);
    QCoreApplication::processEvents();

    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
    const double zoom = view->Transform().Zoom();
    const QPoint offset = view->Transform().Offset();
    // No bar, and the photograph and every figure whole in the view.
    QVERIFY(!Across(shell)->isVisible());
    QVERIFY(!Down(shell)->isVisible());
    QRect whole = photograph;
    if (figureBeyond)
        whole |= QRect(QPoint(900, 500), QPoint(1449, 599));
    const QRect shown = view->Transform().ToScreen(whole);
    QVERIFY2(view->rect().contains(shown), qPrintable(QStringLiteral("%1 at %2%").arg(shown.right()).arg(zoom * 100)));
    // As large as fits: it fills the view one way, to the pixel or two of rounding.
    QVERIFY(shown.width() >= view->width() - 3 || shown.height() >= view->height() - 3);

    // A second press changes nothing.
    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(view->Transform().Zoom(), zoom);
    QCOMPARE(view->Transform().Offset(), offset);
    QVERIFY(!Across(shell)->isVisible() && !Down(shell)->isVisible());
}

void AppDrawingReachTest::handlesAreReadyWhenTheDocumentOpens()
{
    ShellFixture shell;
    FigureList figures;
    figures.push_back(testing::MakeRect(40, 40, 140, 120));
    // Four elements at 200, 350, 500 and 650: the gap handles at (350, 110) and (650, 110).
    figures.push_back(MakeRow(200, 60, 4));
    OpenFigures(shell, std::move(figures));
    CKuoberuView* view = shell.frame->View();

    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(g_selection.size(), std::size_t{2});
    // Every handle shows at once: the rectangle's corners, the row's corners and gap handles.
    const QImage picture = view->grab().toImage();
    const QColor handle = render::QPainterDeviceContext::ToQColor(shell.doc.GetFigure(0)->GetHandleColor());
    const QPoint handles[] = {
        {40, 40}, {140, 40}, {140, 120}, {40, 120}, {200, 60}, {300, 160}, {350, 110}, {650, 110}};
    for (const QPoint& at : handles)
        QVERIFY2(picture.pixelColor(at) == handle, qPrintable(QStringLiteral("(%1, %2)").arg(at.x()).arg(at.y())));

    // The last element's handle takes the pointer at once: dragged 30 to the right, the gaps grow
    // by 10.
    ClickAt(*view, QPoint(650, 110));
    ClickAt(*view, QPoint(680, 110));
    QCOMPARE(AsRow(*shell.doc.GetFigure(1))->GetSpacing(), 60.0f);
}

QTEST_MAIN(AppDrawingReachTest)
#include "app_drawing_reach_test.moc"
