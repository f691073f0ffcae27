// Each document's photograph, remembered in the settings and brought back when it is opened: the
// road of documents that keep no placed photograph in their file (written, or saved again, by the
// original program).
#include <QFile>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include "gui/app/document_controller.h"
#include "gui/app/main_frame.h"
#include "gui/app/photograph_memory.h"
#include "gui/app/recent_file_list.h"
#include "gui/app/shell_prompts.h"
#include "gui/common/file_system_path.h"
#include "gui/common/photograph_box.h"
#include "gui/view/kuoberu_view.h"
#include "support/patterned_image.h"
#include "support/phone_photograph.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"
#include "support/slow_photograph_decoder.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::FakeKeyboardLocks;
using quorvel::gui::testing::PatternedImage;
using quorvel::gui::testing::ScriptedShellPrompts;
using quorvel::gui::testing::ScriptedToolPrompts;
using namespace std::chrono_literals;

namespace {

// The document at `path` as the original program saves it: the archive alone, no placed photograph.
void SaveAsTheOriginalDoes(const QString& path)
{
    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(FileSystemPath(path)).Ok());
    doc.RestorePlacedPhotograph(std::nullopt, nullptr);
    for (const auto& building : doc.GetRegistered())
        building->SetPlacedPhotograph(std::nullopt);
    QVERIFY(doc.SaveToFile(FileSystemPath(path)).Ok());
}

// One run of the program: a main window of the given size over the settings file both runs share.
struct Window {
    Window(const QString& folder, const QSize& size) :
        settings(folder + QStringLiteral("/settings.ini"), QSettings::IniFormat),
        frame(std::make_unique<CMainFrame>(
            ShellServices{&doc, &prompts, &settings, &locks, folder + QStringLiteral("/autosave")}))
    {
        frame->View()->SetPrompts(&viewPrompts);
        frame->resize(size);
        frame->show();
    }
    ~Window() { QThreadPool::globalInstance()->waitForDone(); }

    CKuoberuView& View() const { return *frame->View(); }
    QString Status() const { return frame->statusBar()->currentMessage(); }
    void SaveAs(const QString& path)
    {
        prompts.QueueSavePath(path);
        frame->OnCommand(CommandId::FileSaveAs);
    }
    // Opens and waits until the remembered photograph, if any, has been decoded.
    void Open(const QString& path)
    {
        QVERIFY(frame->Documents().OpenDropped(path));
        QTRY_VERIFY_WITH_TIMEOUT(!View().IsLoadingPhotograph(), 10000);
    }
    QList<RememberedPhotograph> Remembered() { return PhotographMemory(settings).Entries(); }

    QSettings settings;
    CKuoberuDoc doc;
    ScriptedShellPrompts prompts;
    ScriptedToolPrompts viewPrompts;
    FakeKeyboardLocks locks;
    std::unique_ptr<CMainFrame> frame;
};

// The folder, a photograph in it, and a document traced over it in a first window.
struct Traced {
    Traced()
    {
        photograph = dir.filePath(QStringLiteral("photo.bmp"));
        document = dir.filePath(QStringLiteral("facade.kbr"));
        PatternedImage(600, 400).save(photograph, "BMP");
    }
    // Traces one face over the photograph in a window of `size` and saves the document at `path`;
    // returns the photograph's box and what the window showed around the face.
    void TraceAndSave(const QString& path, const QSize& size = {700, 500})
    {
        Window first(dir.path(), size);
        QVERIFY(first.View().OpenPhotograph(photograph));
        testing::AddRect(first.doc, kFace.left(), kFace.top(), kFace.right(), kFace.bottom());
        // Nothing to be known by while untitled.
        QVERIFY(first.Remembered().isEmpty());
        first.SaveAs(path);
        QVERIFY(first.prompts.AllAnswersUsed());
        box = first.View().PhotographRect();
        around = first.View().grab().toImage().copy(kAround);
        SaveAsTheOriginalDoes(path);
    }

    static constexpr QRect kFace{QPoint(120, 100), QPoint(220, 180)};
    static constexpr QRect kAround{QPoint(110, 90), QPoint(230, 190)};
    QTemporaryDir dir;
    QString photograph;
    QString document;
    QRect box;
    QImage around;
};

QString Canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

class AppPhotographMemoryTest : public QObject {
    Q_OBJECT
private slots:
    void photographComesBackWhereItLay_data();
    void photographComesBackWhereItLay();
    void missingOrUnreadablePhotographIsSaidInTheStatusBar_data();
    void missingOrUnreadablePhotographIsSaidInTheStatusBar();
    void symbolicLinkAndTargetAreOneDocument_data();
    void symbolicLinkAndTargetAreOneDocument();
    void photographLoadedForASavedDocumentIsRemembered();
    void documentWithoutEntryKeepsThePhotographShown();
    void saveWhileThePhotographIsOnItsWayKeepsTheEntry();
    void listKeepsTheMostRecentDocuments();
    void damagedSettingsAreIgnored_data();
    void damagedSettingsAreIgnored();
    void phonePortraitStaysUnderItsFigures();
    void changedPhotographIsPlacedAnew_data();
    void changedPhotographIsPlacedAnew();
};

void AppPhotographMemoryTest::photographComesBackWhereItLay_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QSize>("size");
    QTest::newRow("ファイルを開く, larger window") << "open" << QSize(1100, 850);
    QTest::newRow("recent file, smaller window") << "recent" << QSize(520, 420);
    QTest::newRow("dropped file") << "dropped" << QSize(900, 700);
    QTest::newRow("command line") << "startup" << QSize(700, 500);
}

void AppPhotographMemoryTest::photographComesBackWhereItLay()
{
    QFETCH(QString, road);
    QFETCH(QSize, size);
    Traced traced;
    traced.TraceAndSave(traced.document);
    QVERIFY(!traced.box.isEmpty());

    Window second(traced.dir.path(), size);
    if (road == QStringLiteral("open")) {
        second.prompts.QueueOpenPath(traced.document);
        second.frame->OnCommand(CommandId::FileOpen);
    } else if (road == QStringLiteral("recent")) {
        QCOMPARE(second.frame->RecentFiles().Paths().value(0), traced.document);
        second.frame->OnCommand(CommandId::RecentFile1);
    } else if (road == QStringLiteral("dropped")) {
        QVERIFY(second.frame->Documents().OpenDropped(traced.document));
    } else {
        QVERIFY(second.frame->OpenAtStartup(traced.document));
    }
    QCOMPARE(second.doc.GetFigureCount(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!second.View().Photograph().isNull(), 10000);

    QCOMPARE(second.View().Photograph().convertToFormat(QImage::Format_RGB32), PatternedImage(600, 400));
    QCOMPARE(second.View().PhotographRect(), traced.box);
    QCOMPARE(second.View().PhotographPath(), Canonical(traced.photograph));
    QCOMPARE(second.Status(), QStringLiteral("画像 photo.bmp を表示しました。"));
    // The face's outline lies over the very pixels of the photograph it was traced on.
    const QImage around = second.View().grab().toImage().copy(Traced::kAround);
    QCOMPARE(around, traced.around);
    QVERIFY(around.pixelColor(Traced::kFace.center() - Traced::kAround.topLeft()) != QColor(Qt::white));
    QVERIFY(second.prompts.Messages().empty());
    QVERIFY(second.viewPrompts.messages.isEmpty());
    QVERIFY(!second.doc.IsModified());
}

void AppPhotographMemoryTest::missingOrUnreadablePhotographIsSaidInTheStatusBar_data()
{
    QTest::addColumn<bool>("removed"); // else written over with `bytes`
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("status");
    QTest::newRow("missing") << true << QByteArray() << "画像 photo.bmp が見つかりません。";
    // With the reason: the bitmap's header has a size no bitmap header has.
    QTest::newRow("unreadable") << false << QByteArray("BM these are not pixels")
                                << "画像 photo.bmp を読み込めませんでした。ファイルが壊れています。";
    // A bitmap header of 40000 x 10 pixels (24 bits, the pixels at byte 54) and a few bytes: the reason,
    // two lines in a message box, is one line in the status bar.
    QByteArray wide("BM\x36\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x40\x9C\0\0\x0A\0\0\0\x01\0\x18\0", 30);
    wide.append(24, '\0');
    wide.append(64, '\0');
    QTest::newRow("too large") << false << wide
                               << "画像 photo.bmp を読み込めませんでした。画像が大きすぎます（40000 × 10 ピクセル）。"
                                  "読み込めるのは一辺 30,000 ピクセル、4億画素までの画像です。";
}

void AppPhotographMemoryTest::missingOrUnreadablePhotographIsSaidInTheStatusBar()
{
    QFETCH(bool, removed);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, status);
    Traced traced;
    traced.TraceAndSave(traced.document);
    if (removed) {
        QVERIFY(QFile::remove(traced.photograph));
    } else {
        QFile file(traced.photograph);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    Window second(traced.dir.path(), {800, 600});
    second.Open(traced.document);
    // The document opens all the same, and nothing waits for a person.
    QCOMPARE(second.doc.GetFigureCount(), 1);
    QCOMPARE(second.frame->Documents().Path(), traced.document);
    QTRY_COMPARE(second.Status(), status);
    QVERIFY(second.View().Photograph().isNull());
    QVERIFY(!second.doc.GetBackground());
    QVERIFY(second.prompts.Messages().empty());
    QVERIFY(second.viewPrompts.messages.isEmpty());
    // The entry stays: the photograph may be put back.
    QCOMPARE(second.Remembered().size(), 1);
}

void AppPhotographMemoryTest::symbolicLinkAndTargetAreOneDocument_data()
{
    QTest::addColumn<bool>("savedThroughLink");
    QTest::newRow("saved as the file, opened through a link") << false;
    QTest::newRow("saved through a link, opened as the file") << true;
}

void AppPhotographMemoryTest::symbolicLinkAndTargetAreOneDocument()
{
    QFETCH(bool, savedThroughLink);
    Traced traced;
    const QString link = traced.dir.filePath(QStringLiteral("shortcut.kbr"));
    if (savedThroughLink) {
        // A link to a document that is then saved through it: the file it points to is written.
        QVERIFY(QFile(traced.document).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(traced.document, link));
        traced.TraceAndSave(link);
    } else {
        traced.TraceAndSave(traced.document);
        QVERIFY(QFile::link(traced.document, link));
    }
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(Canonical(link), Canonical(traced.document));

    Window second(traced.dir.path(), {1000, 760});
    second.Open(savedThroughLink ? traced.document : link);
    QVERIFY(!second.View().Photograph().isNull());
    QCOMPARE(second.View().PhotographRect(), traced.box);
    // One entry, under the file's own name.
    const QList<RememberedPhotograph> entries = second.Remembered();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].document, Canonical(traced.document));
}

void AppPhotographMemoryTest::photographLoadedForASavedDocumentIsRemembered()
{
    Traced traced;
    traced.TraceAndSave(traced.document);
    const QString other = traced.dir.filePath(QStringLiteral("other.bmp"));
    QVERIFY(PatternedImage(300, 500).save(other, "BMP"));

    QRect otherBox;
    {
        Window second(traced.dir.path(), {900, 700});
        second.Open(traced.document);
        // 画像を開く for the open document: remembered at once, before any save.
        second.viewPrompts.path = other;
        second.frame->OnCommand(CommandId::OpenImage);
        QTRY_COMPARE_WITH_TIMEOUT(second.View().PhotographPath(), other, 10000);
        otherBox = second.View().PhotographRect();
        QVERIFY(otherBox != traced.box);
        // An edit of the document, not saved: the settings remember it all the same.
        QVERIFY(second.doc.IsModified());
        QCOMPARE(second.Remembered().value(0),
            (RememberedPhotograph{Canonical(traced.document), Canonical(other), otherBox, QSize(300, 500)}));
    }
    Window third(traced.dir.path(), {640, 480});
    third.Open(traced.document);
    QCOMPARE(third.View().PhotographPath(), Canonical(other));
    QCOMPARE(third.View().PhotographRect(), otherBox);
}

void AppPhotographMemoryTest::documentWithoutEntryKeepsThePhotographShown()
{
    Traced traced;
    const QString plain = traced.dir.filePath(QStringLiteral("plain.kbr"));
    QFile file(plain);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(testing::DocumentBytes(2));
    file.close();

    Window window(traced.dir.path(), {800, 600});
    QVERIFY(window.View().OpenPhotograph(traced.photograph));
    const QRect box = window.View().PhotographRect();
    window.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::No);
    window.Open(plain);
    QCOMPARE(window.doc.GetFigureCount(), 2);
    QCOMPARE(window.View().PhotographPath(), traced.photograph);
    QCOMPARE(window.View().PhotographRect(), box);
    QVERIFY(window.Remembered().isEmpty());
    // Saved, it is remembered with the photograph it is shown over.
    window.frame->OnCommand(CommandId::FileSave);
    QCOMPARE(window.Remembered().value(0),
        (RememberedPhotograph{Canonical(plain), Canonical(traced.photograph), box, QSize(600, 400)}));
}

void AppPhotographMemoryTest::saveWhileThePhotographIsOnItsWayKeepsTheEntry()
{
    Traced traced;
    traced.TraceAndSave(traced.document);
    const QString other = traced.dir.filePath(QStringLiteral("other.bmp"));
    QVERIFY(PatternedImage(300, 500).save(other, "BMP"));
    const RememberedPhotograph remembered{
        Canonical(traced.document), Canonical(traced.photograph), traced.box, QSize(600, 400)};

    Window window(traced.dir.path(), {900, 700});
    // 400 rows at 8 ms: the save comes long before the photograph.
    testing::SlowPhotographDecoder slow(8ms);
    window.View().SetPhotographDecoder(slow.Decoder());
    QVERIFY(window.View().OpenPhotograph(other));
    window.prompts.QueueSaveAnswer(ShellPrompts::SaveAnswer::No);
    QVERIFY(window.frame->Documents().OpenDropped(traced.document));
    QVERIFY(window.View().IsLoadingPhotograph());
    window.frame->OnCommand(CommandId::FileSave);
    QVERIFY(window.prompts.Messages().empty());
    // The document's photograph is the remembered one, on its way; not the untitled document's.
    QCOMPARE(window.Remembered().value(0), remembered);
    QTest::keyClick(&window.View(), Qt::Key_Escape);
    QVERIFY(!window.View().IsLoadingPhotograph());
    QCOMPARE(window.Remembered().value(0), remembered);
    QCOMPARE(window.Remembered().size(), 1);
}

void AppPhotographMemoryTest::listKeepsTheMostRecentDocuments()
{
    Traced traced;
    const int saved = PhotographMemory::kCapacity + 3;
    Window window(traced.dir.path(), {800, 600});
    QVERIFY(window.View().OpenPhotograph(traced.photograph));
    for (int i = 0; i < saved; ++i)
        window.SaveAs(traced.dir.filePath(QStringLiteral("d%1.kbr").arg(i)));
    QVERIFY(window.prompts.AllAnswersUsed());
    // Saved again: to the front, not twice.
    window.SaveAs(traced.dir.filePath(QStringLiteral("d5.kbr")));

    const QList<RememberedPhotograph> entries = window.Remembered();
    QCOMPARE(entries.size(), PhotographMemory::kCapacity);
    QCOMPARE(entries[0].document, Canonical(traced.dir.filePath(QStringLiteral("d5.kbr"))));
    QCOMPARE(entries[1].document, Canonical(traced.dir.filePath(QStringLiteral("d%1.kbr").arg(saved - 1))));
    QStringList documents;
    for (const RememberedPhotograph& entry : entries)
        documents << entry.document;
    QCOMPARE(documents.count(entries[0].document), 1);
    // The oldest are forgotten, and their documents open without a photograph.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!documents.contains(Canonical(traced.dir.filePath(QStringLiteral("d%1.kbr").arg(i)))));
    QVERIFY(documents.contains(Canonical(traced.dir.filePath(QStringLiteral("d3.kbr")))));

    SaveAsTheOriginalDoes(traced.dir.filePath(QStringLiteral("d0.kbr")));
    SaveAsTheOriginalDoes(traced.dir.filePath(QStringLiteral("d3.kbr")));
    Window fresh(traced.dir.path(), {800, 600});
    fresh.Open(traced.dir.filePath(QStringLiteral("d0.kbr")));
    QVERIFY(fresh.View().Photograph().isNull());
    fresh.Open(traced.dir.filePath(QStringLiteral("d3.kbr")));
    QVERIFY(!fresh.View().Photograph().isNull());
}

void AppPhotographMemoryTest::damagedSettingsAreIgnored_data()
{
    // What the settings file holds for the first entry; the second, for another document, is sound.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("soundEntryFound");
    const QString document = QStringLiteral("1\\Document={document}\n");
    const QString photograph = QStringLiteral("1\\Photograph={photograph}\n");
    QTest::newRow("box of words") << document + photograph + "1\\Box=ten ten wide high\n"
                                  << "2" << true;
    QTest::newRow("box of three numbers") << document + photograph + "1\\Box=10 10 300\n"
                                          << "2" << true;
    QTest::newRow("empty box") << document + photograph + "1\\Box=10 10 0 200\n"
                               << "2" << true;
    QTest::newRow("negative box") << document + photograph + "1\\Box=10 10 -300 200\n"
                                  << "2" << true;
    QTest::newRow("box larger than any window") << document + photograph + "1\\Box=0 0 900000 600000\n"
                                                << "2" << true;
    QTest::newRow("box as a list") << document + photograph + "1\\Box=10, 10, 300, 200\n"
                                   << "2" << true;
    QTest::newRow("box as a rectangle value") << document + photograph + "1\\Box=@Rect(10 10 300 200)\n"
                                              << "2" << true;
    QTest::newRow("box as bytes") << document + photograph + "1\\Box=@ByteArray(\\0\\x1\\xff)\n"
                                  << "2" << true;
    QTest::newRow("no photograph") << document + "1\\Box=10 10 300 200\n"
                                   << "2" << true;
    QTest::newRow("empty document") << "1\\Document=\n" + photograph + "1\\Box=10 10 300 200\n"
                                    << "2" << true;
    QTest::newRow("huge size") << document + photograph + "1\\Box=ten\n"
                               << "2147483647" << true;
    QTest::newRow("negative size") << document + photograph + "1\\Box=10 10 300 200\n"
                                   << "-4" << false;
    QTest::newRow("size of words") << document + photograph + "1\\Box=10 10 300 200\n"
                                   << "many" << false;
}

void AppPhotographMemoryTest::damagedSettingsAreIgnored()
{
    QFETCH(QString, entry);
    QFETCH(QString, size);
    QFETCH(bool, soundEntryFound);
    Traced traced;
    const QString plain = traced.dir.filePath(QStringLiteral("plain.kbr"));
    const QString sound = traced.dir.filePath(QStringLiteral("sound.kbr"));
    for (const QString& path : {plain, sound}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(testing::DocumentBytes(1));
    }
    QFile ini(traced.dir.filePath(QStringLiteral("settings.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    entry.replace(QStringLiteral("{document}"), Canonical(plain));
    entry.replace(QStringLiteral("{photograph}"), Canonical(traced.photograph));
    ini.write((QStringLiteral("[Photographs]\n") + entry +
        QStringLiteral("2\\Document=%1\n2\\Photograph=%2\n2\\Box=10 10 300 200\nsize=%3\n")
            .arg(Canonical(sound), Canonical(traced.photograph), size))
                  .toUtf8());
    ini.close();

    Window window(traced.dir.path(), {800, 600});
    window.Open(plain);
    QCOMPARE(window.doc.GetFigureCount(), 1);
    QVERIFY(window.View().Photograph().isNull());
    QVERIFY(window.viewPrompts.messages.isEmpty());
    QVERIFY(window.prompts.Messages().empty());

    window.Open(sound);
    QCOMPARE(window.View().Photograph().isNull(), !soundEntryFound);
    if (soundEntryFound)
        QCOMPARE(window.View().PhotographRect(), QRect(10, 10, 300, 200));

    // Remembering writes a sound list over the damaged one.
    QVERIFY(window.View().OpenPhotograph(traced.photograph));
    const QList<RememberedPhotograph> entries = window.Remembered();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].document, Canonical(sound));
    QSettings reread(traced.dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QCOMPARE(reread.value(QStringLiteral("Photographs/size")).toInt(), 1);
    QVERIFY(!reread.contains(QStringLiteral("Photographs/2/Box")));
}

namespace {

bool Close(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) <= 16 && qAbs(a.green() - b.green()) <= 16 && qAbs(a.blue() - b.blue()) <= 16;
}

// The middle of the magenta block of the phone's upright picture (the left column, bottom row of 2 x 3)
// inside the box the photograph is shown in.
QPoint MagentaIn(const QRect& box)
{
    return box.topLeft() + QPoint(box.width() / 4, box.height() * 5 / 6);
}

} // namespace

// A portrait photograph from a phone (stored landscape, orientation 6) opens upright in the real window;
// a face traced over its magenta block is saved, and reopened in another window it lies over that block
// still.
void AppPhotographMemoryTest::phonePortraitStaysUnderItsFigures()
{
    Traced traced;
    const QString phone = traced.dir.filePath(QStringLiteral("PHONE_IMG_0001.JPG"));
    {
        QFile file(phone);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(testing::PhoneJpeg(testing::PhoneStoredPicture(100)));
    }
    QRect box;
    QRect face;
    {
        Window first(traced.dir.path(), {700, 500});
        first.viewPrompts.path = phone;
        first.frame->OnCommand(CommandId::OpenImage);
        QTRY_COMPARE_WITH_TIMEOUT(first.View().PhotographPath(), phone, 10000);
        QCOMPARE(first.View().Photograph().size(), QSize(200, 300));
        QCOMPARE(first.Status(), QStringLiteral("画像 PHONE_IMG_0001.JPG を表示しました。"));
        box = first.View().PhotographRect();
        // Upright, so taller than wide: the sky is at the top, not on the left.
        QVERIFY(box.height() > box.width());
        const QPoint magenta = MagentaIn(box);
        face = QRect(magenta - QPoint(8, 8), QSize(16, 16));
        testing::AddRect(first.doc, face.left(), face.top(), face.right(), face.bottom());
        QVERIFY(Close(first.View().grab().toImage().pixelColor(magenta), Qt::magenta));
        first.SaveAs(traced.document);
        QCOMPARE(first.Remembered().value(0).pixels, QSize(200, 300));
    }
    SaveAsTheOriginalDoes(traced.document);
    Window second(traced.dir.path(), {1000, 760});
    second.Open(traced.document);
    QCOMPARE(second.doc.GetFigureCount(), 1);
    QCOMPARE(second.View().Photograph().size(), QSize(200, 300));
    QCOMPARE(second.View().PhotographRect(), box);
    QCOMPARE(second.Status(), QStringLiteral("画像 PHONE_IMG_0001.JPG を表示しました。"));
    // The face's middle, inside its outline, shows the block it was traced over.
    QVERIFY(Close(second.View().grab().toImage().pixelColor(face.center()), Qt::magenta));
}

void AppPhotographMemoryTest::changedPhotographIsPlacedAnew_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("placedAnew");
    // Remembered by a program that did not yet turn photographs upright: it was traced on its side.
    QTest::newRow("remembered before photographs were turned upright") << "old entry" << true;
    QTest::newRow("replaced by a picture of another shape") << "other shape" << true;
    // The same picture, exported twice as large: the box stretches it back under the figures.
    QTest::newRow("replaced by the same picture twice as large") << "larger" << false;
    QTest::newRow("unchanged") << "none" << false;
}

void AppPhotographMemoryTest::changedPhotographIsPlacedAnew()
{
    QFETCH(QString, change);
    QFETCH(bool, placedAnew);
    Traced traced;
    const QString phone = traced.dir.filePath(QStringLiteral("phone.jpg"));
    const auto writePhone = [&](const QByteArray& bytes) {
        QFile file(phone);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    writePhone(testing::PhoneJpeg(testing::PhoneStoredPicture(100)));
    QRect box;
    {
        Window first(traced.dir.path(), {700, 500});
        QVERIFY(first.View().OpenPhotograph(phone));
        testing::AddRect(first.doc, 100, 100, 140, 140);
        first.SaveAs(traced.document);
        box = first.View().PhotographRect();
    }
    SaveAsTheOriginalDoes(traced.document);
    if (change == QLatin1String("old entry")) {
        // What the program wrote before: no size, and the box of the stored (landscape) picture.
        QSettings settings(traced.dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        settings.remove(QStringLiteral("Photographs/1/Pixels"));
        box = FitPhotographBox(QSize(700, 500), QSize(300, 200));
        settings.setValue(QStringLiteral("Photographs/1/Box"),
            QStringLiteral("%1 %2 %3 %4").arg(box.left()).arg(box.top()).arg(box.width()).arg(box.height()));
    } else if (change == QLatin1String("other shape")) {
        QVERIFY(PatternedImage(300, 300).save(phone, "JPG"));
    } else if (change == QLatin1String("larger")) {
        writePhone(testing::PhoneJpeg(testing::PhoneStoredPicture(200)));
    }

    Window second(traced.dir.path(), {900, 700});
    second.Open(traced.document);
    QVERIFY(!second.View().Photograph().isNull());
    if (placedAnew) {
        QCOMPARE(second.Status(),
            QStringLiteral(
                "画像 phone.jpg は記憶したときと向きか大きさが変わっているため、ウィンドウに合わせて表示しました。"));
        QCOMPARE(
            second.View().PhotographRect(), FitPhotographBox(second.View().size(), second.View().Photograph().size()));
        // Remembered as it is now, so the next opening keeps it.
        QCOMPARE(second.Remembered().value(0).box, second.View().PhotographRect());
        QCOMPARE(second.Remembered().value(0).pixels, second.View().Photograph().size());
    } else {
        QCOMPARE(second.Status(), QStringLiteral("画像 phone.jpg を表示しました。"));
        QCOMPARE(second.View().PhotographRect(), box);
    }
    QCOMPARE(second.doc.GetFigureCount(), 1);
    QVERIFY(second.prompts.Messages().empty());
    QVERIFY(second.viewPrompts.messages.isEmpty());
}

QTEST_MAIN(AppPhotographMemoryTest)
#include "app_photograph_memory_test.moc"
