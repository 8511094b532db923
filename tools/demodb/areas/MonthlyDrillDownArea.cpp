#include "MonthlyDrillDownArea.h"

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoError.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

namespace {
    // Its bill takes an id of its own, clear of every number the other areas draw, so the bills of the
    // commercial scale option (written before it) leave its row as it is with and without the option.
    constexpr qint64 billId = 2000000001;
} // namespace

QStringList MonthlyDrillDownArea::tables() const { return { QStringLiteral("WYZJ") }; }

void MonthlyDrillDownArea::fill(DemoContext &context, DemoWriter &writer) const
{
    SplitMix64 random = context.random(name());
    const int office = context.officeIndex(QStringLiteral("21"));
    const int M = context.month;
    const int billMonth = monthIndex(context.year - 1, 7);
    // A lease of 21 billed through last July and still running, not ended early.
    const DemoContext::Lease *lease = nullptr;
    for (const DemoContext::Lease &l : context.leases) {
        if (l.office == office && !l.earlyEnd.isValid() && l.firstBill <= billMonth && l.lastBill >= M) {
            lease = &l;
            break;
        }
    }
    if (!lease)
        throw DemoError(QStringLiteral("no running lease of office 21 for the drill-down's bills"));
    const DemoContext::Unit &unit = context.units[lease->units.front()];

    DemoInsert &bills = writer.into(QStringLiteral("WYZJ"),
        { "ZJ_ID", "ZJ_CNY", "ZJ_JE", "ZJ_LX", "FWXZ_DH", "Zh_ID", "合同编号", "ZJ_SKRQ", "收款人", "收款方式" });
    // Last July's electricity, collected on the first of the report month.
    bills.row({ billId, monthText(billMonth), money(random.between(200, 900) * 100), "12", unit.nature, unit.account,
        lease->number, isoDate(qMin(firstDay(M), context.today)), context.collectors.front(),
        context.paymentMethods.front() });
}

} // namespace demodb
