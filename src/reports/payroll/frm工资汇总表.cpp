/*
 * The payroll frame in its per-department view, with its own caption and export title.
 */
#include "reports/payroll/frm工资汇总表.h"

frm工资汇总表::frm工资汇总表(QWidget *parent)
    : PayrollWindow(
        { payroll::PayrollView::Summary, QStringLiteral("工资汇总统计"), QStringLiteral("人事工资汇总统计") }, parent)
{
    setObjectName(QStringLiteral("frm工资汇总表"));
}
