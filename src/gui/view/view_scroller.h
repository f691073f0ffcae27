#pragma once

#include <QWidget>

class QScrollBar;

namespace quorvel::gui {

class CKuoberuView;

// The view with its scroll bars: each bar shows only while there is something to scroll to that
// way. The bars follow the view's zoom and scroll, and the view follows the bars. Whether a bar is
// needed is worked out from this widget's size, not the view's, so showing one bar can never make
// the other come and go in a loop.
class ViewScroller : public QWidget {
    Q_OBJECT
public:
    // Takes `view` as its child.
    ViewScroller(CKuoberuView* view, QWidget* parent);

    QScrollBar* HorizontalBar() const { return m_horizontal; }
    QScrollBar* VerticalBar() const { return m_vertical; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();
    void UpdateBars();

    CKuoberuView* m_view;
    QScrollBar* m_horizontal;
    QScrollBar* m_vertical;
    bool m_updating = false;
};

} // namespace quorvel::gui
