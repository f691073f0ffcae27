#include "gui/view/dialog_prompts.h"

#include <vector>

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>

#include "gui/attributes/option_dlg.h"
#include "gui/attributes/register_name_dlg.h"
#include "gui/attributes/tilt_dlg.h"
#include "gui/common/message_box.h"
#include "gui/common/window_placement.h"
#include "gui/evaluation/camera_dlg.h"
#include "gui/evaluation/few_buildings_dlg.h"
#include "gui/tools/count_dlg.h"

namespace quorvel::gui {

namespace {

// The filter as the program has always spelt it: label|patterns pairs, patterns separated by ';'; the
// formats read since (HEIF, AVIF, WebP) follow in the same manner, and "Image Files" finds them too.
const QString kPhotographFilter = QStringLiteral(
    "Image Files|*.*|Bitmap (*.bmp)|*.bmp|JPEG (*.JPG;*.JPEG)|*.JPG;*.JPEG|PNG (*.PNG)|*.PNG|"
    "TIFF (*.TIF;*.TIFF)|*.TIF;*.TIFF|Windows Metafile (*.WMF)|*.WMF|PCX (*.PCX)|*.PCX|Targa (*.TGA)|*.TGA|"
    "HEIF (*.HEIC;*.HEIF;*.HIF)|*.HEIC;*.HEIF;*.HIF|AVIF (*.AVIF)|*.AVIF|WebP (*.WEBP)|*.WEBP||");

// A format a file the program writes can take: its filter in the dialog and its extension.
struct OutputFormat {
    QString filter;
    QString suffix;
};

// Asks where to write a report or a picture. The dialog itself adds the chosen format's extension
// to a name typed without one (and follows a change of format), before it checks for an existing
// file: its replace question names the file that will be written.
std::optional<QString> AskOutputPath(
    QWidget* parent, const QString& title, const QString& suggested, const std::vector<OutputFormat>& formats)
{
    const auto suffixOf = [&formats](const QString& filter) {
        for (const OutputFormat& format : formats)
            if (format.filter == filter)
                return format.suffix;
        return formats.front().suffix;
    };
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const OutputFormat& format : formats)
        filters << format.filter;
    dialog.setNameFilters(filters);
    const QFileInfo info(suggested);
    for (const OutputFormat& format : formats)
        if (info.suffix().compare(format.suffix, Qt::CaseInsensitive) == 0)
            dialog.selectNameFilter(format.filter);
    dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, &suffixOf](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    if (info.isAbsolute())
        dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    QString path = dialog.selectedFiles().constFirst();
    // A dialog of the platform may leave the extension out. It is added here only when no file has
    // the longer name, so nothing is replaced without the question; otherwise the name stays as
    // the dialog gave it.
    if (QFileInfo(path).suffix().isEmpty()) {
        const QString suffix = suffixOf(dialog.selectedNameFilter());
        const QString longer = path + (path.endsWith(u'.') ? suffix : QStringLiteral(".") + suffix);
        if (!QFileInfo::exists(longer))
            path = longer;
    }
    return path;
}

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

QWidget* DialogPrompts::Window() const
{
    return m_owner ? m_owner->window() : nullptr;
}

int DialogPrompts::AskCount()
{
    CCountDlg dialog(Window());
    dialog.exec();
    return dialog.Value();
}

void DialogPrompts::ShowMessage(const QString& text)
{
    gui::ShowMessage(Window(), text);
}

std::optional<QString> DialogPrompts::AskPhotographPath()
{
    const QString path = QFileDialog::getOpenFileName(m_owner, QString(), QString(), PhotographFileFilter());
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<int> DialogPrompts::AskOption(OptionDialog which)
{
    std::unique_ptr<COptionDlg> dialog;
    switch (which) {
    case OptionDialog::Brightness:
        dialog = std::make_unique<CBrightnessDlg>(Window());
        break;
    case OptionDialog::Recess:
        dialog = std::make_unique<CRecessDlg>(Window());
        break;
    case OptionDialog::Concave:
        dialog = std::make_unique<CConcaveDlg>(Window());
        break;
    case OptionDialog::TopShape:
        dialog = std::make_unique<CTopShapeDlg>(Window());
        break;
    case OptionDialog::Convex:
        dialog = std::make_unique<CConvexDlg>(Window());
        break;
    case OptionDialog::Curvature:
        dialog = std::make_unique<CCurvatureDlg>(Window());
        break;
    }
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->Value();
}

std::optional<float> DialogPrompts::AskTilt(TiltDialog which)
{
    std::unique_ptr<CTiltDlg> dialog;
    if (which == TiltDialog::Vertical)
        dialog = std::make_unique<CVerticalTiltDlg>(Window());
    else
        dialog = std::make_unique<CHorizontalTiltDlg>(Window());
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->Value();
}

std::optional<QString> DialogPrompts::AskRegisterName(const QString& proposed)
{
    CRegisterNameDlg dialog(proposed, Window());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Name();
}

std::optional<PhotographCamera> DialogPrompts::AskCamera(const PlacedPhotograph& placed)
{
    CCameraDlg dialog(placed, Window());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Camera();
}

void DialogPrompts::ShowFewBuildingsNotice()
{
    QWidget* window = Window();
    CFewBuildingsDlg notice(window);
    // At the top left of the main window's client area, below its menu, not centred.
    if (window != nullptr)
        notice.move(ClientTopLeft(*window));
    notice.exec();
}

std::optional<QString> DialogPrompts::AskReportPath(const QString& suggested)
{
    return AskOutputPath(
        Window(), QStringLiteral("レポート保存"), suggested, {{QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")}});
}

std::optional<QString> DialogPrompts::AskPicturePath(const QString& suggested)
{
    return AskOutputPath(Window(), QStringLiteral("画像として保存"), suggested,
        {{QStringLiteral("PNG (*.png)"), QStringLiteral("png")},
            {QStringLiteral("SVG (*.svg)"), QStringLiteral("svg")}});
}

std::optional<QString> DialogPrompts::AskCsvPath(const QString& suggested)
{
    return AskOutputPath(
        Window(), QStringLiteral("CSV保存"), suggested, {{QStringLiteral("CSV (*.csv)"), QStringLiteral("csv")}});
}

} // namespace quorvel::gui
