#pragma once

#include <QHeaderView>

namespace quorvel::gui {

// Column headings that shorten a text too wide for its section with "…", whatever the style does
// (Fusion draws it centred and cut at both ends), so that a heading is never cut where nothing
// shows it.
class ElidingHeaderView final : public QHeaderView {
    Q_OBJECT
public:
    explicit ElidingHeaderView(QWidget* parent = nullptr);

    // The text the section at `logicalIndex` shows at its present width: its heading, or the
    // heading shortened with "…".
    QString ShownText(int logicalIndex) const;
    // The narrowest section that still shows a heading shortened to "…" beside the sort arrow (and
    // no narrower than the header allows).
    int ShortenedSectionSize() const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QString Elided(const QStyleOptionHeader& option) const;
};

} // namespace quorvel::gui
