#pragma once

#include "reports/monthly/MonthlyRunContext.h"

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"

#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace monthly {

// The statements of a report whose conditions passed the checks (checkConditions). Every code, id and
// month is a bound value, one placeholder per IN element. Row keys (BZ) and bill keys are the text of
// the same column, so a bill lands on the row whose key equals its BZ.

// The report's rows in report order: BZ (row key), DZ (caption), 对方单位 ('' but in the room grouping).
db::SqlText rowListStatement(const MonthlyRunContext &context, const db::SqlDialect &dialect);

// The caption of a parking registration's row: "[garage] space address owner |plate", each part
// only when it is there; a registration without a space number shows "非固定" and its id.
QString registrationCaption(const db::SqlDialect &dialect);

// The report's bills (daily charges, or the renters' parking bills): BZ, DZ and the bill columns
// ZJ_CNY, ZJ_JE, ZJ_SKRQ, ZJ_JZRQ, ZJ_TZRQ, ZJ_TKRQ, ZJ_BDRQ of every bill a column may count.
db::SqlText billStatement(const MonthlyRunContext &context, const db::SqlDialect &dialect);

// The space owners' parking bills of the parking grouping. In the registration grouping their key is
// "P" + 车位产权.ID, apart from every registration's key, and DZ ends in " [产权人]".
db::SqlText ownerParkingStatement(const MonthlyRunContext &context, const db::SqlDialect &dialect);

// The bill statements a run hands to the statistics pass, in order: daily charges the bill statement;
// parking renters and owners, owners only, or renters only as chosen.
QList<db::SqlText> runBillStatements(const MonthlyRunContext &context, const db::SqlDialect &dialect);

// One report row as the run lists it.
struct ReportRowEntry
{
    QString key; // BZ as text ("12")
    QString caption; // DZ
    QString counterparty; // 对方单位, "" when NULL
    bool operator==(const ReportRowEntry &) const = default;
};

// Reads the row list. A room that is the first unit of several contracts is one entry, its
// counterparties joined with "、" in the order read (empty ones left out).
QList<ReportRowEntry> readRowList(const MonthlyRunContext &context, db::Connection &connection);

} // namespace monthly

namespace monthly {

// The buildings of one office for the picker: DZ (the building address), L_ID, by address.
db::SqlText buildingListStatement(const QString &office, const db::SqlDialect &dialect);
// The rooms of one building: 室, S_ID, by room.
db::SqlText buildingRoomsStatement(qint64 buildingId, const db::SqlDialect &dialect);
// The garages of one office, or of every office when `office` is empty: 车库名, 车库编号, by number.
db::SqlText garageListStatement(const QString &office);

} // namespace monthly
