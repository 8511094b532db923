#include "MonthlyDrillDownArea.h"

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoError.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

namespace {
    // Its bill takes an id of its own, clear of every number the other areas draw (the write-off bills
    // start at 2000000001), so the bills of the commercial scale option (written before it) leave its
    // row as it is with and without the option.
    constexpr qint64 billId = 2100000001;
} // namespace

QStringList MonthlyDrillDownArea::tables() const { return { QStringLiteral("WYZJ") }; }

namespace {

    // Ids of the larger commercial estate's blocks, balances and parking, clear of every other
    // area's numbers.
    constexpr int firstScaledBlockId = 500001;
    constexpr int firstScaledBalanceId = 50000001;
    constexpr int firstScaledGarageId = 500001;
    constexpr int firstScaledSpaceId = 5000001;
    constexpr int firstScaledRegistrationId = 5000001;
    constexpr int firstScaledOwnershipId = 6000001;
    constexpr int renterSpacesPerOffice = 10;
    constexpr int ownedSpacesPerOffice = 5;

    bool isScaledOffice(const QString &code)
    {
        return code.size() == 3 && code.startsWith(QLatin1Char('S')) && code.at(1).isDigit() && code.at(2).isDigit();
    }

} // namespace

void MonthlyDrillDownArea::fillScaledEstate(DemoContext &context, DemoWriter &writer, SplitMix64 &random)
{
    const int Y = context.year;
    const int M = context.month;
    const QDate &today = context.today;
    DemoInsert &blocks = writer.into(QStringLiteral("YWH"), { "YWH_ID", "YWH_MC", "GYD_DH" });
    DemoInsert &members = writer.into(QStringLiteral("YWH_FW"), { "YWH_ID", "L_ID" });
    DemoInsert &accounts = writer.into(QStringLiteral("业主表"), { "ZH_ID", "S_ID" });
    DemoInsert &balances = writer.into(QStringLiteral("WYZQ"), { "QC_ID", "ZH_ID", "QC_LX", "FWXZ_DH", "QC_yszj" });
    DemoInsert &receipts = writer.into(QStringLiteral("WYSZ"), { "QC_ID", "SZ_je", "SZ_SZRQ" });
    DemoInsert &garages = writer.into(QStringLiteral("车库名"), { "ID", "管理处", "车库编号", "车库名" });
    DemoInsert &spaces = writer.into(QStringLiteral("车位说明表"), { "ID", "管理处", "车库编号", "车位编号" });
    DemoInsert &registrations = writer.into(
        QStringLiteral("车位申请登记表"), { "登记ID", "管理处", "车库编号", "车位编号", "地址", "车主姓名", "牌照号" });
    DemoInsert &ownerships = writer.into(QStringLiteral("车位产权"), { "ID", "车位ID", "产权人", "车牌号" });
    DemoInsert &parkingBills = writer.into(QStringLiteral("WYZJ"),
        { "ZJ_CNY", "ZJ_JE", "ZJ_LX", "FWXZ_DH", "DJ_ID", "CW_ID", "ZJ_SKRQ", "收款人", "收款方式" });

    int blockId = firstScaledBlockId;
    int balanceId = firstScaledBalanceId;
    int garageId = firstScaledGarageId;
    int spaceId = firstScaledSpaceId;
    int registrationId = firstScaledRegistrationId;
    int ownershipId = firstScaledOwnershipId;
    // Monthly parking bills from the first billed month to the report month: earlier months collected
    // on the 10th, the report month's collected for one space in two.
    auto billParking = [&](int renter, int owner, qint64 cents) {
        for (int month = context.firstMonth; month <= M; ++month) {
            QDate collected;
            if (month < M)
                collected = dayOf(month, 10);
            else if (random.chance(500))
                collected = qMin(firstDay(M).addDays(4), today);
            parkingBills.row({ monthText(month), money(cents), "21", "04", renter ? QVariant(renter) : QVariant(),
                owner ? QVariant(owner) : QVariant(), collected.isValid() ? QVariant(isoDate(collected)) : QVariant(),
                collected.isValid() ? QVariant(context.collectors.front()) : QVariant(),
                collected.isValid() ? QVariant(context.paymentMethods.front()) : QVariant() });
        }
    };

    for (int office = 0; office < static_cast<int>(context.offices.size()); ++office) {
        const QString code = context.offices[office].code;
        if (!isScaledOffice(code))
            continue;
        // Two street blocks: the first half of the buildings and the second, the middle building in both.
        std::vector<int> ofOffice;
        for (int b = 0; b < static_cast<int>(context.buildings.size()); ++b) {
            if (context.buildings[b].office == office)
                ofOffice.push_back(b);
        }
        const int half = static_cast<int>(ofOffice.size() + 1) / 2;
        for (int k = 0; k < 2; ++k) {
            const int block = blockId++;
            blocks.row(
                { block, QStringLiteral("%1%2").arg(context.offices[office].name, k == 0 ? "东区" : "西区"), code });
            for (int i = 0; i < static_cast<int>(ofOffice.size()); ++i) {
                if ((k == 0 && i < half) || (k == 1 && i >= half - 1))
                    members.row({ block, context.buildings[ofOffice[i]].id });
            }
        }

        // The accounts of every unit (numbered with the units), an opening balance on one unit in four.
        for (const DemoContext::Unit &unit : context.units) {
            if (unit.office != office)
                continue;
            accounts.row({ unit.account, unit.id });
            if (!random.chance(250))
                continue;
            const qint64 owed = random.between(200, 2000) * 100;
            const int id = balanceId++;
            balances.row({ id, unit.account, "01", unit.nature, money(owed) });
            receipts.row({ id, money(owed / 4), isoDate(QDate(Y - 1, 9, 10)) });
            if (random.chance(500))
                receipts.row({ id, money(owed / 8), isoDate(qMin(dayOf(monthIndex(Y, 1), 20), today)) });
            if (random.chance(500))
                receipts.row({ id, money(owed / 10), isoDate(qMin(firstDay(M).addDays(2), today)) });
        }

        // A garage: spaces rented by registration and spaces owned.
        const QString garage = QStringLiteral("P1");
        garages.row({ garageId++, code, garage, QStringLiteral("地下车库") });
        for (int n = 1; n <= renterSpacesPerOffice + ownedSpacesPerOffice; ++n) {
            const int space = spaceId++;
            const QString number = QStringLiteral("B%1").arg(n, 3, 10, QLatin1Char('0'));
            spaces.row({ space, code, garage, number });
            const qint64 fee = random.between(3, 8) * 10000 + random.below(100);
            if (n <= renterSpacesPerOffice) {
                const int registration = registrationId++;
                registrations.row({ registration, code, garage, number, QVariant(),
                    QStringLiteral("车主%1").arg(registration), QStringLiteral("沪S%1").arg(registration % 100000) });
                billParking(registration, 0, fee);
            } else {
                const int ownership = ownershipId++;
                ownerships.row({ ownership, space, QStringLiteral("产权人%1").arg(ownership), QVariant() });
                billParking(0, ownership, fee);
            }
        }
    }
}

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

    if (context.options().commercial > 0)
        fillScaledEstate(context, writer, random);
}

} // namespace demodb
