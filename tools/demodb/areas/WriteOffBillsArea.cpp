#include "WriteOffBillsArea.h"

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

QStringList WriteOffBillsArea::tables() const { return { QStringLiteral("WYZJ") }; }

void WriteOffBillsArea::fill(DemoContext &context, DemoWriter &writer) const
{
    const QDate &today = context.today;
    const int january = monthIndex(context.year, 1);

    // Running leases of 22 first, then of 21; each case takes the lease's first month of this year.
    std::vector<std::pair<int, int>> picks; // lease, month
    for (const char *office : { "22", "21" }) {
        const int officeIndex = context.officeIndex(QString::fromLatin1(office));
        for (int i = 0; i < static_cast<int>(context.leases.size()) && picks.size() < 3; ++i) {
            const DemoContext::Lease &lease = context.leases[i];
            const int month = qMax(lease.firstBill, january);
            if (lease.office == officeIndex && !lease.earlyEnd.isValid() && month <= context.month
                && month <= lease.lastBill)
                picks.push_back({ i, month });
        }
    }

    // Bill ids of their own, far above the others: the rows stay the same whatever the scale and
    // commercial options add before them, and nothing is numbered after them.
    qint64 billId = 2000000001;
    DemoInsert &bills = writer.into(QStringLiteral("WYZJ"),
        { "ZJ_ID", "ZJ_CNY", "ZJ_JE", "ZJ_LX", "FWXZ_DH", "Zh_ID", "合同编号", "ZJ_SKRQ", "收款人", "收款方式",
            "票据入库单编号", "发票号码" });
    int formNumber = 1;
    for (int c = 0; c < static_cast<int>(picks.size()); ++c) {
        const DemoContext::Lease &lease = context.leases[picks[c].first];
        const DemoContext::Unit &first = context.units[lease.units.front()];
        const int month = picks[c].second;
        const QDate day = qMin(dayOf(month, 10), today);
        auto bill = [&](const char *item, qint64 cents, bool collected) {
            QVariant on, collector, method, book, form;
            if (collected) {
                on = isoDate(day);
                collector = context.collectors.front();
                method = context.paymentMethods.front();
                book = QStringLiteral("XZ%1").arg(monthText(month));
                form = QStringLiteral("%1").arg(formNumber++, 8, 10, QLatin1Char('0'));
            }
            bills.row({ billId++, monthText(month), money(cents), item, first.nature,
                first.account ? QVariant(first.account) : QVariant(), lease.number, on, collector, method, book,
                form });
        };
        switch (c) {
        case 0: // one item collected, one not: 500.00 due, 200.00 open
            bill("12", 30000, true);
            bill("04", 20000, false);
            break;
        case 1: // an open credit beside a collected bill: -50.00 due, 100.00 collected
            bill("12", 10000, true);
            bill("12", -15000, false);
            break;
        default: // a bill and its reversal, both collected: 0.00 due, collected in full
            bill("12", 8000, true);
            bill("12", -8000, true);
            break;
        }
    }
}

} // namespace demodb
