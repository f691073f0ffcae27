// What the view paints: the photograph's box, the figures, the rubber band, the printed page.
#include <cstdlib>

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "core/document/kuoberu_doc.h"
#include "core/model/ns_rect.h"
#include "gui/common/photograph_box.h"
#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"
#include "gui/view/view_photograph.h"
#include "support/fake_tool_environment.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::ScriptedToolPrompts;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kPhoto = qRgb(200, 30, 30);
const QRgb kOutline = qRgb(0, 255, 0); // figure outlines
const QRgb kHandle = qRgb(0, 0, 255); // handles

const char* const kNotExposed = "the view was never exposed, so the screen shows none of its painting";

// Smooth scaling may round a solid colour by a step or two.
bool Near(QRgb actual, QRgb expected)
{
    return std::abs(qRed(actual) - qRed(expected)) <= 2 && std::abs(qGreen(actual) - qGreen(expected)) <= 2 &&
        std::abs(qBlue(actual) - qBlue(expected)) <= 2;
}

QImage SolidPhotograph(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kPhoto);
    return image;
}

// The smallest rectangle holding every pixel of `image` near `colour`; empty when there is none.
QRect ColourExtent(const QImage& image, QRgb colour)
{
    QRect extent;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Near(image.pixel(x, y), colour))
                extent |= QRect(x, y, 1, 1);
    return extent;
}

struct Fixture {
    explicit Fixture(QSize size = {400, 300}) : view(&doc, nullptr)
    {
        view.SetPrompts(&prompts);
        view.resize(size);
        view.show();
        // Until the window is exposed, repaint() paints nothing and a grab shows no painting of the
        // view: every test that reads the screen checks this first (kNotExposed).
        exposed = QTest::qWaitForWindowExposed(&view);
    }

    // "画像を開く" of `photograph`: placed where the view's size puts it.
    bool Show(const QImage& photograph)
    {
        const QString path = dir.filePath(QStringLiteral("photo%1.bmp").arg(++shown));
        return photograph.save(path, "BMP") && view.OpenPhotograph(path);
    }
    NSRect* AddRect(int32_t l, int32_t t, int32_t r, int32_t b)
    {
        auto figure = std::make_unique<NSRect>();
        figure->SetBounds(l, t, r, b);
        NSRect* raw = figure.get();
        doc.AddFigure(std::move(figure));
        return raw;
    }

    // What the window shows now, read back from the window system: a repaint that left part of the
    // view unpainted would show here, unlike in a fresh render.
    QImage OnScreen()
    {
        return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    void Click(int x, int y) { QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(x, y)); }
    void Move(int x, int y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), view.mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
    }

    QTemporaryDir dir;
    int shown = 0;
    CKuoberuDoc doc;
    ScriptedToolPrompts prompts;
    CKuoberuView view;
    bool exposed = false;
};

} // namespace

class ViewPaintTest : public QObject {
    Q_OBJECT
private slots:
    void photographBox_data();
    void photographBox();
    void photographPaintedInItsBox_data();
    void photographPaintedInItsBox();
    void figuresPaintedOverPhotograph();
    void noStaleOutlineAfterMove();
    void rubberBandGoneWhenToolReplaced();
    void newDocumentKeepsPhotograph();
    void resizeCutsPhotographOff();
    void figureStaysOnPhotographWhenResized_data();
    void figureStaysOnPhotographWhenResized();
    void printScalesPictureToPage();
};

void ViewPaintTest::photographBox_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("photograph");
    QTest::addColumn<QRect>("box");

    // avail = 400, h = 0.5 * 400 = 200 <= 300: width-limited, 410 x (200 + 10).
    QTest::newRow("wide photograph, tall view") << QSize(430, 330) << QSize(400, 200) << QRect(10, 10, 410, 210);
    // h = 200 = B - 30 exactly: still width-limited.
    QTest::newRow("exact fit") << QSize(430, 230) << QSize(400, 200) << QRect(10, 10, 410, 210);
    // h = 400 > 200: f = 400 - 200 / 1 = 200; width 410 - 200, height 230 - 20.
    QTest::newRow("square photograph, wide view") << QSize(430, 230) << QSize(400, 400) << QRect(10, 10, 210, 210);
    // ratio 1.25: f = 400 - 200 / 1.25 = 240.
    QTest::newRow("tall photograph") << QSize(430, 230) << QSize(400, 500) << QRect(10, 10, 170, 210);
    // f = trunc(400 - 201 / 1.25) = trunc(239.2) = 239.
    QTest::newRow("height-limited, truncated") << QSize(430, 231) << QSize(400, 500) << QRect(10, 10, 171, 211);
    // h = trunc(0.75 * 177) = trunc(132.75) = 132.
    QTest::newRow("width-limited, truncated") << QSize(207, 307) << QSize(640, 480) << QRect(10, 10, 187, 142);
    // ratio 2: f = 400 - 200 / 2 = 300.
    QTest::newRow("very tall photograph") << QSize(430, 230) << QSize(200, 400) << QRect(10, 10, 110, 210);
    // h = trunc(1250 / 30000) = 0: a strip 10 high.
    QTest::newRow("one pixel high photograph") << QSize(1280, 800) << QSize(30000, 1) << QRect(10, 10, 1260, 10);
    // f = trunc(1250 - 770 / 30000) = 1249.
    QTest::newRow("one pixel wide photograph") << QSize(1280, 800) << QSize(1, 30000) << QRect(10, 10, 11, 780);
    // avail = 0: the enlargement alone.
    QTest::newRow("view 30 wide") << QSize(30, 300) << QSize(400, 200) << QRect(10, 10, 10, 10);
    QTest::newRow("view too narrow") << QSize(15, 300) << QSize(400, 200) << QRect();
    QTest::newRow("view too low") << QSize(300, 15) << QSize(400, 200) << QRect();
    QTest::newRow("no view at all") << QSize(0, 0) << QSize(400, 200) << QRect();
    QTest::newRow("no photograph") << QSize(400, 300) << QSize(0, 0) << QRect();
}

void ViewPaintTest::photographBox()
{
    QFETCH(QSize, client);
    QFETCH(QSize, photograph);
    QFETCH(QRect, box);
    QCOMPARE(FitPhotographBox(client, photograph), box);
}

void ViewPaintTest::photographPaintedInItsBox_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("photograph");

    QTest::newRow("width-limited") << QSize(430, 330) << QSize(400, 200);
    QTest::newRow("height-limited") << QSize(430, 230) << QSize(400, 500);
    QTest::newRow("large photograph, shrunk") << QSize(300, 200) << QSize(3000, 2000);
    QTest::newRow("small photograph, enlarged") << QSize(500, 400) << QSize(3, 2);
}

void ViewPaintTest::photographPaintedInItsBox()
{
    QFETCH(QSize, client);
    QFETCH(QSize, photograph);

    Fixture f(client);
    QVERIFY2(f.exposed, kNotExposed);
    QVERIFY(f.Show(SolidPhotograph(photograph.width(), photograph.height())));
    f.view.repaint();
    const QImage shot = f.OnScreen();
    const QRect box = f.view.PhotographRect();
    QCOMPARE(box, FitPhotographBox(client, photograph));
    QVERIFY(!box.isEmpty());

    for (const QPoint& p : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight(), box.center()})
        QVERIFY2(Near(shot.pixel(p), kPhoto), qPrintable(QColor(shot.pixel(p)).name()));
    for (const QPoint& p : {QPoint(9, 9), QPoint(box.left() - 1, box.center().y()), QPoint(box.right() + 1, box.top()),
             QPoint(box.left(), box.bottom() + 1), QPoint(client.width() - 1, client.height() - 1)})
        QCOMPARE(QColor(shot.pixel(p)), QColor(kWhite));
}

void ViewPaintTest::figuresPaintedOverPhotograph()
{
    Fixture f;
    QVERIFY2(f.exposed, kNotExposed);
    QVERIFY(f.Show(SolidPhotograph(400, 300)));
    NSRect* r = f.AddRect(40, 40, 80, 70);
    f.view.repaint();
    QImage shot = f.OnScreen();
    QCOMPARE(QColor(shot.pixel(40, 40)), QColor(kOutline));
    QCOMPARE(QColor(shot.pixel(79, 69)), QColor(kOutline));
    QCOMPARE(QColor(shot.pixel(60, 55)), QColor(kPhoto)); // outlines only
    QCOMPARE(QColor(shot.pixel(80, 70)), QColor(kPhoto)); // right and bottom edges outside
    QCOMPARE(QColor(shot.pixel(37, 37)), QColor(kPhoto)); // no handles while unselected

    f.Click(50, 50);
    QCOMPARE(g_selection, SelectionList{r});
    shot = f.OnScreen();
    QCOMPARE(QColor(shot.pixel(37, 37)), QColor(kHandle)); // the top-left handle, 6 x 6 around its corner
    QCOMPARE(QColor(shot.pixel(82, 72)), QColor(kHandle));
}

void ViewPaintTest::noStaleOutlineAfterMove()
{
    Fixture f;
    QVERIFY2(f.exposed, kNotExposed);
    // The photograph's box ends at x = 10 + 234 here; the figure sits in the right margin.
    QVERIFY(f.Show(SolidPhotograph(300, 300)));
    f.AddRect(330, 100, 380, 150);
    f.view.repaint();
    QCOMPARE(QColor(f.OnScreen().pixel(330, 100)), QColor(kOutline));

    f.Click(340, 110);
    f.view.HandleCommand(CommandId::Move);
    f.Click(340, 110);
    f.Move(300, 110);
    f.Click(300, 110);
    const QImage shot = f.OnScreen();
    QCOMPARE(QColor(shot.pixel(300, 100)), QColor(kOutline));
    QCOMPARE(QColor(shot.pixel(379, 149)), QColor(kWhite));
    QCOMPARE(QColor(shot.pixel(379, 120)), QColor(kWhite));
}

void ViewPaintTest::rubberBandGoneWhenToolReplaced()
{
    Fixture f;
    QVERIFY2(f.exposed, kNotExposed);
    f.view.HandleCommand(CommandId::Rectangle);
    f.Click(50, 50);
    f.Move(120, 100);
    QImage shot = f.OnScreen();
    // The band's frame shows; its inside does not.
    int painted = 0;
    for (int x = 50; x < 120; ++x)
        painted += shot.pixel(x, 50) != kWhite;
    QVERIFY(painted > 20);
    QCOMPARE(QColor(shot.pixel(80, 80)), QColor(kWhite));

    f.view.HandleCommand(CommandId::Move);
    shot = f.OnScreen();
    for (int x = 50; x < 120; ++x)
        QCOMPARE(QColor(shot.pixel(x, 50)), QColor(kWhite));
    for (int y = 50; y < 100; ++y)
        QCOMPARE(QColor(shot.pixel(119, y)), QColor(kWhite));
}

void ViewPaintTest::newDocumentKeepsPhotograph()
{
    Fixture f;
    QVERIFY2(f.exposed, kNotExposed);
    const QImage photo = SolidPhotograph(400, 300);
    QVERIFY(f.Show(photo));
    const auto pixels = f.doc.GetBackground();
    f.AddRect(40, 40, 80, 70);
    f.view.repaint();
    f.doc.OnNewDocument();
    f.view.OnDocumentReplaced();
    const QImage shot = f.OnScreen();
    QCOMPARE(QColor(shot.pixel(40, 40)), QColor(kPhoto)); // the figure went, the photograph stayed
    QCOMPARE(f.doc.GetBackground(), pixels);
}

void ViewPaintTest::resizeCutsPhotographOff()
{
    Fixture f({430, 330});
    QVERIFY2(f.exposed, kNotExposed);
    QVERIFY(f.Show(SolidPhotograph(400, 200)));
    f.view.repaint();
    QCOMPARE(f.view.PhotographRect(), QRect(10, 10, 410, 210));
    f.view.resize(230, 330);
    f.view.repaint();
    // The box stays; the narrower view shows its left part, out to the view's edge.
    QCOMPARE(f.view.PhotographRect(), QRect(10, 10, 410, 210));
    const QImage shot = f.OnScreen();
    QVERIFY(Near(shot.pixel(229, 60), kPhoto));
    QVERIFY(Near(shot.pixel(100, 219), kPhoto));
    QCOMPARE(QColor(shot.pixel(100, 220)), QColor(kWhite));
    QCOMPARE(QColor(shot.pixel(9, 60)), QColor(kWhite));
}

void ViewPaintTest::figureStaysOnPhotographWhenResized_data()
{
    QTest::addColumn<QSize>("resized");

    QTest::newRow("larger") << QSize(700, 500);
    QTest::newRow("maximised on a wide screen") << QSize(1200, 340);
    QTest::newRow("smaller, photograph cut off") << QSize(300, 220);
}

void ViewPaintTest::figureStaysOnPhotographWhenResized()
{
    QFETCH(QSize, resized);

    // A facade with one dark window, traced with a rectangle just around it.
    const QRgb kWindow = qRgb(20, 20, 160);
    QImage facade = SolidPhotograph(400, 200);
    {
        QPainter painter(&facade);
        painter.fillRect(QRect(160, 60, 80, 80), kWindow);
    }
    Fixture f({430, 330});
    QVERIFY2(f.exposed, kNotExposed);
    QVERIFY(f.Show(facade));
    f.view.repaint();
    const QRect window = ColourExtent(f.OnScreen(), kWindow);
    QVERIFY(!window.isEmpty());
    const QRect traced = window.adjusted(-3, -3, 3, 3);
    f.AddRect(traced.left(), traced.top(), traced.right() + 1, traced.bottom() + 1);
    f.view.repaint();
    // The outline and what lies under and around it, as traced.
    const QRect around = traced.adjusted(-6, -6, 6, 6);
    const QImage before = f.OnScreen();
    QCOMPARE(QColor(before.pixel(traced.topLeft())), QColor(kOutline));
    QVERIFY(Near(before.pixel(traced.topLeft() + QPoint(3, 3)), kWindow));
    QVERIFY(Near(before.pixel(traced.topLeft() + QPoint(1, 1)), kPhoto));
    const QRect box = f.view.PhotographRect();

    f.view.resize(resized);
    f.view.repaint();
    const QImage after = f.OnScreen();
    QCOMPARE(after.size(), resized);
    QCOMPARE(after.copy(around), before.copy(around));
    QCOMPARE(ColourExtent(after, kWindow), window);
    QCOMPARE(f.view.PhotographRect(), box);
    // The window shows another part of the same photograph: beyond its box on a larger view, the
    // photograph reaching the edge of a smaller one.
    const QPoint edge(resized.width() - 1, 100);
    if (box.contains(edge))
        QVERIFY(Near(after.pixel(edge), kPhoto));
    else
        QCOMPARE(QColor(after.pixel(edge)), QColor(kWhite));
}

void ViewPaintTest::printScalesPictureToPage()
{
    Fixture f({400, 300});
    QVERIFY(f.Show(SolidPhotograph(400, 200)));
    f.AddRect(300, 250, 340, 280); // below the photograph
    const QRect box = FitPhotographBox({400, 300}, {400, 200});

    // A page twice the view's size: everything doubles.
    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(Qt::black);
    {
        QPainter painter(&page);
        f.view.PrintTo(painter, page.rect());
    }
    QCOMPARE(QColor(page.pixel(box.center() * 2)), QColor(kPhoto));
    QCOMPARE(QColor(page.pixel(5, 5)), QColor(kWhite));
    QCOMPARE(QColor(page.pixel(601, 501)), QColor(kOutline));
    QCOMPARE(QColor(page.pixel(640, 530)), QColor(kWhite));

    // A page of other proportions: the picture keeps its own, from the page's top-left corner.
    QImage tall(500, 900, QImage::Format_RGB32);
    tall.fill(Qt::black);
    {
        QPainter painter(&tall);
        f.view.PrintTo(painter, QRect(100, 50, 400, 800));
    }
    QCOMPARE(QColor(tall.pixel(100 + 300, 50 + 250)), QColor(kOutline));
    QCOMPARE(QColor(tall.pixel(100 + box.center().x(), 50 + box.center().y())), QColor(kPhoto));
    QCOMPARE(QColor(tall.pixel(99, 60)), QColor(Qt::black)); // left of the page
    QCOMPARE(QColor(tall.pixel(200, 360)), QColor(Qt::black)); // below the picture
}

QTEST_MAIN(ViewPaintTest)
#include "view_paint_test.moc"
