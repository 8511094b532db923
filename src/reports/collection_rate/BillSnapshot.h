#pragma once

#include "platform/db/ScratchTable.h"
#include "platform/db/SqlText.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
class SqlDialect;
}

namespace collection_rate {

// What a window copies into its snapshot: a select list over a bill view and the conditions that
// choose the rows, their values bound.
struct BillSource
{
    QString columns;
    QString view;
    db::SqlText where;
};

// The scratch table into which a collection-rate window copies the bills of a run before summing.
// Each window has its own connection-local table, named from RunToken and the window, so a run in
// one window or the closing of another never replaces or drops it under a running computation.
//
// Beside the copied columns the fill stores, once per row, the month index (year × 12 + month) of the
// bill month and of each date a sum compares by month: integer columns that every collection-rate
// sum compares with bound whole numbers instead of working the index out again for every row it
// visits. An index is NULL where its date is NULL or a text the engine cannot read as a date, so a
// comparison with it fails exactly as one with the index worked out on the spot. A year comparison
// goes through the same columns: a date lies in the year whose index is Y (year × 12) when its month
// index lies within Y + 1 … Y + 12.
class BillSnapshot
{
public:
    // The month-index column of a bill column (any letter case): ZJ_CNY → MI_CNY, ZJ_SKRQ → MI_SKRQ,
    // ZJ_TKRQ, ZJ_BDRQ, ZJ_JZRQ, ZJ_TZRQ likewise. The one place that maps them.
    static QString monthIndexColumn(const QString &billColumn);
    // The select-list tail that computes every month-index column from its bill column:
    // ",<index> AS MI_CNY,…" in the dialect's date functions.
    static QString monthIndexSelect(const db::SqlDialect &dialect);

    BillSnapshot();
    explicit BillSnapshot(db::Connection &connection);

    // "DanJu" + RunToken + "_" + the window's number, e.g. DanJu_4711_2.
    QString name() const;
    // The table as statements reference it.
    QString ref() const;
    db::Connection &connection() const { return m_connection; }
    // The scratch table under its current name (the name follows RunToken).
    db::ScratchTable table() const;

    // The residential window's source: seven columns of 单据视图 for the three code lists.
    static BillSource residentialSource(
        const QStringList &offices, const QStringList &propertyTypes, const QStringList &chargeItems);

    // Drop-if-exists before a fill.
    void drop() const;
    // Creates the table (directly, no values) and fills it from the source (bound values), the
    // month-index columns after the source's columns; the table must not exist. The source's view
    // must hold the six bill columns the month indexes come from (both bill views do).
    void fill(const BillSource &source) const;
    // Drops, then fills the residential snapshot.
    void CreateBillSnapshot(const QStringList &offices, const QStringList &propertyTypes,
                            const QStringList &chargeItems) const;
    // Drop when the window closes: the sysobjects form on SQL Server.
    void DropBillSnapshot() const;

private:
    db::Connection &m_connection;
    int m_window;
};

} // namespace collection_rate
