#pragma once

// What a PDF says, read back by poppler's tools (Debian package poppler-utils, installed with the
// test packages): its text layer, its page count, and a page as pixels.

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quorvel::gui::testing {

inline constexpr char kPopplerMissing[] = "pdftotext and pdftoppm are missing (Debian package poppler-utils)";

inline bool PopplerInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
        !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// The text layer, pages separated by form feeds; empty when the file is no PDF.
inline QString PdfText(const QString& path)
{
    QProcess tool;
    tool.start(
        QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The same without any white space, for finding text whatever the line breaks on the page.
inline QString Squeezed(QString text)
{
    text.remove(QChar(u' ')).remove(QChar(u'\n')).remove(QChar(u'\f')).remove(QChar(u'\r')).remove(QChar(u'\t'));
    return text;
}

inline int PdfPageCount(const QString& path)
{
    return static_cast<int>(PdfText(path).count(QChar(u'\f')));
}

// The first page at `dpi`; null when it cannot be drawn.
inline QImage PdfPage(const QString& path, int dpi)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess::execute(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-singlefile"), path,
            stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

} // namespace quorvel::gui::testing

#define QUORVEL_REQUIRE_POPPLER()                                                                                      \
    QVERIFY2(::quorvel::gui::testing::PopplerInstalled(), ::quorvel::gui::testing::kPopplerMissing)
