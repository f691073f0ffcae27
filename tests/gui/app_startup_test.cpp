// Starting the program with and without a document, and the captions the window takes.
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QThreadPool>
#include <QtTest>

#include "core/document/document_result.h"
#include "gui/app/app_texts.h"
#include "gui/app/kuoberu_app.h"
#include "gui/app/main_frame.h"
#include "gui/app/recent_file_list.h"
#include "gui/common/command_id.h"
#include "gui/view/kuoberu_view.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"
#include "support/slow_photograph_decoder.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::DocumentBytes;
using quorvel::gui::testing::DropFile;
using quorvel::gui::testing::FakeKeyboardLocks;
using quorvel::gui::testing::ScriptedShellPrompts;
using quorvel::gui::testing::ScriptedToolPrompts;
using quorvel::gui::testing::ShellFixture;
using quorvel::gui::testing::SlowPhotographDecoder;
using namespace std::chrono_literals;

// Covers parsing of the command line, what InitInstance does with the result, and the geometry and
// caption of the window that follows. The tests that start a program give it a temporary directory
// for settings and autosaves, so runs do not affect one another or the user's own settings.
class AppStartupTest : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void helpAndVersionAnswerInsteadOfStarting_data();
    void helpAndVersionAnswerInsteadOfStarting();
    void startsWithTheDocumentNamed_data();
    void startsWithTheDocumentNamed();
    void settingsLiveUnderTheProgramsName();
    void photographFromTheCommandLine_data();
    void photographFromTheCommandLine();
    void photographAtStartLeavesTheWindowFree();
    void windowKeepsItsGeometry();
    void unusableGeometryGivesTheDefault_data();
    void unusableGeometryGivesTheDefault();
    void screenshotLeavesTheGeometryAlone();
    void captions_data();
    void captions();
    void captionOnEveryRoad_data();
    void captionOnEveryRoad();
};

// Rows that are not valid leave the document and screenshot columns empty, because the test does
// not compare them after a failed parse.
void AppStartupTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("screenshot");

    QTest::newRow("nothing") << QStringList{"quorvel"} << true << ""
                             << "";
    QTest::newRow("a document") << QStringList{"quorvel", "/tmp/a.kbr"} << true << "/tmp/a.kbr"
                                << "";
    // The word after --screenshot belongs to the option, so out.png is not counted as a document
    // and a.kbr remains the single one allowed.
    QTest::newRow("screenshot") << QStringList{"quorvel", "--screenshot", "out.png", "a.kbr"} << true << "a.kbr"
                                << "out.png";
    QTest::newRow("two documents") << QStringList{"quorvel", "a.kbr", "b.kbr"} << false << ""
                                   << "";
    QTest::newRow("unknown option") << QStringList{"quorvel", "--frobnicate"} << false << ""
                                    << "";
}

// Parsing reports failure in two ways that must agree: it returns false, and it fills the error
// text. A valid line leaves the error empty.
void AppStartupTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, valid);
    QFETCH(QString, document);
    QFETCH(QString, screenshot);

    StartupOptions options;
    QString error;
    QCOMPARE(ParseStartupOptions(arguments, options, error), valid);
    QCOMPARE(error.isEmpty(), valid);
    if (valid) {
        QCOMPARE(options.document, document);
        QCOMPARE(options.screenshot, screenshot);
        // A text in `answer` means the program should print it instead of starting, so an ordinary
        // command line must leave it empty.
        QVERIFY(options.answer.isEmpty());
    }
}

void AppStartupTest::helpAndVersionAnswerInsteadOfStarting_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("answerHolds");

    // These are fragments that must each occur somewhere in the help text. Adding an option or
    // rewording a description does not break the test, but dropping one of these does.
    const QStringList help{"Usage:", "[document]", "--photo <image>", "--screenshot <file>",
        "--screenshot-dialog <name>", "-h, --help", "-v, --version"};
    QTest::newRow("--help") << QStringList{"quorvel", "--help"} << help;
    QTest::newRow("-h before a document") << QStringList{"quorvel", "-h", "a.kbr"} << help;
    // The version the About box shows, and the package's.
    QTest::newRow("--version") << QStringList{"quorvel", "--version"} << QStringList{"quorvel 2.0.6\n"};
    // The -v is still recognised after an option that takes a value: p.png is consumed by --photo
    // and parsing goes on.
    QTest::newRow("-v after an option") << QStringList{"quorvel", "--photo", "p.png", "-v"}
                                        << QStringList{"quorvel 2.0.6\n"};
}

// Asking for help or the version is a successful parse, not an error, so the result is true and
// the text arrives in `answer`.
void AppStartupTest::helpAndVersionAnswerInsteadOfStarting()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, answerHolds);

    StartupOptions options;
    QString error;
    QVERIFY(ParseStartupOptions(arguments, options, error));
    for (const QString& text : answerHolds)
        QVERIFY2(options.answer.contains(text), qPrintable(text + QStringLiteral(" not in:\n") + options.answer));
}

// The figure count also tells whether a document was loaded: 3 for the intact file, 0 when none
// was named or it could not be read.
void AppStartupTest::startsWithTheDocumentNamed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("figures");
    QTest::addColumn<QString>("message");

    QTest::newRow("no document") << "" << 0 << "";
    QTest::newRow("a document") << "house.kbr" << 3 << "";
    // A damaged document is reported, and the program starts with a new one instead of ending.
    QTest::newRow("a damaged document") << "damaged.kbr" << 0 << QString::fromUtf8(kUnexpectedFormatMessage);
}

void AppStartupTest::startsWithTheDocumentNamed()
{
    QFETCH(QString, file);
    QFETCH(int, figures);
    QFETCH(QString, message);

    // Directory, settings, prompts and locks are declared before the app because it is handed
    // pointers to them. Locals are destroyed in reverse order, so they outlive it.
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    ScriptedShellPrompts prompts;
    FakeKeyboardLocks locks;
    {
        // Both files are written in an inner block so that the QFile destructors flush and close
        // them before the app reads them.
        QFile house(dir.filePath(QStringLiteral("house.kbr")));
        QVERIFY(house.open(QIODevice::WriteOnly));
        house.write(DocumentBytes(3));
        QFile damaged(dir.filePath(QStringLiteral("damaged.kbr")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // Just the first 20 bytes are kept, so the file exists and opens but its content ends
        // early.
        damaged.write(DocumentBytes(3).left(20));
    }

    CKuoberuApp app(CKuoberuApp::Services{&prompts, &settings, &locks, dir.filePath(QStringLiteral("autosave"))});
    StartupOptions options;
    if (!file.isEmpty())
        options.document = dir.filePath(file);
    // Must succeed for the damaged file too: a document that cannot be read does not stop the
    // start.
    QVERIFY(app.InitInstance(options));

    QVERIFY(app.MainFrame()->isVisible());
    QCOMPARE(app.Document().GetFigureCount(), figures);
    QVERIFY(!app.Document().IsModified());
    if (message.isEmpty()) {
        QVERIFY(prompts.Messages().empty());
    } else {
        // The count is checked first, so that indexing the first message below is valid and a
        // second message would fail the test.
        QCOMPARE(prompts.Messages().size(), std::size_t{1});
        QCOMPARE(prompts.Messages()[0].text, message);
        QCOMPARE(prompts.Messages()[0].icon, QMessageBox::Warning);
    }
    // A damaged file was named but not loaded, so with 0 figures the expected path is empty.
    // Otherwise a later save could go to the damaged file.
    const QString expectedPath = figures > 0 ? QFileInfo(dir.filePath(file)).absoluteFilePath() : QString();
    QCOMPARE(app.MainFrame()->Documents().Path(), expectedPath);
}

// Checks where the settings land on disk when the app is given none. It reads the file back by
// path, so a changed organisation or application name, which would lose users' stored settings,
// shows up here.
void AppStartupTest::settingsLiveUnderTheProgramsName()
{
    QTemporaryDir dir;
    // Redirects the user's settings to the temporary directory. setPath affects only QSettings
    // objects created after it, so it has to come before the app is built.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QCoreApplication::setOrganizationName(kSettingsOrganization);
    QCoreApplication::setApplicationName(kSettingsApplication);
    const QString document = dir.filePath(QStringLiteral("house.kbr"));
    {
        QFile file(document);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(DocumentBytes(1));
    }

    {
        // The app is destroyed at the end of this block, before the file is read, because
        // QSettings may hold changes in memory until it is synchronised or destroyed.
        ScriptedShellPrompts prompts;
        FakeKeyboardLocks locks;
        // The program's own settings, as the real start-up makes them.
        CKuoberuApp app(CKuoberuApp::Services{&prompts, nullptr, &locks, dir.filePath(QStringLiteral("autosave"))});
        StartupOptions options;
        options.document = document;
        QVERIFY(app.InitInstance(options));
    }

    // Qt's Unix layout makes the organisation a directory and the application a .conf file inside
    // it. That file is in INI format, so it can be opened directly by name.
    QSettings stored(
        dir.filePath(QStringLiteral("Local AppWizard-Generated Applications/Quorvel.conf")), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("Recent File List/File1")).toString(), QFileInfo(document).absoluteFilePath());
}

namespace {

// A program started over `settings` in `dir`, as the real start-up starts it.
struct StartedApp {
    // InitInstance runs in the constructor, which cannot return its result, so it is kept in
    // `started` for the test to check. An argument left out means no document, no photograph and a
    // default-constructed decoder.
    StartedApp(
        QTemporaryDir& dir, QSettings& settings, const StartupOptions& options = {}, PhotographDecoder decoder = {}) :
        app(CKuoberuApp::Services{
            &prompts, &settings, &locks, dir.filePath(QStringLiteral("autosave")), &viewPrompts, std::move(decoder)})
    {
        started = app.InitInstance(options);
    }

    // The order of the members matters: the app receives the addresses of the prompts and locks,
    // so they must be constructed before it and destroyed after it. Keep `app` below them.
    ScriptedShellPrompts prompts;
    ScriptedToolPrompts viewPrompts;
    FakeKeyboardLocks locks;
    CKuoberuApp app;
    bool started = false;
};

// The size the main window is expected to take when no usable geometry is stored.
constexpr QSize kDefaultSize(800, 600);

} // namespace

// Crosses a good or damaged photograph with different documents, so that a failing photograph is
// also seen to leave the named document loaded.
void AppStartupTest::photographFromTheCommandLine_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("document");

    QTest::newRow("a photograph") << false << "";
    QTest::newRow("a photograph and its facade") << false << "facade.kbr";
    // What `make run` opens.
    QTest::newRow("a photograph and its registered facade") << false << "facade-buildings.kbr";
    QTest::newRow("a damaged photograph") << true << "";
    QTest::newRow("a damaged photograph and a facade") << true << "facade.kbr";
}

// Starts with --photo's option set and waits for the decoding to end, then splits. A damaged
// photograph must give the same message as the menu command and leave nothing behind; a good one
// must reach the view, the document and the painted pixels.
void AppStartupTest::photographFromTheCommandLine()
{
    QFETCH(bool, damaged);
    QFETCH(QString, document);

    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QFile sample(QStringLiteral(QUORVEL_SAMPLES "/facade.png"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    const QString photo = dir.filePath(QStringLiteral("photo.png"));
    {
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Cut inside the image data: the header reads, the pixels do not.
        file.write(damaged ? bytes.left(bytes.size() / 2) : bytes);
    }
    StartupOptions options;
    options.photo = photo;
    if (!document.isEmpty())
        options.document = QStringLiteral(QUORVEL_SAMPLES "/") + document;

    StartedApp started(dir, settings, options);
    QVERIFY(started.started);
    CKuoberuView& view = *started.app.MainFrame()->View();
    // Decoded in the background, as 画像を開く decodes.
    QTRY_VERIFY_WITH_TIMEOUT(!view.IsLoadingPhotograph(), 20000);
    // The drawing area the sample facade was traced in.
    QCOMPARE(view.size(), QSize(900, 580));
    // Figures come from the document alone, so they are present exactly when one was named,
    // whether or not the photograph could be decoded.
    QCOMPARE(started.app.Document().GetFigureCount() > 0, !document.isEmpty());
    // Placing a photograph is an edit of the document, as 画像を開く is.
    QCOMPARE(started.app.Document().IsModified(), !damaged);
    QCOMPARE(started.app.Document().GetRegisteredCount(), document == QLatin1String("facade-buildings.kbr") ? 2 : 0);
    QVERIFY(started.prompts.Messages().empty());
    if (damaged) {
        // The menu's own message, from the menu's own road.
        QCOMPARE(started.viewPrompts.messages.size(), 1);
        // Opens the same damaged file in a second program through the menu command and compares
        // the whole message lists. Decoding there also runs in the background, hence the wait.
        StartedApp menu(dir, settings);
        menu.viewPrompts.path = photo;
        menu.app.MainFrame()->OnCommand(CommandId::OpenImage);
        QTRY_COMPARE(menu.viewPrompts.messages, started.viewPrompts.messages);
        QVERIFY(view.Photograph().isNull());
        QVERIFY(started.app.Document().GetBackground() == nullptr);
        return;
    }
    QVERIFY(started.viewPrompts.messages.isEmpty());
    // Decoded here by Qt as the reference for size and colour.
    const QImage decoded(photo);
    QCOMPARE(view.Photograph().size(), decoded.size());
    // The document holds the photograph the view shows, and the view paints it behind the figures.
    const auto background = started.app.Document().GetBackground();
    QVERIFY(background != nullptr);
    QCOMPARE(QSize(background->width, background->height), decoded.size());
    const QRect box = view.PhotographRect();
    QVERIFY(!box.isEmpty());
    const QImage painted = view.grab().toImage();
    const QPoint corner = box.topLeft() + QPoint(2, 2);
    // Maps the point 2 pixels inside the painted box back to the photograph by the ratio of the
    // sizes. For a photograph 1600 wide in a box 800 wide, 2 * 1600 / 800 gives source column 4.
    // The division truncates, and the check that the box is not empty keeps the divisor from being
    // zero.
    const QPoint source(2 * decoded.width() / box.width(), 2 * decoded.height() / box.height());
    QCOMPARE(painted.pixelColor(corner).rgb(), decoded.pixelColor(source).rgb());
}

// Follows one slow load from the start of the program to its cancellation. The steps before Esc
// must all happen while the decoding still runs, which is why IsLoadingPhotograph is checked again
// along the way.
void AppStartupTest::photographAtStartLeavesTheWindowFree()
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QImage picture(320, 300, QImage::Format_RGB32);
    picture.fill(QColor(90, 120, 150));
    const QString photo = dir.filePath(QStringLiteral("large.bmp"));
    QVERIFY(picture.save(photo, "BMP"));
    // The picture itself is small; this decoder is what keeps the load going long enough to look
    // at the window meanwhile.
    SlowPhotographDecoder slow{8ms};
    StartupOptions options;
    options.photo = photo;

    StartedApp started(dir, settings, options, slow.Decoder());
    QVERIFY(started.started);
    CMainFrame& frame = *started.app.MainFrame();
    CKuoberuView& view = *frame.View();
    // The window is up while the photograph is still being decoded, and it answers: its menus open
    // from the keyboard.
    QVERIFY(frame.isVisible());
    QVERIFY(view.IsLoadingPhotograph());
    QVERIFY(view.Photograph().isNull());
    // A menu shortcut reaches only an active window, so the Alt+F below has to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QCOMPARE(QApplication::activePopupWidget(), frame.menuBar()->actions().value(0)->menu());
    // This Esc goes to the open menu and must close just that. The check further down that the
    // photograph is still loading shows it did not cancel the load as well.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    // After half a second the status bar tells how far the decoding has come.
    QTRY_VERIFY_WITH_TIMEOUT(
        frame.statusBar()->currentMessage().startsWith(QStringLiteral("画像 large.bmp を読み込み中…")), 5000);
    // Proves the progress text was seen during the load and was not left over from a finished one.
    QVERIFY(view.IsLoadingPhotograph());

    // Esc cancels it: nothing is shown, nothing is said but that.
    QTest::keyClick(&view, Qt::Key_Escape);
    // Checked without waiting: the cancellation must take effect within the key press itself.
    QVERIFY(!view.IsLoadingPhotograph());
    QCOMPARE(frame.statusBar()->currentMessage(), QStringLiteral("画像の読み込みを取り消しました。"));
    // Waits for the worker to end, then delivers whatever it posted. Without both steps a late
    // result could arrive after the checks below and go unnoticed.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // Fewer rows than the picture's 300 means the decoder really stopped early, rather than
    // running to the end and having its result thrown away.
    QVERIFY2(slow.RowsDecoded() < picture.height(), qPrintable(QString::number(slow.RowsDecoded())));
    QVERIFY(view.Photograph().isNull());
    QVERIFY(started.app.Document().GetBackground() == nullptr);
    QVERIFY(started.viewPrompts.messages.isEmpty());
    QVERIFY(!started.app.Document().IsModified());
}

// Runs three programs one after another over the same settings: closing the window stores its
// geometry, and the next start reads it. Each of the first two is destroyed at the end of its
// block, before the next begins.
void AppStartupTest::windowKeepsItsGeometry()
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    const QRect placed(QPoint(30, 40), QSize(640, 470));
    {
        StartedApp first(dir, settings);
        // The settings are still empty here, so the first window takes the default size.
        QCOMPARE(first.app.MainFrame()->size(), kDefaultSize);
        first.app.MainFrame()->setGeometry(placed);
        QVERIFY(first.app.MainFrame()->close());
    }
    {
        StartedApp second(dir, settings);
        QCOMPARE(second.app.MainFrame()->geometry(), placed);
        QVERIFY(!second.app.MainFrame()->isMaximized());
        // Closing while maximised must store the state without losing the normal rectangle; the
        // third program checks both.
        second.app.MainFrame()->showMaximized();
        QVERIFY(second.app.MainFrame()->close());
    }
    StartedApp third(dir, settings);
    QVERIFY(third.app.MainFrame()->isMaximized());
    // Back from maximised, it has the size it had before.
    third.app.MainFrame()->showNormal();
    QCOMPARE(third.app.MainFrame()->size(), placed.size());
}

// Every row is a value that cannot be used as it stands, from plain garbage to a well-formed
// geometry that lies out of reach.
void AppStartupTest::unusableGeometryGivesTheDefault_data()
{
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("garbled") << QByteArray("\x01\xd9\xd0\xcb garbage that is no geometry");
    QTest::newRow("a string") << QByteArray("800x600+10+10");
    // A real widget supplies the bytes for the last two rows, so they begin like a genuine stored
    // geometry and fail for the intended reason alone.
    QWidget probe;
    probe.setGeometry(QRect(QPoint(30, 40), QSize(640, 470)));
    const QByteArray whole = probe.saveGeometry();
    QTest::newRow("cut short") << whole.left(whole.size() / 2);
    // As left on a second screen that is no longer there.
    probe.setGeometry(QRect(QPoint(20000, 20000), QSize(640, 470)));
    QTest::newRow("off every screen") << probe.saveGeometry();
}

void AppStartupTest::unusableGeometryGivesTheDefault()
{
    QFETCH(QByteArray, stored);

    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Window/Geometry"), stored);
    // The flag is set on purpose: when the geometry is unusable, the stored maximised state must
    // be dropped with it, or the window would not open at the default size.
    settings.setValue(QStringLiteral("Window/Maximized"), true);

    StartedApp started(dir, settings);
    QVERIFY(started.started);
    QVERIFY(started.app.MainFrame()->isVisible());
    QVERIFY(!started.app.MainFrame()->isMaximized());
    QCOMPARE(started.app.MainFrame()->size(), kDefaultSize);
}

// A screenshot run has to be repeatable and must not disturb the user's window. The first program
// stores a geometry that differs from the default, so that reading it would change the picture's
// size.
void AppStartupTest::screenshotLeavesTheGeometryAlone()
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    {
        StartedApp first(dir, settings);
        first.app.MainFrame()->setGeometry(QRect(QPoint(30, 40), QSize(640, 470)));
        QVERIFY(first.app.MainFrame()->close());
    }
    const QByteArray stored = settings.value(QStringLiteral("Window/Geometry")).toByteArray();
    // Without this the comparison at the end could pass by matching two empty values.
    QVERIFY(!stored.isEmpty());

    StartupOptions options;
    options.screenshot = dir.filePath(QStringLiteral("shot.png"));
    StartedApp shot(dir, settings, options);
    // Not read: the picture has the default size; not written: the stored value stays.
    QCOMPARE(shot.app.MainFrame()->size(), kDefaultSize);
    // Moves the window away from both the default and the stored size, so that a write on closing
    // would change the stored bytes.
    shot.app.MainFrame()->resize(500, 400);
    QVERIFY(shot.app.MainFrame()->close());
    QCOMPARE(settings.value(QStringLiteral("Window/Geometry")).toByteArray(), stored);
}

// The steps are words that captions() carries out from left to right. windowTitle() returns the
// text with Qt's [*] placeholder still in it, so the caption is the same whether or not there are
// unsaved changes; the marked column holds that state separately.
void AppStartupTest::captions_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("marked");

    QTest::newRow("start") << "start"
                           << "Taf Quorvel Ver 2.0" << false;
    // The start caption has no place for the mark of unsaved changes.
    QTest::newRow("start, edited") << "start edit"
                                   << "Taf Quorvel Ver 2.0" << false;
    QTest::newRow("new") << "start new"
                         << "無題[*] - Quorvel2" << false;
    QTest::newRow("new, edited") << "start new edit"
                                 << "無題[*] - Quorvel2" << true;
    QTest::newRow("opened") << "start open"
                            << "house.kbr[*] - Quorvel2" << false;
    QTest::newRow("opened, edited") << "start open edit"
                                    << "house.kbr[*] - Quorvel2" << true;
    QTest::newRow("saved under a name") << "start edit saveas"
                                        << "saved.kbr[*] - Quorvel2" << false;
    // The file is called a[*]b.kbr. Qt shows a doubled [*][*] as a literal [*], so the one in the
    // name must be doubled, while the single one after .kbr remains the place for the mark.
    QTest::newRow("a name with the mark in it") << "start edit saveas-odd"
                                                << "a[*][*]b.kbr[*] - Quorvel2" << false;
    // Saving over the same file does not rename the window.
    QTest::newRow("open, save") << "open edit save"
                                << "house.kbr[*] - Quorvel2" << false;
}

// Drives the frame by the same commands as the menus and checks the caption after the last step
// only.
void AppStartupTest::captions()
{
    QFETCH(QString, steps);
    QFETCH(QString, caption);
    QFETCH(bool, marked);

    ShellFixture shell;
    const QString house = shell.Write(QStringLiteral("house.kbr"), DocumentBytes(1));
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("start")) {
            shell.frame->ShowStartCaption();
        } else if (step == QLatin1String("edit")) {
            shell.Edit();
        } else if (step == QLatin1String("new")) {
            shell.frame->OnCommand(CommandId::FileNew);
        } else if (step == QLatin1String("open")) {
            // The path is queued before the command because the command asks for it while it runs.
            // The two save-as steps follow the same order.
            shell.prompts.QueueOpenPath(house);
            shell.frame->OnCommand(CommandId::FileOpen);
        } else if (step == QLatin1String("save")) {
            shell.frame->OnCommand(CommandId::FileSave);
        } else if (step == QLatin1String("saveas")) {
            shell.prompts.QueueSavePath(shell.Path(QStringLiteral("saved.kbr")));
            shell.frame->OnCommand(CommandId::FileSaveAs);
        } else if (step == QLatin1String("saveas-odd")) {
            shell.prompts.QueueSavePath(shell.Path(QStringLiteral("a[*]b.kbr")));
            shell.frame->OnCommand(CommandId::FileSaveAs);
        }
    }
    // A queued path left over would mean a command did not ask for it, and the caption would then
    // say nothing about that step.
    QVERIFY(shell.prompts.Unanswered().isEmpty());
    QCOMPARE(shell.frame->windowTitle(), caption);
    QCOMPARE(shell.frame->isWindowModified(), marked);
}

// Here the captions come from a real start, not from steps on a fixture, so each way into the
// program is seen to choose the right one.
void AppStartupTest::captionOnEveryRoad_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("caption");
    // Whether an edit shows the unsaved mark: the start caption has no place for it.
    QTest::addColumn<bool>("marked");

    QTest::newRow("a start without a document") << "none"
                                                << "Taf Quorvel Ver 2.0" << false;
    // What a double-click on the file in a file manager does.
    QTest::newRow("a document on the command line") << "argument"
                                                    << "house.kbr[*] - Quorvel2" << true;
    // Reported; the window starts with no document.
    QTest::newRow("an unreadable document on the command line") << "damaged"
                                                                << "Taf Quorvel Ver 2.0" << false;
    QTest::newRow("a document dropped on the start window") << "drop"
                                                            << "house.kbr[*] - Quorvel2" << true;
}

// Takes each way in through a whole life: start, edit, save, undo. The caption and the unsaved
// mark are checked after each stage, as a title set correctly at the start can still go wrong
// later.
void AppStartupTest::captionOnEveryRoad()
{
    QFETCH(QString, road);
    QFETCH(QString, caption);
    QFETCH(bool, marked);

    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    const QString house = dir.filePath(QStringLiteral("house.kbr"));
    const QString damaged = dir.filePath(QStringLiteral("damaged.kbr"));
    {
        QFile file(house);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(DocumentBytes(3));
        QFile cut(damaged);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(DocumentBytes(3).left(20));
    }
    StartupOptions options;
    if (road == QLatin1String("argument"))
        options.document = house;
    else if (road == QLatin1String("damaged"))
        options.document = damaged;
    StartedApp started(dir, settings, options);
    QVERIFY(started.started);
    CMainFrame& frame = *started.app.MainFrame();
    if (road == QLatin1String("drop"))
        DropFile(frame, house);
    QCOMPARE(frame.windowTitle(), caption);
    QVERIFY(!frame.isWindowModified());

    // An edit through the window: a rectangle drawn with the tool-bar's rectangle tool.
    frame.Action(CommandId::Rectangle)->trigger();
    // Two clicks on opposite corners, without a drag, draw the figure: from (300, 200) to (340,
    // 260), 40 wide and 60 high.
    QTest::mouseClick(frame.View(), Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseClick(frame.View(), Qt::LeftButton, {}, QPoint(340, 260));
    QVERIFY(started.app.Document().IsModified());
    // An edit leaves the title text alone. On the start window the document is modified but the
    // window is not marked, so the two flags differ there by design.
    QCOMPARE(frame.windowTitle(), caption);
    QCOMPARE(frame.isWindowModified(), marked);

    // Saved (an untitled document under a name chosen now): the mark goes, the name shows.
    const bool untitled = frame.Documents().Path().isEmpty();
    // True for the start without a document and for the damaged file. Saving then asks for a name,
    // so one must be queued first; a document with a path is saved to it without asking.
    if (untitled)
        started.prompts.QueueSavePath(dir.filePath(QStringLiteral("drawn.kbr")));
    frame.Action(CommandId::FileSave)->trigger();
    QVERIFY(!started.app.Document().IsModified());
    QVERIFY(!frame.isWindowModified());
    QCOMPARE(frame.windowTitle(), untitled ? QStringLiteral("drawn.kbr[*] - Quorvel2") : caption);
    // Undone past the save, it differs from its file again.
    frame.Action(CommandId::EditUndo)->trigger();
    // Expected in every row, even those that began with the start caption: after the save the
    // title holds a file name and so has a place for the mark.
    QVERIFY(frame.isWindowModified());
}

// Provides main() with a QApplication, which the windows, menus and key events in these tests
// depend on.
QTEST_MAIN(AppStartupTest)
#include "app_startup_test.moc"
