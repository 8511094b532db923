#pragma once

#include "reports/payroll/PayrollWindow.h"

// 工资汇总统计: the ticked pay items summed over the month range, one row per department, with gross and net pay.
class frm工资汇总表 : public PayrollWindow
{
public:
    explicit frm工资汇总表(QWidget *parent = nullptr);
};
