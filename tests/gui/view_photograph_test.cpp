// "画像を開く": loading the photograph, its failures, and sharing it with the document.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/document/kuoberu_doc.h"
#include "core/model/ns_rect.h"
#include "gui/common/photograph_box.h"
#include "gui/view/dialog_prompts.h"
#include "gui/view/kuoberu_view.h"
#include "support/fake_tool_environment.h"
#include "support/log_capture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::LogCapture;
using quorvel::gui::testing::ScriptedToolPrompts;

namespace {

constexpr CommandId kOpenImage = CommandId::OpenImage;
const QString kFailure =
    QStringLiteral("画像の読み込みに失敗しました!!\n\n（BitMap形式に変換すると読める場合があります）");
const QString kData = QStringLiteral(QUORVEL_TEST_DATA "/images/");

struct Fixture {
    Fixture() : view(&doc, nullptr)
    {
        view.SetPrompts(&prompts);
        view.resize(400, 300);
        view.show();
    }

    // A copy of a fixture under another name in the scratch folder.
    QString Place(const QString& fixture, const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        if (!QFile::copy(kData + fixture, path))
            return QString();
        return path;
    }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    QTemporaryDir dir;
    CKuoberuDoc doc;
    ScriptedToolPrompts prompts;
    CKuoberuView view;
};

} // namespace

class ViewPhotographTest : public QObject {
    Q_OBJECT
private slots:
    void extensionsInAnyCaseLoad_data();
    void extensionsInAnyCaseLoad();
    void badFilesGiveMessageAndChangeNothing_data();
    void badFilesGiveMessageAndChangeNothing();
    void documentSharesThePixels();
    void nothingWrittenBesideThePhotograph();
    void secondPhotographReplacesFirst();
    void photographLoadedAfterResizeFitsTheNewSize();
    void photographLoadedTooSmallIsPlacedAtFirstRoom();
    void commandAsksForFileAndCancelChangesNothing();
    void fileFilterKeepsTheProgramsChoices();
};

void ViewPhotographTest::extensionsInAnyCaseLoad_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("name");

    QTest::newRow("photo.jpg") << "jpeg_baseline.jpg"
                               << "photo.jpg";
    QTest::newRow("photo.JPG") << "jpeg_baseline.jpg"
                               << "photo.JPG";
    QTest::newRow("photo.JPEG") << "jpeg_baseline.jpg"
                                << "photo.JPEG";
    QTest::newRow("house.tiff") << "tiff_rgb_le.tif"
                                << "house.tiff";
    QTest::newRow("house.TIF") << "tiff_rgb_le.tif"
                               << "house.TIF";
    QTest::newRow("wall.Bmp") << "bmp_24bit.bmp"
                              << "wall.Bmp";
    QTest::newRow("plan.png") << "png_rgb.png"
                              << "plan.png";
    QTest::newRow("old.tga") << "tga_truecolor24.tga"
                             << "old.tga";
    QTest::newRow("scan.PCX") << "pcx_24bit.pcx"
                              << "scan.PCX";
}

void ViewPhotographTest::extensionsInAnyCaseLoad()
{
    QFETCH(QString, fixture);
    QFETCH(QString, name);

    Fixture f;
    const QString path = f.Place(fixture, name);
    QVERIFY(!path.isEmpty());
    QVERIFY(f.view.OpenPhotograph(path));
    QVERIFY(f.prompts.messages.isEmpty());
    QVERIFY(!f.view.Photograph().isNull());
    QVERIFY(f.view.Photograph().width() > 0);
    QVERIFY(f.doc.GetBackground());
    QVERIFY(!f.view.PhotographRect().isEmpty());
    // The photograph is not part of the file: loading it is no edit.
    QVERIFY(!f.doc.IsModified());
}

void ViewPhotographTest::badFilesGiveMessageAndChangeNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty name: the file does not exist
    QTest::addColumn<QString>("reason"); // the image kit's reason, which only the log keeps

    QByteArray png;
    {
        QFile file(kData + QStringLiteral("png_rgb.png"));
        if (file.open(QIODevice::ReadOnly))
            png = file.readAll();
    }
    QTest::newRow("damaged png") << "broken.png" << png.left(png.size() / 2) << "truncated file";
    QTest::newRow("text named jpg") << "notes.jpg" << QByteArray("these are not pixels\n")
                                    << "not a file of this format";
    QTest::newRow("empty bmp") << "empty.bmp" << QByteArray() << "empty file";
    QTest::newRow("unknown extension") << "photo.gif" << png << "unknown file extension";
    QTest::newRow("no extension") << "photo" << png << "unknown file extension";
    QTest::newRow("missing file") << QString() << QByteArray() << "cannot read the file";
}

void ViewPhotographTest::badFilesGiveMessageAndChangeNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    Fixture f;
    const QString good = f.Place(QStringLiteral("bmp_24bit.bmp"), QStringLiteral("good.bmp"));
    QVERIFY(f.view.OpenPhotograph(good));
    const uchar* shownBefore = f.view.Photograph().constBits();
    const auto sharedBefore = f.doc.GetBackground();

    const QString path = name.isEmpty() ? f.dir.filePath(QStringLiteral("absent.jpg")) : f.Write(name, bytes);
    QVERIFY(!path.isEmpty());
    LogCapture log("quorvel.io");
    QVERIFY(!f.view.OpenPhotograph(path));
    QCOMPARE(f.prompts.messages, QStringList{kFailure});
    QCOMPARE(log.Warnings().size(), 1);
    QVERIFY2(log.Warnings()[0].contains(QDir::toNativeSeparators(path)), qPrintable(log.Warnings()[0]));
    QVERIFY2(log.Warnings()[0].contains(QStringLiteral("(%1)").arg(reason)), qPrintable(log.Warnings()[0]));
    QCOMPARE(f.view.Photograph().constBits(), shownBefore);
    QCOMPARE(f.doc.GetBackground(), sharedBefore);
}

void ViewPhotographTest::documentSharesThePixels()
{
    Fixture f;
    QVERIFY(f.view.OpenPhotograph(f.Place(QStringLiteral("png_rgb.png"), QStringLiteral("p.png"))));
    const auto background = f.doc.GetBackground();
    QVERIFY(background);
    QCOMPARE(background->width, f.view.Photograph().width());
    QCOMPARE(background->height, f.view.Photograph().height());
    QCOMPARE(reinterpret_cast<const uchar*>(background->pixels), f.view.Photograph().constBits());
    // A repaint scales it and leaves the pixels where they were.
    f.view.repaint();
    QCOMPARE(reinterpret_cast<const uchar*>(background->pixels), f.view.Photograph().constBits());

    // The document's copy stays whole after the view has gone.
    const QRgb corner = f.view.Photograph().pixel(0, 0);
    QImage fromDocument;
    {
        CKuoberuView other(&f.doc, nullptr);
        other.resize(200, 200);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.repaint();
        fromDocument = other.Photograph();
    }
    QCOMPARE(fromDocument.constBits(), reinterpret_cast<const uchar*>(background->pixels));
    QCOMPARE(fromDocument.pixel(0, 0) | 0xFF000000u, corner);
}

void ViewPhotographTest::nothingWrittenBesideThePhotograph()
{
    Fixture f;
    const QString path = f.Place(QStringLiteral("jpeg_baseline.jpg"), QStringLiteral("photo.jpg"));
    const QStringList before = QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY(f.view.OpenPhotograph(path));
    QVERIFY(!f.view.OpenPhotograph(f.Write(QStringLiteral("bad.bmp"), QByteArray("BM"))));
    QStringList expected = before + QStringList{"bad.bmp"};
    expected.sort();
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    QVERIFY(!QFile::exists(f.dir.filePath(QStringLiteral("__quorvel_damy.bmp"))));
}

void ViewPhotographTest::secondPhotographReplacesFirst()
{
    Fixture f;
    auto figure = std::make_unique<NSRect>();
    figure->SetBounds(30, 40, 90, 80);
    f.doc.AddFigure(std::move(figure));

    QVERIFY(f.view.OpenPhotograph(f.Place(QStringLiteral("png_rgb.png"), QStringLiteral("a.png"))));
    const QSize first = f.view.Photograph().size();
    QImage second(first.width() * 3, first.height(), QImage::Format_RGB32);
    second.fill(Qt::blue);
    const QString secondPath = f.dir.filePath(QStringLiteral("b.bmp"));
    QVERIFY(second.save(secondPath, "BMP"));
    QVERIFY(f.view.OpenPhotograph(secondPath));
    QCOMPARE(f.view.Photograph().size(), second.size());
    QCOMPARE(f.doc.GetBackground()->width, second.width());
    QCOMPARE(static_cast<NSRect*>(f.doc.GetFigure(0))->GetBounds(), (Rect{30, 40, 90, 80}));
}

void ViewPhotographTest::photographLoadedAfterResizeFitsTheNewSize()
{
    Fixture f;
    QImage blue(300, 200, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString path = f.dir.filePath(QStringLiteral("blue.bmp"));
    QVERIFY(blue.save(path, "BMP"));
    QVERIFY(f.view.OpenPhotograph(path));
    const QRect first = PhotographBox({400, 300}, blue.size());
    QCOMPARE(f.view.PhotographRect(), first);

    // The box stays with the photograph; the next one loaded gets the box of the view's new size.
    f.view.resize(640, 480);
    QCOMPARE(f.view.PhotographRect(), first);
    QVERIFY(f.view.OpenPhotograph(path));
    const QRect second = PhotographBox({640, 480}, blue.size());
    QVERIFY(second != first);
    QCOMPARE(f.view.PhotographRect(), second);
    const QImage shown = f.view.grab().toImage();
    QCOMPARE(shown.size(), QSize(640, 480));
    QCOMPARE(shown.pixelColor(second.bottomRight()), QColor(Qt::blue));
    QCOMPARE(shown.pixelColor(second.bottomRight() + QPoint(1, 1)), QColor(Qt::white));
}

void ViewPhotographTest::photographLoadedTooSmallIsPlacedAtFirstRoom()
{
    Fixture f;
    f.view.resize(20, 20);
    QVERIFY(f.view.OpenPhotograph(f.Place(QStringLiteral("bmp_24bit.bmp"), QStringLiteral("p.bmp"))));
    const QSize photograph = f.view.Photograph().size();
    QVERIFY(f.view.PhotographRect().isEmpty());

    // No room for any of it yet, so nothing can have been traced over it: the first paint with room
    // places it, and that box is kept.
    f.view.resize(400, 300);
    f.view.grab(); // a paint, exposed or not
    const QRect placed = PhotographBox({400, 300}, photograph);
    QVERIFY(!placed.isEmpty());
    QCOMPARE(f.view.PhotographRect(), placed);
    f.view.resize(640, 480);
    QCOMPARE(f.view.PhotographRect(), placed);
    const QImage shown = f.view.grab().toImage();
    QCOMPARE(shown.pixelColor(placed.bottomRight() + QPoint(1, 1)), QColor(Qt::white));
    QVERIFY(shown.pixelColor(placed.center()) != QColor(Qt::white));
}

void ViewPhotographTest::commandAsksForFileAndCancelChangesNothing()
{
    Fixture f;
    f.prompts.path = std::nullopt;
    QVERIFY(f.view.HandleCommand(kOpenImage));
    QCOMPARE(f.prompts.pathQuestions, 1);
    QVERIFY(f.view.Photograph().isNull());
    QVERIFY(!f.doc.GetBackground());
    QVERIFY(f.prompts.messages.isEmpty());

    // The command decodes on a worker thread: its outcome arrives after it returns.
    f.prompts.path = f.Write(QStringLiteral("junk.png"), QByteArray("junk"));
    f.view.HandleCommand(kOpenImage);
    QTRY_COMPARE(f.prompts.messages, QStringList{kFailure});
    QVERIFY(f.view.Photograph().isNull());

    f.prompts.path = f.Place(QStringLiteral("bmp_8bit.bmp"), QStringLiteral("ok.bmp"));
    f.view.HandleCommand(kOpenImage);
    QTRY_VERIFY(!f.view.Photograph().isNull());
    QCOMPARE(f.prompts.messages.size(), 1);
}

void ViewPhotographTest::fileFilterKeepsTheProgramsChoices()
{
    QCOMPARE(PhotographFileFilter(),
        QStringLiteral("Image Files (*.*);;Bitmap (*.bmp);;JPEG (*.JPG *.JPEG);;PNG (*.PNG);;"
                       "TIFF (*.TIF *.TIFF);;Windows Metafile (*.WMF);;PCX (*.PCX);;Targa (*.TGA)"));
}

QTEST_MAIN(ViewPhotographTest)
#include "view_photograph_test.moc"
