#include "ChargeStandardsArea.h"

#include "DemoChargeStandards.h"
#include "DemoContext.h"

namespace demodb {

QStringList ChargeStandardsArea::tables() const { return { QStringLiteral("合同收费标准设置") }; }

void ChargeStandardsArea::fill(DemoContext &context, DemoWriter &writer) const
{
    DemoInsert &standards = chargeStandardRows(writer);
    using enum Charging;
    auto standard = [&](const DemoContext::Lease &lease, const QString &code, const QDate &from, const QDate &until,
                        qint64 price, qint64 amount, Charging method = Fixed) {
        addChargeStandard(standards, lease.number, code, from, until, price, amount, method);
    };

    for (int i = 0; i < static_cast<int>(context.leases.size()); ++i) {
        const DemoContext::Lease &lease = context.leases[i];
        // A current lease of office 21 has no standards at all.
        if (i == 12)
            continue;
        const QDate secondPeriod = lease.start.addYears(1);
        const QDate firstEnds = secondPeriod.addDays(-1);
        // Every lease pays the management fee, so neighbouring contracts share that item.
        if (i == 7) {
            standard(lease, QStringLiteral("01"), lease.start, lease.end, 850, lease.fee, ByArea);
        } else if (i == 9) {
            standard(lease, QStringLiteral("01"), lease.start, QDate(), 800, lease.fee); // open-ended
        } else {
            standard(lease, QStringLiteral("01"), lease.start, lease.end, 800, lease.fee);
        }
        switch (i) {
        case 1: // rent rises 10 → 12 in its second year
            standard(lease, QStringLiteral("11"), lease.start, firstEnds, 1000, lease.rent);
            standard(lease, QStringLiteral("11"), secondPeriod, lease.end, 1200, lease.rent * 12 / 10);
            break;
        case 2: // site rent falls 12 → 9; water by quantity without a fixed amount
            standard(lease, QStringLiteral("12"), lease.start, firstEnds, 1200, lease.rent);
            standard(lease, QStringLiteral("12"), secondPeriod, lease.end, 900, lease.rent * 9 / 12);
            standard(lease, QStringLiteral("03"), lease.start, lease.end, 350, -1, ByQuantity);
            break;
        case 6: // energy stays at 10; electricity by meter reading with a fixed amount of 0
            standard(lease, QStringLiteral("11"), lease.start, lease.end, 300, lease.rent);
            standard(lease, QStringLiteral("02"), lease.start, firstEnds, 1000, 150000);
            standard(lease, QStringLiteral("02"), secondPeriod, lease.end, 1000, 150000);
            standard(lease, QStringLiteral("04"), lease.start, lease.end, 120, 0, ByReading);
            break;
        case 7: // energy from 0 to 35
            standard(lease, QStringLiteral("11"), lease.start, lease.end, 300, lease.rent);
            standard(lease, QStringLiteral("02"), lease.start, firstEnds, 0, 0);
            standard(lease, QStringLiteral("02"), secondPeriod, lease.end, 3500, 120000);
            break;
        case 9: // rent charged by the day
            standard(lease, QStringLiteral("11"), lease.start, lease.end, 300, lease.rent, ByDay);
            break;
        default:
            standard(lease, QStringLiteral("11"), lease.start, lease.end, 300, lease.rent);
            break;
        }
    }
}

} // namespace demodb
