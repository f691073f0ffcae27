// The element-count dialog on its own: its validation, its Esc and its spin arrows.
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "gui/tools/count_dlg.h"
#include "gui/tools/count_input.h"

using namespace quorvel::gui;

namespace {

const QString kNotInteger = QStringLiteral("整数を入力してください。");
const QString kOutOfRange = QStringLiteral("2 から 10000 までの整数を入力してください。");

// A shown dialog whose refusals are collected instead of shown.
struct Fixture {
    Fixture()
    {
        dialog.SetMessageSink([this](const QString& text) { messages << text; });
        dialog.show();
        edit = dialog.findChild<QLineEdit*>(QStringLiteral("edit1019"));
        ok = dialog.findChild<QPushButton*>(QStringLiteral("ok1020"));
    }
    CCountDlg dialog;
    QLineEdit* edit = nullptr;
    QPushButton* ok = nullptr;
    QStringList messages;
};

} // namespace

class CountDialogTest : public QObject {
    Q_OBJECT
private slots:
    void okValidatesTheText_data();
    void okValidatesTheText();
    void opensShowingTwo();
    void escKeepsTwoWhateverWasTyped();
    void spinArrowsStepWithinTheRange();
    void refusalShowsWarningBoxAndKeepsDialogOpen();
    void modalRunClosedWithEscGivesTwo();
};

void CountDialogTest::okValidatesTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // 0: refused
    QTest::addColumn<QString>("message"); // empty: accepted

    QTest::newRow("lowest") << "2" << 2 << QString();
    QTest::newRow("highest") << "10000" << 10000 << QString();
    QTest::newRow("spaces around") << " 37 " << 37 << QString();
    QTest::newRow("plus sign") << "+5" << 5 << QString();
    QTest::newRow("one is too few") << "1" << 0 << kOutOfRange;
    QTest::newRow("10001 is too many") << "10001" << 0 << kOutOfRange;
    QTest::newRow("zero") << "0" << 0 << kOutOfRange;
    QTest::newRow("negative") << "-3" << 0 << kOutOfRange;
    QTest::newRow("beyond any integer type") << "99999999999999999999999" << 0 << kOutOfRange;
    QTest::newRow("empty") << "" << 0 << kNotInteger;
    QTest::newRow("letters") << "abc" << 0 << kNotInteger;
    QTest::newRow("decimal") << "2.5" << 0 << kNotInteger;
    QTest::newRow("trailing letters") << "12x" << 0 << kNotInteger;
    QTest::newRow("full-width digits") << "１２" << 0 << kNotInteger;
    QTest::newRow("sign alone") << "-" << 0 << kNotInteger;
}

void CountDialogTest::okValidatesTheText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(QString, message);

    Fixture f;
    QVERIFY(f.edit && f.ok);
    f.edit->setText(text);
    QTest::mouseClick(f.ok, Qt::LeftButton);

    if (message.isEmpty()) {
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        QVERIFY(!f.dialog.isVisible());
        QCOMPARE(f.dialog.Value(), value);
    } else {
        QCOMPARE(f.messages, QStringList{message});
        QVERIFY(f.dialog.isVisible());
        QCOMPARE(f.dialog.Value(), 2);
        QCOMPARE(f.edit->text(), text); // nothing typed is lost
    }
}

void CountDialogTest::opensShowingTwo()
{
    Fixture f;
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("個数入力"));
    QCOMPARE(f.edit->text(), QStringLiteral("2"));
    QCOMPARE(f.dialog.Value(), 2);
    QVERIFY(!(f.dialog.windowFlags() & Qt::WindowSystemMenuHint));
    // OK straight away accepts the initial count.
    QTest::keyClick(f.edit, Qt::Key_Return);
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(f.dialog.Value(), 2);
}

void CountDialogTest::escKeepsTwoWhateverWasTyped()
{
    Fixture f;
    f.edit->setText(QStringLiteral("500"));
    QTest::keyClick(f.edit, Qt::Key_Escape);
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
    QCOMPARE(f.dialog.Value(), 2);

    // Also after a refused OK.
    Fixture g;
    g.edit->setText(QStringLiteral("1"));
    QTest::mouseClick(g.ok, Qt::LeftButton);
    QTest::keyClick(g.edit, Qt::Key_Escape);
    QCOMPARE(g.dialog.Value(), 2);
}

void CountDialogTest::spinArrowsStepWithinTheRange()
{
    Fixture f;
    auto* up = f.dialog.findChild<QToolButton*>(QStringLiteral("spinUp1011"));
    auto* down = f.dialog.findChild<QToolButton*>(QStringLiteral("spinDown1011"));
    QVERIFY(up && down);
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(f.edit->text(), QStringLiteral("4"));
    QTest::keyClick(f.edit, Qt::Key_Down);
    QCOMPARE(f.edit->text(), QStringLiteral("3"));
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(f.edit->text(), QStringLiteral("2"));
    f.edit->setText(QStringLiteral("10000"));
    QTest::keyClick(f.edit, Qt::Key_Up);
    QCOMPARE(f.edit->text(), QStringLiteral("10000"));

    QCOMPARE(StepCountInput(QStringLiteral("junk"), 1, 2), QStringLiteral("3"));
    QCOMPARE(StepCountInput(QStringLiteral("50000"), -1, 2), QStringLiteral("10000"));
}

void CountDialogTest::refusalShowsWarningBoxAndKeepsDialogOpen()
{
    CCountDlg dialog;
    dialog.show();
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edit1019"));
    edit->setText(QStringLiteral("10001"));

    QString shown;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString instead; // what was modal when the timer found no message box
    // The message box runs its own loop; close it from inside that loop. Both timers belong to the
    // dialog, so neither outlives this test when no loop runs them.
    QTimer::singleShot(0, &dialog, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            // Something else runs the loop: end it, so the test fails now instead of waiting.
            instead = modal ? QString::fromLatin1(modal->metaObject()->className()) : QStringLiteral("nothing");
            if (modal)
                modal->close();
            return;
        }
        shown = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        box->accept();
    });
    // A watchdog, so a box that came up after the first timer ran fails the test instead of hanging it.
    QTimer::singleShot(5000, &dialog, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            instead += (instead.isEmpty() ? QString() : QStringLiteral(", then ")) + QStringLiteral("a box left open");
            modal->close();
        }
    });
    dialog.accept();

    QVERIFY2(instead.isEmpty(), qPrintable(QStringLiteral("no message box in its loop: %1").arg(instead)));
    QCOMPARE(shown, kOutOfRange);
    QCOMPARE(caption, QStringLiteral("Quorvel"));
    QCOMPARE(icon, QMessageBox::Warning);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.Value(), 2);
}

void CountDialogTest::modalRunClosedWithEscGivesTwo()
{
    CCountDlg dialog;
    QTimer::singleShot(0, [&] {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edit1019"));
        edit->setText(QStringLiteral("9"));
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    // A watchdog, so a dialog that ignored Esc fails the test instead of hanging it.
    QTimer::singleShot(5000, &dialog, [&] { dialog.done(-1); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(dialog.Value(), 2);
}

QTEST_MAIN(CountDialogTest)
#include "tools_count_dialog_test.moc"
