// The photograph under the figures travels with the document: placed by "画像を開く" as an edit,
// saved with the file, found again when the file is opened, and each registered building keeps its own.
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include "gui/app/autosave.h"
#include "gui/app/document_controller.h"
#include "gui/app/main_frame.h"
#include "gui/app/photograph_memory.h"
#include "gui/evaluation/land_price_result_dlg.h"
#include "gui/view/kuoberu_view.h"
#include "support/patterned_image.h"
#include "support/pdf_text.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::FakeKeyboardLocks;
using quorvel::gui::testing::PatternedImage;
using quorvel::gui::testing::PdfPage;
using quorvel::gui::testing::ScriptedShellPrompts;
using quorvel::gui::testing::ScriptedToolPrompts;

namespace {

// Makes a 300 by 200 picture of a single colour and returns its path. BMP stores the pixels
// without loss, so a test can later look for exactly this colour on screen.
QString Solid(const QTemporaryDir& dir, const QString& name, const QColor& colour)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path, "BMP");
    return path;
}

// One run of the program over the settings file of `folder`, its window shown and active.
struct Window {
    // Windows made over the same folder share its settings.ini and autosave folder, which is how a
    // test plays one run after another. The services are handed over as pointers, so they have to
    // be built before the frame.
    Window(const QString& folder, const QSize& size) :
        settings(folder + QStringLiteral("/settings.ini"), QSettings::IniFormat),
        frame(std::make_unique<CMainFrame>(
            ShellServices{&doc, &prompts, &settings, &locks, folder + QStringLiteral("/autosave")}))
    {
        frame->View()->SetPrompts(&viewPrompts);
        frame->resize(size);
        frame->show();
        active = QTest::qWaitForWindowActive(frame.get());
    }
    // Runs before the members are destroyed, so work still in the global thread pool ends while
    // the frame, the view and the document exist.
    ~Window() { QThreadPool::globalInstance()->waitForDone(); }

    CKuoberuView& View() const { return *frame->View(); }
    // "画像を開く" as the person gives it, waiting until the photograph is shown.
    void OpenImage(const QString& path)
    {
        // The answer has to be in place first, because the command asks for the path while it
        // runs.
        viewPrompts.path = path;
        frame->OnCommand(CommandId::OpenImage);
        QTRY_COMPARE_WITH_TIMEOUT(View().PhotographPath(), path, 10000);
        QVERIFY(!View().Photograph().isNull());
    }
    void Register(const QString& name)
    {
        viewPrompts.nameAnswers.push_back(name);
        frame->OnCommand(CommandId::RegisterAll);
    }
    void SaveAs(const QString& path)
    {
        prompts.QueueSavePath(path);
        frame->OnCommand(CommandId::FileSaveAs);
        QVERIFY(prompts.AllAnswersUsed());
    }
    // Opens and waits until the document's photograph, if any, has been decoded.
    void Open(const QString& path)
    {
        QVERIFY(frame->Documents().OpenDropped(path));
        // Waits for loading to end, not for a picture to appear, so a document with no photograph
        // or a missing one passes here too.
        QTRY_VERIFY_WITH_TIMEOUT(!View().IsLoadingPhotograph(), 10000);
    }
    QString Status() const { return frame->statusBar()->currentMessage(); }

    // Members are destroyed in reverse, so the frame goes before the settings, document, prompts
    // and locks it points to. Keep frame below them.
    QSettings settings;
    CKuoberuDoc doc;
    ScriptedShellPrompts prompts;
    ScriptedToolPrompts viewPrompts;
    FakeKeyboardLocks locks;
    std::unique_ptr<CMainFrame> frame;
    // Set at the end of the constructor. Tests that send keys check it first, since shortcuts need
    // an active window.
    bool active = false;
};

// The settings' memory of photographs, forgotten: what comes back must come from the file.
void ForgetRemembered(const QTemporaryDir& dir)
{
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    // Clearing the ini takes away the remembered entries, and sync writes that to disk before the
    // next Window opens the same file.
    settings.clear();
    settings.sync();
    QVERIFY(PhotographMemory(settings).Entries().isEmpty());
}

// QRect's corners are inclusive: this spans 120..220 by 100..180, so 101 by 81 pixels. The same
// corners are passed to AddRect.
constexpr QRect kFace{QPoint(120, 100), QPoint(220, 180)};
// Ten pixels more on each side, 121 by 101, so a grab of it shows the figure's outline and the
// photograph around it.
constexpr QRect kAround{QPoint(110, 90), QPoint(230, 190)};

} // namespace

// The tests that check the saved file close one Window before another opens the document and clear
// the settings in between, which leaves the document file as the only source for the photograph.
class AppPlacedPhotographTest : public QObject {
    Q_OBJECT
private slots:
    void photographComesBackFromTheFileWhereItLay();
    void openingAPhotographIsAnEditThatUndoTakesBack();
    void reportShowsEachBuildingOnItsOwnPhotograph();
    void damagedBlockIsSaidAndTheDocumentOpens();
    void recoveredWorkKeepsItsPhotograph();
};

void AppPlacedPhotographTest::photographComesBackFromTheFileWhereItLay()
{
    QTemporaryDir dir;
    const QString photograph = dir.filePath(QStringLiteral("photo.bmp"));
    QVERIFY(PatternedImage(600, 400).save(photograph, "BMP"));
    const QString document = dir.filePath(QStringLiteral("facade.kbr"));
    QRect box;
    QImage around;
    {
        // This run has to end before the settings are cleared, or it could write its memory back.
        Window first(dir.path(), {700, 500});
        first.OpenImage(photograph);
        testing::AddRect(first.doc, kFace.left(), kFace.top(), kFace.right(), kFace.bottom());
        // Zoomed and scrolled: where the photograph lies in the drawing stays.
        box = first.View().PhotographRect();
        first.View().ZoomAround(3.0, QPointF(200, 150));
        first.View().ScrollTo(first.View().Transform().Offset() + QPoint(40, 30));
        QCOMPARE(first.View().PhotographRect(), box);
        // Scale 1 and offset zero again, so that the grab below can be matched pixel for pixel
        // with a freshly opened view.
        first.View().ZoomAround(1.0, QPointF(0, 0));
        first.View().ScrollTo(QPoint(0, 0));
        first.SaveAs(document);
        around = first.View().grab().toImage().copy(kAround);
    }
    ForgetRemembered(dir);

    // Another run, another window size: the file says where the photograph lay.
    Window second(dir.path(), {900, 650});
    second.Open(document);
    QCOMPARE(second.View().PhotographPath(), photograph);
    QCOMPARE(second.View().PhotographRect(), box);
    QCOMPARE(second.View().Photograph().size(), QSize(600, 400));
    QCOMPARE(second.View().grab().toImage().copy(kAround), around);
    QCOMPARE(second.Status(), QStringLiteral("画像 photo.bmp を表示しました。"));
    // Opened as saved: nothing to save, nothing to undo.
    QVERIFY(!second.doc.IsModified());
    QVERIFY(!second.doc.History().CanUndo());

    // Gone: the document opens without it, says so, and keeps where it lay for the next save.
    QVERIFY(QFile::remove(photograph));
    const QByteArray saved = [&] {
        QFile file(document);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    Window third(dir.path(), {700, 500});
    third.Open(document);
    QTRY_COMPARE(third.Status(), QStringLiteral("画像 photo.bmp が見つかりません。"));
    QVERIFY(third.View().Photograph().isNull());
    QCOMPARE(third.View().PhotographRect(), box);
    QCOMPARE(third.doc.GetFigureCount(), 1);
    third.frame->OnCommand(CommandId::FileSave);
    QFile file(document);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Equal bytes show that a save without the picture loses neither its path nor its place.
    QCOMPARE(file.readAll(), saved);
}

void AppPlacedPhotographTest::openingAPhotographIsAnEditThatUndoTakesBack()
{
    QTemporaryDir dir;
    const QString first = Solid(dir, QStringLiteral("red.bmp"), Qt::red);
    const QString second = Solid(dir, QStringLiteral("blue.bmp"), Qt::blue);
    Window w(dir.path(), {700, 500});
    QVERIFY(w.active);
    // The saved state is the point where the modified mark is off; undoing both photographs has to
    // come back to it.
    w.SaveAs(dir.filePath(QStringLiteral("plan.kbr")));
    QVERIFY(!w.frame->isWindowModified());

    w.OpenImage(first);
    QVERIFY(w.doc.IsModified());
    QVERIFY(w.frame->isWindowModified());
    const QRect firstBox = w.View().PhotographRect();
    // Both pictures are 300 by 200, so it is the changed window size that gives the second one a
    // different rectangle.
    w.frame->resize(900, 650);
    w.OpenImage(second);
    QVERIFY(w.View().PhotographRect() != firstBox);

    // Ctrl+Z takes back one photograph at a time, where it lay and what it shows.
    QTest::keyClick(&w.View(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.View().PhotographPath(), first);
    QCOMPARE(w.View().PhotographRect(), firstBox);
    // Looks at the pixels as well, as a right path with the blue picture still drawn would pass
    // the checks above.
    QCOMPARE(w.View().grab().toImage().pixelColor(firstBox.center()), QColor(Qt::red));
    QTest::keyClick(&w.View(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(w.View().PhotographPath().isEmpty());
    QVERIFY(w.View().Photograph().isNull());
    QVERIFY(!w.frame->isWindowModified());
    QCOMPARE(w.View().grab().toImage().pixelColor(firstBox.center()), QColor(Qt::white));
    // And Ctrl+Y puts it back, as "画像を開く".
    QTest::keyClick(&w.View(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w.View().PhotographPath(), first);
    QVERIFY(w.frame->isWindowModified());
    QCOMPARE(w.frame->Action(CommandId::EditUndo)->isEnabled(), true);
    // Redo restores the entry with its kind, so it can be undone again as the same command.
    QCOMPARE(w.doc.History().UndoKind(), EditKind::OpenImage);
}

void AppPlacedPhotographTest::reportShowsEachBuildingOnItsOwnPhotograph()
{
    QUORVEL_REQUIRE_POPPLER();
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("two.kbr"));
    {
        Window first(dir.path(), {700, 500});
        first.OpenImage(Solid(dir, QStringLiteral("red.bmp"), Qt::red));
        // Both buildings are registered with this figure and no other added, so the photograph is
        // what tells them apart.
        testing::AddRect(first.doc, 40, 40, 120, 150);
        first.Register(QStringLiteral("赤"));
        first.OpenImage(Solid(dir, QStringLiteral("blue.bmp"), Qt::blue));
        first.Register(QStringLiteral("青"));
        QCOMPARE(first.doc.GetRegisteredCount(), 2);
        first.SaveAs(document);
    }
    ForgetRemembered(dir);

    Window second(dir.path(), {700, 500});
    second.Open(document);
    // The figures are shown on the last photograph; the report has each building on its own.
    QCOMPARE(second.View().PhotographPath(), dir.filePath(QStringLiteral("blue.bmp")));
    second.frame->OnCommand(CommandId::Result);
    auto* comparison = second.frame->findChild<CLandPriceResultDlg*>();
    QVERIFY(comparison != nullptr);
    const QString report = dir.filePath(QStringLiteral("report.pdf"));
    second.viewPrompts.reportPathAnswers.push_back(report);
    QTest::mouseClick(comparison->findChild<QPushButton*>(QStringLiteral("saveReport")), Qt::LeftButton);
    const QImage page = PdfPage(report, 30);
    QVERIFY(!page.isNull());
    // Counts pixels within 23 of the colour in each channel, which allows for slight changes from
    // drawing and scaling. For red, (240, 10, 5) counts and (220, 0, 0) does not, being 35 off.
    const auto count = [&](const QRect& area, const QColor& colour) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor p = page.pixelColor(x, y);
                n += std::abs(p.red() - colour.red()) < 24 && std::abs(p.green() - colour.green()) < 24 &&
                    std::abs(p.blue() - colour.blue()) < 24;
            }
        return n;
    };
    const QRect left(0, 0, page.width() / 2, page.height());
    // The right half takes the odd column: a page 331 wide splits into 165 and 166, with none
    // skipped or counted twice.
    const QRect right(page.width() / 2, 0, page.width() - page.width() / 2, page.height());
    QVERIFY2(count(left, Qt::red) > 1000, "赤 on its red photograph");
    // Zero, not few: a single blue pixel would mean that the other building's photograph got in.
    QCOMPARE(count(left, Qt::blue), 0);
    QVERIFY2(count(right, Qt::blue) > 1000, "青 on its blue photograph");
    QCOMPARE(count(right, Qt::red), 0);
}

void AppPlacedPhotographTest::damagedBlockIsSaidAndTheDocumentOpens()
{
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("facade.kbr"));
    {
        Window first(dir.path(), {700, 500});
        first.OpenImage(Solid(dir, QStringLiteral("red.bmp"), Qt::red));
        testing::AddRect(first.doc, 40, 40, 120, 150);
        first.SaveAs(document);
    }
    QFile file(document);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // XOR with a value other than zero always changes the byte, here the last one of the file. The
    // length stays the same, and the figures still load, as checked below.
    bytes[bytes.size() - 1] = char(bytes.back() ^ 0x5A);
    // readAll left the position at the end, so without this the bytes would be appended.
    QVERIFY(file.seek(0));
    file.write(bytes);
    file.close();
    ForgetRemembered(dir);

    Window second(dir.path(), {700, 500});
    second.Open(document);
    QCOMPARE(second.doc.GetFigureCount(), 1);
    QCOMPARE(second.Status(), QString::fromUtf8(kPlacementDamagedMessage));
    QVERIFY(second.View().PhotographPath().isEmpty());
    // The damage is told in the status bar alone; neither the shell nor the view opens a message.
    QVERIFY(second.prompts.Messages().empty());
    QVERIFY(second.viewPrompts.messages.isEmpty());
}

void AppPlacedPhotographTest::recoveredWorkKeepsItsPhotograph()
{
    QTemporaryDir dir;
    const QString photograph = dir.filePath(QStringLiteral("photo.bmp"));
    QVERIFY(PatternedImage(600, 400).save(photograph, "BMP"));
    QString autosaved;
    QRect box;
    {
        Window first(dir.path(), {700, 500});
        first.OpenImage(photograph);
        testing::AddRect(first.doc, kFace.left(), kFace.top(), kFace.right(), kFace.bottom());
        box = first.View().PhotographRect();
        QVERIFY(first.frame->AutoSave().WriteNow());
        autosaved = first.frame->AutoSave().DocumentPath();
        // Kept aside before the window, closing normally, removes it.
        QVERIFY(QFile::copy(autosaved, dir.filePath(QStringLiteral("kept.kbr"))));
    }
    Window second(dir.path(), {900, 650});
    // An empty path and a default stamp stand for work that was never saved under a name.
    second.frame->Documents().OpenRecovered(dir.filePath(QStringLiteral("kept.kbr")), QString(), FileStamp{});
    QTRY_VERIFY_WITH_TIMEOUT(!second.View().Photograph().isNull(), 10000);
    QCOMPARE(second.View().PhotographPath(), photograph);
    QCOMPARE(second.View().PhotographRect(), box);
    QVERIFY(second.doc.IsModified());
}

QTEST_MAIN(AppPlacedPhotographTest)
#include "app_placed_photograph_test.moc"
