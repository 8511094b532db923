/*
 * Fills the lease area's five tables: contract types, customer attributes, customers, lease
 * contracts and the units each lease covers. A fixed list of twenty plans across offices 21 and 22
 * drives the main loop. For each plan it picks a start month and term, any early-end dates, one or
 * two free units, the rent and fee, and a status derived from those dates against context.today.
 * Units are drawn with this area's random stream and marked taken, so no two leases share one,
 * except the successor, which reuses the expired lease's unit. Every lease built is appended to
 * context.leases, where later areas find its bill range, units and number.
 */
#include "LeasesArea.h"

#include <algorithm>

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoError.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

namespace {

    // Static customer rows; a null remark or business is written as a NULL column rather than an
    // empty string.
    struct Customer
    {
        const char *code;
        const char *name;
        const char *attribute;
        const char *remark;
        const char *business;
    };

    // Several names hold 张 for the listing's name filter; one is Latin for the case test.
    const Customer customers[] = {
        { "KH001", "张三餐饮有限公司", "02", "连锁餐饮", "中餐" },
        { "KH002", "李四贸易商行", "03", "按时付款", "日用百货" },
        { "KH003", "王五科技有限公司", "02", "需开增值税发票", "软件开发" },
        { "KH004", "Acme Trading Ltd", "02", "外资企业", "进出口贸易" },
        { "KH005", "张记面馆", "03", nullptr, "面食" },
        { "KH006", "赵六服装店", "03", "周末营业", "服装零售" },
        { "KH007", "钱七书店", "01", "个人经营", nullptr },
        { "KH008", "孙八咖啡", "03", "新开业", "咖啡简餐" },
        { "KH009", "周九健身中心", "02", "会员制", "健身服务" },
        { "KH010", "张华律师事务所", "02", "专业服务", "法律咨询" },
    };

    // How a lease is special; the rest are ordinary leases of their office.
    enum class Kind
    {
        Ordinary,
        Expired, // ran its full term before this year
        Successor, // follows the expired lease in the same first room
        TwoBuildings, // covers units in two buildings
        EarlyEndRecent, // ended early in month m, the end entered in month m + 2
        EarlyEndAdvance, // the early end entered months before it took effect
        EarlyEndPast, // an early end two years back
        NoCounterparty, // 对方单位 NULL
        NoLocation, // 座落 NULL
        NoArea, // 面积 NULL
        OwnDates, // contract dates differ from the lease dates
        OwnUseUnit, // lets a unit whose status is 自用
        Future, // starts next month
    };

} // namespace

QStringList LeasesArea::tables() const
{
    return { QStringLiteral("合同类型"), QStringLiteral("客户属性"), QStringLiteral("客户信息"),
        QStringLiteral("合同信息"), QStringLiteral("合同单元信息") };
}

void LeasesArea::fill(DemoContext &context, DemoWriter &writer) const
{
    SplitMix64 random = context.random(name());
    const QDate &today = context.today;

    DemoInsert &types = writer.into(QStringLiteral("合同类型"), { "合同类型编号", "合同类型", "合同类别", "对应科目" });
    types.row({ "01", "租赁合同", "收款合同", "5101" });
    types.row({ "02", "服务合同", "收款合同", "5102" });
    types.row({ "03", "采购合同", "付款合同", "6601" });
    types.row({ "04", "工程合同", "付款合同", "6602" });

    DemoInsert &attributes = writer.into(QStringLiteral("客户属性"), { "ID", "编号", "性质", "颜色", "LSH" });
    attributes.row({ 1, "01", "个人", 12632319, 1 }); // pink
    attributes.row({ 2, "02", "企业", 16765357, 2 }); // sky
    attributes.row({ 3, "03", "个体工商户", 10079487, 3 }); // peach

    DemoInsert &customerRows
        = writer.into(QStringLiteral("客户信息"), { "客户编号", "客户名称", "客户属性", "备注", "主营范围" });
    for (const Customer &customer : customers)
        customerRows.row({ customer.code, customer.name, customer.attribute,
            customer.remark ? QVariant(QString::fromUtf8(customer.remark)) : QVariant(),
            customer.business ? QVariant(QString::fromUtf8(customer.business)) : QVariant() });

    struct Plan
    {
        const char *office;
        Kind kind;
    };
    // Office 21 gets fourteen leases, one of each special kind, and office 22 gets six. Expired
    // must come before Successor, because the successor reads the unit and number the expired
    // lease leaves behind.
    const Plan plans[] = {
        { "21", Kind::Expired },
        { "21", Kind::Successor },
        { "21", Kind::TwoBuildings },
        { "21", Kind::EarlyEndRecent },
        { "21", Kind::EarlyEndAdvance },
        { "21", Kind::EarlyEndPast },
        { "21", Kind::NoCounterparty },
        { "21", Kind::NoLocation },
        { "21", Kind::NoArea },
        { "21", Kind::OwnDates },
        { "21", Kind::OwnUseUnit },
        { "21", Kind::Ordinary },
        { "21", Kind::Ordinary },
        { "21", Kind::Ordinary },
        { "22", Kind::Ordinary },
        { "22", Kind::Ordinary },
        { "22", Kind::Ordinary },
        { "22", Kind::Ordinary },
        { "22", Kind::Ordinary },
        { "22", Kind::Future },
    };

    // Units a lease may take: open, current, rentable (or in own use, for that one lease).
    std::vector<bool> taken(context.units.size(), false);
    // Returns the index in context.units of a randomly chosen unit of the office that is current,
    // not opened, not yet taken and of the given status. A negative building means any building.
    // It marks the unit taken, and throws DemoError when nothing qualifies.
    auto pickUnit = [&](int office, const QString &status, int building) {
        std::vector<int> candidates;
        for (int i = 0; i < static_cast<int>(context.units.size()); ++i) {
            const DemoContext::Unit &unit = context.units[i];
            if (unit.office == office && unit.current && !unit.opened.isValid() && !taken[i] && unit.status == status
                && (building < 0 || unit.building == building))
                candidates.push_back(i);
        }
        if (candidates.empty())
            throw DemoError(
                QStringLiteral("no free %1 unit for a lease in office %2").arg(status, context.offices[office].code));
        const int chosen = candidates[random.below(static_cast<int>(candidates.size()))];
        taken[chosen] = true;
        return chosen;
    };
    // Index in context.buildings of the office's first building, or -1 if the office has none.
    auto firstBuildingOf = [&](int office) {
        for (int i = 0; i < static_cast<int>(context.buildings.size()); ++i) {
            if (context.buildings[i].office == office)
                return i;
        }
        return -1;
    };

    DemoInsert &contracts = writer.into(QStringLiteral("合同信息"),
        { "ID", "合同编号", "合同名称", "合同类型", "对应部门", "客户编号", "合同金额", "面积", "座落", "对方单位",
            "对方开户行", "对方帐号", "合同签订日期", "合同生效日期", "合同期限", "合同终止日期", "合同中止日期",
            "合同状态", "签约人", "对方签约人", "对应续约合同编号", "提交日期", "流转结束日期", "流转通过", "起租日期",
            "终止日期" });
    DemoInsert &tenancies = writer.into(QStringLiteral("合同单元信息"), { "合同ID", "单元ID", "起始日期", "终止日期" });

    // Earliest is January two years back. If the report month is March of this year, span is 26
    // months.
    const int earliest = monthIndex(context.year - 2, 1);
    const int span = context.month - earliest;
    int ordinaryOrdinal = 0;
    int previousUnit = -1;
    QString previousNumber;
    int id = 1;
    for (const Plan &plan : plans) {
        const int office = context.officeIndex(QString::fromUtf8(plan.office));
        DemoContext::Lease lease;
        lease.id = id;
        lease.office = office;

        // Start month and term.
        int startMonth = earliest + (ordinaryOrdinal++ * 7) % qMax(1, span + 1);
        int term = random.chance(500) ? 36 : 48; // still running today, whatever month it started
        switch (plan.kind) {
        // 24 months from January two years back ends in December of last year, so the lease has
        // expired before this year.
        case Kind::Expired:
            startMonth = earliest;
            term = 24;
            break;
        case Kind::Successor:
            // Starts in January of this year, the month after the expired lease ends.
            startMonth = earliest + 24;
            term = 36;
            break;
        case Kind::EarlyEndRecent:
            startMonth = earliest + 2;
            term = 60;
            break;
        case Kind::EarlyEndAdvance:
            startMonth = earliest + 1;
            term = 36;
            break;
        case Kind::EarlyEndPast:
            startMonth = earliest;
            term = 36;
            break;
        case Kind::Future:
            // Starts after the report month, so the lease has not started and gets the 签约完成 status
            // below.
            startMonth = context.month + 1;
            term = 24;
            break;
        default:
            break;
        }
        lease.start = firstDay(startMonth);
        lease.end = firstDay(startMonth + term).addDays(-1);
        lease.firstBill = startMonth;
        // Billing stops at the lease end or at the last billed month, whichever comes first.
        lease.lastBill = qMin(monthIndex(lease.end), context.lastMonth);

        if (plan.kind == Kind::EarlyEndRecent) {
            // Bills run through the month the end was entered, not the month the lease stopped, so
            // the months between them stay billed.
            lease.earlyEnd = dayOf(context.month - 3, 15);
            lease.endEntered = dayOf(context.month - 1, 10);
            lease.lastBill = context.month - 1;
        } else if (plan.kind == Kind::EarlyEndAdvance) {
            // Entered in February of last year, effective at the end of May; bills continue
            // through June.
            lease.endEntered = QDate(context.year - 1, 2, 10);
            lease.earlyEnd = QDate(context.year - 1, 5, 31);
            lease.lastBill = monthIndex(context.year - 1, 6);
        } else if (plan.kind == Kind::EarlyEndPast) {
            lease.earlyEnd = QDate(context.year - 2, 8, 15);
            lease.endEntered = QDate(context.year - 2, 11, 5);
            lease.lastBill = monthIndex(context.year - 2, 11);
        }
        // Stopped mirrors the early end and decides both the status and when the tenancies close.
        if (lease.earlyEnd.isValid())
            lease.stopped = lease.earlyEnd;

        // Units.
        if (plan.kind == Kind::Successor) {
            // Relies on the Expired plan having run first; the successor takes over that lease's
            // first unit.
            lease.units.push_back(previousUnit);
        } else if (plan.kind == Kind::TwoBuildings) {
            const int first = firstBuildingOf(office);
            // Both units are rentable. The second comes from the building two places after the
            // office's first in context.buildings.
            lease.units.push_back(pickUnit(office, QStringLiteral("可出租"), first));
            lease.units.push_back(pickUnit(office, QStringLiteral("可出租"), first + 2));
        } else if (plan.kind == Kind::OwnUseUnit) {
            lease.units.push_back(pickUnit(office, QStringLiteral("自用"), -1));
        } else {
            lease.units.push_back(pickUnit(office, QStringLiteral("可出租"), -1));
        }
        // The first unit is the one with the smallest S_ID.
        std::sort(lease.units.begin(), lease.units.end(),
            [&](int a, int b) { return context.units[a].id < context.units[b].id; });
        if (plan.kind == Kind::Expired)
            previousUnit = lease.units.front();

        // Negative unit areas count as zero. For example, 120 of area at rate 70 gives 8400 rent,
        // capped at 2000000, and a fee of 120 × 8 = 960.
        qint64 area = 0;
        for (int unit : lease.units)
            area += qMax<qint64>(0, context.units[unit].area);
        const int rate = random.between(60, 85);
        lease.rent = qMin<qint64>(area * rate, 2000000);
        lease.fee = area * 8;

        // Customers cycle by id, so lease 11 goes back to KH001.
        const Customer &customer = customers[(id - 1) % std::size(customers)];
        // The number is ZL, the start year and the id padded to three digits, so id 7 ends in 007.
        lease.number = QStringLiteral("ZL%1%2").arg(lease.start.year()).arg(id, 3, 10, QLatin1Char('0'));
        const DemoContext::Unit &firstUnit = context.units[lease.units.front()];
        const DemoContext::Office &officeRecord = context.offices[office];
        const QString location = QStringLiteral("%1%2号楼%3室")
                                     .arg(officeRecord.name)
                                     .arg(context.buildings[firstUnit.building].id)
                                     .arg(firstUnit.room);

        // Checked in this order: stopped gives 中止, or 已中止 for the advance case; then ended gives
        // 履行完成; then not started gives 签约完成; otherwise 履行中.
        const bool ended = lease.stopped.isValid() || lease.end < today;
        const bool started = lease.start <= today;
        QString status = QStringLiteral("履行中");
        if (lease.stopped.isValid())
            status = plan.kind == Kind::EarlyEndAdvance ? QStringLiteral("已中止") : QStringLiteral("中止");
        else if (ended)
            status = QStringLiteral("履行完成");
        else if (!started)
            status = QStringLiteral("签约完成");

        QDate effective = lease.start;
        QDate contractEnd = lease.end;
        // Only this kind has contract dates one month wider on each side than the lease dates.
        if (plan.kind == Kind::OwnDates) {
            effective = lease.start.addMonths(-1);
            contractEnd = lease.end.addMonths(1);
        }
        // Office 21 maps to department 0301 and every other office to 0302; the signer follows the
        // department.
        const QString department
            = officeRecord.code == QLatin1String("21") ? QStringLiteral("0301") : QStringLiteral("0302");
        // The contract amount is monthly rent times term. Signing, submission and end of approval
        // fall 15, 25 and 18 days before the start. The NULL columns and the renewal link depend
        // on the plan's kind.
        contracts.row({ id, lease.number, QStringLiteral("%1租赁合同").arg(location), "01", department, customer.code,
            money(lease.rent * term), plan.kind == Kind::NoArea ? QVariant() : money(area),
            plan.kind == Kind::NoLocation ? QVariant() : QVariant(location),
            plan.kind == Kind::NoCounterparty ? QVariant() : QVariant(QString::fromUtf8(customer.name)),
            "沁澜商业银行上海分行", QStringLiteral("1001%1").arg(random.between(10000000, 99999999)),
            isoDate(lease.start.addDays(-15)), isoDate(effective), term, isoDate(contractEnd),
            text(isoDate(lease.stopped)), status, department == QLatin1String("0301") ? "冯雪" : "何军",
            QStringLiteral("%1代表").arg(QString::fromUtf8(customer.name).left(2)),
            plan.kind == Kind::Successor ? QVariant(previousNumber) : QVariant(), isoDate(lease.start.addDays(-25)),
            isoDate(lease.start.addDays(-18)), 1, isoDate(lease.start), isoDate(lease.end) });

        // Tenancies: open while the lease runs, closed at its end or early end.
        QDate coverEnds;
        // Left invalid while the lease runs or has yet to start, so those tenancies stay open.
        if (lease.stopped.isValid())
            coverEnds = lease.stopped;
        else if (lease.end < today)
            coverEnds = lease.end;
        for (int unit : lease.units)
            tenancies.row({ id, context.units[unit].id, isoDate(lease.start), text(isoDate(coverEnds)) });

        // Set after the expired row is written, so the successor's row that follows can refer to
        // this number.
        if (plan.kind == Kind::Expired)
            previousNumber = lease.number;
        // Later areas read the lease's bill range, units, rent and fee from context.leases.
        context.leases.push_back(lease);
        ++id;
    }
}

} // namespace demodb
