/*
 * The payroll frame set to one row per employee, with this caption and export title.
 */
#include "reports/payroll/frm工资明细统计.h"

frm工资明细统计::frm工资明细统计(QWidget *parent)
    : PayrollWindow(
        { payroll::PayrollView::Employee, QStringLiteral("工资明细统计"), QStringLiteral("人事工资明细统计") }, parent)
{
    setObjectName(QStringLiteral("frm工资明细统计"));
}
