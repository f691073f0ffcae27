// Message boxes that name the user's files show the names as typed: a document called
// "<b>案</b>.kbr" must not turn the question bold and lose its name.
#include <functional>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "gui/app/qt_shell_prompts.h"
#include "gui/common/message_box.h"

using namespace quorvel::gui;

namespace {

// Brings up real modal message boxes, copies what each one holds and closes it, so that the text
// and its format can be compared after the call returns. Watch fills a SeenBox from a timer that
// fires inside the box's own event loop. The test runs it twice for each name, once for the save
// question and once for a plain message.
struct SeenBox {
    bool shown = false;
    QString text;
    // Differs from the expected PlainText, so a box that was not seen cannot pass the format
    // check.
    Qt::TextFormat format = Qt::AutoText;
};

// Runs `show`, notes the message box it brings up and closes it.
SeenBox Watch(const std::function<void()>& show)
{
    SeenBox seen;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr) {
            seen.shown = true;
            seen.text = box->text();
            seen.format = box->textFormat();
        }
        // Closes whatever modal widget is up, message box or not; otherwise show() would not
        // return and the test would hang instead of failing on `shown`.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    // Must be started before show(), which blocks until the box is closed; the timeout is
    // delivered once an event loop runs.
    closer.start(0);
    show();
    return seen;
}

} // namespace

class CommonMessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void namesLookingLikeMarkupAreShownAsTyped_data();
    void namesLookingLikeMarkupAreShownAsTyped();
};

void CommonMessageBoxTest::namesLookingLikeMarkupAreShownAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("bold") << "<b>案</b>.kbr";
    // Read as rich text, this name would appear as "<.kbr".
    QTest::newRow("an entity") << "&lt;.kbr";
}

void CommonMessageBoxTest::namesLookingLikeMarkupAreShownAsTyped()
{
    QFETCH(QString, name);
    QWidget window;
    window.show();
    QtShellPrompts prompts(&window);

    const SeenBox question = Watch([&] { prompts.AskSaveChanges(name); });
    QVERIFY(question.shown);
    QCOMPARE(question.text, name + QStringLiteral(" への変更を保存しますか?"));
    // text() returns the string as it was set, whatever the format, so only this comparison shows
    // that the tags are not interpreted.
    QCOMPARE(question.format, Qt::PlainText);

    const QString text = name + QStringLiteral(" を開けませんでした。\n理由");
    const SeenBox message = Watch([&] { ShowMessage(&window, text); });
    QVERIFY(message.shown);
    QCOMPARE(message.text, text);
    QCOMPARE(message.format, Qt::PlainText);
}

QTEST_MAIN(CommonMessageBoxTest)
#include "common_message_box_test.moc"
