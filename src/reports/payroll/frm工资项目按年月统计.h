#pragma once

#include "reports/payroll/PayrollWindow.h"

// 工资项目按年月统计: the ticked pay items summed over the month range, one row per month over the ticked departments
// together, with gross and net pay.
class frm工资项目按年月统计 : public PayrollWindow
{
public:
    explicit frm工资项目按年月统计(QWidget *parent = nullptr);
};
