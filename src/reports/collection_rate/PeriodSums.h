#pragma once

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/PeriodComparison.h"

#include <QHash>
#include <QString>

#include <array>

namespace collection_rate {

// The sums behind a period's rate, over every bill of the snapshot. A period is a year text "yyyy" in
// year mode and a key "yyyymm" in month mode, both checked before a run starts.
class PeriodStatements
{
public:
    PeriodStatements(const db::SqlDialect &dialect, QString table);

    // Current rate: receivable, collected, refunded and prepaid into the period.
    std::array<db::SqlText, 4> current(bool yearMode, const QString &period) const;
    // Arrears rate: the arrears open at January of the year (the same for every month of it) and what
    // of them was collected in the period; `itemCode` is the chosen charge item, empty for "全部".
    db::SqlText arrearsReceivable(const QString &year, const QString &itemCode) const;
    db::SqlText arrearsCollected(bool yearMode, const QString &period, const QString &itemCode) const;

private:
    db::SqlDialect m_dialect;
    QString m_table;
};

// Indexes the snapshot for a window's sums in a mode. The arrears sums of a year range read the
// snapshot twice a year and are quicker without an index than the index takes to build.
void IndexPeriodSnapshot(const BillSnapshot &snapshot, PeriodRateKind kind, bool yearMode);

// A run's computation of one window's periods. The arrears base depends only on the year, so it is
// summed once per year of the run.
class PeriodComputation
{
public:
    PeriodComputation(PeriodRateKind kind, const db::SqlDialect &dialect, QString table, QString itemCode);

    PeriodSums sum(bool yearMode, const QString &period);

private:
    PeriodRateKind m_kind;
    PeriodStatements m_statements;
    QString m_itemCode;
    QHash<QString, plat::Money> m_arrearsBases;
};

} // namespace collection_rate
