#include "MonthlyReportArea.h"

#include <algorithm>
#include <set>

#include "DemoChargeStandards.h"
#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoError.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

namespace {

    struct Bill
    {
        int month = 0;
        QString item;
        qint64 cents = 0;
        QDate collected;
        QDate refunded;
        QDate changed;
    };

    QVariant dateValue(const QDate &date) { return date.isValid() ? QVariant(isoDate(date)) : QVariant(); }

    // Opening balances of this area take ids of their own range, clear of the opening-balance area's.
    constexpr int firstBalanceId = 90001;

} // namespace

QStringList MonthlyReportArea::tables() const
{
    return { QStringLiteral("合同信息"), QStringLiteral("合同单元信息"), QStringLiteral("WYZJ"), QStringLiteral("WYZQ"),
        QStringLiteral("WYSZ"), QStringLiteral("合同收费标准设置") };
}

void MonthlyReportArea::fill(DemoContext &context, DemoWriter &writer) const
{
    SplitMix64 random = context.random(name());
    const QDate &today = context.today;
    const int Y = context.year;
    const int M = context.month;
    const QDate monthStart = firstDay(M); // a day of T's month no later than T
    auto notAfterToday = [&](const QDate &day) { return qMin(day, today); };

    DemoInsert &contracts = writer.into(QStringLiteral("合同信息"),
        { "ID", "合同编号", "合同名称", "合同类型", "对应部门", "客户编号", "合同金额", "面积", "座落", "对方单位",
            "对方开户行", "对方帐号", "合同签订日期", "合同生效日期", "合同期限", "合同终止日期", "合同中止日期",
            "合同状态", "签约人", "对方签约人", "对应续约合同编号", "提交日期", "流转结束日期", "流转通过", "起租日期",
            "终止日期" });
    DemoInsert &tenancies = writer.into(QStringLiteral("合同单元信息"), { "合同ID", "单元ID", "起始日期", "终止日期" });
    DemoInsert &standards = chargeStandardRows(writer);
    DemoInsert &bills = writer.into(QStringLiteral("WYZJ"),
        { "ZJ_CNY", "ZJ_JE", "ZJ_LX", "FWXZ_DH", "Zh_ID", "合同编号", "ZJ_SKRQ", "ZJ_TKRQ", "ZJ_BDRQ", "ZJ_JZRQ",
            "ZJ_TZRQ", "收款人", "收款方式" });
    DemoInsert &balances = writer.into(QStringLiteral("WYZQ"), { "QC_ID", "ZH_ID", "QC_LX", "FWXZ_DH", "QC_yszj" });
    DemoInsert &receipts = writer.into(QStringLiteral("WYSZ"), { "QC_ID", "SZ_je", "SZ_SZRQ" });

    // Free units: current, open, rentable and let by no lease.
    std::set<int> let;
    int nextLeaseId = 1;
    for (const DemoContext::Lease &lease : context.leases) {
        let.insert(lease.units.begin(), lease.units.end());
        nextLeaseId = qMax(nextLeaseId, lease.id + 1);
    }
    auto freeUnit = [&](int office) {
        for (int i = 0; i < static_cast<int>(context.units.size()); ++i) {
            const DemoContext::Unit &unit = context.units[i];
            if (unit.office == office && unit.current && !unit.opened.isValid() && unit.area > 0
                && unit.status == QStringLiteral("可出租") && !let.count(i)) {
                let.insert(i);
                return i;
            }
        }
        throw DemoError(QStringLiteral("no free unit in office %1 for the monthly report's leases")
                            .arg(context.offices[office].code));
    };

    int balanceId = firstBalanceId;
    for (const char *code : { "21", "22" }) {
        const int office = context.officeIndex(QString::fromLatin1(code));
        const DemoContext::Office &officeRecord = context.offices[office];
        const QString department
            = office == context.officeIndex(QStringLiteral("21")) ? QStringLiteral("0301") : QStringLiteral("0302");

        auto addLease = [&](int startMonth, int term, const QDate &earlyEnd, const QDate &endEntered, int lastBill,
                            const char *customer, const char *customerName) {
            DemoContext::Lease lease;
            lease.id = nextLeaseId++;
            lease.office = office;
            lease.units.push_back(freeUnit(office));
            lease.start = firstDay(startMonth);
            lease.end = firstDay(startMonth + term).addDays(-1);
            lease.earlyEnd = earlyEnd;
            lease.endEntered = endEntered;
            lease.stopped = earlyEnd;
            // Bills stay within the months the demo bills (fewer years when asked).
            lease.firstBill = qMax(startMonth, context.firstMonth);
            lease.lastBill = lastBill;
            const DemoContext::Unit &unit = context.units[lease.units.front()];
            lease.rent = qMin<qint64>(unit.area * random.between(60, 85), 2000000);
            lease.fee = unit.area * 8;
            lease.number = QStringLiteral("ZL%1%2").arg(lease.start.year()).arg(lease.id, 3, 10, QLatin1Char('0'));
            const QString location = QStringLiteral("%1%2号楼%3室")
                                         .arg(officeRecord.name)
                                         .arg(context.buildings[unit.building].id)
                                         .arg(unit.room);
            const QString status = earlyEnd.isValid() ? QStringLiteral("中止") : QStringLiteral("履行中");
            contracts.row({ lease.id, lease.number, QStringLiteral("%1租赁合同").arg(location), "01", department,
                customer, money(lease.rent * term), money(unit.area), location, QString::fromUtf8(customerName),
                "栖川储蓄银行上海分行", QStringLiteral("3101%1").arg(random.between(10000000, 99999999)),
                isoDate(lease.start.addDays(-15)), isoDate(lease.start), term, isoDate(lease.end),
                text(isoDate(lease.stopped)), status, department == QLatin1String("0301") ? "冯雪" : "何军",
                QStringLiteral("%1代表").arg(QString::fromUtf8(customerName).left(2)), QVariant(),
                isoDate(lease.start.addDays(-25)), isoDate(lease.start.addDays(-18)), 1, isoDate(lease.start),
                isoDate(lease.end) });
            tenancies.row({ lease.id, unit.id, isoDate(lease.start), text(isoDate(lease.stopped)) });
            // Like every lease, rent and the management fee, so the customer listing shows them.
            addChargeStandard(standards, lease.number, QStringLiteral("11"), lease.start, lease.end, 1000, lease.rent);
            addChargeStandard(standards, lease.number, QStringLiteral("01"), lease.start, lease.end, 800, lease.fee);
            context.leases.push_back(lease);
            return context.leases.back();
        };
        auto write = [&](const DemoContext::Lease &lease, const Bill &bill) {
            const DemoContext::Unit &unit = context.units[lease.units.front()];
            const bool collected = bill.collected.isValid();
            bills.row({ monthText(bill.month), money(bill.cents), bill.item, unit.nature, unit.account, lease.number,
                dateValue(bill.collected), dateValue(bill.refunded), dateValue(bill.changed), dateValue(lease.earlyEnd),
                dateValue(lease.endEntered), collected ? QVariant(context.collectors.front()) : QVariant(),
                collected ? QVariant(context.paymentMethods.front()) : QVariant() });
        };

        // A lease billed from January four years back and still running: every month's rent and fee,
        // collected in their month, but for the cases the report's columns tell apart.
        const DemoContext::Lease running
            = addLease(monthIndex(Y - 4, 1), (M - monthIndex(Y - 4, 1)) + 36, QDate(), QDate(), context.lastMonth,
                code[1] == '1' ? "KH002" : "KH009", code[1] == '1' ? "李四贸易商行" : "周九健身中心");
        struct Case
        {
            int month;
            const char *item;
            QDate collected;
            QDate refunded;
            QDate changed;
        };
        const Case cases[] = {
            // the report month's bills: collected in it, prepaid, collected and refunded in it
            { M, "11", monthStart, QDate(), QDate() },
            { M, "01", dayOf(M - 1, 20), QDate(), QDate() },
            { M, "02", monthStart, today, QDate() },
            // and one left unpaid
            { M, "12", QDate(), QDate(), QDate() },
            // later bills collected in it, one refunded in it
            { M + 1, "11", monthStart, QDate(), QDate() },
            { M + 2, "11", monthStart, today, QDate() },
            // earlier bills collected in it, one changed in it
            { M - 1, "01", monthStart, QDate(), QDate() },
            { M - 2, "02", QDate(), QDate(), monthStart },
            // arrears of each age: collected this year, in the month, refunded in it, unpaid
            { monthIndex(Y - 1, 11), "11", notAfterToday(QDate(Y, 1, 15)), QDate(), QDate() },
            { monthIndex(Y - 1, 12), "01", QDate(), QDate(), QDate() },
            { monthIndex(Y - 2, 6), "11", monthStart, QDate(), QDate() },
            { monthIndex(Y - 2, 12), "01", QDate(), QDate(), QDate() },
            { monthIndex(Y - 3, 5), "01", monthStart, QDate(), QDate() },
            { monthIndex(Y - 4, 3), "11", monthStart, today, QDate() },
            { monthIndex(Y - 4, 12), "01", QDate(), QDate(), QDate() },
            // collected before the year, refunded this year
            { monthIndex(Y - 2, 8), "01", QDate(Y - 1, 3, 10), QDate(Y, 1, 1), QDate() },
        };
        for (int month = running.firstBill; month <= running.lastBill; ++month) {
            for (const char *item : { "11", "01", "02", "12" }) {
                Bill bill;
                bill.month = month;
                bill.item = QString::fromLatin1(item);
                bill.cents = qstrcmp(item, "11") == 0 ? running.rent : running.fee;
                bool special = false;
                for (const Case &c : cases) {
                    if (c.month == month && qstrcmp(c.item, item) == 0) {
                        bill.collected = c.collected;
                        bill.refunded = c.refunded;
                        bill.changed = c.changed;
                        special = true;
                    }
                }
                // Items 02 and 12 are billed only for their cases.
                if (!special && item[1] == '2')
                    continue;
                if (!special && month < M)
                    bill.collected = dayOf(month, 10);
                write(running, bill);
            }
        }

        // A lease ended early two months back, the end entered in T's month: the cancelled months were
        // collected before it was entered, so the room collects more than it owes this year.
        const DemoContext::Lease ended = addLease(monthIndex(Y - 1, 1), 36, monthStart.addMonths(-2), monthStart, M,
            code[1] == '1' ? "KH006" : "KH008", code[1] == '1' ? "赵六服装店" : "孙八咖啡");
        for (int month = ended.firstBill; month <= ended.lastBill; ++month) {
            for (const char *item : { "11", "01" }) {
                Bill bill;
                bill.month = month;
                bill.item = QString::fromLatin1(item);
                bill.cents = qstrcmp(item, "11") == 0 ? ended.rent : ended.fee;
                if (month < M)
                    bill.collected = dayOf(month, 10);
                write(ended, bill);
            }
        }

        // Opening balances: two items on the running lease's room, of two natures; one overpaid on the
        // other room. Receipts before the year, earlier this year and in T's month; one paid off before
        // the year.
        const DemoContext::Unit &room = context.units[running.units.front()];
        const DemoContext::Unit &otherRoom = context.units[ended.units.front()];
        const QString otherNature = room.nature == QLatin1String("03") ? QStringLiteral("02") : QStringLiteral("03");
        auto balance = [&](const DemoContext::Unit &unit, const char *item, const QString &nature, qint64 cents) {
            balances.row({ balanceId, unit.account, item, nature, money(cents) });
            return balanceId++;
        };
        auto receipt = [&](int id, qint64 cents, const QDate &day) {
            receipts.row({ id, money(cents), isoDate(day) });
        };
        const qint64 owed = random.between(40, 90) * 10000;
        const int open = balance(room, "01", room.nature, owed);
        receipt(open, owed / 5, QDate(Y - 1, 10, 10));
        receipt(open, owed / 10, notAfterToday(dayOf(qMax(monthIndex(Y, 1), M - 1), 5)));
        receipt(open, owed / 20, monthStart);
        const int paidOff = balance(room, "02", otherNature, 300000);
        receipt(paidOff, 300000, QDate(Y - 2, 6, 1));
        const int overpaid = balance(otherRoom, "01", otherRoom.nature, 100000);
        receipt(overpaid, 120000, QDate(Y - 1, 5, 5));
        receipt(overpaid, 10000, monthStart);
    }
}

} // namespace demodb
