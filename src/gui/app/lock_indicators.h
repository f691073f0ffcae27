#pragma once

#include <array>

#include <QObject>

#include "gui/app/keyboard_locks.h"

class QLabel;
class QStatusBar;

namespace quorvel::gui {

// The panes "ｶﾅ", "CAP", "NUM" and "SCRL" at the right of the status bar. A pane is lit while its
// lock is on and dim while it is off or the platform does not say. The state is read again after
// every key and whenever the program becomes active, since the lock may change in another window.
class LockIndicators : public QObject {
    Q_OBJECT

public:
    // `locks` must outlive this object.
    LockIndicators(const KeyboardLocks& locks, QStatusBar& bar);

    QLabel* Pane(LockKey key) const { return m_panes[static_cast<std::size_t>(key)]; }
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const KeyboardLocks& m_locks;
    std::array<QLabel*, 4> m_panes{};
};

} // namespace quorvel::gui
