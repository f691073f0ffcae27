// The question whether to save, as the real message box the program shows: its words, its buttons,
// and what each way of answering it returns. A timer answers the box from inside its own event loop.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "gui/app/qt_shell_prompts.h"

using namespace quorvel::gui;
using Answer = ShellPrompts::SaveAnswer;

namespace {

// How the person answers.
enum class Reply { Escape, Enter, ClickYes, ClickNo, ClickCancel };

// What the box looked like while it was up.
struct SeenBox {
    bool shown = false;
    bool stayedUp = false; // the reply did not close it
    QString text;
    QString title;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

QMessageBox* ShownMessageBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
            return box;
    }
    return nullptr;
}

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

Q_DECLARE_METATYPE(Reply)
Q_DECLARE_METATYPE(Answer)

class AppSaveQuestionTest : public QObject {
    Q_OBJECT

private slots:
    void askSaveChanges_data();
    void askSaveChanges();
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

void AppSaveQuestionTest::askSaveChanges()
{
    QFETCH(Reply, reply);
    QFETCH(Answer, answer);

    QWidget window;
    window.show();
    QtShellPrompts prompts(&window);
    SeenBox seen;

    QTimer answerer;
    answerer.setSingleShot(true);
    connect(&answerer, &QTimer::timeout, &window, [&] {
        QMessageBox* box = ShownMessageBox();
        if (box == nullptr) {
            // Watchdog: whatever else holds the event loop is closed, so the test fails at once.
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        seen.shown = true;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->standardButton(box->defaultButton());
        Give(*box, reply);
        if (box->isVisible()) {
            seen.stayedUp = true;
            box->reject();
        }
    });
    // The timer fires once the box runs its own event loop: nothing runs one before it.
    answerer.start(0);
    const Answer given = prompts.AskSaveChanges(QStringLiteral("house.kbr"));
    answerer.stop();

    QVERIFY2(seen.shown, "no message box was shown");
    QVERIFY2(!seen.stayedUp, "the reply did not close the box");
    QCOMPARE(given, answer);
    QCOMPARE(seen.text, QStringLiteral("house.kbr への変更を保存しますか?"));
    QCOMPARE(seen.title, QStringLiteral("Quorvel"));
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(seen.defaultButton, QMessageBox::Yes);
    QVERIFY(ShownMessageBox() == nullptr);
}

QTEST_MAIN(AppSaveQuestionTest)
#include "app_save_question_test.moc"
