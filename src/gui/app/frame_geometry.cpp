#include "gui/app/frame_geometry.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace quorvel::gui {

namespace {

const QString kGeometryKey = QStringLiteral("Window/Geometry");
const QString kMaximizedKey = QStringLiteral("Window/Maximized");

bool OnSomeScreen(const QRect& frame)
{
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(frame))
            return true;
    return false;
}

// Whether the value QWidget::saveGeometry wrote is whole and puts the window on a screen there is
// now. Qt itself reads a value cut short as zeros, and moves a window from a screen since removed
// to the edge of another, with the size it had there; either is no place to start from.
bool UsableGeometry(const QByteArray& stored)
{
    constexpr quint32 kMagic = 0x1D9D0CB;
    QDataStream stream(stored);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    QRect normal;
    qint32 screen = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    qint32 screenWidth = 0;
    stream >> magic >> major >> minor >> frame >> normal >> screen >> maximized >> fullScreen >> screenWidth;
    return stream.status() == QDataStream::Ok && magic == kMagic && OnSomeScreen(frame);
}

} // namespace

void SaveFrameGeometry(const QWidget& window, QSettings& settings)
{
    settings.setValue(kGeometryKey, window.saveGeometry());
    settings.setValue(kMaximizedKey, window.isMaximized());
}

bool RestoreFrameGeometry(QWidget& window, const QSettings& settings)
{
    const QByteArray stored = settings.value(kGeometryKey).toByteArray();
    if (stored.isEmpty())
        return false;
    if (!UsableGeometry(stored))
        return false;
    const QSize before = window.size();
    // No window the person could have left was smaller than the window's layout allows.
    const QSize smallest = window.minimumSizeHint();
    if (!window.restoreGeometry(stored) || window.normalGeometry().width() < smallest.width() ||
        window.normalGeometry().height() < smallest.height()) {
        // The default placement: the default size, and where the window system puts a new window.
        window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
        window.resize(before);
        window.setAttribute(Qt::WA_Moved, false);
        return false;
    }
    if (settings.value(kMaximizedKey, false).toBool())
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return true;
}

} // namespace quorvel::gui
