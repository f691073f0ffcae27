// The drawing and the guide on a high-resolution screen (QT_SCALE_FACTOR set by the test's
// environment): a click takes the drawing pixel under the pointer's device pixel, no device pixel
// of the view is left unpainted at any zoom, and the guide's input example is as sharp as the
// screen.
#include <cmath>

#include <QAction>
#include <QLabel>
#include <QPixmap>
#include <QtTest>

#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"
#include "support/guide_driver.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::GuideDriver;
using quorvel::gui::testing::ShellFixture;

class ViewHighDpiTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { ClearSelection(g_selection); }
    void clickTakesTheDrawingPixelUnderThePointer();
    void everyDevicePixelIsPaintedAtEveryZoom_data();
    void everyDevicePixelIsPaintedAtEveryZoom();
    void guideExampleHasTheScreensPixels();
};

namespace {

// The window as the user has it, at a size that leaves the view room for the pixels clicked.
void ShowFrame(ShellFixture& shell, QSize size = QSize(1024, 768))
{
    shell.frame->show();
    shell.frame->resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(shell.frame.get()));
    QCoreApplication::processEvents();
}

// A mouse event as the window system delivers it, at a position in the view given to the fraction
// of a pixel: one device pixel past a whole point, where Qt's rounding used to go wrong.
void SendMouse(ShellFixture& shell, QEvent::Type type, const QPointF& inView)
{
    static int timestamp = 0;
    timestamp += 1000; // never a double click
    QWindow* window = shell.frame->windowHandle();
    const QPointF local = shell.frame->View()->mapTo(shell.frame.get(), inView);
    const bool press = type == QEvent::MouseButtonPress;
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), press ? Qt::LeftButton : Qt::NoButton,
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type, Qt::NoModifier, timestamp);
    QCoreApplication::processEvents();
}

void Click(ShellFixture& shell, const QPointF& inView)
{
    SendMouse(shell, QEvent::MouseMove, inView);
    SendMouse(shell, QEvent::MouseButtonPress, inView);
    SendMouse(shell, QEvent::MouseButtonRelease, inView);
}

constexpr QRgb kUnpainted = qRgb(255, 0, 255);

// The view painted over a picture of the screen's device pixels that holds kUnpainted beforehand.
QImage PaintedOverUnpainted(CKuoberuView& view)
{
    const qreal ratio = view.devicePixelRatioF();
    QImage picture((QSizeF(view.size()) * ratio).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(kUnpainted);
    view.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    return picture;
}

// Where kUnpainted is left, as "(x, y)" for the first few.
QStringList Unpainted(const QImage& picture)
{
    QStringList left;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == kUnpainted && left.size() < 5)
                left << QStringLiteral("(%1, %2)").arg(x).arg(y);
    return left;
}

} // namespace

void ViewHighDpiTest::initTestCase()
{
    // What the environment asked for; a scale of 1 would test nothing here.
    QVERIFY2(qApp->devicePixelRatio() > 1.0, "run with QT_SCALE_FACTOR set");
}

void ViewHighDpiTest::clickTakesTheDrawingPixelUnderThePointer()
{
    ShellFixture shell;
    ShowFrame(shell);
    CKuoberuView* view = shell.frame->View();
    QVERIFY(view->width() > 700 && view->height() > 500);
    const qreal ratio = view->devicePixelRatioF();
    // One device pixel into drawing pixel 500 (device pixel 1001 at scale 2), and so on.
    const QPointF first(500 + 1 / ratio, 300 + 1 / ratio);
    const QPointF second(600 + 1 / ratio, 400 + 1 / ratio);

    shell.frame->Action(CommandId::Rectangle)->trigger();
    Click(shell, first);
    SendMouse(shell, QEvent::MouseMove, second);
    // The rubber band starts in the device pixel of the pointer, not one to its right.
    QVERIFY(view->RubberBand().has_value());
    QCOMPARE(view->RubberBand()->topLeft(), QPoint(500, 300));
    const double bandLeft = view->Transform().ToScreen(QPointF(view->RubberBand()->topLeft())).x() * ratio;
    const double pointer = first.x() * ratio;
    QVERIFY2(bandLeft <= pointer && pointer < bandLeft + ratio, qPrintable(QString::number(bandLeft)));
    Click(shell, second);

    QCOMPARE(shell.doc.GetFigureCount(), 1);
    QCOMPARE(static_cast<const NSRect*>(shell.doc.GetFigure(0))->GetBounds(), (Rect{500, 300, 600, 400}));
}

void ViewHighDpiTest::everyDevicePixelIsPaintedAtEveryZoom_data()
{
    // The photograph's box comes from the window's size: one of each parity, so that at 1.5 one of
    // them puts its edges on half device pixels.
    QTest::addColumn<QSize>("window");
    QTest::newRow("1024 x 768") << QSize(1024, 768);
    QTest::newRow("1001 x 701") << QSize(1001, 701);
}

void ViewHighDpiTest::everyDevicePixelIsPaintedAtEveryZoom()
{
    QFETCH(QSize, window);
    ShellFixture shell;
    ShowFrame(shell, window);
    QImage photograph(401, 263, QImage::Format_RGB32);
    photograph.fill(qRgb(40, 90, 30));
    const QString path = shell.Path(QStringLiteral("photo.png"));
    QVERIFY(photograph.save(path));
    CKuoberuView* view = shell.frame->View();
    QVERIFY(view->OpenPhotograph(path));

    // Zoomed out step by step, then back in: each picture paints all of the view's device pixels,
    // whatever the last one left where.
    const QList<CommandId> steps{CommandId::ZoomActualSize, CommandId::ZoomOut, CommandId::ZoomOut, CommandId::ZoomOut,
        CommandId::ZoomOut, CommandId::ZoomIn, CommandId::ZoomActualSize, CommandId::ZoomIn, CommandId::ZoomIn,
        CommandId::ZoomToFit};
    for (CommandId step : steps) {
        shell.frame->Action(step)->trigger();
        QCoreApplication::processEvents();
        const QString zoom = QString::number(render::ViewTransform::Percent(view->Transform().Zoom()));
        QVERIFY2(Unpainted(PaintedOverUnpainted(*view)).isEmpty(),
            qPrintable(zoom + QStringLiteral("%: ") + Unpainted(PaintedOverUnpainted(*view)).join(' ')));
    }
}

void ViewHighDpiTest::guideExampleHasTheScreensPixels()
{
    ShellFixture shell;
    ShowFrame(shell);
    GuideDriver guide(*shell.frame);
    guide.Start([](CModeSelectDlg& choice) {
        GuideDriver::ChooseA(choice);
        GuideDriver::Ok(choice);
    });
    // "手順1-2" shows its example.
    QVERIFY(guide.Press(1028));
    CGuideStepDlg* step = guide.Current();
    QVERIFY(step != nullptr);
    QVERIFY(guide.Press(1030));
    QVERIFY(step->ExampleWindow() != nullptr);
    const auto* label = step->ExampleWindow()->findChild<QLabel*>(QStringLiteral("examplePicture"));
    QVERIFY(label != nullptr);
    const QPixmap picture = label->pixmap();
    const qreal ratio = step->ExampleWindow()->devicePixelRatioF();
    // Made at the screen's pixels, and shown at the size the window lays out for it.
    QCOMPARE(picture.devicePixelRatio(), ratio);
    QCOMPARE(picture.deviceIndependentSize().toSize(), label->contentsRect().size());
    QCOMPARE(picture.size(), (QSizeF(label->contentsRect().size()) * ratio).toSize());
}

QTEST_MAIN(ViewHighDpiTest)
#include "view_high_dpi_test.moc"
