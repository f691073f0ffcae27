// The shell's questions as the real message boxes the program shows (whether to save, whether to
// write over a file another program changed, whether to restore an autosave): their words, their buttons, and what each
// way of answering returns. A timer answers the box from inside its own event loop.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "gui/app/qt_shell_prompts.h"
#include "gui/app/recovery.h"

using namespace quorvel::gui;
using Answer = ShellPrompts::SaveAnswer;

namespace {

// How the person answers.
enum class Reply { Escape, Enter, ClickYes, ClickNo, ClickCancel };

// What the box looked like while it was up.
struct SeenBox {
    // Stays false when the timer finds no message box, so a test can tell "never asked" from
    // "asked and answered wrongly".
    bool shown = false;
    bool stayedUp = false; // the reply did not close it
    QString text;
    QString title;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QStringList buttonTexts; // Yes, No, Cancel
};

// Looks only at visible boxes, so one that has been answered and hidden no longer counts. The
// tests rely on this twice: to find the box while it is up, and afterwards to prove that none was
// left open.
QMessageBox* ShownMessageBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
            return box;
    }
    return nullptr;
}

// Sends one reply to the box. Keys go to the box itself, not to a button, so Enter and Esc
// exercise its default and escape handling. A click needs a button the box really has: button()
// returns null for one it was not given, so a table may use only the clicks its box offers.
void Give(QMessageBox& box, Reply reply)
{
    switch (reply) {
    case Reply::Escape:
        QTest::keyClick(&box, Qt::Key_Escape);
        break;
    case Reply::Enter:
        QTest::keyClick(&box, Qt::Key_Return);
        break;
    case Reply::ClickYes:
        QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
        break;
    case Reply::ClickNo:
        QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
        break;
    case Reply::ClickCancel:
        QTest::mouseClick(box.button(QMessageBox::Cancel), Qt::LeftButton);
        break;
    }
}

} // namespace

// These declarations let the test tables hold the enums as columns and QFETCH read them back. The
// macro specialises a Qt template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(Reply)
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(ShellPrompts::RecoverAnswer)

class AppSaveQuestionTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: the one ending in _data fills the table, then its partner
    // runs once for each row.
    void askSaveChanges_data();
    void askSaveChanges();
    void askRecover_data();
    void askRecover();
    void askOverwriteChanged_data();
    void askOverwriteChanged();
};

void AppSaveQuestionTest::askSaveChanges_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<Answer>("answer");

    QTest::newRow("Esc cancels") << Reply::Escape << Answer::Cancel;
    QTest::newRow("Enter takes the default, Yes") << Reply::Enter << Answer::Yes;
    QTest::newRow("Yes") << Reply::ClickYes << Answer::Yes;
    QTest::newRow("No") << Reply::ClickNo << Answer::No;
    QTest::newRow("Cancel") << Reply::ClickCancel << Answer::Cancel;
}

// Answers the box that `ask` shows with `reply`, and notes how it looked.
template <typename Ask> auto AnswerBox(QWidget& window, Reply reply, SeenBox& seen, Ask ask)
{
    // The timer is local and its slot captures by reference. Both hold because ask() blocks until
    // the box is answered, so everything captured is still alive when the slot runs.
    QTimer answerer;
    answerer.setSingleShot(true);
    QObject::connect(&answerer, &QTimer::timeout, &window, [&] {
        QMessageBox* box = ShownMessageBox();
        if (box == nullptr) {
            // Watchdog: whatever else holds the event loop is closed, so the test fails at once.
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        // The look is recorded before the reply is given, because the reply normally closes the
        // box.
        seen.shown = true;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->standardButton(box->defaultButton());
        // The order is fixed here and does not follow the platform's button layout. Buttons the
        // box lacks are skipped, so a Yes/No box gives two texts and a Yes/No/Cancel box gives
        // three.
        for (const QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
            if (QAbstractButton* shown = box->button(button))
                seen.buttonTexts.append(shown->text());
        }
        Give(*box, reply);
        // A box that ignored the reply would keep ask() blocked for good. It is rejected to end
        // its loop, and stayedUp records that the returned answer came from this and not from the
        // reply.
        if (box->isVisible()) {
            seen.stayedUp = true;
            box->reject();
        }
    });
    // The timer fires once the box runs its own event loop: nothing runs one before it.
    answerer.start(0);
    // Blocks while the box is up; the slot above runs inside this call and has filled `seen` by
    // the time it returns.
    const auto given = ask();
    answerer.stop();
    return given;
}

// Checks shown and stayedUp before the answer, since the answer means nothing if no box came up or
// if it had to be forced shut.
void AppSaveQuestionTest::askSaveChanges()
{
    QFETCH(Reply, reply);
    QFETCH(Answer, answer);

    QWidget window;
    window.show();
    QtShellPrompts prompts(&window);
    SeenBox seen;
    const Answer given =
        AnswerBox(window, reply, seen, [&prompts] { return prompts.AskSaveChanges(QStringLiteral("house.kbr")); });

    QVERIFY2(seen.shown, "no message box was shown");
    QVERIFY2(!seen.stayedUp, "the reply did not close the box");
    QCOMPARE(given, answer);
    QCOMPARE(seen.text, QStringLiteral("house.kbr への変更を保存しますか?"));
    QCOMPARE(seen.title, QStringLiteral("Quorvel"));
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(seen.defaultButton, QMessageBox::Yes);
    QVERIFY(ShownMessageBox() == nullptr);
}

void AppSaveQuestionTest::askRecover_data()
{
    using Recover = ShellPrompts::RecoverAnswer;
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<Recover>("answer");

    // Neither Esc nor Cancel decides: the autosave stays for the next start.
    QTest::newRow("Esc keeps it") << Reply::Escape << Recover::Keep;
    QTest::newRow("Enter takes the default, Yes") << Reply::Enter << Recover::Restore;
    QTest::newRow("Yes restores") << Reply::ClickYes << Recover::Restore;
    QTest::newRow("No discards") << Reply::ClickNo << Recover::Discard;
    QTest::newRow("Cancel keeps it") << Reply::ClickCancel << Recover::Keep;
}

void AppSaveQuestionTest::askRecover()
{
    QFETCH(Reply, reply);
    QFETCH(ShellPrompts::RecoverAnswer, answer);

    QWidget window;
    window.show();
    QtShellPrompts prompts(&window);
    SeenBox seen;
    // Single-digit parts that all differ show both the zero padding and the order: 4 March 2026,
    // 5:06:07 must read 2026/03/04 05:06:07.
    const QDateTime written(QDate(2026, 3, 4), QTime(5, 6, 7));
    const ShellPrompts::RecoverAnswer given = AnswerBox(
        window, reply, seen, [&prompts, &written] { return prompts.AskRecover(QStringLiteral("house.kbr"), written); });

    QVERIFY2(seen.shown, "no message box was shown");
    QVERIFY2(!seen.stayedUp, "the reply did not close the box");
    QCOMPARE(given, answer);
    QCOMPARE(seen.text,
        QStringLiteral(
            "前回正常に終了しなかったときの文書が残っています。復元しますか?\n\nhouse.kbr\n2026/03/04 05:06:07"));
    // The literal above pins the wording; this ties the box to RecoverQuestion, so the two cannot
    // drift apart.
    QCOMPARE(seen.text, RecoverQuestion(QStringLiteral("house.kbr"), written));
    QCOMPARE(seen.title, QStringLiteral("Quorvel"));
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(seen.defaultButton, QMessageBox::Yes);
    QCOMPARE(seen.buttonTexts,
        (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"), QStringLiteral("キャンセル")}));
    QVERIFY(ShownMessageBox() == nullptr);
}

// There is no row for clicking Cancel because this box offers just Yes and No.
void AppSaveQuestionTest::askOverwriteChanged_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("overwrite");

    // Writing over another program's work takes a deliberate Yes.
    QTest::newRow("Esc keeps the file") << Reply::Escape << false;
    QTest::newRow("Enter takes the default, No") << Reply::Enter << false;
    QTest::newRow("Yes writes over it") << Reply::ClickYes << true;
    QTest::newRow("No keeps the file") << Reply::ClickNo << false;
}

// The answer is a plain bool, so Esc, Enter and No all have to come back as false, and Yes alone
// as true.
void AppSaveQuestionTest::askOverwriteChanged()
{
    QFETCH(Reply, reply);
    QFETCH(bool, overwrite);

    QWidget window;
    window.show();
    QtShellPrompts prompts(&window);
    SeenBox seen;
    const bool given =
        AnswerBox(window, reply, seen, [&prompts] { return prompts.AskOverwriteChanged(QStringLiteral("house.kbr")); });

    QVERIFY2(seen.shown, "no message box was shown");
    QVERIFY2(!seen.stayedUp, "the reply did not close the box");
    QCOMPARE(given, overwrite);
    QCOMPARE(seen.text, QStringLiteral("house.kbr は他のプログラムによって変更されています。上書きしますか?"));
    QCOMPARE(seen.title, QStringLiteral("Quorvel"));
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(seen.defaultButton, QMessageBox::No);
    QCOMPARE(seen.buttonTexts, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
    QVERIFY(ShownMessageBox() == nullptr);
}

// Supplies a main() that creates the QApplication the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(AppSaveQuestionTest)
#include "app_save_question_test.moc"
