#include "gui/app/document_title.h"

#include <QFileInfo>

#include "gui/app/app_texts.h"

namespace quorvel::gui {

QString DocumentTitle(const QString& path)
{
    return path.isEmpty() ? kUntitled : QFileInfo(path).fileName();
}

QString FrameCaption(const QString& title)
{
    // Qt reads "[*][*]" as a literal "[*]", so a file named with one keeps it.
    QString shown = title;
    shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return shown + QStringLiteral("[*] - ") + kFrameTitle;
}

QString WithDocumentExtension(const QString& path)
{
    if (path.endsWith(kDocumentExtension, Qt::CaseInsensitive))
        return path;
    return path + kDocumentExtension;
}

} // namespace quorvel::gui
