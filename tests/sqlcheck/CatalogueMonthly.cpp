/*
 * Fills an SqlCatalogue with the statements the monthly report builders produce, filed under Sub.
 * runs() builds 40 labelled run contexts. Each starts from the same March 2024 base, in a pass
 * with one code in each list and a pass with several. catalogueMonthly feeds each context to the
 * row, bill, opening-balance and drill-down builders, then adds the building and garage list
 * statements. Drill-down targets that a grouping cannot hold throw PlatformError, and those
 * combinations are skipped.
 */
#include "SqlCatalogue.h"

#include "platform/core/PlatformError.h"
#include "reports/monthly/DrillDownStatements.h"
#include "reports/monthly/MonthlyStatements.h"
#include "reports/monthly/OpeningBalanceStatements.h"
#include "reports/monthly/ReportMonth.h"

using namespace monthly;

namespace {

const QString Sub = QStringLiteral("monthly");

// name labels every entry built from context. Runs carry only these two fields.
struct Run
{
    QString name;
    MonthlyRunContext context;
};

// Every grouping of both kinds, with one and several offices, items and places.
QList<Run> runs()
{
    // Per pass: 3 office splits, 1 street block, 4 building/room runs and 12 parking runs, so the
    // two passes give 40.
    QList<Run> out;
    for (const bool several : { false, true }) {
        MonthlyRunContext base;
        base.reportMonth = QStringLiteral("202403");
        base.offices = several ? QStringList { "21", "22", "23" } : QStringList { "21" };
        base.items = several ? QStringList { "01", "02", "07" } : QStringList { "01" };
        // Item names are listed in the same order and count as the item codes.
        base.itemNames = several ? QStringList { "租金", "物业费", "水费" } : QStringList { "租金" };
        const QString lists = several ? QStringLiteral("several") : QStringLiteral("one each");
        const QList<std::pair<QString, OfficeSplit>> splits
            = { { "office", OfficeSplit::Office }, { "nature", OfficeSplit::Nature }, { "item", OfficeSplit::Item } };
        for (const auto &[name, split] : splits) {
            // Each variant starts from a copy of base, so settings from one split never leak into
            // the next.
            MonthlyRunContext c = base;
            c.grouping = Grouping::Office;
            c.officeSplit = split;
            out.append({ QStringLiteral("daily,office by %1,%2").arg(name, lists), c });
        }
        MonthlyRunContext block = base;
        block.grouping = Grouping::StreetBlock;
        out.append({ QStringLiteral("daily,street block,%1").arg(lists), block });
        for (const Grouping g : { Grouping::Building, Grouping::Room }) {
            const QString name = g == Grouping::Building ? QStringLiteral("building") : QStringLiteral("room");
            // The checks refuse a run without a building or room (or garage) to list.
            for (const QList<qint64> &places : { QList<qint64> { 7 }, QList<qint64> { 7, 9, 12 } }) {
                MonthlyRunContext c = base;
                c.grouping = g;
                c.places = places;
                out.append({ QStringLiteral("daily,%1,%2 places,%3").arg(name).arg(places.size()).arg(lists), c });
            }
        }
        const QList<std::pair<QString, ParkingGrouping>> parkings = { { "office", ParkingGrouping::Office },
            { "garage", ParkingGrouping::Garage }, { "registration", ParkingGrouping::Registration } };
        const QList<std::pair<QString, ParkingBills>> whose
            = { { "owners and renters", ParkingBills::OwnersAndRenters }, { "owners", ParkingBills::Owners },
                  { "renters", ParkingBills::Renters } };
        for (const auto &[pname, pg] : parkings)
            for (const auto &[wname, bills] : whose) {
                // Only Registration gets garage lists, with one and two garages. The other
                // groupings get a single empty list, so their inner loop runs once.
                const QList<QStringList> garageLists = pg == ParkingGrouping::Registration
                    ? QList<QStringList> { { "G1" }, { "G1", "G2" } }
                    : QList<QStringList> { {} };
                for (const QStringList &garages : garageLists) {
                    MonthlyRunContext c = base;
                    c.kind = ReportKind::Parking;
                    c.parkingGrouping = pg;
                    c.parkingBills = bills;
                    c.garages = garages;
                    out.append({ QStringLiteral("parking,%1,%2,%3 garages,%4")
                                     .arg(pname, wname)
                                     .arg(garages.size())
                                     .arg(lists),
                        c });
                }
            }
    }
    return out;
}

} // namespace

void catalogueMonthly(SqlCatalogue &c)
{
    const db::SqlDialect &d = c.dialect();
    // Dereferences the parse result directly; the month text is fixed and well-formed.
    const ReportMonth month = *ReportMonth::parse(QStringLiteral("202403"));
    for (const Run &run : runs()) {
        c.add(Sub, QStringLiteral("rowListStatement"), run.name, rowListStatement(run.context, d));
        c.add(Sub, QStringLiteral("billStatement"), run.name, billStatement(run.context, d));
        // Only parking runs get an owner-parking statement.
        if (run.context.kind == ReportKind::Parking)
            c.add(Sub, QStringLiteral("ownerParkingStatement"), run.name, ownerParkingStatement(run.context, d));
        c.add(Sub, QStringLiteral("runBillStatements"), run.name, runBillStatements(run.context, d));
        c.add(Sub, QStringLiteral("openingBalanceStatement"), run.name, openingBalanceStatement(run.context, month, d));
        // Only columns whose detail builder returns a statement for row key "12" get an entry.
        for (const int column : { 5, 9, 15, 24 })
            if (const auto detail = openingBalanceDetailStatement(run.context, month, d, column, QStringLiteral("12")))
                c.add(Sub, QStringLiteral("openingBalanceDetailStatement"),
                    QStringLiteral("%1,column %2").arg(run.name).arg(column), *detail);
        // Every listable column, in both orders, for a plain row and for a space owners' row.
        const QList<std::pair<QString, QString>> rows = { { QStringLiteral("12"), QStringLiteral("1号楼") },
            { QStringLiteral("P7"), QStringLiteral("[G1] 7 车位 [产权人]") } };
        // Of columns 1 to 27, only those isDetailColumn accepts are tried. Each is tried with both
        // orders and both sample rows, so up to four entries per column.
        for (int column = 1; column <= 27; ++column) {
            if (!isDetailColumn(column))
                continue;
            for (const bool byMonth : { false, true })
                for (const auto &[key, caption] : rows) {
                    // A throw skips only that one combination; the loops go on with the next row.
                    try {
                        c.add(Sub, QStringLiteral("drillDownStatement"),
                            QStringLiteral("%1,column %2,%3,row %4")
                                .arg(run.name)
                                .arg(column)
                                .arg(byMonth ? "by month" : "by item", key),
                            drillDownStatement(run.context, DrillDownTarget { key, caption, column, byMonth }, d));
                    } catch (const plat::PlatformError &) {
                        // A key the grouping cannot have (an owners' key where an id is expected).
                    }
                }
        }
    }
    // Stand-alone statements use fixed inputs: office "21" and building 7.
    c.add(Sub, QStringLiteral("buildingListStatement"), {}, buildingListStatement(QStringLiteral("21"), d));
    c.add(Sub, QStringLiteral("buildingRoomsStatement"), {}, buildingRoomsStatement(7, d));
    c.add(Sub, QStringLiteral("garageListStatement"), QStringLiteral("one office"),
        garageListStatement(QStringLiteral("21")));
    // An empty office string gives the every-office variant.
    c.add(Sub, QStringLiteral("garageListStatement"), QStringLiteral("every office"), garageListStatement(QString()));
    // registrationCaption gets no entry of its own and is listed under rowListStatement.
    c.part(Sub, QStringLiteral("registrationCaption"), QStringLiteral("rowListStatement"));
}
