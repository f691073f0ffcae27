// The files that introduce the program to the desktop agree with each other and with the program.
#include <QFile>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtTest>

#include "gui/app/app_texts.h"

namespace {

// Checks the desktop entry, the MIME type definition and two SVG icons under res/ against fixed
// names and against the document extension the program uses. ReadDesktopEntry and ReadMimeTypes
// turn the files into plain values, and the test slots compare these. Both readers return an empty
// result when a file cannot be opened, so a missing file shows up as a failed comparison. The
// names must agree across the files: the desktop entry lists the MIME type the XML defines, and
// that type's icon name is also the base name of the SVG.
const QString kRes = QStringLiteral(QUORVEL_TEST_DATA "/../../res/");

// The [Desktop Entry] group as key -> value.
QMap<QString, QString> ReadDesktopEntry(const QString& path)
{
    QMap<QString, QString> entry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entry;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Another header ends the group, so an Exec or Icon key of a later group cannot overwrite
        // the one read here.
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.contains(QLatin1Char('=')))
            entry.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return entry;
}

struct MimeType {
    QString type;
    QStringList globs;
    QString icon;
};

QList<MimeType> ReadMimeTypes(const QString& path)
{
    QList<MimeType> types;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return types;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // attributes() returns a temporary and value() only a view into it, so toString() copies
        // the text before the temporary is gone.
        const auto attribute = [&xml](
                                   const char* name) { return xml.attributes().value(QLatin1String(name)).toString(); };
        if (xml.name() == QLatin1String("mime-type"))
            types.append({attribute("type"), {}, {}});
        else if (xml.name() == QLatin1String("glob") && !types.isEmpty())
            types.last().globs << attribute("pattern");
        else if (xml.name() == QLatin1String("icon") && !types.isEmpty())
            types.last().icon = attribute("name");
    }
    // A syntax error discards even the types read before it, so a broken file fails the size check
    // in the test.
    return xml.hasError() ? QList<MimeType>{} : types;
}

} // namespace

class AppInstallFilesTest : public QObject {
    Q_OBJECT

private slots:
    void desktopEntryOpensDocuments();
    void fileTypeIsTheDocumentExtension();
    void iconsAreDrawable_data();
    void iconsAreDrawable();
};

void AppInstallFilesTest::desktopEntryOpensDocuments()
{
    const QMap<QString, QString> entry = ReadDesktopEntry(kRes + QStringLiteral("quorvel.desktop"));
    QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    // One file at a time: the program holds one document.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("quorvel %f"));
    QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral("quorvel"));
    // The desktop entry format ends each item of a list with a semicolon, so it belongs to the
    // value even for a single type.
    QCOMPARE(entry.value(QStringLiteral("MimeType")), QStringLiteral("application/x-kobaru;"));
}

void AppInstallFilesTest::fileTypeIsTheDocumentExtension()
{
    const QList<MimeType> types = ReadMimeTypes(kRes + QStringLiteral("quorvel-mime.xml"));
    // QCOMPARE leaves the test on a mismatch, so types[0] below is not reached with an empty list.
    QCOMPARE(types.size(), 1);
    QCOMPARE(types[0].type, QStringLiteral("application/x-kobaru"));
    // The pattern is built from the program's own constant: changing the extension there without
    // changing the XML fails here.
    QCOMPARE(types[0].globs, QStringList{QStringLiteral("*") + quorvel::gui::kDocumentExtension});
    QCOMPARE(types[0].icon, QStringLiteral("application-x-kobaru"));
}

void AppInstallFilesTest::iconsAreDrawable_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("program") << "icons/quorvel.svg";
    QTest::newRow("document") << "icons/application-x-kobaru.svg";
}

void AppInstallFilesTest::iconsAreDrawable()
{
    QFETCH(QString, file);
    QSvgRenderer renderer(kRes + file);
    QVERIFY(renderer.isValid());
    // The default size is the one the SVG itself declares, not a size the renderer was asked for.
    QCOMPARE(renderer.defaultSize(), QSize(48, 48));
}

QTEST_MAIN(AppInstallFilesTest)
#include "app_install_files_test.moc"
