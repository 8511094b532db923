#pragma once

#include "reports/monthly/BillRecord.h"
#include "reports/monthly/ReportMonth.h"

#include "platform/core/Money.h"

namespace monthly {

// The twenty-one column rules: how much of one bill belongs, for the report month, in one report
// column (or one part of it). Each gives the bill's amount, minus it, or 0; a rule with two terms
// gives 0 when both hold.

// Column 2: receivable of the report month.
plat::Money 当月应收(const ReportMonth &m, const BillRecord &b);
// Column 3: adjustments made in the report month to bills of earlier months of this year.
plat::Money 当月调整(const ReportMonth &m, const BillRecord &b);
// Column 4: receivable from the year start to the report month.
plat::Money 当年累计应收(const ReportMonth &m, const BillRecord &b);
// Column 5: arrears receivable by age.
plat::Money 前年前旧欠应收(const ReportMonth &m, const BillRecord &b);
plat::Money 前年旧欠应收(const ReportMonth &m, const BillRecord &b);
plat::Money 去年旧欠应收(const ReportMonth &m, const BillRecord &b);
// Column 7: collected in the report month on its own bills (no refund term).
plat::Money 收当月(const ReportMonth &m, const BillRecord &b);
// Column 8: collected in the report month on earlier bills of this year, less refunds in it.
plat::Money 收当年(const ReportMonth &m, const BillRecord &b);
// Column 9: collected in the report month on arrears by age, less refunds in it.
plat::Money 收前年前旧欠(const ReportMonth &m, const BillRecord &b);
plat::Money 收前年旧欠(const ReportMonth &m, const BillRecord &b);
plat::Money 收去年旧欠(const ReportMonth &m, const BillRecord &b);
// Column 10: collected in the report month on later bills, less refunds in it.
plat::Money 预收(const ReportMonth &m, const BillRecord &b);
// Column 12: the report month's receivable collected in earlier months.
plat::Money 预收转入(const ReportMonth &m, const BillRecord &b);
// Column 13: advance collections on later months standing at the month's end.
plat::Money 预收余额(const ReportMonth &m, const BillRecord &b);
// Column 14: collected by the month's end on this year's bills up to the report month.
plat::Money 当年累计数(const ReportMonth &m, const BillRecord &b);
// Column 15: collected this year on arrears by age, less refunds this year of those collections.
plat::Money 前年前旧欠累计(const ReportMonth &m, const BillRecord &b);
plat::Money 前年旧欠累计(const ReportMonth &m, const BillRecord &b);
plat::Money 去年旧欠累计(const ReportMonth &m, const BillRecord &b);
// Column 16: refunds this year of arrears collected before the year start.
plat::Money 旧欠退款累计(const ReportMonth &m, const BillRecord &b);
// Column 24: book collections from the year start to the report month, net of refunds in that span.
plat::Money 账面累计实收(const ReportMonth &m, const BillRecord &b);
// Column 25: collected bills of months an early lease end has cancelled.
plat::Money 溢收累计(const ReportMonth &m, const BillRecord &b);

} // namespace monthly
