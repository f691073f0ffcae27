#pragma once

// A main window over a scripted person, a settings file of its own and a keyboard whose lock keys
// the test sets: what the application tests build on.

#include <map>
#include <memory>

#include <QByteArray>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include "core/document/kuoberu_doc.h"
#include "core/model/ns_kyomei_rect.h"
#include "core/model/ns_rect.h"
#include "gui/app/document_controller.h"
#include "gui/app/keyboard_locks.h"
#include "gui/app/main_frame.h"
#include "support/byte_array.h"
#include "support/scripted_shell_prompts.h"
#include "support/test_figures.h"

namespace quorvel::gui::testing {

class FakeKeyboardLocks final : public KeyboardLocks {
public:
    std::optional<bool> IsOn(LockKey key) const override
    {
        const auto found = states.find(key);
        return found == states.end() ? std::nullopt : std::optional<bool>(found->second);
    }
    std::map<LockKey, bool> states;
};

// The bytes of a document holding `count` rectangles, made through the core.
inline QByteArray DocumentBytes(int count)
{
    CKuoberuDoc doc;
    for (int i = 0; i < count; ++i)
        doc.AddFigure(MakeRect(10 + 20 * i, 20, 25 + 20 * i, 60));
    return ToByteArray(doc.Store());
}

// A file dropped on the window from a file manager; returns once the document is opened.
inline void DropFile(QWidget& frame, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&frame, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&frame, &drop);
    // The document is opened once the drop is over.
    QCoreApplication::processEvents();
}

struct ShellFixture {
    ShellFixture() :
        settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat),
        frame(std::make_unique<CMainFrame>(
            ShellServices{&doc, &prompts, &settings, &locks, dir.filePath(QStringLiteral("autosave"))}))
    {}

    QString Path(const QString& name) const { return dir.filePath(name); }

    QString Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return Path(name);
    }

    QByteArray Read(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // An edit: a new figure, which the window hears of through the document.
    void Edit() { doc.AddFigure(MakeRect(1, 2, 30, 40)); }

    QTemporaryDir dir;
    QSettings settings;
    CKuoberuDoc doc;
    ScriptedShellPrompts prompts;
    FakeKeyboardLocks locks;
    // Last, so that it goes first.
    std::unique_ptr<CMainFrame> frame;
};

} // namespace quorvel::gui::testing
