// TEMPORARY: stands in for the view until it is merged; deleted then.
#include "app/view_stand_in.h"

#include <QPainter>

namespace quorvel::gui {

CKuoberuView::CKuoberuView(CKuoberuDoc* doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

bool CKuoberuView::HandleCommand(int)
{
    return false;
}

void CKuoberuView::PrintTo(QPainter& painter, QRect page)
{
    painter.drawRect(page.adjusted(0, 0, -1, -1));
}

void CKuoberuView::OnDocumentReplaced()
{
    update();
}

} // namespace quorvel::gui
