// Photographs decoded off the interface thread: progress, Esc, a load replaced, a view closed.
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include "core/document/kuoberu_doc.h"
#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"
#include "support/scripted_tool_prompts.h"
#include "support/slow_photograph_decoder.h"
#include "support/test_figures.h"

using namespace quorvel;
using namespace quorvel::gui;
using namespace std::chrono_literals;
using quorvel::gui::testing::ScriptedToolPrompts;
using quorvel::gui::testing::SlowPhotographDecoder;

namespace {

const QString kCancelled = QStringLiteral("画像の読み込みを取り消しました。");

// A photograph whose every row differs, so that a copy shown from the wrong rows would tell.
QImage Gradient(int width, int height, int hue)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The hue tells one test picture from another. The value runs from 55 to 254, within the 0 to
    // 255 that fromHsv() takes, and each row is the one above shifted by one pixel, so
    // neighbouring rows differ.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, QColor::fromHsv(hue, 255, 55 + (x + y) % 200).rgb());
    return image;
}

// The view lives on the heap because a test deletes it while a worker is still decoding. messages
// is declared after view, so the spy attaches to a view that already exists.
struct Fixture {
    Fixture() : view(new CKuoberuView(&doc, nullptr)), messages(view, &CKuoberuView::StatusMessage)
    {
        view->SetPrompts(&prompts);
        // 300 rows at 8 ms: over two seconds, a slow load by any measure.
        view->SetPhotographDecoder(slow.Decoder());
        view->resize(400, 300);
        view->show();
    }
    ~Fixture()
    {
        // Deleting the view first drops a running load; the wait then ends while slow and doc
        // still exist, as members are destroyed after this body. Deleting null does nothing when
        // the test has already deleted the view.
        delete view;
        // No worker may outlive the objects of the test it belongs to.
        QThreadPool::globalInstance()->waitForDone();
        g_selection.clear();
    }

    QString Save(const QString& name, const QImage& image)
    {
        const QString path = dir.filePath(name);
        // BMP keeps these pixels exactly, so the decoded photograph can be compared with the
        // original. A failed write gives an empty path.
        return image.save(path, "BMP") ? path : QString();
    }
    QStringList Messages() const
    {
        QStringList texts;
        for (const QList<QVariant>& signal : messages)
            texts << signal.at(0).toString();
        return texts;
    }
    bool Said(const QString& text) const { return Messages().contains(text); }
    // The last message that speaks of reading the photograph, empty when none has.
    QString ProgressMessage() const
    {
        const QStringList texts = Messages().filter(QStringLiteral("を読み込み中…"));
        return texts.isEmpty() ? QString() : texts.last();
    }

    QTemporaryDir dir;
    CKuoberuDoc doc;
    ScriptedToolPrompts prompts;
    SlowPhotographDecoder slow{8ms};
    CKuoberuView* view;
    QSignalSpy messages;
};

} // namespace

class ViewPhotographLoadingTest : public QObject {
    Q_OBJECT
private slots:
    void slowLoadShowsProgressThenThePhotograph();
    void escCancelsAndChangesNothing();
    void secondLoadReplacesTheRunningOne_data();
    void secondLoadReplacesTheRunningOne();
    void closingMidLoadDropsTheResult_data();
    void closingMidLoadDropsTheResult();
};

void ViewPhotographLoadingTest::slowLoadShowsProgressThenThePhotograph()
{
    Fixture f;
    const QImage picture = Gradient(320, 300, 200);
    // The scripted prompt answers the command with this path in place of a file dialog.
    f.prompts.path = f.Save(QStringLiteral("facade.bmp"), picture);
    QVERIFY(f.view->HandleCommand(CommandId::OpenImage));
    // The command returns at once; the photograph comes later.
    QVERIFY(f.view->IsLoadingPhotograph());
    QVERIFY(f.view->Photograph().isNull());

    // The window keeps painting while the worker decodes.
    int paints = 0;
    struct PaintCounter : QObject {
        int& count;
        explicit PaintCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint ? 1 : 0;
            // Returning false passes the event on, so the view still paints while it is watched.
            return false;
        }
    } counter(paints);
    f.view->installEventFilter(&counter);
    f.view->update();
    // update() only queues a paint, so the event loop has to run. 300 ms stays below the half
    // second of silence and far below the load's 300 x 8 ms = 2.4 s.
    QTest::qWait(300);
    QVERIFY(paints > 0);
    QVERIFY(f.view->IsLoadingPhotograph());
    // Under half a second nothing is said yet.
    QVERIFY2(f.ProgressMessage().isEmpty(), qPrintable(f.ProgressMessage()));

    // Then the share of rows done, rising.
    const QRegularExpression progress(QStringLiteral("^画像 facade\\.bmp を読み込み中… (\\d+)%$"));
    QTRY_VERIFY_WITH_TIMEOUT(progress.match(f.ProgressMessage()).hasMatch(), 5000);
    const int first = progress.match(f.ProgressMessage()).captured(1).toInt();
    QVERIFY(first >= 0 && first < 100);
    // The match is made afresh at every poll. A text that does not match gives an empty capture,
    // which toInt() reads as 0, and that cannot exceed first, so only a higher percentage ends the
    // wait.
    QTRY_VERIFY_WITH_TIMEOUT(progress.match(f.ProgressMessage()).captured(1).toInt() > first, 5000);

    QTRY_VERIFY_WITH_TIMEOUT(!f.view->IsLoadingPhotograph(), 20000);
    QCOMPARE(f.Messages().last(), QStringLiteral("画像 facade.bmp を表示しました。"));
    QCOMPARE(f.view->Photograph().convertToFormat(QImage::Format_RGB32), picture);
    QCOMPARE(f.view->PhotographPath(), f.prompts.path.value());
    QVERIFY(f.doc.GetBackground());
    // The document's background points into the view's own image buffer, not at a copy.
    // constBits() matters here, since bits() could detach the image and change the address.
    QCOMPARE(reinterpret_cast<const uchar*>(f.doc.GetBackground()->pixels), f.view->Photograph().constBits());
    QVERIFY(f.prompts.messages.isEmpty());
    QCOMPARE(f.doc.History().UndoKind(), EditKind::OpenImage);
}

void ViewPhotographLoadingTest::escCancelsAndChangesNothing()
{
    Fixture f;
    NSRect* figure = testing::AddRect(f.doc, 30, 30, 90, 90);
    f.doc.SetModified(false);
    const QString first = f.Save(QStringLiteral("first.bmp"), Gradient(40, 30, 10));
    QVERIFY(f.view->OpenPhotograph(first));
    // Opening the first photograph is setup too; from here the flag shows whether the cancelled
    // load touched the document.
    f.doc.SetModified(false);
    // The address stands for the buffer itself: after the cancel the very same one must be in use,
    // not merely equal pixels.
    const uchar* shown = f.view->Photograph().constBits();
    const QRect box = f.view->PhotographRect();
    QTest::mouseClick(f.view, Qt::LeftButton, {}, QPoint(60, 60));
    QCOMPARE(g_selection, SelectionList{figure});

    f.prompts.path = f.Save(QStringLiteral("second.bmp"), Gradient(320, 300, 120));
    f.view->HandleCommand(CommandId::OpenImage);
    QTRY_VERIFY_WITH_TIMEOUT(!f.ProgressMessage().isEmpty(), 5000);
    QTest::keyClick(f.view, Qt::Key_Escape);

    QVERIFY(!f.view->IsLoadingPhotograph());
    QCOMPARE(f.Messages().last(), kCancelled);
    // Esc went to the load alone: the selection stays.
    QCOMPARE(g_selection, SelectionList{figure});
    // The worker was told to stop, and what it made is never shown.
    QThreadPool::globalInstance()->waitForDone();
    // A result posted by the worker just before it ended would be handled only in the event loop,
    // so the loop runs before the checks.
    QTest::qWait(100);
    // second.bmp alone has 300 rows, so a smaller count shows that decoding stopped early and did
    // not just have its result thrown away.
    QVERIFY2(f.slow.RowsDecoded() < 300, qPrintable(QString::number(f.slow.RowsDecoded())));
    QCOMPARE(f.view->Photograph().constBits(), shown);
    QCOMPARE(reinterpret_cast<const uchar*>(f.doc.GetBackground()->pixels), shown);
    QCOMPARE(f.view->PhotographRect(), box);
    QCOMPARE(f.view->PhotographPath(), first);
    QCOMPARE(f.Messages().last(), kCancelled);
    QVERIFY(f.prompts.messages.isEmpty());
    QVERIFY(!f.doc.IsModified());

    // With no load running, Esc is the tool's again.
    QTest::keyClick(f.view, Qt::Key_Escape);
    QVERIFY(g_selection.empty());
}

void ViewPhotographLoadingTest::secondLoadReplacesTheRunningOne_data()
{
    QTest::addColumn<bool>("waitForSecond"); // through 画像を開く; else OpenPhotograph, which waits
    QTest::newRow("画像を開く again") << false;
    QTest::newRow("a photograph loaded at once") << true;
}

void ViewPhotographLoadingTest::secondLoadReplacesTheRunningOne()
{
    QFETCH(bool, waitForSecond);
    Fixture f;
    f.prompts.path = f.Save(QStringLiteral("slow.bmp"), Gradient(320, 300, 60));
    f.view->HandleCommand(CommandId::OpenImage);
    // A decoded row proves that the first load is running in a worker, not waiting in the queue,
    // when it is replaced.
    QTRY_VERIFY_WITH_TIMEOUT(f.slow.RowsDecoded() > 0, 5000);

    // Four rows take about 32 ms against 2.4 s, so a first load left running would finish later
    // and overwrite this picture.
    const QImage small = Gradient(30, 4, 300);
    const QString second = f.Save(QStringLiteral("small.bmp"), small);
    if (waitForSecond) {
        QVERIFY(f.view->OpenPhotograph(second));
        QVERIFY(!f.view->IsLoadingPhotograph());
    } else {
        f.prompts.path = second;
        f.view->HandleCommand(CommandId::OpenImage);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!f.view->IsLoadingPhotograph(), 5000);
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(100);
    QCOMPARE(f.view->Photograph().convertToFormat(QImage::Format_RGB32), small);
    QCOMPARE(f.view->PhotographPath(), second);
    QCOMPARE(f.doc.GetBackground()->height, small.height());
    // One such message in all: the replaced load must not announce slow.bmp, before or after.
    QCOMPARE(f.Messages().filter(QStringLiteral("を表示しました。")), QStringList{"画像 small.bmp を表示しました。"});
}

void ViewPhotographLoadingTest::closingMidLoadDropsTheResult_data()
{
    QTest::addColumn<bool>("closeView"); // else the document is replaced under the view
    QTest::newRow("view closed") << true;
    QTest::newRow("document replaced") << false;
}

void ViewPhotographLoadingTest::closingMidLoadDropsTheResult()
{
    QFETCH(bool, closeView);
    Fixture f;
    f.prompts.path = f.Save(QStringLiteral("big.bmp"), Gradient(320, 300, 0));
    f.view->HandleCommand(CommandId::OpenImage);
    QTRY_VERIFY_WITH_TIMEOUT(f.slow.RowsDecoded() > 0, 5000);
    if (closeView) {
        delete f.view;
        // Null keeps the Fixture's destructor from deleting the view twice and skips the view
        // check below.
        f.view = nullptr;
    } else {
        f.doc.OnNewDocument();
        f.view->OnDocumentReplaced();
        QVERIFY(!f.view->IsLoadingPhotograph());
    }
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(100);
    QVERIFY2(f.slow.RowsDecoded() < 300, qPrintable(QString::number(f.slow.RowsDecoded())));
    // The document is still there in both cases, so a late result that reached it would show as a
    // background.
    QVERIFY(!f.doc.GetBackground());
    if (f.view != nullptr)
        QVERIFY(f.view->Photograph().isNull());
    QVERIFY(f.prompts.messages.isEmpty());
}

QTEST_MAIN(ViewPhotographLoadingTest)
#include "view_photograph_loading_test.moc"
