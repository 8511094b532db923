/*
 * The payroll frame in its per-month view; its caption and its export title are the same text.
 */
#include "reports/payroll/frm工资项目按年月统计.h"

frm工资项目按年月统计::frm工资项目按年月统计(QWidget *parent)
    : PayrollWindow(
        { payroll::PayrollView::Month, QStringLiteral("工资项目按年月统计"), QStringLiteral("工资项目按年月统计") },
        parent)
{
    setObjectName(QStringLiteral("frm工资项目按年月统计"));
}
