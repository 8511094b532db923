/*
 * Picks one free rentable commercial unit and writes a 24-month lease on it that starts on the
 * first day of the current month. The lease becomes a contract row, a unit link and two charge
 * standards, and is then appended to the context's leases. Units held by leases already in the
 * context are excluded, so this must run after the estate has filled offices, units and statuses
 * and after any area that records leases. The new lease's id is one past the existing lease count.
 */
#include "CurrentLeaseArea.h"

#include <set>

#include "DemoChargeStandards.h"
#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoError.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

QStringList CurrentLeaseArea::tables() const
{
    return { QStringLiteral("合同信息"), QStringLiteral("合同单元信息"), QStringLiteral("合同收费标准设置") };
}

void CurrentLeaseArea::fill(DemoContext &context, DemoWriter &writer) const
{
    // Holds positions in context.units, not S_IDs, because lease.units stores unit indexes.
    std::set<int> taken;
    for (const DemoContext::Lease &lease : context.leases)
        taken.insert(lease.units.begin(), lease.units.end());
    // The first free rentable unit by S_ID, of office 21 when it has one, else of another
    // commercial office.
    int unit = -1;
    // Any unit beats none, an office-21 unit beats one elsewhere, and otherwise the lower S_ID
    // wins; scanning S_IDs 40 (office 22), 55 (office 21), 60 (office 21) keeps 55.
    auto better = [&](int i) {
        if (unit < 0)
            return true;
        const bool in21 = context.offices[context.units[i].office].code == QLatin1String("21");
        const bool unitIn21 = context.offices[context.units[unit].office].code == QLatin1String("21");
        if (in21 != unitIn21)
            return in21;
        return context.units[i].id < context.units[unit].id;
    };
    for (int i = 0; i < static_cast<int>(context.units.size()); ++i) {
        const DemoContext::Unit &u = context.units[i];
        // A recorded opening date also excludes a unit, whatever its status.
        if (!context.offices[u.office].commercial || !u.current || u.opened.isValid()
            || u.status != QStringLiteral("可出租") || taken.count(i) != 0)
            continue;
        if (better(i))
            unit = i;
    }
    if (unit < 0)
        throw DemoError(QStringLiteral("no free commercial unit for the current month's lease"));
    const int office = context.units[unit].office;

    DemoContext::Lease lease;
    lease.id = static_cast<int>(context.leases.size()) + 1;
    lease.office = office;
    lease.units.push_back(unit);
    lease.start = firstDay(context.month);
    // The day before the first day 24 months on, so the term is exactly 24 whole months.
    lease.end = firstDay(context.month + 24).addDays(-1);
    lease.firstBill = context.month;
    // Billing stops at the lease's last month or the context's last month, whichever is earlier.
    lease.lastBill = qMin(monthIndex(lease.end), context.lastMonth);
    const DemoContext::Unit &u = context.units[unit];
    // A unit without a recorded area (-1) counts as 0, so its rent and fee are 0.
    qint64 area = qMax<qint64>(0, u.area);
    // Rent is 70 per area unit, capped at 2000000: area 12000 gives 840000, area 30000 would give
    // 2100000 and is capped.
    lease.rent = qMin<qint64>(area * 70, 2000000);
    lease.fee = area * 8;
    // The id is zero-padded to three digits, so id 7 yields a number ending in 007.
    lease.number = QStringLiteral("ZL%1%2").arg(lease.start.year()).arg(lease.id, 3, 10, QLatin1Char('0'));

    const DemoContext::Office &officeRecord = context.offices[office];
    const QString location
        = QStringLiteral("%1%2号楼%3室").arg(officeRecord.name).arg(context.buildings[u.building].id).arg(u.room);
    const QString customer = QStringLiteral("钱七书店");
    DemoInsert &contracts = writer.into(QStringLiteral("合同信息"),
        { "ID", "合同编号", "合同名称", "合同类型", "对应部门", "客户编号", "合同金额", "面积", "座落", "对方单位",
            "合同签订日期", "合同生效日期", "合同期限", "合同终止日期", "合同状态", "签约人", "提交日期",
            "流转结束日期", "流转通过", "起租日期", "终止日期" });
    // Department 0301 serves office 21 and 0302 any other office. The amount is 24 months of rent.
    // Signing falls 15 days before the start, submission 25 days before, and the end of approval
    // 18 days before.
    contracts.row({ lease.id, lease.number, QStringLiteral("%1租赁合同").arg(location), "01",
        officeRecord.code == QLatin1String("21") ? "0301" : "0302", "KH007", money(lease.rent * 24), money(area),
        location, customer, isoDate(lease.start.addDays(-15)), isoDate(lease.start), 24, isoDate(lease.end),
        lease.start <= context.today ? "履行中" : "签约完成", "冯雪", isoDate(lease.start.addDays(-25)),
        isoDate(lease.start.addDays(-18)), 1, isoDate(lease.start), isoDate(lease.end) });
    // The unit link is left open-ended.
    writer.into(QStringLiteral("合同单元信息"), { "合同ID", "单元ID", "起始日期", "终止日期" })
        .row({ lease.id, u.id, isoDate(lease.start), QVariant() });

    DemoInsert &standards = chargeStandardRows(writer);
    // Item 01 carries the lease's fee; item 04 carries 0.
    addChargeStandard(standards, lease.number, QStringLiteral("01"), lease.start, lease.end, 800, lease.fee);
    addChargeStandard(standards, lease.number, QStringLiteral("04"), lease.start, lease.end, 120, 0);
    // Pushed only after lease.id was taken from the old count, so later areas see this lease with
    // that id.
    context.leases.push_back(lease);
}

} // namespace demodb
