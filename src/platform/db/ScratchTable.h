#pragma once

#include "platform/db/SqlText.h"

#include <QString>

namespace db {

class Connection;

// A connection-local scratch table that a run copies rows into before summing them.
//
// SQL Server scopes a local temporary table created inside a prepared or parameterised call
// (sp_prepexec / sp_executesql: how the ODBC driver sends a statement with bound values) to that call.
// The table is dropped when the call returns and every later statement fails with "invalid object
// name". So the table is created by a statement without values, sent directly, and then filled by a
// bound INSERT … SELECT; the drops carry no values and go directly too. SQLite has no such rule and
// runs the same shape. No test here can run SQL Server: keep this shape.
class ScratchTable
{
public:
    // `name` is the bare name the program makes (e.g. DanJu_4711_2).
    ScratchTable(Connection &connection, QString name);

    const QString &name() const { return m_name; }
    // The table as statements reference it.
    QString ref() const;
    Connection &connection() const { return m_connection; }

    // The statements, as create / fill / drop send them.
    SqlText createStatement(const QString &columns, const QString &source) const;
    SqlText fillStatement(const QString &columns, const QString &source, const SqlText &where) const;
    SqlText dropStatement() const;
    SqlText dropOnCloseStatement() const;

    // Creates the empty table with the columns of the select list over the source. Sent directly,
    // with no values: there is nothing to bind.
    void create(const QString &columns, const QString &source) const;
    // Fills it from the same select list and source with the rows `where` chooses, values bound.
    void fill(const QString &columns, const QString &source, const SqlText &where) const;
    // Drop-if-exists before a fill (the statement form of the connection's edition), and when a
    // window closes (the sysobjects form on SQL Server).
    void drop() const;
    void dropOnClose() const;

private:
    Connection &m_connection;
    QString m_name;
};

} // namespace db
