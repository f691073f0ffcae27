// Registered buildings keep their 形態率, through the real main window: two designs traced over
// photographs whose files record their lenses, registered, and read as outside tools read them, from
// the accessibility tree of the comparison window, and from "比較一覧".
#include <QAccessible>
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/fixed_text.h"
#include "core/evaluation/form_factor.h"
#include "core/evaluation/sky_diagram.h"
#include "gui/evaluation/land_price_result_dlg.h"
#include "gui/evaluation/variants_table_model.h"
#include "gui/evaluation/variants_wnd.h"
#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"
#include "imagekit/camera.h"
#include "imagekit/exif_bytes.h"
#include "support/lens_photograph.h"
#include "support/scripted_tool_prompts.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::LensFocalPx;
using quorvel::gui::testing::LensPhotograph;
using quorvel::gui::testing::ScriptedToolPrompts;
using quorvel::gui::testing::ShellFixture;

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
const QString kTopEdge = QStringLiteral("写真の上端で切れています: 実際の形態率はこれより大きくなります");

QByteArray Photograph(std::optional<std::uint16_t> focal35mm)
{
    return LensPhotograph(kWidth, kHeight, focal35mm);
}

double FocalPx(std::uint16_t focal35mm)
{
    return LensFocalPx(focal35mm, kWidth, kHeight);
}

QString Accessible(QWidget* widget, QAccessible::Text which)
{
    QAccessibleInterface* accessible = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return accessible ? accessible->text(which) : QStringLiteral("(nothing accessible)");
}

struct Window {
    Window()
    {
        shell.frame->View()->SetPrompts(&answers);
        shell.frame->show();
    }

    void OpenPhotograph(const QString& name, std::optional<std::uint16_t> focal35mm)
    {
        QVERIFY(shell.frame->View()->OpenPhotograph(shell.Write(name, Photograph(focal35mm))));
    }

    // A face in drawing space at these shares of the photograph's box (0 left or top, 1 right or bottom).
    void AddFace(double left, double top, double right, double bottom)
    {
        const QRect box = shell.frame->View()->PhotographRect();
        FigureList faces;
        faces.push_back(testing::MakeRect(box.left() + int(left * box.width()), box.top() + int(top * box.height()),
            box.left() + int(right * box.width()), box.top() + int(bottom * box.height())));
        shell.doc.History().AddFigures(EditKind::CreateRect, std::move(faces));
    }

    // The 形態率 of the figures traced now, worked out from what the test put there: the photograph's
    // place in the view and the lens its file records.
    FormFactor Measured(std::uint16_t focal35mm) const
    {
        const QRect box = shell.frame->View()->PhotographRect();
        const PhotographBox drawn{
            double(box.left()), double(box.top()), double(box.left() + box.width()), double(box.top() + box.height())};
        return FormFactorOf(shell.doc.GetFigures(), drawn, PinholeCamera{kWidth, kHeight, FocalPx(focal35mm), 0.0});
    }

    // "すべて登録" under `name`, answered as a person answers the name dialog.
    void Register(const QString& name)
    {
        answers.nameAnswers.push_back(name);
        shell.frame->Action(CommandId::RegisterAll)->trigger();
    }

    ShellFixture shell;
    ScriptedToolPrompts answers;
};

// What the comparison window says of a building's 形態率.
QString Line(const QString& name, const FormFactor& value)
{
    return name + QStringLiteral(" の形態率: ") + (value.touchesTop ? QStringLiteral("≥ ") : QString()) +
        QString::fromStdString(FixedText(value.share.formFactor * 100.0, 2)) + QStringLiteral(" %");
}

} // namespace

class AppBuildingFormFactorTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { g_selection.clear(); }
    void comparisonWindowReadsEachDesignsOwnValue();
};

void AppBuildingFormFactorTest::comparisonWindowReadsEachDesignsOwnValue()
{
    Window w;
    // 案A over a 26 mm lens; 案B, one face more reaching above the photograph, over a 50 mm one;
    // 案C over a photograph whose file records no lens.
    w.OpenPhotograph(QStringLiteral("first.jpg"), 26);
    w.AddFace(0.3, 0.2, 0.7, 0.45);
    const FormFactor a = w.Measured(26);
    w.Register(QStringLiteral("案A"));
    w.OpenPhotograph(QStringLiteral("second.jpg"), 50);
    w.AddFace(0.05, -0.1, 0.2, 0.45);
    const FormFactor b = w.Measured(50);
    w.Register(QStringLiteral("案B"));
    w.OpenPhotograph(QStringLiteral("third.jpg"), std::nullopt);
    w.Register(QStringLiteral("案C"));
    QCOMPARE(w.shell.doc.GetRegisteredCount(), 3);
    QVERIFY(a.share.formFactor > 0.0);
    QVERIFY(!a.touchesTop);
    QVERIFY(b.touchesTop);
    QVERIFY(FixedText(a.share.formFactor * 100.0, 2) != FixedText(b.share.formFactor * 100.0, 2));

    w.shell.frame->Action(CommandId::Result)->trigger();
    auto* window = w.shell.frame->findChild<CLandPriceResultDlg*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(window != nullptr);
    QLabel* left = window->findChild<QLabel*>(QStringLiteral("formFactor1"));
    QLabel* right = window->findChild<QLabel*>(QStringLiteral("formFactor2"));
    QLabel* note = window->findChild<QLabel*>(QStringLiteral("formFactorNote"));
    QVERIFY(left && right && note);
    // Read from the accessibility tree: each design's own value, as the core measures it.
    QCOMPARE(Accessible(left, QAccessible::Name), Line(QStringLiteral("案A"), a));
    QCOMPARE(Accessible(right, QAccessible::Name), Line(QStringLiteral("案B"), b));
    QCOMPARE(Accessible(left, QAccessible::Description), QStringLiteral("左の建造物の形態率"));
    QCOMPARE(Accessible(right, QAccessible::Description), QStringLiteral("右の建造物の形態率"));
    // The values the buildings keep are the ones shown.
    const auto kept = [&w](int i) { return *w.shell.doc.GetRegistered()[std::size_t(i)]->GetFormFactor(); };
    QCOMPARE(Line(QStringLiteral("案A"), kept(0)), Line(QStringLiteral("案A"), a));
    QCOMPARE(Line(QStringLiteral("案B"), kept(1)), Line(QStringLiteral("案B"), b));
    // 案B's tower goes on above the photograph: its value is a lower bound, and the window says so.
    QVERIFY(note->isVisible());
    QCOMPARE(Accessible(note, QAccessible::Name), kTopEdge);
    // Shown on the screen as read out: the whole line fits.
    QCOMPARE(left->text(), Line(QStringLiteral("案A"), a));

    // 案C chosen on the right: no camera, no number, and no lower bound to warn of.
    auto* list = window->findChild<QComboBox*>(QStringLiteral("building1029"));
    list->setCurrentIndex(2);
    emit list->activated(2);
    QCOMPARE(Accessible(right, QAccessible::Name), QStringLiteral("案C の形態率: —"));
    QCOMPARE(Accessible(note, QAccessible::Name), QString());
    // "表示" leaves them as they are; the efficiency text is the program's own.
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("show1063")), Qt::LeftButton);
    QVERIFY(window->ResultText().startsWith(QStringLiteral("案A のクオベル効率を 1 とすると")));
    QCOMPARE(Accessible(left, QAccessible::Name), Line(QStringLiteral("案A"), a));
    QCOMPARE(Accessible(right, QAccessible::Name), QStringLiteral("案C の形態率: —"));

    // "比較一覧" shows the same numbers, the lower bound marked, and "—" for 案C.
    w.shell.frame->Action(CommandId::VariantsTable)->trigger();
    auto* variants = w.shell.frame->findChild<CVariantsWnd*>();
    QVERIFY(variants != nullptr);
    const QAbstractItemModel& model = variants->Model();
    int column = -1;
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.headerData(c, Qt::Horizontal).toString() == QStringLiteral("形態率 %"))
            column = c;
    QVERIFY(column >= 0);
    QCOMPARE(
        model.index(0, column).data().toString(), QString::fromStdString(FixedText(a.share.formFactor * 100.0, 2)));
    QCOMPARE(model.index(1, column).data().toString(),
        QStringLiteral("≥ ") + QString::fromStdString(FixedText(b.share.formFactor * 100.0, 2)));
    QCOMPARE(model.index(1, column).data(Qt::ToolTipRole).toString(), kTopEdge);
    QCOMPARE(model.index(2, column).data().toString(), QStringLiteral("—"));
}

QTEST_MAIN(AppBuildingFormFactorTest)
#include "app_building_form_factor_test.moc"
