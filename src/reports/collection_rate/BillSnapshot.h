#pragma once

#include "platform/db/ScratchTable.h"
#include "platform/db/SqlText.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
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
class BillSnapshot
{
public:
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
    // Creates the table (directly, no values) and fills it from the source (bound values); the
    // table must not exist.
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
