/*
 * Writes opening balances, and the receipts paid against them, into WYZQ and WYSZ, the two tables
 * tables() names. fill reads the units, leases, offices and current month from the context. It
 * draws every amount from a random stream keyed by the area's name. Balance rows are numbered in
 * write order, and each receipt carries the number of the balance it pays.
 */
#include "OpeningBalancesArea.h"

#include <set>

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

QStringList OpeningBalancesArea::tables() const { return { QStringLiteral("WYZQ"), QStringLiteral("WYSZ") }; }

void OpeningBalancesArea::fill(DemoContext &context, DemoWriter &writer) const
{
    SplitMix64 random = context.random(name());
    const int Y = context.year;
    DemoInsert &balances = writer.into(QStringLiteral("WYZQ"), { "QC_ID", "ZH_ID", "QC_LX", "FWXZ_DH", "QC_yszj" });
    DemoInsert &receipts = writer.into(QStringLiteral("WYSZ"), { "QC_ID", "SZ_je", "SZ_SZRQ" });

    int id = 1;
    // Writes one balance row and returns its number; the post-increment hands back the ID just
    // used, so the caller can book receipts against that row.
    auto balance = [&](const DemoContext::Unit &unit, const char *item, qint64 cents) {
        balances.row({ id, unit.account, item, unit.nature, money(cents) });
        return id++;
    };
    auto receipt = [&](int balanceId, qint64 cents, const QDate &day) {
        receipts.row({ balanceId, money(cents), isoDate(day) });
    };

    // Residential accounts of 01 and 02: every fourth unit owes item 01, every eighth item 02 too.
    int special = 0;
    for (const QString &office : { QStringLiteral("01"), QStringLiteral("02") }) {
        const int officeIndex = context.officeIndex(office);
        int ordinal = 0;
        for (const DemoContext::Unit &unit : context.units) {
            // ordinal counts only this office's units and is tested before the increment, so units
            // 1, 5, 9… of the office are chosen. After the increment ordinal is 2, 6, 10…, and the
            // test below keeps 2, 10, 18…, which are units 1, 9, 17.
            if (unit.office != officeIndex || ordinal++ % 4 != 1)
                continue;
            // Whole hundreds of cents, so every tenth taken below divides exactly: 250000 * 3 / 10
            // = 75000.
            const qint64 amount = random.between(200, 3000) * 100;
            const int first = balance(unit, "01", amount);
            if (ordinal % 8 == 2)
                balance(unit, "02", random.between(100, 800) * 100);

            // special counts across both offices, so only the first three chosen units get the
            // fixed cases. Case 1 pays 30 + 20 + 10 + 10 = 70% in all; case 2 pays 70 + 50 = 120%.
            switch (special++) {
            case 0: // paid in full before the year
                receipt(first, amount, QDate(Y - 2, 5, 10));
                break;
            case 1: // partly before the year, then before, in and after this month
                receipt(first, amount * 3 / 10, QDate(Y - 1, 9, 10));
                receipt(first, amount * 2 / 10, dayOf(context.month - 1, 10));
                receipt(first, amount / 10, dayOf(context.month, 1));
                receipt(first, amount / 10, dayOf(context.month + 1, 5));
                break;
            case 2: // overpaid
                receipt(first, amount * 7 / 10, QDate(Y - 1, 3, 3));
                receipt(first, amount * 5 / 10, QDate(Y - 1, 10, 10));
                break;
            default:
                if (random.chance(400)) {
                    const int month = random.between(context.firstMonth, context.month);
                    // Days stop at 28, so the date exists in every month.
                    receipt(first, amount * random.between(2, 10) / 10, dayOf(month, random.between(1, 28)));
                }
                break;
            }
        }
    }

    // Commercial accounts of 21: the first units of two leases, and a reserved unit that is no
    // lease's first unit (so the monthly report appends a row for it).
    const int office21 = context.officeIndex(QStringLiteral("21"));
    // Holds the unit index of each lease's first unit; front() needs every lease to have at least
    // one unit.
    std::set<int> firstUnits;
    for (const DemoContext::Lease &lease : context.leases)
        firstUnits.insert(lease.units.front());
    int leased = 0;
    // Stops after the first two office-21 units that start a lease. The first gets item 01 and the
    // second item 02, each with one 50000-cent receipt.
    for (int i = 0; i < static_cast<int>(context.units.size()) && leased < 2; ++i) {
        if (context.units[i].office == office21 && firstUnits.count(i)) {
            const int id21 = balance(context.units[i], leased == 0 ? "01" : "02", random.between(1000, 9000) * 100);
            receipt(id21, 50000, QDate(Y - 1, 4, 15));
            ++leased;
        }
    }
    for (int i = 0; i < static_cast<int>(context.units.size()); ++i) {
        const DemoContext::Unit &unit = context.units[i];
        // The break keeps this to a single reserved unit, and that balance gets no receipt.
        if (unit.office == office21 && !firstUnits.count(i) && unit.status == QLatin1String("保留用房")) {
            balance(unit, "01", 120000);
            break;
        }
    }
}

} // namespace demodb
