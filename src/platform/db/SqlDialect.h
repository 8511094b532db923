#pragma once

#include "platform/db/SqlText.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

class DbError;

// The SQL constructs that differ between the embedded database and the company's SQL Server.
// Report code writes its statements once through these members.
class SqlDialect
{
public:
    enum class Kind { SQLite, SqlServer2000, SqlServer2005 };

    explicit SqlDialect(Kind kind = Kind::SQLite)
        : m_kind(kind)
    {
    }
    // SQL Server dialect for an "Edition" setting: exactly "2005" selects 2005+.
    static SqlDialect forSqlServerEdition(const QString &edition);

    Kind kind() const { return m_kind; }
    bool isSqlServer() const { return m_kind != Kind::SQLite; }

    // A table name as written in statements ([name] or "name").
    QString quoteIdent(const QString &name) const;

    // Scratch tables are connection-local temporary tables: "#name" on SQL Server, TEMP on SQLite.
    // `name` is the bare name the program makes (e.g. DanJu_4711_2); these return the reference.
    QString scratchRef(const QString &name) const;
    // Drop-if-exists before a fill: on SQL Server 2005+ the sys.objects form, else the sysobjects form.
    QString dropScratchIfExists(const QString &name) const;
    // Drop-if-exists when a window closes: always the sysobjects form on SQL Server.
    QString dropScratchOnClose(const QString &name) const;
    // An empty scratch table with the columns of a select list over a source, their types taken from
    // it: "select <columns> into [#name] from <source> Where 1 = 0" / "CREATE TEMP TABLE … AS SELECT …
    // WHERE 1 = 0".
    QString createScratchEmpty(const QString &name, const QString &columns, const QString &source) const;
    // "INSERT INTO <table> select <columns> from <source>": the same select list, conditions follow.
    QString insertIntoScratch(const QString &name, const QString &columns, const QString &source) const;

    // Month index year × 12 + month of a date column (NULL stays NULL) and year × 12 alone.
    QString monthIndex(const QString &col) const;
    QString yearIndex(const QString &col) const;
    // Month index of a "YYYYMM" text column.
    QString billMonthIndex(const QString &col) const;
    QString left(const QString &col, int n) const;
    QString right(const QString &col, int n) const;
    // Date column as "YYYYMM", "YYYYMMDD", "YYYY/MM/DD".
    QString yyyymm(const QString &col) const;
    QString yyyymmdd(const QString &col) const;
    QString ymdSlash(const QString &col) const;
    QString concat(const QStringList &parts) const;
    QString len(const QString &col) const;
    QString intToText(const QString &col) const;
    // Rounds a computed amount to four decimals where the engine sums in floating point.
    QString roundMoney(const QString &expr) const;
    // "col LIKE ? ESCAPE '\'" bound to %value% with the wildcards of the engine escaped.
    SqlText likeContains(const QString &col, const QString &value) const;

    // Opens a writing transaction that takes the write lock at once, so it waits for another writer
    // at its start instead of failing half-way: "BEGIN IMMEDIATE". Empty on SQL Server, where the
    // driver opens the transaction and each write takes its locks, waiting as the lock wait allows.
    QString beginWriting() const;
    // How long a statement waits for another session's lock before it fails, in milliseconds:
    // "PRAGMA busy_timeout = n" / "SET LOCK_TIMEOUT n" (-1 on SQL Server: as long as it takes).
    // A session setting: sent directly, never prepared.
    QString setLockWait(int milliseconds) const;
    // A failure caused by another session's lock: busy or locked on SQLite; on SQL Server a lock
    // time-out (1222) or the victim of a deadlock (1205).
    bool isLockConflict(const DbError &error) const;

    // Dates bound as text in a form each engine compares and converts unambiguously.
    QVariant dateParam(const QDate &date) const;
    QVariant dateTimeParam(const QDateTime &value) const;

private:
    Kind m_kind;
};

} // namespace db
