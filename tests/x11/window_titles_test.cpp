// The titles the X server holds for the program's windows are exactly the program's captions: Qt
// adds nothing to them. Runs the real start-up under a private X server (scripts/run-under-xvfb.sh);
// the offscreen platform keeps no titles of its own and would hide the fault.
#include <cstdlib>
#include <functional>
#include <memory>
#include <xcb/xcb.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "core/document/kuoberu_doc.h"
#include "gui/app/document_controller.h"
#include "gui/app/kuoberu_app.h"
#include "gui/app/main_frame.h"
#include "gui/common/file_system_path.h"

using namespace quorvel::gui;

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window's name as the X server holds it for window managers and task bars (_NET_WM_NAME,
// UTF-8). Asked on Qt's own connection, so every title Qt has set is in place before the answer.
QString WindowSystemTitle(const QWidget& widget)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
        return QStringLiteral("(not on X11)");
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t name = Atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
    const auto window = static_cast<xcb_window_t>(widget.window()->winId());
    // Titles are short; 1024 32-bit units is far more than any of them.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, name, utf8, 0, 1024);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->type != utf8)
        return QStringLiteral("(no _NET_WM_NAME)");
    return QString::fromUtf8(
        static_cast<const char*>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
}

// Runs `open`, which shows a modal window and waits for it to close; reads that window's title
// from the X server while it is up, then closes it.
QString ModalTitle(const std::function<void()>& open)
{
    QString title = QStringLiteral("(no modal window)");
    QTimer whileOpen;
    whileOpen.setSingleShot(true);
    QObject::connect(&whileOpen, &QTimer::timeout, [&title] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        title = QTest::qWaitForWindowExposed(modal) ? WindowSystemTitle(*modal) : QStringLiteral("(not shown)");
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    });
    whileOpen.start(0);
    open();
    return title;
}

enum class Scene {
    Start, // the main window as the program starts
    AfterNew, // the main window once a new document has been made
    AboutBox, // the version box, through its command
    SaveQuestion, // the question before unsaved work is dropped
    UnreadableDocument, // the message about a document that cannot be read, at start-up
    StartedWithDocument, // the main window started with a document, as a file manager starts it
    StartedWithDocumentEdited, // the same after an edit
};

} // namespace

Q_DECLARE_METATYPE(Scene)

class WindowTitlesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void titleIsTheCaption_data();
    void titleIsTheCaption();
};

void WindowTitlesTest::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"),
        "needs a real X server: run through scripts/run-under-xvfb.sh");
    // Named as the program names itself, since that is where Qt would take a suffix from.
    ConfigureApplication(*qApp);
}

void WindowTitlesTest::titleIsTheCaption_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QString>("caption");

    QTest::newRow("main window at start") << Scene::Start << QStringLiteral("Taf Quorvel Ver 2.0");
    QTest::newRow("main window after New") << Scene::AfterNew << QStringLiteral("無題 - Quorvel2");
    QTest::newRow("About box") << Scene::AboutBox << QStringLiteral("Taf Quorvel ﾊﾞｰｼﾞｮﾝ情報");
    QTest::newRow("save question") << Scene::SaveQuestion << QStringLiteral("Quorvel");
    QTest::newRow("unreadable document") << Scene::UnreadableDocument << QStringLiteral("Quorvel");
    QTest::newRow("started with a document") << Scene::StartedWithDocument << QStringLiteral("house.kbr - Quorvel2");
    QTest::newRow("started with a document, edited")
        << Scene::StartedWithDocumentEdited << QStringLiteral("house.kbr* - Quorvel2");
}

void WindowTitlesTest::titleIsTheCaption()
{
    QFETCH(Scene, scene);
    QFETCH(QString, caption);

    // The real window with its real dialogs; only the settings and autosaves are kept to this test.
    const QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    CKuoberuApp app(CKuoberuApp::Services{nullptr, &settings, nullptr, dir.filePath(QStringLiteral("autosave"))});
    StartupOptions options;
    QString title;

    if (scene == Scene::UnreadableDocument) {
        options.document = dir.filePath(QStringLiteral("damaged.kbr"));
        QFile file(options.document);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a document");
        file.close();
        // The program says so and starts with a new document.
        bool started = false;
        title = ModalTitle([&] { started = app.InitInstance(options); });
        QVERIFY(started);
    } else {
        if (scene == Scene::StartedWithDocument || scene == Scene::StartedWithDocumentEdited) {
            // An empty document is a document all the same.
            options.document = dir.filePath(QStringLiteral("house.kbr"));
            quorvel::CKuoberuDoc empty;
            QVERIFY(empty.SaveToFile(FileSystemPath(options.document)).Ok());
        }
        QVERIFY(app.InitInstance(options));
    }
    CMainFrame* frame = app.MainFrame();
    QVERIFY(QTest::qWaitForWindowExposed(frame));

    switch (scene) {
    case Scene::Start:
        title = WindowSystemTitle(*frame);
        break;
    case Scene::AfterNew:
        frame->Action(CommandId::FileNew)->trigger();
        title = WindowSystemTitle(*frame);
        break;
    case Scene::AboutBox:
        title = ModalTitle([&] { frame->Action(CommandId::AppAbout)->trigger(); });
        break;
    case Scene::SaveQuestion:
        app.Document().SetModified(true);
        title = ModalTitle([&] { frame->Action(CommandId::FileNew)->trigger(); });
        break;
    case Scene::StartedWithDocumentEdited:
        app.Document().SetModified(true);
        [[fallthrough]];
    case Scene::StartedWithDocument:
        title = WindowSystemTitle(*frame);
        break;
    case Scene::UnreadableDocument:
        break;
    }
    QCOMPARE(title, caption);
}

QTEST_MAIN(WindowTitlesTest)
#include "window_titles_test.moc"
