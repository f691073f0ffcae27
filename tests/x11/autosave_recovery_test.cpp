// Recovery after a crash, end to end: the real program edits a document through its window, is
// killed with SIGKILL after it autosaved, and is started again; the question it asks is answered
// through its window, and saving the restored document writes exactly what was edited into the
// original file. Runs under a private X server (scripts/run-under-xvfb.sh); xdotool types and reads
// window names through it. Settings and data live in folders of the test's own.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "core/document/kuoberu_doc.h"
#include "support/byte_array.h"

using namespace quorvel;

namespace {

// The program under test; one left running by a failed check is killed, not abandoned.
class Program : public QProcess {
public:
    ~Program() override
    {
        if (state() != NotRunning) {
            kill();
            waitForFinished();
        }
    }
};

constexpr int kWaitMs = 30'000;

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sample with every figure deleted, as selecting all and pressing Delete leaves it.
QByteArray WithoutFigures(const QByteArray& document)
{
    CKuoberuDoc doc;
    if (!doc.Load({reinterpret_cast<const uint8_t*>(document.constData()), static_cast<std::size_t>(document.size())})
             .Ok())
        return {};
    while (doc.GetFigureCount() > 0)
        doc.RemoveFigure(doc.GetFigure(0));
    return quorvel::gui::testing::ToByteArray(doc.Store());
}

// Polls `done` until it holds or the time is up.
template <typename Condition> bool WaitFor(Condition done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > kWaitMs)
            return false;
        QTest::qWait(100);
    }
    return true;
}

} // namespace

class AutosaveRecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void restoredAfterAKill();

private:
    // Runs xdotool; false (with a warning naming what it was asked) when it failed.
    bool Xdo(const QStringList& arguments, QString* output = nullptr);
    // The first visible window of `program` whose name matches `name`, waiting until there is one.
    QString FindWindow(const QProcess& program, const QString& name, bool wait = true);
    // Types `keys` into `window` until `done` holds: a key pressed before the window system has
    // made the window active is lost, and typing these again does no harm.
    template <typename Condition> bool TypeUntil(const QString& window, const QStringList& keys, Condition done);
    void Start(QProcess& program, const QStringList& arguments);
    QStringList AutosaveFiles() const;

    QString m_xdotool;
    QTemporaryDir m_home;
    QString m_autosave;
    QProcessEnvironment m_environment;
};

void AutosaveRecoveryTest::initTestCase()
{
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!m_xdotool.isEmpty(), "xdotool is not installed (scripts/install-deps.sh installs it)");
    QVERIFY(m_home.isValid());
    const QDir home(m_home.path());
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    m_autosave = home.filePath(QStringLiteral("data/Local AppWizard-Generated Applications/Quorvel/autosave"));
    // Autosave one second after a change instead of a minute.
    QSettings settings(home.filePath(QStringLiteral("config/Local AppWizard-Generated Applications/Quorvel.conf")),
        QSettings::IniFormat);
    settings.setValue(QStringLiteral("autosave/intervalSeconds"), 1);
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);
}

bool AutosaveRecoveryTest::Xdo(const QStringList& arguments, QString* output)
{
    QProcess xdo;
    xdo.start(m_xdotool, arguments);
    const bool finished = xdo.waitForFinished(kWaitMs);
    if (!finished) {
        xdo.kill();
        xdo.waitForFinished();
    }
    if (!finished || xdo.exitStatus() != QProcess::NormalExit || xdo.exitCode() != 0) {
        qWarning("xdotool %s: %s", qPrintable(arguments.join(QLatin1Char(' '))),
            finished ? xdo.readAllStandardError().constData() : "no answer in time");
        return false;
    }
    if (output != nullptr)
        *output = QString::fromUtf8(xdo.readAllStandardOutput()).trimmed();
    return true;
}

QString AutosaveRecoveryTest::FindWindow(const QProcess& program, const QString& name, bool wait)
{
    // --all: both the process and the name must match (xdotool takes either by default).
    QStringList arguments{QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
        QStringLiteral("--pid"), QString::number(program.processId()), QStringLiteral("--name"), name};
    if (wait)
        arguments.insert(1, QStringLiteral("--sync"));
    QString found;
    // Without --sync, finding nothing is a failure to xdotool, and an answer here.
    QProcess xdo;
    xdo.start(m_xdotool, arguments);
    if (!xdo.waitForFinished(kWaitMs)) {
        xdo.kill();
        xdo.waitForFinished();
        return {};
    }
    found = QString::fromUtf8(xdo.readAllStandardOutput()).trimmed();
    return found.section(QLatin1Char('\n'), 0, 0);
}

template <typename Condition>
bool AutosaveRecoveryTest::TypeUntil(const QString& window, const QStringList& keys, Condition done)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kWaitMs) {
        // The window may be gone already because the keys did their work: `done` decides.
        if (Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}))
            Xdo(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys);
        for (int i = 0; i < 20; ++i) {
            if (done())
                return true;
            QTest::qWait(100);
        }
    }
    return false;
}

void AutosaveRecoveryTest::Start(QProcess& program, const QStringList& arguments)
{
    program.setProcessEnvironment(m_environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(QUORVEL_PROGRAM), arguments);
    QVERIFY(program.waitForStarted());
}

QStringList AutosaveRecoveryTest::AutosaveFiles() const
{
    return QDir(m_autosave).entryList(QDir::Files);
}

void AutosaveRecoveryTest::restoredAfterAKill()
{
    const QByteArray sample = ReadFile(QStringLiteral(QUORVEL_SAMPLES "/two-buildings.kbr"));
    const QByteArray edited = WithoutFigures(sample);
    QVERIFY(!edited.isEmpty());
    QVERIFY(edited != sample);
    const QDir docs(m_home.filePath(QStringLiteral("docs")));
    QVERIFY(QDir().mkpath(docs.path()));
    const QString house = docs.filePath(QStringLiteral("house.kbr"));
    QVERIFY(QFile::copy(QStringLiteral(QUORVEL_SAMPLES "/two-buildings.kbr"), house));

    // First run: select every figure, delete them, and wait for the autosave.
    Program first;
    Start(first, {house});
    // Named on the command line, the document names the window.
    const QString window = FindWindow(first, QStringLiteral("^house\\.kbr - Quorvel2$"));
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    QString autosaved;
    const auto editAutosaved = [&] {
        const QStringList documents = QDir(m_autosave).entryList({QStringLiteral("*.kbr")}, QDir::Files);
        autosaved = documents.isEmpty() ? QString() : QDir(m_autosave).filePath(documents.constFirst());
        return !autosaved.isEmpty() && ReadFile(autosaved) == edited;
    };
    QVERIFY2(TypeUntil(window, {QStringLiteral("ctrl+a"), QStringLiteral("Delete")}, editAutosaved),
        "no autosave of the edited document appeared");
    first.kill();
    QVERIFY(first.waitForFinished(kWaitMs));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);
    // Nothing was written beside the person's file, nor into it.
    QCOMPARE(docs.entryList(QDir::Files), QStringList{QStringLiteral("house.kbr")});
    QCOMPARE(ReadFile(house), sample);
    QCOMPARE(ReadFile(autosaved), edited);

    // Second run: the question comes first; Y restores; Ctrl+S writes the original file.
    Program second;
    Start(second, {});
    const QString question = FindWindow(second, QStringLiteral("^Quorvel$"));
    QVERIFY2(!question.isEmpty(), "the recovery question did not appear");
    // Restored, the document is named, and unsaved.
    const QString restoredTitle = QStringLiteral("^house\\.kbr\\* - Quorvel2$");
    QVERIFY2(
        TypeUntil(question, {QStringLiteral("y")}, [&] { return !FindWindow(second, restoredTitle, false).isEmpty(); }),
        "the main window did not appear after the question");
    const QString restored = FindWindow(second, restoredTitle);
    QVERIFY2(TypeUntil(restored, {QStringLiteral("ctrl+s")}, [&] { return ReadFile(house) == edited; }),
        "saving did not write the restored document");
    QCOMPARE(docs.entryList(QDir::Files), QStringList{QStringLiteral("house.kbr")});

    // Exit through the File menu: saved, so nothing is asked, and no autosave is left.
    QVERIFY2(TypeUntil(restored, {QStringLiteral("alt+f"), QStringLiteral("x")},
                 [&] { return second.state() == QProcess::NotRunning; }),
        "the program did not end through its File menu");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(AutosaveFiles(), QStringList());
}

QTEST_GUILESS_MAIN(AutosaveRecoveryTest)
#include "autosave_recovery_test.moc"
