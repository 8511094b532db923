#include "BillsArea.h"

#include <functional>

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

namespace {

    struct Bill
    {
        int month = 0;
        qint64 cents = 0;
        QString item;
        QString nature;
        int account = 0; // Zh_ID; 0 = none
        QString contract;
        int renter = 0; // DJ_ID
        int owner = 0; // CW_ID
        QDate collected;
        QDate refunded;
        QDate changed;
        QDate earlyEnd;
        QDate endEntered;
        QString collector;
        QString method;
        QString book;
        QString form;
    };

    QVariant dateValue(const QDate &date) { return date.isValid() ? QVariant(isoDate(date)) : QVariant(); }

    QVariant idValue(int id) { return id ? QVariant(id) : QVariant(); }

    // A day of the month drawn at random, no later than today.
    QDate randomDay(SplitMix64 &random, int month, const QDate &today)
    {
        const QDate first = firstDay(month);
        QDate day = first.addDays(random.below(first.daysInMonth()));
        if (day > today)
            day = first <= today ? first.addDays(random.below(static_cast<int>(first.daysTo(today)) + 1)) : QDate();
        return day;
    }

    // The collection-rate and monthly reports tell bills apart by when they were collected,
    // refunded or changed. This draws one bill's history: mostly collected in its month, some
    // later in the year or in a later year, some prepaid, some never; now and then a refund or a
    // change date. Nothing happens after today.
    class Fate
    {
    public:
        Fate(const DemoContext &context, SplitMix64 &random)
            : m_context(context)
            , m_random(random)
        {
        }

        void decide(Bill &bill, int quality) const
        {
            const QDate &today = m_context.today;
            const int month = bill.month;
            if (month > m_context.month) {
                // A bill of a coming month: now and then paid ahead.
                if (m_random.chance(120)) {
                    const QDate from = firstDay(qMax(month - 3, m_context.month - 1));
                    bill.collected = from.addDays(m_random.below(static_cast<int>(from.daysTo(today)) + 1));
                }
            } else if (m_random.below(1000) < quality) {
                const int kind = m_random.below(100);
                if (kind < 78) {
                    bill.collected = randomDay(m_random, month, today);
                } else if (kind < 87 && monthOf(month) < 12) {
                    const int later = m_random.between(month + 1, monthIndex(yearOf(month), 12));
                    bill.collected = randomDay(m_random, later, today);
                } else if (kind < 94) {
                    const int years = m_random.chance(150) ? 2 : 1;
                    const int later = monthIndex(yearOf(month) + years, m_random.between(1, 12));
                    bill.collected = later <= m_context.month ? randomDay(m_random, later, today) : QDate();
                } else {
                    bill.collected = randomDay(m_random, month - m_random.between(1, 2), today);
                }
            }

            if (bill.collected.isValid() && m_random.chance(10)) {
                const int collectedMonth = monthIndex(bill.collected);
                const int kind = m_random.below(3);
                QDate refund;
                if (kind == 0) {
                    refund = bill.collected.addDays(
                        m_random.below(bill.collected.daysInMonth() - bill.collected.day() + 1));
                } else if (kind == 1 && monthOf(collectedMonth) < 12) {
                    refund = firstDay(m_random.between(collectedMonth + 1, monthIndex(yearOf(collectedMonth), 12)))
                                 .addDays(m_random.below(28));
                } else {
                    refund = QDate(bill.collected.year() + 1, m_random.between(1, 12), m_random.between(1, 28));
                }
                if (refund <= today)
                    bill.refunded = refund;
            }

            if (m_random.chance(10)) {
                const QDate change = firstDay(month + m_random.below(4)).addDays(m_random.below(28));
                if (change <= today)
                    bill.changed = change;
            }
        }

    private:
        const DemoContext &m_context;
        SplitMix64 &m_random;
    };

    struct Special
    {
        int unit; // ordinal among the office's units
        const char *item;
        int month;
        std::function<void(Bill &)> apply;
    };

} // namespace

QStringList BillsArea::tables() const { return { QStringLiteral("WYZJ") }; }

void BillsArea::fill(DemoContext &context, DemoWriter &writer) const
{
    SplitMix64 random = context.random(name());
    const Fate fate(context, random);
    const QDate &today = context.today;
    const int Y = context.year;

    DemoInsert &residential = writer.into(QStringLiteral("WYZJ"),
        { "ZJ_CNY", "ZJ_JE", "ZJ_LX", "FWXZ_DH", "Zh_ID", "ZJ_SKRQ", "ZJ_TKRQ", "ZJ_BDRQ", "ZJ_JZRQ", "ZJ_TZRQ" });
    DemoInsert &placed = writer.into(QStringLiteral("WYZJ"),
        { "ZJ_CNY", "ZJ_JE", "ZJ_LX", "FWXZ_DH", "Zh_ID", "合同编号", "DJ_ID", "CW_ID", "ZJ_SKRQ", "ZJ_TKRQ", "ZJ_BDRQ",
            "ZJ_JZRQ", "ZJ_TZRQ", "收款人", "收款方式", "票据入库单编号", "发票号码" });

    std::vector<QString> months;
    for (int month = context.firstMonth; month <= context.lastMonth; ++month)
        months.push_back(monthText(month));
    auto monthTextOf = [&](int month) { return months[month - context.firstMonth]; };

    auto writeResidential = [&](const Bill &bill) {
        residential.row({ monthTextOf(bill.month), money(bill.cents), bill.item, bill.nature, bill.account,
            dateValue(bill.collected), dateValue(bill.refunded), dateValue(bill.changed), dateValue(bill.earlyEnd),
            dateValue(bill.endEntered) });
    };

    // Collected commercial and parking bills carry the collector and the method, and mostly a
    // receipt form; the rest were collected without one (book and form NULL or '').
    // withForm: 1 with a form, 0 without (NULL), 2 without (''), -1 drawn at random.
    int formNumber = 1;
    auto receipt = [&](Bill &bill, int withForm) {
        if (!bill.collected.isValid())
            return;
        bill.collector = context.collectors[random.below(static_cast<int>(context.collectors.size()))];
        bill.method = context.paymentMethods[random.below(static_cast<int>(context.paymentMethods.size()))];
        const int draw = withForm >= 0 ? withForm : (random.chance(800) ? 1 : (random.chance(500) ? 0 : 2));
        if (draw == 1) {
            bill.book = QStringLiteral("RK%1").arg(bill.collected.toString(QStringLiteral("yyyyMM")));
            bill.form = QStringLiteral("%1").arg(formNumber++, 8, 10, QLatin1Char('0'));
        } else if (draw == 2) {
            bill.book = QStringLiteral("");
            bill.form = QStringLiteral("");
        }
    };
    auto writePlaced = [&](const Bill &bill) {
        placed.row({ monthTextOf(bill.month), money(bill.cents), bill.item, text(bill.nature), idValue(bill.account),
            text(bill.contract), idValue(bill.renter), idValue(bill.owner), dateValue(bill.collected),
            dateValue(bill.refunded), dateValue(bill.changed), dateValue(bill.earlyEnd), dateValue(bill.endEntered),
            text(bill.collector), text(bill.method), text(bill.book), text(bill.form) });
    };

    // ---- Residential bills ----------------------------------------------------------------
    // Bills of the first units of office 01 that each show one case the reports distinguish,
    // whatever the random draws give elsewhere.
    auto collectedOn = [](const QDate &day) { return [day](Bill &bill) { bill.collected = day; }; };
    const std::vector<Special> specials = {
        // prepaid in December for January; a coming month paid today
        { 0, "01", monthIndex(Y, 1), collectedOn(QDate(Y - 1, 12, 20)) },
        { 0, "01", context.month + 1, collectedOn(today) },
        // collected later in the bill's year; collected in a later year
        { 0, "02", monthIndex(Y - 1, 3), collectedOn(QDate(Y - 1, 7, 15)) },
        { 0, "02", monthIndex(Y - 2, 11), collectedOn(QDate(Y - 1, 2, 10)) },
        // refunded in the month collected, in a later month, in the next year
        { 1, "01", monthIndex(Y - 1, 4),
            [&](Bill &bill) {
                bill.collected = QDate(Y - 1, 4, 5);
                bill.refunded = QDate(Y - 1, 4, 20);
            } },
        { 1, "01", monthIndex(Y - 1, 5),
            [&](Bill &bill) {
                bill.collected = QDate(Y - 1, 5, 6);
                bill.refunded = QDate(Y - 1, 8, 12);
            } },
        { 1, "01", monthIndex(Y - 2, 6),
            [&](Bill &bill) {
                bill.collected = QDate(Y - 2, 6, 8);
                bill.refunded = QDate(Y - 1, 3, 3);
            } },
        // prepaid, then refunded in the bill month
        { 1, "02", monthIndex(Y - 1, 3),
            [&](Bill &bill) {
                bill.collected = QDate(Y - 1, 2, 10);
                bill.refunded = QDate(Y - 1, 3, 15);
            } },
        // change dates: in the bill month, later, in December before a March bill
        { 2, "01", monthIndex(Y - 1, 7),
            [&](Bill &bill) {
                bill.changed = QDate(Y - 1, 7, 18);
                bill.collected = QDate(Y - 1, 7, 20);
            } },
        { 2, "01", monthIndex(Y - 1, 9), [&](Bill &bill) { bill.changed = QDate(Y - 1, 11, 2); } },
        { 2, "02", monthIndex(Y, 3), [&](Bill &bill) { bill.changed = QDate(Y - 1, 12, 15); } },
        // broken early ends: only one of the two dates
        { 3, "01", monthIndex(Y - 1, 10), [&](Bill &bill) { bill.earlyEnd = QDate(Y - 1, 10, 31); } },
        { 3, "02", monthIndex(Y - 1, 10), [&](Bill &bill) { bill.endEntered = QDate(Y - 1, 10, 31); } },
        // never collected; collected in its month
        { 3, "01", monthIndex(Y - 2, 1), [](Bill &) {} },
        { 3, "02", monthIndex(Y - 2, 1), collectedOn(QDate(Y - 2, 1, 12)) },
        // a zero bill and a credit
        { 4, "02", monthIndex(Y - 1, 2),
            [&](Bill &bill) {
                bill.cents = 0;
                bill.collected = QDate(Y - 1, 2, 9);
            } },
        { 4, "01", monthIndex(Y - 1, 12),
            [&](Bill &bill) {
                bill.cents = -15000;
                bill.collected = QDate(Y - 1, 12, 9);
            } },
    };
    // Office 01 collects more than is receivable in June of last year: every bill is collected
    // in the month, and a fifth of them only become receivable two months later.
    const int overCollectedMonth = monthIndex(Y - 1, 6);
    // Office 02 has no bills at all in August of last year.
    const int emptyMonth = monthIndex(Y - 1, 8);

    std::vector<int> ordinalInOffice(context.offices.size(), 0);
    for (const DemoContext::Unit &unit : context.units) {
        const DemoContext::Office &office = context.offices[unit.office];
        if (office.commercial)
            continue;
        const int ordinal = ordinalInOffice[unit.office]++;
        const bool specialOffice = office.code == QLatin1String("01");
        const bool emptyOffice = office.code == QLatin1String("02");

        const qint64 area = unit.area >= 0 ? unit.area : 4000;
        const qint64 management = area * random.between(300, 600) / 100;
        const qint64 energy = random.between(10000, 18000);
        const bool water = random.chance(300);
        for (const char *item : { "01", "02", "03" }) {
            const bool isWater = item[1] == '3';
            if (isWater && !water)
                continue;
            for (int month = context.firstMonth; month <= context.lastMonth; ++month) {
                if (emptyOffice && month == emptyMonth)
                    continue;
                Bill bill;
                bill.month = month;
                bill.item = QString::fromLatin1(item);
                bill.nature = unit.nature;
                bill.account = unit.account;
                bill.cents = isWater ? random.between(10000, 30000) : (item[1] == '1' ? management : energy);
                // Older years were collected less well than recent ones.
                const int quality = qMax(300, office.quality - 15 * (Y - yearOf(month)));
                fate.decide(bill, quality);
                if (specialOffice && month == overCollectedMonth) {
                    bill.collected = randomDay(random, month, today);
                    bill.refunded = QDate();
                    bill.changed = ordinal % 5 == 0 ? firstDay(month + 2) : QDate();
                }
                if (specialOffice && ordinal < 5) {
                    for (const Special &special : specials) {
                        if (special.unit == ordinal && special.month == month
                            && bill.item == QLatin1String(special.item)) {
                            bill.collected = QDate();
                            bill.refunded = QDate();
                            bill.changed = QDate();
                            special.apply(bill);
                        }
                    }
                }
                writeResidential(bill);
            }
        }
    }

    // ---- Lease bills ----------------------------------------------------------------------
    // Six running leases of office 21 carry the cases of the daily receipts report: collected
    // today with and without a form, in the last days, and refunded today.
    const int office21 = context.officeIndex(QStringLiteral("21"));
    std::vector<int> running;
    for (int i = 0; i < static_cast<int>(context.leases.size()); ++i) {
        const DemoContext::Lease &lease = context.leases[i];
        if (lease.office == office21 && !lease.earlyEnd.isValid() && lease.firstBill <= context.month - 1
            && lease.lastBill >= context.month && running.size() < 6)
            running.push_back(i);
    }
    auto runningIndex = [&](int lease) {
        for (int i = 0; i < static_cast<int>(running.size()); ++i) {
            if (running[i] == lease)
                return i;
        }
        return -1;
    };

    for (int i = 0; i < static_cast<int>(context.leases.size()); ++i) {
        const DemoContext::Lease &lease = context.leases[i];
        const DemoContext::Unit &first = context.units[lease.units.front()];
        const int quality = context.offices[lease.office].quality;
        const int receiptCase = runningIndex(i);
        for (int month = lease.firstBill; month <= lease.lastBill; ++month) {
            for (const char *item : { "11", "01" }) {
                Bill bill;
                bill.month = month;
                bill.item = QString::fromLatin1(item);
                bill.nature = first.nature;
                bill.account = first.account;
                bill.contract = lease.number;
                bill.cents = item[0] == '1' && item[1] == '1' ? lease.rent : lease.fee;
                fate.decide(bill, quality);
                int withForm = -1;
                if (lease.earlyEnd.isValid()) {
                    // The early end marks every bill of the lease; the months it cancels were
                    // collected before it was entered.
                    bill.earlyEnd = lease.earlyEnd;
                    bill.endEntered = lease.endEntered;
                    if (month >= monthIndex(lease.earlyEnd)) {
                        bill.collected = randomDay(random, month, today);
                        bill.refunded = QDate();
                    }
                }
                if (receiptCase >= 0) {
                    const bool rent = bill.item == QLatin1String("11");
                    auto set = [&](const QDate &collected, const QDate &refunded, int form) {
                        bill.collected = collected;
                        bill.refunded = refunded;
                        bill.changed = QDate();
                        withForm = form;
                    };
                    if (rent && month == context.month && receiptCase <= 2)
                        set(today, QDate(), receiptCase == 0 ? 0 : (receiptCase == 1 ? 2 : 1));
                    else if (rent && month == context.month && receiptCase == 3)
                        set(today.addDays(-5), QDate(), 2);
                    else if (rent && month == context.month && receiptCase == 4)
                        set(today.addDays(-2), QDate(), 1);
                    else if (rent && month == context.month - 1 && receiptCase == 5)
                        set(dayOf(month, 5), today, 1);
                    else if (!rent && month == context.month - 1 && receiptCase <= 3)
                        set(today.addDays(-1 - receiptCase), QDate(), receiptCase % 2 == 0 ? 0 : 2);
                }
                receipt(bill, withForm);
                writePlaced(bill);
            }
        }
    }

    // ---- Parking bills --------------------------------------------------------------------
    for (int i = 0; i < static_cast<int>(context.renters.size()); ++i) {
        const DemoContext::ParkingRenter &renter = context.renters[i];
        const int quality = context.offices[renter.office].quality;
        for (int month = qMax(renter.firstBill, context.firstMonth); month <= context.lastMonth; ++month) {
            Bill bill;
            bill.month = month;
            bill.item = QStringLiteral("21");
            bill.nature = QStringLiteral("04");
            bill.renter = renter.id;
            bill.cents = renter.fee;
            fate.decide(bill, quality);
            int withForm = -1;
            // The first renter of 21 paid this month's fee today without a form; the second had
            // last month's fee refunded today.
            if (i == 0 && month == context.month) {
                bill.collected = today;
                bill.refunded = QDate();
                withForm = 0;
            } else if (i == 1 && month == context.month - 1) {
                bill.collected = dayOf(month, 3);
                bill.refunded = today;
                withForm = 1;
            }
            receipt(bill, withForm);
            writePlaced(bill);
        }
    }
    for (const DemoContext::ParkingOwner &owner : context.owners) {
        const int quality = context.offices[owner.office].quality;
        for (int month = qMax(owner.firstBill, context.firstMonth); month <= context.lastMonth; ++month) {
            Bill bill;
            bill.month = month;
            bill.item = QStringLiteral("21");
            bill.nature = QStringLiteral("04");
            bill.owner = owner.id;
            bill.cents = owner.fee;
            fate.decide(bill, quality);
            receipt(bill, -1);
            writePlaced(bill);
        }
    }
}

} // namespace demodb
