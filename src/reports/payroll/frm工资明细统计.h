#pragma once

#include "reports/payroll/PayrollWindow.h"

// 工资明细统计: the ticked pay items summed over the month range, one row per employee of each department, with gross
// and net pay.
class frm工资明细统计 : public PayrollWindow
{
public:
    explicit frm工资明细统计(QWidget *parent = nullptr);
};
