/*
 * Asks for a building name and gives it back only once CheckRegisterName has accepted it. While
 * the user types, the validator limits the length by the estimate of TypedCp932Length; unsupported
 * characters are caught on OK. There accept either stores the text and closes, or reports through
 * m_showMessage and leaves the dialog open.
 */
#include "gui/attributes/register_name_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "gui/attributes/register_name_input.h"
#include "gui/common/dialog_units.h"
#include "gui/common/edit_refusal.h"
#include "gui/common/message_box.h"

namespace quorvel::gui {

namespace {

// Refuses any edit that would make the name longer than the document can store.
class Cp932LengthValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Invalid makes the line edit drop the edit and keep its former text. Ten kanji count 20
        // bytes and pass; one more character is refused.
        return TypedCp932Length(input) <= kRegisterNameMaxBytes ? Acceptable : Invalid;
    }
};

} // namespace

CRegisterNameDlg::CRegisterNameDlg(const QString& proposed, QWidget* parent) :
    QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
    m_name(proposed)
{
    setWindowTitle(QStringLiteral("登録名入力"));
    setFont(DialogFont());
    const DialogUnits du(font());
    setFixedSize(du.Size(119, 129));

    auto* prompt = new QLabel(QStringLiteral("登録名を入力してください"), this);
    prompt->setWordWrap(true);
    prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    prompt->setGeometry(du.Rect(7, 14, 105, 20));

    m_edit = new QLineEdit(proposed, this);
    m_edit->setObjectName(QStringLiteral("edit1058"));
    // setValidator does not take ownership; the edit deletes the validator because it is its
    // parent.
    m_edit->setValidator(new Cp932LengthValidator(m_edit));
    m_edit->setAccessibleName(prompt->text());
    m_edit->setGeometry(du.Rect(7, 44, 105, 14));
    prompt->setBuddy(m_edit);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok1"));
    ok->setDefault(true);
    ok->setGeometry(du.Rect(7, 105, 50, 14));
    connect(ok, &QPushButton::clicked, this, &CRegisterNameDlg::accept);

    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cancel2"));
    cancel->setGeometry(du.Rect(62, 105, 50, 14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Only the default, which SetMessageSink can replace after construction.
    m_showMessage = [this](const QString& text) { ShowMessage(this, text); };
    m_edit->setFocus();
    // With the proposal selected, the first key typed replaces it.
    m_edit->selectAll();
}

void CRegisterNameDlg::accept()
{
    const RegisterNameInput input = CheckRegisterName(m_edit->text());
    if (!input.cp932) {
        RefuseEditInput(*m_edit, m_showMessage, input.message);
        return;
    }
    // Set only after the check, so a refused text never reaches Name(). The screen text is kept
    // here, not the converted bytes.
    m_name = m_edit->text();
    QDialog::accept();
}

} // namespace quorvel::gui
