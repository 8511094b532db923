/*
 * Fills an SqlCatalogue with the SQL that the collection-rate report builders produce, all filed
 * under the Sub label. catalogueCollectionRate is the entry point: it traces the property-type
 * load, then runs four groups in a fixed order: snapshots, residential runs, office comparisons
 * and period sums. Builders that return SQL text go to add with a variant label. Calls made for
 * their effect rather than a return value are wrapped in a lambda and given to traced. part ties
 * each helper name to the builder entry it is listed under. Each group makes its own BillSnapshot,
 * so the groups share only the catalogue and the constants.
 */
#include "SqlCatalogue.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "reports/collection_rate/ArrearsQueries.h"
#include "reports/collection_rate/BillPeriodConditions.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/CommercialComparisonSums.h"
#include "reports/collection_rate/ComparisonSums.h"
#include "reports/collection_rate/ConditionLists.h"
#include "reports/collection_rate/PeriodComparison.h"
#include "reports/collection_rate/PeriodSums.h"
#include "reports/collection_rate/ResidentialRuns.h"
#include "reports/collection_rate/SnapshotIndexes.h"

using namespace collection_rate;

namespace {

// Subsystem label passed first to every add, traced and part call in this file.
const QString Sub = QStringLiteral("collection_rate");

// One element and several in every code list.
struct Lists
{
    // name becomes the variant label of each entry built from this set of lists.
    QString name;
    QStringList offices, types, items;
};
// Two variants, so each builder is catalogued once with single-code lists and once with multi-code
// lists.
const QList<Lists> CodeLists = {
    { QStringLiteral("one each"), { "01" }, { "02" }, { "B1" } },
    { QStringLiteral("several"), { "01", "03", "05" }, { "01", "02" }, { "B1", "B2", "C4" } },
};

// For each code list, traces the three bill sources and CreateBillSnapshot, then adds the index
// statements. That gives 2 × 4 traced entries plus one add per SnapshotUse value.
void snapshots(SqlCatalogue &c)
{
    for (const Lists &l : CodeLists) {
        // Each pair holds the label the trace is filed under and the BillSource that builder
        // returns. The commercial source takes no property types.
        const QList<std::pair<QString, BillSource>> sources = {
            { QStringLiteral("BillSnapshot::residentialSource"),
                BillSnapshot::residentialSource(l.offices, l.types, l.items) },
            { QStringLiteral("ResidentialComparisonSource"), ResidentialComparisonSource(l.offices, l.types, l.items) },
            { QStringLiteral("CommercialComparisonSource"), CommercialComparisonSource(l.offices, l.items) },
        };
        // One lambda runs drop, fill from the source, then DropBillSnapshot, so the trace for each
        // source covers the whole sequence.
        for (const auto &[builder, source] : sources)
            c.traced(Sub, builder, l.name, [&source] {
                const BillSnapshot s;
                s.drop();
                s.fill(source);
                s.DropBillSnapshot();
            });
        c.traced(Sub, QStringLiteral("BillSnapshot::CreateBillSnapshot"), l.name,
            [&l] { BillSnapshot().CreateBillSnapshot(l.offices, l.types, l.items); });
    }
    // Indexes are the embedded database's; SQL Server gets none.
    const BillSnapshot s;
    // Walks SnapshotUse as ints from 0 through PeriodArrears inclusive, which relies on those
    // values being consecutive. Each value's number is its variant label.
    for (int use = 0; use <= int(SnapshotUse::PeriodArrears); ++use)
        c.add(Sub, QStringLiteral("snapshotIndexStatements"), QString::number(use),
            snapshotIndexStatements(s, SnapshotUse(use)));
}

void residentialRuns(SqlCatalogue &c)
{
    const BillSnapshot s;
    // Built from the catalogue's dialect and the snapshot reference; ArrearsQueries below reuses
    // this object.
    const BillPeriodConditions bills(c.dialect(), s.ref());
    // Every measure from ReceivableInMonth to ArrearsRefundedInMonth, at months 1, 7 and 12 of
    // 2024. Variant labels look like "3,month 7".
    for (int m = int(BillPeriodConditions::Measure::ReceivableInMonth);
         m <= int(BillPeriodConditions::Measure::ArrearsRefundedInMonth); ++m)
        for (const int month : { 1, 7, 12 })
            c.add(Sub, QStringLiteral("BillPeriodConditions::measure"), QStringLiteral("%1,month %2").arg(m).arg(month),
                bills.measure(BillPeriodConditions::Measure(m), MonthPeriod { "2024", month }));
    c.traced(Sub, QStringLiteral("SumCurrentMonth"), {}, [&bills] {
        SumCurrentMonth(bills, MonthPeriod { "2024", 3 });
    });
    for (const Lists &l : CodeLists) {
        // The constructor takes items before types, unlike the field order of Lists.
        const ArrearsQueries queries(bills, l.offices, l.items, l.types);
        // Every Sum value in range, at months 1 and 6. A label reads like "several,2,month 6".
        for (int sum = int(ArrearsQueries::Sum::LastYearOutstanding);
             sum <= int(ArrearsQueries::Sum::OpeningReceiptsInSpan); ++sum)
            for (const int month : { 1, 6 })
                c.add(Sub, QStringLiteral("ArrearsQueries::query"),
                    QStringLiteral("%1,%2,month %3").arg(l.name).arg(sum).arg(month),
                    queries.query(ArrearsQueries::Sum(sum), MonthPeriod { "2024", month }));
        c.traced(Sub, QStringLiteral("SumArrearsStart"), l.name, [&queries] { SumArrearsStart(queries, "2024"); });
        c.traced(Sub, QStringLiteral("SumArrearsMonth"), l.name, [&queries] {
            // Passes default-constructed start sums instead of results from SumArrearsStart.
            SumArrearsMonth(queries, MonthPeriod { "2024", 4 }, ArrearsStartSums {});
        });
    }
    // These 18 helper names are listed as parts of the BillPeriodConditions::measure entries
    // rather than catalogued on their own.
    for (const QString &f : { QStringLiteral("frame"), QStringLiteral("monthHead"), QStringLiteral("yearToMonthHead"),
             QStringLiteral("afterMonthHead"), QStringLiteral("afterYearHead"), QStringLiteral("beforeYearHead"),
             QStringLiteral("collectedInMonth"), QStringLiteral("refundedInMonth"), QStringLiteral("collectedBefore"),
             QStringLiteral("notRefundedBefore"), QStringLiteral("collectedBy"), QStringLiteral("notRefundedBy"),
             QStringLiteral("unpaidAtStart"), QStringLiteral("collectedSpan"), QStringLiteral("refundedSpan"),
             QStringLiteral("changeUpTo"), QStringLiteral("changeWithin"), QStringLiteral("earlyEnd") })
        c.part(Sub, QStringLiteral("BillPeriodConditions::") + f, QStringLiteral("BillPeriodConditions::measure"));
    // The seven ArrearsQueries helpers are likewise filed under ArrearsQueries::query.
    for (const QString &f : { QStringLiteral("lastYearHead"), QStringLiteral("olderHead"),
             QStringLiteral("openingBalances"), QStringLiteral("receiptsHead"), QStringLiteral("receiptsBefore"),
             QStringLiteral("receiptsSpan"), QStringLiteral("openingConditions") })
        c.part(Sub, QStringLiteral("ArrearsQueries::") + f, QStringLiteral("ArrearsQueries::query"));
}

void comparisons(SqlCatalogue &c)
{
    const BillSnapshot s;
    // An empty QString selects the all-items form of SingleItemFilter. The list filters are given
    // one code and three codes.
    const QList<std::pair<QString, db::SqlText>> filters = {
        { QStringLiteral("all items"), SingleItemFilter(QString()) },
        { QStringLiteral("one item"), SingleItemFilter(QStringLiteral("B1")) },
        { QStringLiteral("item list of one"), ChargeItemListFilter({ "B1" }) },
        { QStringLiteral("item list of several"), ChargeItemListFilter({ "B1", "B2", "C4" }) },
    };
    for (const auto &[name, filter] : filters) {
        const OfficeComparisonStatements st(c.dialect(), s.ref(), filter);
        // Copies the fixed seven-statement array into the QList that add takes.
        const auto list = [](const std::array<db::SqlText, 7> &a) { return QList<db::SqlText>(a.begin(), a.end()); };
        // Year mode takes a four-digit period ("2024"), month mode a six-digit one ("202403").
        // Both use office "01".
        c.add(Sub, QStringLiteral("OfficeComparisonStatements::statements"), name + QStringLiteral(",year"),
            list(st.statements(true, "2024", "01")));
        c.add(Sub, QStringLiteral("OfficeComparisonStatements::statements"), name + QStringLiteral(",month"),
            list(st.statements(false, "202403", "01")));
        c.add(Sub, QStringLiteral("OfficeComparisonStatements::yearStatements"), name, list(st.yearStatements("2024")));
        c.add(Sub, QStringLiteral("OfficeComparisonStatements::monthStatements"), name,
            list(st.monthStatements("202403")));
    }
    // Neither filter builder gets its own entry; both are listed under the statements entries.
    c.part(Sub, QStringLiteral("SingleItemFilter"), QStringLiteral("OfficeComparisonStatements::statements"));
    c.part(Sub, QStringLiteral("ChargeItemListFilter"), QStringLiteral("OfficeComparisonStatements::statements"));
    // The 13 BillYearConditions helpers are listed only under yearStatements.
    for (const QString &f : { QStringLiteral("yearHead"), QStringLiteral("changeInYear"),
             QStringLiteral("earlyEndForYear"), QStringLiteral("collectedInYear"), QStringLiteral("refundedInYear"),
             QStringLiteral("collectedBeforeYear"), QStringLiteral("notRefundedBeforeYear"),
             QStringLiteral("earlyEndBeforeYear"), QStringLiteral("inYear"), QStringLiteral("beforeYear"),
             QStringLiteral("fromYear"), QStringLiteral("afterYear"), QStringLiteral("upToYear") })
        c.part(Sub, QStringLiteral("BillYearConditions::") + f,
            QStringLiteral("OfficeComparisonStatements::yearStatements"));
}

// For each mode and item choice, adds the arrears statements and traces both rate kinds. Each mode
// gives 2 items × 2 kinds = 4 traces.
void periods(SqlCatalogue &c)
{
    const BillSnapshot s;
    const PeriodStatements st(c.dialect(), s.ref());
    for (const bool yearMode : { true, false }) {
        const QString mode = yearMode ? QStringLiteral("year") : QStringLiteral("month");
        // The period string follows the mode: "2024" for a year, "202403" for March 2024.
        const QString period = yearMode ? QStringLiteral("2024") : QStringLiteral("202403");
        const auto current = st.current(yearMode, period);
        c.add(
            Sub, QStringLiteral("PeriodStatements::current"), mode, QList<db::SqlText>(current.begin(), current.end()));
        // An empty item means all items, B1 a single item. The label suffix records which was
        // used.
        for (const QString &item : { QString(), QStringLiteral("B1") }) {
            const QString variant
                = mode + (item.isEmpty() ? QStringLiteral(",all items") : QStringLiteral(",one item"));
            c.add(Sub, QStringLiteral("PeriodStatements::arrearsCollected"), variant,
                st.arrearsCollected(yearMode, period, item));
            // arrearsReceivable is catalogued only in year mode, and always with year "2024".
            if (yearMode)
                c.add(Sub, QStringLiteral("PeriodStatements::arrearsReceivable"), variant,
                    st.arrearsReceivable("2024", item));
            // Labels combine mode, item and kind, e.g. "month,one item,arrears".
            for (const PeriodRateKind kind : { PeriodRateKind::Current, PeriodRateKind::Arrears })
                c.traced(Sub, QStringLiteral("PeriodComputation::sum"),
                    variant
                        + (kind == PeriodRateKind::Current ? QStringLiteral(",current") : QStringLiteral(",arrears")),
                    [&] { PeriodComputation(kind, c.dialect(), s.ref(), item).sum(yearMode, period); });
        }
    }
}

} // namespace

void catalogueCollectionRate(SqlCatalogue &c)
{
    // Traced with an empty variant label, since this call has no variants.
    c.traced(Sub, QStringLiteral("LoadPropertyTypesAndItems"), {}, [] { LoadPropertyTypesAndItems(); });
    snapshots(c);
    residentialRuns(c);
    comparisons(c);
    periods(c);
}
