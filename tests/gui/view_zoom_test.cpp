// Zoom and pan through the real view: what is stored, what is painted where, and the tools' rules
// at every zoom.
#include <cmath>

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "core/document/kuoberu_doc.h"
#include "core/model/ns_rect.h"
#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"
#include "render/painter_device_context.h"
#include "support/fake_tool_environment.h"
#include "support/test_figures.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::ScriptedToolPrompts;

namespace {

// A view of 420 x 440 gives a 400 x 400 photograph the box (10, 10, 400, 400): one photograph
// pixel per drawing pixel, so every drawing pixel shows one photograph pixel whose colour says
// which.
constexpr QSize kViewSize(420, 440);
constexpr QPoint kBoxOrigin(10, 10);
constexpr int kPhotoSide = 400;

QRgb PhotoColour(int x, int y)
{
    // Blue keeps its top bit set, so no photograph pixel is the figures' green or black.
    return qRgb(x & 0xFF, y & 0xFF, 0x80 | ((x >> 8) << 2) | (y >> 8));
}

// The photograph pixel a painted colour stands for; (-1, -1) for a colour no pixel has.
QPoint PhotoPixelOf(QRgb colour)
{
    const int blue = qBlue(colour);
    if ((blue & 0x80) == 0)
        return {-1, -1};
    return {qRed(colour) | (((blue >> 2) & 1) << 8), qGreen(colour) | ((blue & 1) << 8)};
}

struct Fixture {
    Fixture() : view(&doc, nullptr)
    {
        view.SetPrompts(&prompts);
        view.resize(kViewSize);
        view.show();
    }

    void ShowCodedPhotograph()
    {
        QImage photo(kPhotoSide, kPhotoSide, QImage::Format_RGB32);
        for (int y = 0; y < kPhotoSide; ++y)
            for (int x = 0; x < kPhotoSide; ++x)
                photo.setPixel(x, y, PhotoColour(x, y));
        const QString path = dir.filePath(QStringLiteral("facade.png"));
        QVERIFY(photo.save(path));
        QVERIFY(view.OpenPhotograph(path));
        QCOMPARE(view.PhotographRect(), QRect(kBoxOrigin, QSize(kPhotoSide, kPhotoSide)));
    }

    void Press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &release);
    }
    void Move(const QPointF& at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
    }
    // The middle of a drawing pixel on the screen.
    QPointF ScreenOf(int x, int y) const { return view.Transform().ToScreen(QPointF(x + 0.5, y + 0.5)); }
    // The whole screen pixel, as a mouse gives it, within the drawing pixel.
    QPoint ScreenPixelOf(int x, int y) const
    {
        const QPointF at = ScreenOf(x, y);
        return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
    }
    // Clicks on the drawing pixel, scrolling to it first when it is off the screen.
    void ClickPixel(int x, int y)
    {
        if (!view.rect().contains(ScreenPixelOf(x, y)))
            view.ScrollTo(ScreenPixelOf(x, y) - view.rect().center() + view.Transform().Offset());
        const QPoint at = ScreenPixelOf(x, y);
        QVERIFY2(view.rect().contains(at), "the pixel cannot be scrolled to");
        Move(at);
        Press(at);
    }
    void DrawRectangle(int l, int t, int r, int b)
    {
        QVERIFY(view.HandleCommand(CommandId::Rectangle));
        ClickPixel(l, t);
        ClickPixel(r, b);
    }

    QTemporaryDir dir;
    CKuoberuDoc doc;
    ScriptedToolPrompts prompts;
    CKuoberuView view;
};

Rect BoundsOf(const CKuoberuDoc& doc, int index)
{
    return static_cast<const NSRect*>(doc.GetFigure(index))->GetBounds();
}

} // namespace

class ViewZoomTest : public QObject {
    Q_OBJECT
private slots:
    void figureDrawnZoomedStoresTheSameBytes_data();
    void figureDrawnZoomedStoresTheSameBytes();
    void outlineStaysOnThePhotograph();
    void handlesKeepTheirScreenSize_data();
    void handlesKeepTheirScreenSize();
    void smallestFigureAndTwoPixelRuleAtEveryZoom_data();
    void smallestFigureAndTwoPixelRuleAtEveryZoom();
    void wheelZoomsAroundThePointer();
    void wheelAndDragsScroll();
    void zoomCommandsStepFitAndReset();
};

void ViewZoomTest::figureDrawnZoomedStoresTheSameBytes_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("25 %") << 0.25;
    QTest::newRow("400 %") << 4.0;
    QTest::newRow("800 %") << 8.0;
    QTest::newRow("1600 %") << 16.0;
}

void ViewZoomTest::figureDrawnZoomedStoresTheSameBytes()
{
    QFETCH(double, zoom);
    // 60 and 200 are whole screen pixels at 25 % too: the pixel that zoom allows.
    Fixture plain;
    plain.ShowCodedPhotograph();
    plain.DrawRectangle(60, 48, 200, 152);
    QCOMPARE(BoundsOf(plain.doc, 0), (Rect{60, 48, 200, 152}));

    Fixture zoomed;
    zoomed.ShowCodedPhotograph();
    zoomed.view.ZoomAround(zoom, QPointF(0, 0));
    QCOMPARE(zoomed.view.Transform().Zoom(), zoom);
    zoomed.DrawRectangle(60, 48, 200, 152);
    // The photograph lies where it was placed at 100 %; the figure is stored as drawn there.
    QCOMPARE(zoomed.doc.GetPlacedPhotograph()->box, plain.doc.GetPlacedPhotograph()->box);
    zoomed.doc.RestorePlacedPhotograph(std::nullopt, nullptr);
    plain.doc.RestorePlacedPhotograph(std::nullopt, nullptr);
    QCOMPARE(zoomed.doc.Store(), plain.doc.Store());
}

void ViewZoomTest::outlineStaysOnThePhotograph()
{
    Fixture f;
    f.ShowCodedPhotograph();
    f.DrawRectangle(60, 50, 200, 150);
    const Rect bounds = BoundsOf(f.doc, 0);
    const QColor line = render::QPainterDeviceContext::ToQColor(f.doc.GetFigure(0)->GetLineColor());

    // Wherever the view shows it, the outline's corner is painted where the transform puts the
    // figure's corner, and the photograph pixel inside the corner is the one at that drawing pixel.
    const auto check = [&](const char* when) {
        const QImage shot = f.view.grab().toImage();
        const QRect corner = f.view.Transform().ToScreen(QRect(bounds.left, bounds.top, 1, 1));
        QVERIFY2(f.view.rect().contains(corner.topLeft()), when);
        QCOMPARE(shot.pixelColor(corner.topLeft()), line);
        // Just inside the corner, and a few drawing pixels further in.
        for (const QPoint inside : {corner.topLeft() + QPoint(1, 1), corner.topLeft() + QPoint(9, 7)}) {
            const Point drawing = f.view.Transform().PixelAt(QPointF(inside) + QPointF(0.5, 0.5));
            // Zoomed out, a screen pixel shows the average of the photograph pixels it covers.
            const int spread =
                f.view.Transform().Zoom() < 1.0 ? static_cast<int>(std::ceil(1.0 / f.view.Transform().Zoom())) : 0;
            const QPoint off = PhotoPixelOf(shot.pixel(inside)) - (QPoint(drawing.x, drawing.y) - kBoxOrigin);
            QVERIFY2(std::abs(off.x()) <= spread && std::abs(off.y()) <= spread, when);
        }
    };
    check("at 100 %");
    f.view.resize(700, 600);
    QCOMPARE(f.view.PhotographRect(), QRect(kBoxOrigin, QSize(kPhotoSide, kPhotoSide)));
    check("after a resize");
    f.view.resize(300, 200);
    check("after shrinking");
    f.view.ZoomAround(4.0, f.ScreenOf(bounds.left, bounds.top));
    check("at 400 %");
    f.view.ScrollTo(f.view.Transform().Offset() + QPoint(-30, -20));
    check("at 400 %, scrolled");
    f.view.ZoomAround(1.0 / 3.0, QPointF(0, 0));
    check("at 33 %");
}

void ViewZoomTest::handlesKeepTheirScreenSize_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("grip"); // screen pixels from the corner
    QTest::addColumn<bool>("grabs");
    // Handles are 6 screen pixels across at any zoom, reaching at least the drawing pixels either
    // side of the corner.
    QTest::newRow("25 %, on the handle") << 0.25 << QPointF(2, 2) << true;
    QTest::newRow("25 %, beside it") << 0.25 << QPointF(6, 6) << false;
    QTest::newRow("100 %, on the handle") << 1.0 << QPointF(2, 2) << true;
    QTest::newRow("100 %, beside it") << 1.0 << QPointF(4, 4) << false;
    QTest::newRow("800 %, on the handle") << 8.0 << QPointF(2, 2) << true;
    QTest::newRow("800 %, before the corner") << 8.0 << QPointF(-6, -6) << true;
    // Within the 6 drawing pixels a handle covers at 100 %, but 20 screen pixels away here.
    QTest::newRow("800 %, beside it") << 8.0 << QPointF(20, 20) << false;
    QTest::newRow("1600 %, on the handle") << 16.0 << QPointF(-3, 2) << true;
    QTest::newRow("1600 %, beside it") << 16.0 << QPointF(-20, 0) << false;
}

void ViewZoomTest::handlesKeepTheirScreenSize()
{
    QFETCH(double, zoom);
    QFETCH(QPointF, grip);
    QFETCH(bool, grabs);
    Fixture f;
    f.ShowCodedPhotograph();
    NSRect* figure = testing::AddRect(f.doc, 100, 100, 300, 300);
    f.view.ZoomAround(zoom, QPointF(0, 0));
    const QPointF corner = f.view.Transform().ToScreen(QPointF(100, 100));
    f.view.ScrollTo((corner - QPointF(100, 100)).toPoint() + f.view.Transform().Offset());
    // Selected by a click inside, near the corner.
    f.ClickPixel(104, 104);
    QVERIFY(figure->IsSelected());

    const QPointF at = f.view.Transform().ToScreen(QPointF(100, 100)) + grip;
    f.Move(at);
    f.Press(at);
    // Pulled to a drawing pixel inside the figure: a grabbed corner follows.
    const QPoint target = f.ScreenPixelOf(108, 104);
    QVERIFY(f.view.rect().contains(target));
    f.Move(target);
    f.Press(target);
    QCOMPARE(figure->GetBounds(), grabs ? (Rect{108, 104, 300, 300}) : (Rect{100, 100, 300, 300}));
}

void ViewZoomTest::smallestFigureAndTwoPixelRuleAtEveryZoom_data()
{
    QTest::addColumn<double>("zoom");
    // The last corner a drag reaches, and the next one the pointer can reach, which would leave
    // less than 2 x 2 drawing pixels.
    QTest::addColumn<QPoint>("last");
    QTest::addColumn<QPoint>("refused");
    QTest::newRow("25 %") << 0.25 << QPoint(176, 156) << QPoint(180, 160);
    QTest::newRow("100 %") << 1.0 << QPoint(178, 158) << QPoint(179, 159);
    QTest::newRow("800 %") << 8.0 << QPoint(178, 158) << QPoint(179, 159);
}

void ViewZoomTest::smallestFigureAndTwoPixelRuleAtEveryZoom()
{
    QFETCH(double, zoom);
    QFETCH(QPoint, last);
    QFETCH(QPoint, refused);
    Fixture f;
    f.ShowCodedPhotograph();
    NSRect* large = testing::AddRect(f.doc, 20, 20, 380, 380);
    NSRect* small = testing::AddRect(f.doc, 100, 100, 180, 160);
    f.view.ZoomAround(zoom, QPointF(0, 0));

    f.ClickPixel(120, 120);
    QVERIFY(small->IsSelected());
    QVERIFY(!large->IsSelected());

    // The top-left corner dragged onto and past the bottom-right one (the pointer may leave the
    // view while a button is up): the figure stops at 2 x 2 drawing pixels.
    f.ClickPixel(100, 100);
    f.Move(f.ScreenPixelOf(last.x(), last.y()));
    QCOMPARE(small->GetBounds(), (Rect{last.x(), last.y(), 180, 160}));
    f.Move(f.ScreenPixelOf(refused.x(), refused.y()));
    f.Move(f.ScreenPixelOf(200, 170));
    f.Press(f.ScreenPixelOf(200, 170));
    QCOMPARE(small->GetBounds(), (Rect{last.x(), last.y(), 180, 160}));
    QCOMPARE(large->GetBounds(), (Rect{20, 20, 380, 380}));
}

void ViewZoomTest::wheelZoomsAroundThePointer()
{
    Fixture f;
    f.ShowCodedPhotograph();
    const QPointF pointer(123, 77);
    // Each turn keeps the drawing point under the pointer where it is, to the screen pixel the
    // offset is rounded to.
    const auto turn = [&](int delta, Qt::KeyboardModifiers modifiers, bool anchored = true) {
        const QPointF before = f.view.Transform().ToDrawing(pointer);
        QWheelEvent wheel(pointer, f.view.mapToGlobal(pointer), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(&f.view, &wheel);
        const QPointF after = f.view.Transform().ToDrawing(pointer);
        const double pixel = 0.5 / f.view.Transform().Zoom() + 1e-9;
        if (anchored)
            QVERIFY(std::abs(after.x() - before.x()) <= pixel && std::abs(after.y() - before.y()) <= pixel);
    };
    turn(120, Qt::ControlModifier);
    QCOMPARE(f.view.Transform().Zoom(), 1.5);
    turn(240, Qt::ControlModifier);
    QCOMPARE(f.view.Transform().Zoom(), 3.0);
    // A touch pad's small turns add up to a step.
    for (int i = 0; i < 4; ++i)
        turn(30, Qt::ControlModifier);
    QCOMPARE(f.view.Transform().Zoom(), 4.0);
    // Zoomed out below 100 % the drawing shows whole from its origin: the offset cannot follow.
    turn(-120 * 20, Qt::ControlModifier, false);
    QCOMPARE(f.view.Transform().Zoom(), 0.25);
    QCOMPARE(f.view.Transform().Offset(), QPoint(0, 0));
}

void ViewZoomTest::wheelAndDragsScroll()
{
    Fixture f;
    f.ShowCodedPhotograph();
    // At 100 % the whole drawing shows: nothing to scroll.
    QCOMPARE(f.view.ScrollRange(), QRect(0, 0, 1, 1));
    f.view.ZoomAround(4.0, QPointF(0, 0));
    const QRect range = f.view.ScrollRange();
    QCOMPARE(range.left(), 0);
    // The drawing reaches as far as the photograph.
    QCOMPARE(range.right(), (kBoxOrigin.x() + kPhotoSide) * 4 - kViewSize.width());
    QCOMPARE(range.bottom(), (kBoxOrigin.y() + kPhotoSide) * 4 - kViewSize.height());

    const auto wheel = [&](QPoint delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(50, 50);
        QWheelEvent event(
            at, f.view.mapToGlobal(at), QPoint(), delta, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&f.view, &event);
    };
    wheel(QPoint(0, -120), Qt::NoModifier);
    const int line = QApplication::wheelScrollLines() * 20;
    QCOMPARE(f.view.Transform().Offset(), QPoint(0, line));
    wheel(QPoint(0, -120), Qt::ShiftModifier);
    QCOMPARE(f.view.Transform().Offset(), QPoint(line, line));
    // Never beyond the drawing.
    wheel(QPoint(0, 120 * 100), Qt::NoModifier);
    QCOMPARE(f.view.Transform().Offset(), QPoint(line, 0));

    // The middle button drags the drawing along, whatever tool is on, and draws nothing.
    QVERIFY(f.view.HandleCommand(CommandId::Rectangle));
    const auto drag = [&](Qt::MouseButton button, QPointF from, QPointF to) {
        QMouseEvent press(QEvent::MouseButtonPress, from, f.view.mapToGlobal(from), button, button, Qt::NoModifier);
        QApplication::sendEvent(&f.view, &press);
        f.Move(to, button);
        QMouseEvent release(
            QEvent::MouseButtonRelease, to, f.view.mapToGlobal(to), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&f.view, &release);
    };
    drag(Qt::MiddleButton, QPointF(200, 200), QPointF(150, 170));
    QCOMPARE(f.view.Transform().Offset(), QPoint(line + 50, 30));
    // Space held: the left button drags too.
    QTest::keyPress(&f.view, Qt::Key_Space);
    drag(Qt::LeftButton, QPointF(200, 200), QPointF(190, 180));
    QTest::keyRelease(&f.view, Qt::Key_Space);
    QCOMPARE(f.view.Transform().Offset(), QPoint(line + 60, 50));
    QVERIFY(!f.view.RubberBand());
    QCOMPARE(f.doc.GetFigureCount(), 0);
    // Space pressed, then the view loses the keyboard: the release goes elsewhere, and the left
    // button draws again all the same.
    QTest::keyPress(&f.view, Qt::Key_Space);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&f.view, &focusOut);
    f.Press(QPointF(100, 100));
    f.Move(QPointF(120, 130));
    QVERIFY(f.view.RubberBand().has_value());

    // The arrow keys still nudge the selection.
    f.view.ResetTool();
    NSRect* figure = testing::AddRect(f.doc, 100, 100, 140, 140);
    f.ClickPixel(120, 120);
    const QPoint offset = f.view.Transform().Offset();
    QTest::keyClick(&f.view, Qt::Key_Right);
    QCOMPARE(figure->GetBounds(), (Rect{101, 100, 141, 140}));
    QCOMPARE(f.view.Transform().Offset(), offset);
}

void ViewZoomTest::zoomCommandsStepFitAndReset()
{
    Fixture f;
    f.ShowCodedPhotograph();
    const QList<double> upwards{1.5, 2.0, 3.0, 4.0, 8.0, 16.0, 16.0};
    for (double expected : upwards) {
        QVERIFY(f.view.HandleCommand(CommandId::ZoomIn));
        QCOMPARE(f.view.Transform().Zoom(), expected);
    }
    QVERIFY(f.view.HandleCommand(CommandId::ZoomActualSize));
    QCOMPARE(f.view.Transform().Zoom(), 1.0);
    QCOMPARE(f.view.Transform().Offset(), QPoint(0, 0));
    const QList<double> downwards{2.0 / 3.0, 0.5, 1.0 / 3.0, 0.25, 0.25};
    for (double expected : downwards) {
        QVERIFY(f.view.HandleCommand(CommandId::ZoomOut));
        QCOMPARE(f.view.Transform().Zoom(), expected);
    }
    // Fit: the photograph's box fills the view's shorter side, to the pixel or two its edges round
    // to, and shows whole with nothing to scroll.
    f.view.resize(840, 500);
    QVERIFY(f.view.HandleCommand(CommandId::ZoomToFit));
    QVERIFY(f.view.Transform().Zoom() <= 500.0 / kPhotoSide);
    QVERIFY(f.view.Transform().Zoom() >= 498.0 / kPhotoSide);
    const QRect shown = f.view.Transform().ToScreen(f.view.PhotographRect());
    QVERIFY(shown.height() >= 498);
    QVERIFY(f.view.rect().contains(shown));
    QCOMPARE(f.view.ScrollRange().size(), QSize(1, 1));
}

QTEST_MAIN(ViewZoomTest)
#include "view_zoom_test.moc"
