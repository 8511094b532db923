#pragma once

#include "platform/core/Money.h"
#include "platform/db/LockWait.h"
#include "platform/db/SqlText.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <chrono>
#include <optional>
#include <vector>

namespace db {

class Connection;
Connection &DbConnection();

// What the program does before each statement goes to the engine (the UI layer shows there that a run
// has begun); none by default. It runs on the GUI thread only: a statement sent from any other thread
// goes without it, so what is installed may touch widgets.
using BeforeStatement = void (*)();
void setBeforeStatement(BeforeStatement hook);

// A statement with bound values, run at construction. Forward-only reads by default; Buffered
// reads every row up front so the count is known before iterating. Every failure throws DbError
// carrying the context and the driver's text.
class Query
{
public:
    enum class Mode { ForwardOnly, Buffered };

    Query(const SqlText &text, const QString &context, Mode mode = Mode::ForwardOnly,
          Connection &connection = DbConnection());
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    bool next();
    // Buffered only: number of rows, and back to before the first row.
    int recordCount() const { return int(m_rows.size()); }
    void rewind() { m_pos = -1; }

    int fieldCount() const { return m_record.count(); }
    QString fieldName(int i) const { return m_record.fieldName(i); }
    // Field lookup by name in any letter case; an unknown name throws.
    int indexOf(const QString &field) const;
    QVariant value(int i) const;
    QVariant value(const QString &field) const { return value(indexOf(field)); }
    bool isNull(const QString &field) const;
    // NULL reads as "" / 0.
    QString text(const QString &field) const;
    QString text(int i) const;
    plat::Money money(const QString &field) const;
    plat::Money money(int i) const;
    qint64 integer(const QString &field) const;
    double number(const QString &field) const;

private:
    QSqlQuery m_query;
    QString m_context;
    QSqlRecord m_record;
    bool m_buffered = false;
    bool m_traceOnly = false;
    std::vector<QSqlRecord> m_rows;
    int m_pos = -1;
};

// Runs a statement that returns no rows, prepared with its bound values.
void execute(const SqlText &text, const QString &context, Connection &connection = DbConnection());
// The same, giving the number of rows the statement changed (an optimistic update checks it).
int executeChanging(const SqlText &text, const QString &context, Connection &connection = DbConnection());
// Runs a statement that returns no rows directly, not prepared: the driver sends the text as it
// stands. A statement with bound values is refused (DbError) before anything is sent.
void executeDirect(const SqlText &text, const QString &context, Connection &connection = DbConnection());
// The first column of the first row as an amount; no row or NULL (an empty sum) is 0.
plat::Money sumMoney(const SqlText &text, const QString &context, Connection &connection = DbConnection());
// The first column of the first row as a whole number; no row or NULL is 0.
qint64 scalarInt(const SqlText &text, const QString &context, Connection &connection = DbConnection());
// The number of rows a query returns (SELECT COUNT(*) over it).
qint64 countRows(const SqlText &select, const QString &context, Connection &connection = DbConnection());

// An amount as bound into SQL: four decimals survive the trip through a double, and both engines
// compare it numerically.
QVariant bindMoney(plat::Money value);

// Commits only when asked; rolls back on every other way out.
class Transaction
{
public:
    explicit Transaction(Connection &connection = DbConnection());
    // A writing transaction: takes the write lock when it starts (the dialect's beginWriting) and
    // waits at most lockWait for another session's locks, at its start and in every statement up to
    // its end; then the connection's own wait applies again. A lock still held after the wait fails
    // with a DbError that the dialect's isLockConflict recognises.
    Transaction(Connection &connection, std::chrono::milliseconds lockWait);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Connection &m_connection;
    bool m_open = false;
    std::optional<LockWait> m_lockWait;
};

} // namespace db
