// "画像を開く": loading the photograph, its failures, and sharing it with the document.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/document/kuoberu_doc.h"
#include "core/model/ns_rect.h"
#include "gui/common/photograph_box.h"
#include "gui/view/dialog_prompts.h"
#include "gui/view/kuoberu_view.h"
#include "support/fake_tool_environment.h"
#include "support/log_capture.h"
#include "support/phone_photograph.h"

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
    static QByteArray Read(const QString& fixture)
    {
        QFile file(kData + fixture);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

bool Close(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) <= 12 && qAbs(a.green() - b.green()) <= 12 && qAbs(a.blue() - b.blue()) <= 12;
}

} // namespace

class ViewPhotographTest : public QObject {
    Q_OBJECT
private slots:
    void extensionsInAnyCaseLoad_data();
    void extensionsInAnyCaseLoad();
    void badFilesGiveMessageAndChangeNothing_data();
    void badFilesGiveMessageAndChangeNothing();
    void damageIsLocatedInTheFile();
    void phonePortraitComesUpUpright();
    void failureMessageSitsOverTheMainWindow();
    void documentSharesThePixels();
    void nothingWrittenBesideThePhotograph();
    void secondPhotographReplacesFirst();
    void photographLoadedAfterResizeFitsTheNewSize();
    void photographLoadedWithNoRoomLiesAtItsOwnSize();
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
    QTest::newRow("IMG_0001.HEIC") << "heif_heic_8bit.heic"
                                   << "IMG_0001.HEIC";
    QTest::newRow("photo.heif") << "heif_heic_10bit.heic"
                                << "photo.heif";
    QTest::newRow("photo.hif") << "heif_heic_8bit.heic"
                               << "photo.hif";
    QTest::newRow("mail.avif") << "heif_avif_8bit.avif"
                               << "mail.avif";
    QTest::newRow("chat.WebP") << "webp_lossy.webp"
                               << "chat.WebP";
    QTest::newRow("sticker.webp") << "webp_animated.webp"
                                  << "sticker.webp";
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
    // Where it lies is part of the file: loading it is an edit.
    QVERIFY(f.doc.IsModified());
    QCOMPARE(f.doc.History().UndoKind(), EditKind::OpenImage);
}

void ViewPhotographTest::badFilesGiveMessageAndChangeNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty name: the file does not exist
    QTest::addColumn<QString>("log"); // the image kit's reason, as the log keeps it
    QTest::addColumn<QString>("reason"); // beneath the program's message

    const QByteArray png = Fixture::Read(QStringLiteral("png_rgb.png"));
    QTest::newRow("damaged png")
        << "broken.png" << png.left(png.size() / 2) << "truncated file"
        << QStringLiteral("ファイルが途中で切れています（%1 バイトで終わっています）。").arg(png.size() / 2);
    QTest::newRow("text named jpg") << "notes.jpg" << QByteArray("these are not pixels\n")
                                    << "not a file of this format"
                                    << "対応していない種類のファイルです。";
    QTest::newRow("empty bmp") << "empty.bmp" << QByteArray() << "empty file"
                               << "ファイルが空です。";
    QTest::newRow("unknown extension") << "photo.gif" << png << "unknown file extension"
                                       << "対応していない種類のファイルです。";
    QTest::newRow("no extension") << "photo" << png << "unknown file extension"
                                  << "対応していない種類のファイルです。";
    QTest::newRow("missing file") << QString() << QByteArray() << "cannot read the file"
                                  << "ファイルを読み込めません。";
    // The frame header (FF C0, length, precision, then height and width) claims 20001 x 20001: over
    // 400 megapixels, refused before a pixel is allocated.
    QByteArray huge = Fixture::Read(QStringLiteral("jpeg_baseline.jpg"));
    const qsizetype frame = huge.indexOf(QByteArray("\xFF\xC0", 2));
    huge.replace(frame + 5, 4, QByteArray("\x4E\x21\x4E\x21", 4));
    QTest::newRow("20001 x 20001 jpeg") << "huge.jpg" << huge << "image too large"
                                        << "画像が大きすぎます（20001 × 20001 ピクセル）。\n読み込めるのは一辺 30,000 "
                                           "ピクセル、4億画素までの画像です。";
    // A HEIF file of moving pictures: its file-type box names the sequence brand and it holds a track.
    const QByteArray sequence("\0\0\0\x14"
                              "ftypmsf1\0\0\0\0msf1"
                              "\0\0\0\x08moov"
                              "\0\0\0\x08mdat",
        36);
    QTest::newRow("heif sequence") << "clip.heic" << sequence << "image sequence"
                                   << "動画（画像シーケンス）のファイルには対応していません。";
    // The HEIC fixture with its picture coded, it says, in VVC, which libheif does not decode.
    QByteArray vvc = Fixture::Read(QStringLiteral("heif_heic_8bit.heic"));
    vvc.replace(vvc.indexOf("hvc1", vvc.indexOf("iinf")), 4, "vvc1");
    QTest::newRow("heif of another codec") << "vvc.heic" << vvc << "unsupported codec"
                                           << "この画像の圧縮方式には対応していません。";
}

void ViewPhotographTest::badFilesGiveMessageAndChangeNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, log);
    QFETCH(QString, reason);

    Fixture f;
    const QString good = f.Place(QStringLiteral("bmp_24bit.bmp"), QStringLiteral("good.bmp"));
    QVERIFY(f.view.OpenPhotograph(good));
    const uchar* shownBefore = f.view.Photograph().constBits();
    const auto sharedBefore = f.doc.GetBackground();

    const QString path = name.isEmpty() ? f.dir.filePath(QStringLiteral("absent.jpg")) : f.Write(name, bytes);
    QVERIFY(!path.isEmpty());
    LogCapture capture("quorvel.io");
    QVERIFY(!f.view.OpenPhotograph(path));
    // The program's message as it always was, and why beneath it.
    QCOMPARE(f.prompts.messages, QStringList{kFailure + QStringLiteral("\n\n") + reason});
    QCOMPARE(capture.Warnings().size(), 1);
    QVERIFY2(capture.Warnings()[0].contains(QDir::toNativeSeparators(path)), qPrintable(capture.Warnings()[0]));
    QVERIFY2(capture.Warnings()[0].contains(QStringLiteral("(%1)").arg(log)), qPrintable(capture.Warnings()[0]));
    QCOMPARE(f.view.Photograph().constBits(), shownBefore);
    QCOMPARE(f.doc.GetBackground(), sharedBefore);
}

// Damaged entropy-coded data: the reason names about where the damage was found (libjpeg counts the bytes
// it has taken by the row of blocks, so only "about").
void ViewPhotographTest::damageIsLocatedInTheFile()
{
    Fixture f;
    QByteArray jpeg = Fixture::Read(QStringLiteral("jpeg_baseline.jpg"));
    const qsizetype middle = jpeg.size() - 20;
    jpeg[middle] = '\xFF';
    jpeg[middle + 1] = '\xD5'; // a restart marker in a file without restart intervals
    QVERIFY(!f.view.OpenPhotograph(f.Write(QStringLiteral("damaged.jpg"), jpeg)));
    QCOMPARE(f.prompts.messages.size(), 1);
    const QString message = f.prompts.messages[0];
    const QString start = kFailure + QStringLiteral("\n\nファイルが壊れています（");
    QVERIFY2(message.startsWith(start) && message.endsWith(QStringLiteral(" バイト目付近）。")), qPrintable(message));
    bool number = false;
    const int at = message.mid(start.size()).section(u' ', 0, 0).toInt(&number);
    QVERIFY(number);
    QVERIFY2(qAbs(at - middle) <= 32, qPrintable(message));
}

// A phone's portrait photograph, stored landscape with the orientation "turn a quarter clockwise",
// comes up upright: 2 x 3 blocks of 40 pixels, red and green on top, magenta and cyan at the bottom.
void ViewPhotographTest::phonePortraitComesUpUpright()
{
    Fixture f;
    const QImage stored = testing::PhoneStoredPicture(40);
    QCOMPARE(stored.size(), QSize(120, 80));
    const QString path = f.Write(QStringLiteral("PHONE_IMG_0001.JPG"), testing::PhoneJpeg(stored));
    QVERIFY(f.view.OpenPhotograph(path));
    const QImage& shown = f.view.Photograph();
    QCOMPARE(shown.size(), QSize(80, 120));
    const struct {
        QPoint at;
        QColor colour;
    } blocks[] = {{{20, 20}, Qt::red}, {{60, 20}, Qt::green}, {{20, 60}, Qt::blue}, {{60, 60}, Qt::yellow},
        {{20, 100}, Qt::magenta}, {{60, 100}, Qt::cyan}};
    for (const auto& block : blocks)
        QVERIFY2(Close(shown.pixelColor(block.at), block.colour), qPrintable(shown.pixelColor(block.at).name()));
    // Placed as its upright shape: taller than wide.
    QVERIFY(f.view.PhotographRect().height() > f.view.PhotographRect().width());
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
    const QRect first = FitPhotographBox({400, 300}, blue.size());
    QCOMPARE(f.view.PhotographRect(), first);

    // The box stays with the photograph; the next one loaded gets the box of the view's new size.
    f.view.resize(640, 480);
    QCOMPARE(f.view.PhotographRect(), first);
    QVERIFY(f.view.OpenPhotograph(path));
    const QRect second = FitPhotographBox({640, 480}, blue.size());
    QVERIFY(second != first);
    QCOMPARE(f.view.PhotographRect(), second);
    const QImage shown = f.view.grab().toImage();
    QCOMPARE(shown.size(), QSize(640, 480));
    QCOMPARE(shown.pixelColor(second.bottomRight()), QColor(Qt::blue));
    QCOMPARE(shown.pixelColor(second.bottomRight() + QPoint(1, 1)), QColor(Qt::white));
}

void ViewPhotographTest::photographLoadedWithNoRoomLiesAtItsOwnSize()
{
    Fixture f;
    f.view.resize(20, 20);
    QVERIFY(f.view.OpenPhotograph(f.Place(QStringLiteral("bmp_24bit.bmp"), QStringLiteral("p.bmp"))));
    const QSize photograph = f.view.Photograph().size();
    // No room to fit any of it (a view not laid out yet): it lies at its own size, 10 pixels in, as
    // placed at once in the document, and stays there when room comes.
    const QRect placed(QPoint(10, 10), photograph);
    QCOMPARE(f.view.PhotographRect(), placed);
    QCOMPARE(f.doc.GetPlacedPhotograph()->box, BoxFromRect(placed));
    f.view.resize(400, 300);
    const QImage shown = f.view.grab().toImage();
    QCOMPARE(f.view.PhotographRect(), placed);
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
    QTRY_COMPARE(f.prompts.messages, QStringList{kFailure + QStringLiteral("\n\n対応していない種類のファイルです。")});
    QVERIFY(f.view.Photograph().isNull());

    f.prompts.path = f.Place(QStringLiteral("bmp_8bit.bmp"), QStringLiteral("ok.bmp"));
    f.view.HandleCommand(kOpenImage);
    QTRY_VERIFY(!f.view.Photograph().isNull());
    QCOMPARE(f.prompts.messages.size(), 1);
}

// The prompts the view asks when nobody else answers: their message box belongs to the window the view is
// in, so that it opens over that window, not over the view's corner or the screen's.
void ViewPhotographTest::failureMessageSitsOverTheMainWindow()
{
    QWidget window;
    window.resize(500, 400);
    CKuoberuDoc doc;
    CKuoberuView view(&doc, &window);
    view.setGeometry(20, 60, 400, 300);
    window.show();
    DialogPrompts prompts(&view);
    QWidget* parent = nullptr;
    QString text;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            parent = box->parentWidget();
            text = box->text();
            box->close();
        }
    });
    prompts.ShowMessage(kFailure);
    QCOMPARE(parent, &window);
    QCOMPARE(text, kFailure);
}

void ViewPhotographTest::fileFilterKeepsTheProgramsChoices()
{
    // The program's own entries in their order, then the formats read since.
    QCOMPARE(PhotographFileFilter(),
        QStringLiteral("Image Files (*.*);;Bitmap (*.bmp);;JPEG (*.JPG *.JPEG);;PNG (*.PNG);;"
                       "TIFF (*.TIF *.TIFF);;Windows Metafile (*.WMF);;PCX (*.PCX);;Targa (*.TGA);;"
                       "HEIF (*.HEIC *.HEIF *.HIF);;AVIF (*.AVIF);;WebP (*.WEBP)"));
}

QTEST_MAIN(ViewPhotographTest)
#include "view_photograph_test.moc"
