#include "gui/common/message_box.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace quorvel::gui {

namespace {

// A window just shown is placed by the window manager a moment later; a box opened before then is
// centred on where the window was not yet (the screen's corner). This centres the box again over the
// window once the window is on the screen.
class CentreWhenPlaced final : public QObject {
public:
    CentreWhenPlaced(QWidget& box, QWidget* parent) : m_box(box)
    {
        QWidget* window = parent != nullptr ? parent->window() : nullptr;
        QWindow* handle = window != nullptr && window->isVisible() ? window->windowHandle() : nullptr;
        if (handle == nullptr || handle->isExposed())
            return;
        m_window = window;
        m_handle = handle;
        handle->installEventFilter(this);
    }
    ~CentreWhenPlaced() override
    {
        if (m_handle != nullptr)
            m_handle->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed()) {
            m_handle->removeEventFilter(this);
            m_handle = nullptr;
            const QRect frame = m_window->frameGeometry();
            m_box.move(frame.center() - QPoint(m_box.frameGeometry().width() / 2, m_box.frameGeometry().height() / 2));
        }
        return false;
    }

private:
    QWidget& m_box;
    QWidget* m_window = nullptr;
    QWindow* m_handle = nullptr;
};

} // namespace

void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, kMessageCaption, text, QMessageBox::Ok, parent);
    // Messages name the user's files and buildings, which are text, never markup.
    box.setTextFormat(Qt::PlainText);
    const CentreWhenPlaced centre(box, parent);
    box.exec();
}

} // namespace quorvel::gui
