#include "reports/monthly/MonthlyTotalRow.h"

#include "platform/core/Money.h"
#include "platform/core/VbFormat.h"
#include "platform/grid/GridStore.h"

namespace monthly {

int appendTotalRow(plat::GridStore &report)
{
    const int total = report.rows();
    report.setRows(total + 1);
    report.setRow(total);
    report.setTextMatrix(total, 0, QString::number(total - 2));
    report.setTextMatrix(total, 1, QStringLiteral("合计"));
    // Without report rows there is nothing to add: the sum cells stay empty.
    if (total == 3)
        return total;
    for (int c = 2; c <= 27; ++c) {
        if (c > 16 && c < 24)
            continue;
        // The cells hold two-decimal texts; summing them as money keeps the total what they show.
        plat::Money sum;
        for (int r = 3; r < total; ++r)
            sum = sum + plat::Money::fromDouble(plat::vb::val(report.textMatrix(r, c)));
        report.setTextMatrix(total, c, plat::vb::format(sum, QStringLiteral("0.00")));
    }
    return total;
}

} // namespace monthly
