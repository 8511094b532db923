/*
 * Checks that a year box holds exactly four ASCII digits other than 0000; otherwise it warns and
 * moves the focus to the box.
 */
#include "services/YearBox.h"

#include "platform/ui/MsgBox.h"

#include <QLineEdit>

bool IsYearText(const QString &text)
{
    if (text.size() != 4 || text == QLatin1String("0000"))
        return false;
    for (const QChar c : text) {
        // Only ASCII digits pass, so full-width digits are refused too.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool CheckYearBox(QLineEdit &box)
{
    if (IsYearText(box.text()))
        return true;
    plat::MsgBox::show(QStringLiteral("请输入正确的统计年份！"), plat::mb::OkOnly, QStringLiteral("警告"));
    box.setFocus();
    return false;
}
