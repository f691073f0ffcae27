// The numbers of the comparison window and the graph keep their point when the C library runs under
// a comma-decimal locale, as it does once Qt has set it from a German user's environment.
#include <clocale>
#include <cstdio>

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "core/document/kuoberu_doc.h"
#include "gui/evaluation/land_price_result_dlg.h"
#include "gui/evaluation/spectrum_dlg.h"
#include "render/spectrum_painter.h"
#include "support/comma_locale.h"
#include "support/pdf_text.h"
#include "support/worked_example.h"

using namespace quorvel;
using namespace quorvel::gui;

namespace {

const QString kWorkedExample = QStringLiteral(QUORVEL_SAMPLES "/") + QString::fromUtf8(worked_example::kFileName);

} // namespace

class EvaluationLocaleTest : public QObject {
    Q_OBJECT
private slots:
    void comparisonAndGraphWriteAPoint();
    void commandLineReportWritesAPoint();
};

void EvaluationLocaleTest::comparisonAndGraphWriteAPoint()
{
    // Set after the application object exists, as Qt sets the user's locale while it starts.
    test::CommaDecimalLocale comma;
    if (!comma.Active())
        QSKIP(test::CommaDecimalLocale::kWhyNot);
    char probe[16];
    std::snprintf(probe, sizeof probe, "%1.3f", 1.5);
    QCOMPARE(QByteArray(probe), QByteArray("1,500")); // the locale is in effect

    CKuoberuDoc doc;
    QVERIFY(doc.LoadFromFile(kWorkedExample.toStdString()).Ok());
    QWidget owner;
    auto* window = new CLandPriceResultDlg(&owner);
    window->FillBuildings(doc.GetRegistered());
    window->show();

    window->findChild<QPushButton*>(QStringLiteral("show1063"))->click();
    const QString shown = window->findChild<QLabel*>(QStringLiteral("result1060"))->text();
    QCOMPARE(shown, QString::fromUtf8(worked_example::kEfficiencyText));

    window->findChild<QLineEdit*>(QStringLiteral("price1010"))->setText(QStringLiteral("10000000"));
    window->findChild<QPushButton*>(QStringLiteral("convert1055"))->click();
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("priceResult1061"))->text(),
        QString::fromUtf8(worked_example::kLandPriceText));

    // The graph writes the reflection value with printf's six decimals.
    window->findChild<QPushButton*>(QStringLiteral("graph1067"))->click();
    auto* graph = window->findChild<CSpectrumDlg*>();
    QVERIFY(graph != nullptr);
    QCOMPARE(graph->accessibleDescription(), QStringLiteral("32000.000000"));
    QCOMPARE(render::SpectrumValueText(1234.5f), QStringLiteral("1234.500000"));
}

void EvaluationLocaleTest::commandLineReportWritesAPoint()
{
    // The tool starts Qt to paint the report, and Qt takes the locale from the environment.
    if (!gui::testing::PopplerInstalled())
        QSKIP(gui::testing::kPopplerMissing);
    test::CommaDecimalLocale comma; // made here, so that the tool finds it too (LOCPATH)
    if (!comma.Active())
        QSKIP(test::CommaDecimalLocale::kWhyNot);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(QUORVEL_CLI),
        {QStringLiteral("report"), kWorkedExample, QStringLiteral("--left"), QStringLiteral("1"),
            QStringLiteral("--right"), QStringLiteral("2"), QStringLiteral("--output"), pdf});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);
    const QString text = gui::testing::PdfText(pdf);
    for (const QString& number : {QStringLiteral("6.400"), QStringLiteral("0.629"), QStringLiteral("0.395")})
        QVERIFY2(text.contains(number), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("6,400")), qPrintable(text));
}

QTEST_MAIN(EvaluationLocaleTest)
#include "evaluation_locale_test.moc"
