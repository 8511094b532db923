#pragma once

#include "platform/db/SqlText.h"

#include <QList>

namespace collection_rate {

class BillSnapshot;

// Indexes that let each run's sums read only the snapshot rows they need. The current-charges sums
// select bills by month ranges; the arrears sums select them by the month they were collected or
// refunded. The two sets are kept apart: with both present the engine picks the bill-month index for
// the arrears spans, which reads far more rows. On the embedded database only; SQL Server plans its
// scratch tables itself.
enum class SnapshotUse
{
    CurrentCharges,
    Arrears,
    // The office comparison: every sum reads one office's bills of one year or month, or of the
    // years before.
    OfficeComparisonYear,
    OfficeComparisonMonth,
    // The period windows over every office of the snapshot: the current rate's sums of a year (the
    // bill month's first four characters) or of a month, and the arrears collections by the month
    // they were collected.
    PeriodCurrentYear,
    PeriodCurrentMonth,
    PeriodArrears
};

QList<db::SqlText> snapshotIndexStatements(const BillSnapshot &snapshot, SnapshotUse use);
void IndexBillSnapshot(const BillSnapshot &snapshot, SnapshotUse use);

} // namespace collection_rate
