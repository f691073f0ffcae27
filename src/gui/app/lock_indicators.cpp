#include "gui/app/lock_indicators.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>

namespace quorvel::gui {

LockIndicators::LockIndicators(const KeyboardLocks& locks, QStatusBar& bar) : QObject(&bar), m_locks(locks)
{
    static const std::array<QString, 4> kTexts{
        QStringLiteral("ｶﾅ"), QStringLiteral("CAP"), QStringLiteral("NUM"), QStringLiteral("SCRL")};
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        auto* pane = new QLabel(kTexts[i], &bar);
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        bar.addPermanentWidget(pane);
        m_panes[i] = pane;
    }
    Refresh();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void LockIndicators::Refresh()
{
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        m_panes[i]->setEnabled(m_locks.IsOn(static_cast<LockKey>(i)).value_or(false));
}

bool LockIndicators::eventFilter(QObject* watched, QEvent* event)
{
    // A lock key changes its light when pressed; by its release the window system reports the new
    // state. A key event may pass here more than once on its way up the widgets, which is harmless.
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ApplicationActivate)
        Refresh();
    return QObject::eventFilter(watched, event);
}

} // namespace quorvel::gui
