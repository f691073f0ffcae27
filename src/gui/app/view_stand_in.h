#pragma once

// TEMPORARY: stands in for view/kuoberu_view.h until the view is merged; deleted then.

#include <QRect>
#include <QWidget>

class QPainter;

namespace quorvel {
class CKuoberuDoc;
}

namespace quorvel::gui {

class CKuoberuView : public QWidget {
    Q_OBJECT

public:
    CKuoberuView(CKuoberuDoc* doc, QWidget* parent);

    bool HandleCommand(int commandId);
    void PrintTo(QPainter& painter, QRect page);

public slots:
    void OnDocumentReplaced();

signals:
    void documentModified();

private:
    CKuoberuDoc* m_doc;
};

} // namespace quorvel::gui
