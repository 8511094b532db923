#include "CommercialComparisonArea.h"

#include <functional>
#include <set>

#include "DemoBuildings.h"
#include "DemoChargeStandards.h"
#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoError.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

namespace {

    // Contract ids of this area: clear of the leases numbered in turn and of the register contracts.
    constexpr int firstContractId = 3000001;
    // Units and buildings of the larger estate, clear of those the estate numbers in turn.
    constexpr int firstScaledBuildingId = 500001;
    constexpr int firstScaledUnitId = 5000001;
    // Owner accounts of the larger estate's units, clear of the estate's own.
    constexpr int scaledAccountOffset = 40000000; // ZH_ID = S_ID + this
    // Leases of the larger estate: units per building and buildings per office.
    constexpr int scaledUnitsPerBuilding = 20;
    constexpr int scaledBuildingsPerOffice = 10;
    // Units of each building beside the let ones.
    constexpr int scaledUnletUnitsPerBuilding = 4;

    QVariant dateValue(const QDate &date) { return date.isValid() ? QVariant(isoDate(date)) : QVariant(); }

    // A day of the month, no later than today; invalid when the month has not begun.
    QDate dayIn(SplitMix64 &random, int month, const QDate &today)
    {
        const QDate first = firstDay(month);
        if (first > today)
            return QDate();
        const QDate day = first.addDays(random.below(first.daysInMonth()));
        return day > today ? today : day;
    }

} // namespace

QStringList CommercialComparisonArea::tables() const
{
    return { QStringLiteral("合同信息"), QStringLiteral("合同单元信息"), QStringLiteral("WYZJ") };
}

void CommercialComparisonArea::fill(DemoContext &context, DemoWriter &writer) const
{
    SplitMix64 random = context.random(name());
    const QDate &today = context.today;
    const int Y = context.year;

    DemoInsert &contracts = writer.into(QStringLiteral("合同信息"),
        { "ID", "合同编号", "合同名称", "合同类型", "对应部门", "客户编号", "合同金额", "面积", "座落", "对方单位",
            "合同签订日期", "合同生效日期", "合同期限", "合同终止日期", "合同状态", "流转通过", "起租日期",
            "终止日期" });
    DemoInsert &tenancies = writer.into(QStringLiteral("合同单元信息"), { "合同ID", "单元ID", "起始日期", "终止日期" });
    DemoInsert &bills = writer.into(QStringLiteral("WYZJ"),
        { "ZJ_CNY", "ZJ_JE", "ZJ_LX", "FWXZ_DH", "Zh_ID", "合同编号", "ZJ_SKRQ", "收款人", "收款方式" });

    auto bill = [&](int month, qint64 cents, const char *item, const QString &nature, const QVariant &account,
                    const QString &contract, const QDate &collected) {
        const bool paid = collected.isValid();
        bills.row({ monthText(month), money(cents), item, nature, account, contract, dateValue(collected),
            paid ? QVariant(context.collectors[random.below(static_cast<int>(context.collectors.size()))]) : QVariant(),
            paid ? QVariant(context.paymentMethods[random.below(static_cast<int>(context.paymentMethods.size()))])
                 : QVariant() });
    };
    // Most bills are collected in their month, some within the next months, the rest stay open.
    auto collection = [&](int month, int quality) {
        if (random.below(1000) >= quality)
            return random.chance(400) ? dayIn(random, month + random.between(12, 20), today) : QDate();
        return dayIn(random, month + (random.chance(850) ? 0 : random.between(1, 3)), today);
    };

    int contractId = firstContractId;
    auto addLease = [&](int office, int unit, const QDate &start, const QDate &end, const QString &department,
                        bool ended, const QString &location) {
        const DemoContext::Unit &u = context.units[unit];
        DemoContext::Lease lease;
        lease.id = contractId++;
        lease.office = office;
        lease.units.push_back(unit);
        lease.start = start;
        lease.end = end;
        lease.firstBill = qMax(monthIndex(start), context.firstMonth);
        lease.lastBill = qMin(monthIndex(end), context.lastMonth);
        const qint64 area = u.area > 0 ? u.area : 5000;
        lease.rent = qMin<qint64>(area * random.between(60, 85), 2000000);
        lease.fee = area * 8;
        lease.number = QStringLiteral("ZL%1%2").arg(start.year()).arg(lease.id);
        const int term = (monthIndex(end) - monthIndex(start)) + 1;
        contracts.row({ lease.id, lease.number, QStringLiteral("%1租赁合同").arg(location), "01", department, "KH002",
            money(lease.rent * term), money(area), location, "李四贸易商行", isoDate(start.addDays(-15)),
            isoDate(start), term, isoDate(end), ended ? "履行完成" : "履行中", 1, isoDate(start), isoDate(end) });
        tenancies.row({ lease.id, u.id, isoDate(start), ended ? QVariant(isoDate(end)) : QVariant() });
        context.leases.push_back(lease);
        return static_cast<int>(context.leases.size()) - 1;
    };
    auto billLease = [&](int index, const QVariant &account, const std::function<QDate(int)> &collected) {
        const DemoContext::Lease lease = context.leases[index];
        const QString nature = context.units[lease.units.front()].nature;
        for (int month = lease.firstBill; month <= lease.lastBill; ++month) {
            bill(month, lease.rent, "11", nature, account, lease.number, collected(month));
            bill(month, lease.fee, "01", nature, account, lease.number, collected(month));
        }
    };
    const int lastDecember = monthIndex(Y - 1, 12);
    // Collected in the month or, now and then, in one of the next months up to December of last year.
    auto collectedBeforeThisYear = [&](int month, int inMonth) {
        if (random.below(1000) < inMonth || month >= lastDecember)
            return dayIn(random, month, today);
        return dayIn(random, random.between(month + 1, qMin(month + 14, lastDecember)), today);
    };

    // ---- Office 23: leases from two years back until the department's mapping ended ----------
    std::set<int> let;
    for (const DemoContext::Lease &lease : context.leases)
        let.insert(lease.units.begin(), lease.units.end());
    const int office23 = context.officeIndex(QStringLiteral("23"));
    const QDate mappingEnded(Y - 1, 6, 30);
    int started = 0;
    for (int i = 0; i < static_cast<int>(context.units.size()) && started < 4; ++i) {
        const DemoContext::Unit &unit = context.units[i];
        if (unit.office != office23 || !unit.current || unit.opened.isValid() || let.count(i))
            continue;
        let.insert(i);
        const QDate start = firstDay(monthIndex(Y - 2, 1 + 2 * started++));
        const int lease = addLease(office23, i, start, mappingEnded, QStringLiteral("03"), mappingEnded < today,
            QStringLiteral("%1%2室").arg(context.offices[office23].name, unit.room));
        // About 85 % collected; no bill of this year.
        billLease(lease, QVariant(unit.account), [&](int month) { return collection(month, 850); });
    }

    // ---- Office 21: public energy of some running leases, collected before this year ---------
    const int office21 = context.officeIndex(QStringLiteral("21"));
    int energyLeases = 0;
    const int lastEnergyMonth = lastDecember;
    for (int i = 0; i < static_cast<int>(context.leases.size()) && energyLeases < 5; ++i) {
        const DemoContext::Lease lease = context.leases[i];
        if (lease.office != office21 || lease.earlyEnd.isValid() || lease.firstBill > lastEnergyMonth)
            continue;
        ++energyLeases;
        const DemoContext::Unit &first = context.units[lease.units.front()];
        const qint64 energy = lease.fee / 2 + random.between(5000, 15000);
        for (int month = lease.firstBill; month <= qMin(lease.lastBill, lastEnergyMonth); ++month) {
            bill(month, energy, "02", first.nature, QVariant(first.account), lease.number,
                collectedBeforeThisYear(month, 800));
        }
    }

    // ---- A larger commercial estate: about N x 100 000 bills of leases -----------------------
    const int scale = context.options().commercial;
    if (scale <= 0)
        return;
    DemoInsert &offices
        = writer.into(QStringLiteral("设置管理处"), { "GYD_DH", "GYD_Name", "商用物业", "对应部门代号" });
    DemoInsert &mappings
        = writer.into(QStringLiteral("职能部门对应管理项目设置"), { "职能部门编号", "管理处代号", "终止日期" });
    DemoInsert &buildings = buildingRows(writer);
    DemoInsert &units = writer.into(QStringLiteral("室表"), { "S_ID", "L_ID", "室", "层次", "建筑面积" });
    DemoInsert &statuses = writer.into(QStringLiteral("单元出租状态"), { "单元ID", "状态", "设置日期", "终止日期" });
    // The unlet units and their statuses draw on a stream of their own: the leases and bills stay
    // as they are.
    SplitMix64 letting = context.random(name() + QStringLiteral(".letting"));
    // So do the leases' charge standards.
    SplitMix64 charging = context.random(name() + QStringLiteral(".standards"));
    DemoInsert &standards = chargeStandardRows(writer);
    // Like the named offices' leases: the management fee and the rent at the amounts billed each month
    // (the fee now and then by area, the rent by day), and now and then water by quantity or
    // electricity by meter reading, which carry no fixed amount.
    auto addStandards = [&](const DemoContext::Lease &lease, qint64 area) {
        addChargeStandard(standards, lease.number, QStringLiteral("01"), lease.start, lease.end, 800, lease.fee,
            charging.chance(200) ? Charging::ByArea : Charging::Fixed);
        // The rent's unit price: a month's rent per square metre (the area is in hundredths of one).
        const qint64 rentPrice = (lease.rent * 100 + area / 2) / area;
        addChargeStandard(standards, lease.number, QStringLiteral("11"), lease.start, lease.end, rentPrice, lease.rent,
            charging.chance(100) ? Charging::ByDay : Charging::Fixed);
        if (charging.chance(250))
            addChargeStandard(
                standards, lease.number, QStringLiteral("03"), lease.start, lease.end, 350, -1, Charging::ByQuantity);
        if (charging.chance(330))
            addChargeStandard(
                standards, lease.number, QStringLiteral("04"), lease.start, lease.end, 120, 0, Charging::ByReading);
    };
    const QString statusSince = isoDate(QDate(Y - 5, 1, 1));

    const int months = context.lastMonth - context.firstMonth + 1;
    const qint64 billsWanted = static_cast<qint64>(scale) * 100000;
    const qint64 leasesWanted = (billsWanted + 2 * months - 1) / (2 * months);
    const int perOffice = scaledUnitsPerBuilding * scaledBuildingsPerOffice;
    const int officeCount = static_cast<int>((leasesWanted + perOffice - 1) / perOffice);
    qint64 leasesMade = 0;
    int buildingId = firstScaledBuildingId;
    int unitId = firstScaledUnitId;
    // The u-th unit of a building: five to a floor.
    auto addUnit = [&](int office, int building, int u, qint64 area, const QString &nature, const QString &status) {
        DemoContext::Unit unit;
        unit.id = unitId++;
        unit.account = unit.id + scaledAccountOffset;
        unit.room = QString::number((u / 5 + 1) * 100 + u % 5 + 1);
        unit.building = building;
        unit.office = office;
        unit.area = area;
        unit.nature = nature;
        unit.status = status;
        units.row({ unit.id, context.buildings[building].id, unit.room, QString::number(u / 5 + 1), money(area) });
        statuses.row({ unit.id, status, statusSince, QVariant() });
        context.units.push_back(unit);
        return static_cast<int>(context.units.size()) - 1;
    };
    for (int o = 1; o <= officeCount; ++o) {
        const QString code = QStringLiteral("S%1").arg(o, 2, 10, QLatin1Char('0'));
        const QString officeName = QStringLiteral("商业广场%1").arg(o);
        const int quality = random.between(700, 950);
        offices.row({ code, officeName, 1, "03" });
        mappings.row({ "03", code, QVariant() });
        context.offices.push_back({ code, officeName, true, quality });
        const int office = static_cast<int>(context.offices.size()) - 1;
        for (int b = 0; b < scaledBuildingsPerOffice && leasesMade < leasesWanted; ++b) {
            const LaneAddress address { QStringLiteral("世纪大道"), QString::number(100 + o), QString(),
                QString::number(b + 1) };
            addBuilding(buildings, buildingId, code, QString::number(b + 1), address, QDate(2000, 1, 1), QDate());
            context.buildings.push_back({ buildingId++, office, true });
            const int building = static_cast<int>(context.buildings.size()) - 1;
            int u = 0;
            for (; u < scaledUnitsPerBuilding && leasesMade < leasesWanted; ++u) {
                const qint64 area = random.between(3550, 24000);
                const QString nature = random.chance(500) ? QStringLiteral("02") : QStringLiteral("03");
                // Leases take rentable units, as in the named offices.
                const int index = addUnit(office, building, u, area, nature, QStringLiteral("可出租"));
                // One lease over every billed month, still running, located at its unit's address.
                const int lease = addLease(office, index, firstDay(context.firstMonth), lastDay(context.lastMonth + 12),
                    QStringLiteral("03"), false,
                    addressText(address) + context.units[index].room + QStringLiteral("室"));
                addStandards(context.leases[lease], area);
                // Billed to the unit's account, as the named offices are, so the street blocks find them.
                billLease(lease, QVariant(context.units[index].account),
                    [&](int month) { return collection(month, quality); });
                ++leasesMade;
            }
            // Beside the let units a few no lease takes: free to let, reserved or in own use.
            for (int k = 0; k < scaledUnletUnitsPerBuilding; ++k, ++u) {
                const int draw = letting.below(100);
                const QString status = draw < 50 ? QStringLiteral("可出租")
                    : draw < 75                  ? QStringLiteral("保留用房")
                                                 : QStringLiteral("自用");
                const qint64 area = letting.between(3550, 24000);
                addUnit(office, building, u, area, letting.chance(500) ? QStringLiteral("02") : QStringLiteral("03"),
                    status);
            }
        }
    }
}

} // namespace demodb
