#pragma once

#include "reports/monthly/MonthlyRunContext.h"
#include "reports/monthly/ReportMonth.h"

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"

#include <optional>

namespace monthly {

// The statements of the opening-balance pass and of its detail. Every month bound, code and id is a
// bound value, one placeholder each.

// The balances of the run's offices and items (or places) with their receipts before the year start
// (QCSrje), in the report month (DYSrje) and from the year start to the report month (LJSrje), one
// record per balance and group: BZ, DZ, QC_yszj, QC_lx, XM, FWXZ_dh, QCSrje, DYSrje, LJSrje.
db::SqlText openingBalanceStatement(
    const MonthlyRunContext &context, const ReportMonth &month, const db::SqlDialect &dialect);

// The balances behind column 5, 9, 15 or 24 of the row whose key is `key`, one record per balance of a
// room with a non-zero amount: BZ, DZ, QC_lx, XM, FWXZ_dh, Je. Nothing for any other column.
std::optional<db::SqlText> openingBalanceDetailStatement(const MonthlyRunContext &context, const ReportMonth &month,
    const db::SqlDialect &dialect, int column, const QString &key);

} // namespace monthly
