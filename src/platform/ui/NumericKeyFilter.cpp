#include "platform/ui/NumericKeyFilter.h"

#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericKey.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace plat {

NumericKeyFilter::NumericKeyFilter(QLineEdit *box)
    : QObject(box)
    , m_box(box)
{
    box->installEventFilter(this);
}

NumericKeyFilter *NumericKeyFilter::install(QLineEdit *box) { return new NumericKeyFilter(box); }

int NumericKeyFilter::filterKey(int keyCode, const QString &currentText)
{
    switch (checkNumericKey(keyCode, currentText)) {
    case NumericKeyVerdict::Keep:
        return keyCode;
    case NumericKeyVerdict::NotNumeric:
        MsgBox::show(QStringLiteral("只能输入数字和小数点"));
        return 0;
    case NumericKeyVerdict::SecondDecimalPoint:
        MsgBox::show(QStringLiteral("小数点已经存在"));
        return 0;
    }
    return 0;
}

bool NumericKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Only keys that type a character are screened; moving, deleting and leaving the box are not.
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    const QString typed = key->text();
    if (typed.isEmpty())
        return false;
    return filterKey(typed.at(0).unicode(), m_box->text()) == 0;
}

} // namespace plat
