#pragma once

#include "reports/monthly/MonthlyRunContext.h"

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"

#include <QString>

namespace monthly {

// The report columns whose figure can be listed bill by bill.
bool isDetailColumn(int col);
// The width of the drill-down button laid over the left end of such a column's clicked cell, twips.
constexpr int DrillButtonWidth = 165;

// What one press of the drill-down button lists: a report row (its key and caption) and column.
struct DrillDownTarget
{
    QString key; // the row's key (report column 28)
    QString caption; // the row's caption (report column 1)
    int column = 0;
    bool byMonth = false; // order by month then item ("按年月排序"), else item then month
};

// The bills behind one figure of a run, every value bound. Daily charges give ZJ_Cny, ZJ_JE, the five
// dates, ZJ_LX, XM, 座落, 对方单位 and 建筑面积; parking gives DZ instead of the last three. Parking office
// and garage rows list renters and space owners as the run counted them; an owners' row (key "P"+id or
// caption with "[产权人]") lists the owners' bills. Refused (plat::PlatformError): a key that is not a
// whole number where an id is expected, or a month the run could not have taken.
db::SqlText drillDownStatement(
    const MonthlyRunContext &context, const DrillDownTarget &target, const db::SqlDialect &dialect);

} // namespace monthly
