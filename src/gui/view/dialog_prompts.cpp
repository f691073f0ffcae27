#include "gui/view/dialog_prompts.h"

#include <QFileDialog>
#include <QStringList>
#include <QWidget>

#include "gui/common/message_box.h"
#include "gui/tools/count_dlg.h"

namespace quorvel::gui {

namespace {

// The filter as the program has always spelt it: label|patterns pairs, patterns separated by ';'.
const QString kPhotographFilter = QStringLiteral(
    "Image Files|*.*|Bitmap (*.bmp)|*.bmp|JPEG (*.JPG;*.JPEG)|*.JPG;*.JPEG|PNG (*.PNG)|*.PNG|"
    "TIFF (*.TIF;*.TIFF)|*.TIF;*.TIFF|Windows Metafile (*.WMF)|*.WMF|PCX (*.PCX)|*.PCX|Targa (*.TGA)|*.TGA||");

} // namespace

QString PhotographFileFilter()
{
    // Qt reads the patterns from the label's parentheses, separated by spaces, so each label is
    // rebuilt around its own patterns.
    const QStringList parts = kPhotographFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString label = parts[i];
        const qsizetype paren = label.indexOf(QStringLiteral(" ("));
        if (paren >= 0)
            label.truncate(paren);
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        filters << QStringLiteral("%1 (%2)").arg(label, patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

int DialogPrompts::AskCount()
{
    CCountDlg dialog(m_owner ? m_owner->window() : nullptr);
    dialog.exec();
    return dialog.Value();
}

void DialogPrompts::ShowMessage(const QString& text)
{
    gui::ShowMessage(m_owner, text);
}

std::optional<QString> DialogPrompts::AskPhotographPath()
{
    const QString path = QFileDialog::getOpenFileName(m_owner, QString(), QString(), PhotographFileFilter());
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace quorvel::gui
