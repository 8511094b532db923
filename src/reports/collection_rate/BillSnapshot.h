#pragma once

#include "platform/db/SqlText.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace collection_rate {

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

    // Drop before a fill: the statement form the connection's edition gives.
    db::SqlText dropStatement() const;
    // Drop when the window closes: the sysobjects form on SQL Server.
    db::SqlText dropOnCloseStatement() const;
    // The residential window's fill: seven columns of 单据视图 for the three code lists.
    db::SqlText residentialFillStatement(const QStringList &offices, const QStringList &propertyTypes,
                                         const QStringList &chargeItems) const;
    // A fill from any bill view with the window's own columns and conditions.
    db::SqlText fillStatement(const QString &columns, const QString &view, const db::SqlText &where) const;

    void drop() const;
    void fill(const db::SqlText &fillStatement) const;
    // Drops, then fills the residential snapshot.
    void CreateBillSnapshot(const QStringList &offices, const QStringList &propertyTypes,
                            const QStringList &chargeItems) const;
    void DropBillSnapshot() const;

private:
    db::Connection &m_connection;
    int m_window;
};

} // namespace collection_rate
