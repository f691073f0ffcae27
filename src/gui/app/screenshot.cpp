/*
 * Makes pictures of the application by grabbing its widgets one by one and painting them onto a
 * single pixmap under drawn title bars. ScreenshotScene sets a named scene up by driving the real
 * document, view and dialogs through their own handlers, then passes the windows to
 * ScreenshotWithWindows or grabs the main window alone. A scene may leave its changes behind, such
 * as the selection, the zoom or registered entries, so one run after another in the same process
 * starts from that state. An unknown name, or a scene that needs figures when the document has
 * none, gives the plain main window.
 */
#include "gui/app/screenshot.h"

#include <memory>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/camera_settings.h"
#include "core/evaluation/pinhole_camera.h"
#include "core/model/cp932.h"
#include "core/model/ns_rect.h"
#include "gui/app/main_frame.h"
#include "gui/attributes/option_dlg.h"
#include "gui/evaluation/land_price_result_dlg.h"
#include "gui/evaluation/spectrum_dlg.h"
#include "gui/evaluation/variants_wnd.h"
#include "gui/guide/guide_step_dlg.h"
#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"

namespace quorvel::gui {

QPixmap ScreenshotWithWindows(QWidget& main, const std::vector<ShownWindow>& windows)
{
    for (const ShownWindow& shown : windows)
        shown.window->show();
    // Showing a window queues layout and paint events, and handling those can post more, so
    // several rounds run before anything is grabbed.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QPixmap back = main.grab();
    constexpr int kTitleHeight = 24;
    constexpr int kBorder = 1;
    // Where each framed window goes; the picture grows to hold windows that reach past the main
    // window, as they would on a desktop.
    std::vector<QRect> frames;
    QRect all(QPoint(0, 0), back.size());
    for (const ShownWindow& shown : windows) {
        const QSize inner = shown.window->size();
        // The border runs left, right and below, and the title bar takes the top: a window of 300
        // by 200 gets a frame of 302 by 225.
        const QSize outer(inner.width() + 2 * kBorder, inner.height() + kTitleHeight + kBorder);
        // Centring gives a negative position for a frame larger than the main window: 1000 wide
        // over 800 starts at x = -100.
        const QPoint at =
            shown.at.value_or(QPoint((back.width() - outer.width()) / 2, (back.height() - outer.height()) / 2));
        frames.emplace_back(at, outer);
        all |= frames.back();
    }
    QPixmap picture(all.size());
    picture.fill(QColor(0x9A, 0xA4, 0xAE));
    QPainter painter(&picture);
    // Lets the drawing below keep the main window's coordinates. If the leftmost frame starts at x
    // = -100, everything moves right by 100 and nothing is cut off.
    painter.translate(-all.topLeft());
    painter.drawPixmap(0, 0, back);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        QWidget* window = windows[i].window;
        const QRect& frame = frames[i];
        painter.fillRect(frame, QColor(0x3B, 0x5B, 0x8A));
        painter.setPen(Qt::white);
        painter.setFont(window->font());
        painter.drawText(QRect(frame.topLeft() + QPoint(8, 0), QSize(frame.width() - 16, kTitleHeight)),
            Qt::AlignVCenter, window->windowTitle());
        painter.drawPixmap(frame.topLeft() + QPoint(kBorder, kTitleHeight), window->grab());
    }
    return picture;
}

QStringList ScreenshotScenes()
{
    // The names have to match those compared in ScreenshotScene, where an unknown one falls
    // through to the plain window without an error.
    return {QStringLiteral("brightness"), QStringLiteral("comparison"), QStringLiteral("guide"),
        QStringLiteral("variants"), QStringLiteral("zoom")};
}

QPixmap ScreenshotScene(CMainFrame& frame, CKuoberuDoc& doc, const QString& scene)
{
    if (scene == QLatin1String("brightness")) {
        frame.View()->HandleCommand(CommandId::SelectAll);
        CBrightnessDlg brightness(&frame);
        if (auto* sample = brightness.findChild<QAbstractButton*>(QStringLiteral("radio1015")))
            sample->click();
        return ScreenshotWithWindows(frame, {{&brightness, std::nullopt}});
    }
    if (scene == QLatin1String("comparison") && doc.GetFigureCount() > 0) {
        // The facade as it is, then with its largest face (the wall) painted dark grey. The sample
        // photograph records no lens: it is taken as a phone's main camera's (28 mm in 35 mm
        // terms), so that the 形態率 shows beside the efficiency.
        if (const auto& placed = doc.GetPlacedPhotograph(); placed && !placed->camera.focalPx) {
            // Reached only when the camera has no focal length yet; the pitch it already has is
            // passed back in.
            doc.History().ChangeCamera(WithSettings(
                placed->camera, FocalPxFrom35mm(28.0, placed->width, placed->height), placed->camera.pitchDegrees));
        }
        // Registered before the wall is darkened, so that the first entry stands for the facade as
        // it is.
        doc.Register(cp932::FromUtf8("現状").value_or(std::string()));
        // Figure 0 exists because the count was checked above. The strict comparison keeps the
        // earlier of two equal faces: areas 4, 9, 9 choose the second figure.
        NSobject* wall = doc.GetFigure(0);
        for (int i = 1; i < doc.GetFigureCount(); ++i) {
            if (doc.GetFigure(i)->GetArea(kWholeArea) > wall->GetArea(kWholeArea))
                wall = doc.GetFigure(i);
        }
        wall->SetBrightness(4);
        doc.Register(cp932::FromUtf8("改修案").value_or(std::string()));
        auto* comparison = new CLandPriceResultDlg(&frame);
        comparison->FillBuildings(doc.GetRegistered());
        comparison->OnShowEfficiency();
        comparison->findChild<QLineEdit*>(QStringLiteral("price1010"))->setText(QStringLiteral("30000000"));
        comparison->OnConvert();
        comparison->OnGraph1();
        // Has to follow OnGraph1, as it looks for the graph among the comparison's children.
        // Without one, the comparison is pictured alone.
        QWidget* graph = comparison->findChild<CSpectrumDlg*>();
        std::vector<ShownWindow> windows{{comparison, QPoint(16, 70)}};
        // With a comparison 600 wide, its frame ends at x = 618 and the graph's starts at 640, so
        // the two do not overlap.
        if (graph != nullptr)
            windows.push_back({graph, QPoint(comparison->width() + 40, 130)});
        return ScreenshotWithWindows(frame, windows);
    }
    if (scene == QLatin1String("guide")) {
        // A run in mode A at the periodic rows, with the step's input example beside it.
        GuideStateHolder state = std::make_unique<CGuideState>();
        state->m_nMode = CGuideState::MODE_A;
        // Declared after `state`, and so destroyed before it: the step was given a pointer to that
        // holder.
        std::unique_ptr<CGuideStepDlg> step(
            CGuideStepDlg::Open(GuideStep::Step2_1, &state, &frame, frame.mapToGlobal(QPoint(0, 0))));
        step->OnShowExample();
        std::vector<ShownWindow> windows{{step.get(), QPoint(16, 70)}};
        // Asked for only after OnShowExample; when there is no example window, the step is shown
        // by itself.
        if (QWidget* example = step->ExampleWindow())
            windows.push_back({example, QPoint(step->width() + 40, 110)});
        return ScreenshotWithWindows(frame, windows);
    }
    if (scene == QLatin1String("zoom") && doc.GetFigureCount() > 0) {
        // Tracing up close: the smallest figure (a window) selected, its top-left corner at 300 %.
        NSobject* smallest = doc.GetFigure(0);
        for (int i = 1; i < doc.GetFigureCount(); ++i) {
            if (doc.GetFigure(i)->GetArea(kWholeArea) < smallest->GetArea(kWholeArea))
                smallest = doc.GetFigure(i);
        }
        // The selection is a global, so whatever was selected earlier is cleared to leave this
        // figure alone in it.
        ClearSelection(g_selection);
        AddToSelection(g_selection, smallest);
        // A figure that is not a rectangle stays selected, but the view is then neither zoomed nor
        // scrolled.
        if (const NSRect* rect = AsRect(*smallest)) {
            CKuoberuView& view = *frame.View();
            view.ZoomAround(3.0, QPointF(0, 0));
            // Taken after the zoom, so that the corner is measured at the new scale. In a view of
            // 900 by 600, a corner at (1200, 500) adds (900, 300) to the offset, which brings it
            // to (300, 200), a third of the way in from the left and the top.
            const QPointF corner = view.Transform().ToScreen(QPointF(rect->GetBounds().left, rect->GetBounds().top));
            view.ScrollTo(
                view.Transform().Offset() + (corner - QPointF(view.width() / 3.0, view.height() / 3.0)).toPoint());
        }
        return frame.grab();
    }
    if (scene == QLatin1String("variants") && doc.GetFigureCount() > 0) {
        // The facade as it is and four variants of it: each changes the brightness of its largest
        // face (the wall) or of every face.
        NSobject* wall = doc.GetFigure(0);
        for (int i = 1; i < doc.GetFigureCount(); ++i) {
            if (doc.GetFigure(i)->GetArea(kWholeArea) > wall->GetArea(kWholeArea))
                wall = doc.GetFigure(i);
        }
        // Kept for the first variant, which registers the wall unchanged, and for putting the wall
        // back after the loop.
        const int original = wall->GetBrightness();
        const struct {
            const char* name;
            int wall;
        } variants[] = {{"現状", original}, {"壁を暗く", 5}, {"壁を明るく", 1}, {"壁をやや暗く", 4}, {"壁を灰色に", 3}};
        for (const auto& variant : variants) {
            wall->SetBrightness(variant.wall);
            doc.Register(cp932::FromUtf8(variant.name).value_or(std::string()));
        }
        // Restored before the picture is taken, so the facade behind the table does not show the
        // last variant's grey.
        wall->SetBrightness(original);
        frame.View()->HandleCommand(CommandId::VariantsTable);
        // The command above is expected to have opened the table as a descendant of the main
        // window; if none is found, the main window is pictured alone.
        auto* window = frame.findChild<CVariantsWnd*>();
        if (window == nullptr)
            return frame.grab();
        window->findChild<QLineEdit*>(QStringLiteral("price"))->setText(QStringLiteral("30000000"));
        window->resize(900, 330);
        return ScreenshotWithWindows(frame, {{window, QPoint(16, 90)}});
    }
    return frame.grab();
}

} // namespace quorvel::gui
