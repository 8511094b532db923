/*
 * Turns each engine-specific SQL construct into text for the dialect's kind: SQLite, SQL Server
 * 2000 or SQL Server 2005. Most members test isSqlServer and splice the given column expressions
 * into a fixed template with QString::arg, so their arguments enter the statement as SQL text.
 * Only likeContains yields a bound value. The scratch-table members build on quoteIdent and
 * scratchRef, and the two drop forms hand each other the cases they leave out. isLockConflict
 * reads the native codes that DbError collects.
 */
#include "platform/db/SqlDialect.h"

#include "platform/db/DbError.h"

namespace db {

SqlDialect SqlDialect::forSqlServerEdition(const QString &edition)
{
    // Any other text, empty included, selects 2000: "2008" gives the SqlServer2000 dialect.
    return SqlDialect(edition == QLatin1String("2005") ? Kind::SqlServer2005 : Kind::SqlServer2000);
}

QString SqlDialect::quoteIdent(const QString &name) const
{
    // A closing bracket inside the name is doubled, so a]b becomes [a]]b].
    if (isSqlServer())
        return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString SqlDialect::scratchRef(const QString &name) const
{
    // On SQL Server the '#' goes inside the brackets: DanJu_1 becomes [#DanJu_1]. SQLite names the
    // bare table, which CREATE TEMP put in the temp schema.
    return isSqlServer() ? quoteIdent(QLatin1Char('#') + name) : quoteIdent(name);
}

QString SqlDialect::dropScratchIfExists(const QString &name) const
{
    switch (m_kind) {
    case Kind::SQLite:
        return QStringLiteral("DROP TABLE IF EXISTS temp.") + quoteIdent(name);
    case Kind::SqlServer2005:
        // Temporary tables live in tempdb, so the lookup goes there.
        return QStringLiteral("IF  EXISTS (Select * From tempdb.sys.objects Where object_id = OBJECT_ID(N'tempdb..")
            + scratchRef(name) + QStringLiteral("') AND type in (N'U')) DROP TABLE ") + scratchRef(name);
    case Kind::SqlServer2000:
        break;
    }
    // Only SqlServer2000 reaches here. dropScratchOnClose answers every SQL Server kind itself, so
    // the two members never call each other in a loop.
    return dropScratchOnClose(name);
}

QString SqlDialect::dropScratchOnClose(const QString &name) const
{
    // SQLite goes back to dropScratchIfExists, which returns at its own case.
    if (!isSqlServer())
        return dropScratchIfExists(name);
    // OBJECTPROPERTY looks in the current database, not tempdb: test the object's type instead.
    return QStringLiteral("if exists (select * from tempdb.dbo.sysobjects where id = object_id(N'tempdb..")
        + scratchRef(name) + QStringLiteral("') and xtype = N'U') drop table ") + scratchRef(name);
}

QString SqlDialect::createScratchEmpty(const QString &name, const QString &columns, const QString &source) const
{
    // WHERE 1 = 0 selects no row, so only the columns and their types are copied.
    if (isSqlServer())
        return QStringLiteral("select ") + columns + QStringLiteral(" into ") + scratchRef(name) + QStringLiteral(" from ")
            + source + QStringLiteral(" Where 1 = 0");
    return QStringLiteral("CREATE TEMP TABLE ") + quoteIdent(name) + QStringLiteral(" AS SELECT ") + columns
        + QStringLiteral(" FROM ") + source + QStringLiteral(" WHERE 1 = 0");
}

QString SqlDialect::insertIntoScratch(const QString &name, const QString &columns, const QString &source) const
{
    // No column list: the insert relies on the select list matching the one createScratchEmpty
    // used, in the same order.
    return QStringLiteral("INSERT INTO ") + scratchRef(name) + QStringLiteral(" select ") + columns
        + QStringLiteral(" from ") + source;
}

QString SqlDialect::monthIndex(const QString &col) const
{
    // A date in March 2024 gives 2024*12 + 3 = 24291.
    if (isSqlServer())
        return QStringLiteral("(DATEPART(yyyy,%1)*12 + DATEPART(mm,%1))").arg(col);
    return QStringLiteral("(CAST(strftime('%Y',%1) AS INTEGER)*12 + CAST(strftime('%m',%1) AS INTEGER))").arg(col);
}

QString SqlDialect::yearIndex(const QString &col) const
{
    // The month part is left out: 2024 gives 24288, one below January's monthIndex.
    if (isSqlServer())
        return QStringLiteral("(DATEPART(yyyy,%1)*12 )").arg(col);
    return QStringLiteral("(CAST(strftime('%Y',%1) AS INTEGER)*12 )").arg(col);
}

QString SqlDialect::billMonthIndex(const QString &col) const
{
    // '202403' gives 2024*12 + 3. SQL Server converts the Left and Right text to numbers in the
    // arithmetic.
    if (isSqlServer())
        return QStringLiteral("(Left(%1, 4) * 12 + Right(%1, 2))").arg(col);
    return QStringLiteral("(CAST(substr(%1,1,4) AS INTEGER) * 12 + CAST(substr(%1,5,2) AS INTEGER))").arg(col);
}

QString SqlDialect::left(const QString &col, int n) const
{
    if (isSqlServer())
        return QStringLiteral("Left(%1, %2)").arg(col).arg(n);
    return QStringLiteral("substr(%1,1,%2)").arg(col).arg(n);
}

QString SqlDialect::right(const QString &col, int n) const
{
    if (isSqlServer())
        return QStringLiteral("Right(%1, %2)").arg(col).arg(n);
    // A negative start counts from the end, so substr(col,-2) takes the last two characters.
    return QStringLiteral("substr(%1,-%2)").arg(col).arg(n);
}

QString SqlDialect::yyyymm(const QString &col) const
{
    // Style 112 is yyyymmdd, and Char(6) cuts it to year and month.
    if (isSqlServer())
        return QStringLiteral("Convert(Char(6),%1,112)").arg(col);
    return QStringLiteral("strftime('%Y%m',%1)").arg(col);
}

QString SqlDialect::yyyymmdd(const QString &col) const
{
    if (isSqlServer())
        return QStringLiteral("Convert(Char(8),%1,112)").arg(col);
    return QStringLiteral("strftime('%Y%m%d',%1)").arg(col);
}

QString SqlDialect::ymdSlash(const QString &col) const
{
    // Style 111 is yyyy/mm/dd.
    if (isSqlServer())
        return QStringLiteral("convert(char(10),%1,111)").arg(col);
    return QStringLiteral("strftime('%Y/%m/%d',%1)").arg(col);
}

QString SqlDialect::concat(const QStringList &parts) const
{
    // The parts are joined as given, with SQL Server's + or SQLite's ||.
    return parts.join(isSqlServer() ? QStringLiteral("+") : QStringLiteral("||"));
}

QString SqlDialect::len(const QString &col) const
{
    // SQL Server's LEN leaves out trailing spaces, and SQLite's length counts them.
    return isSqlServer() ? QStringLiteral("LEN(%1)").arg(col) : QStringLiteral("length(%1)").arg(col);
}

QString SqlDialect::intToText(const QString &col) const
{
    if (isSqlServer())
        return QStringLiteral("RTRIM(CAST(%1 AS varchar(12)))").arg(col);
    return QStringLiteral("CAST(%1 AS TEXT)").arg(col);
}

QString SqlDialect::roundMoney(const QString &expr) const
{
    // SQL Server gets the expression unchanged.
    return isSqlServer() ? expr : QStringLiteral("ROUND(%1,4)").arg(expr);
}

SqlText SqlDialect::likeContains(const QString &col, const QString &value) const
{
    QString escaped;
    // "5%_a" becomes 5\%\_a and is bound as %5\%\_a%. On SQL Server [ and ] open a character
    // class, so they are escaped there too.
    for (const QChar c : value) {
        const bool special = c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')
            || (isSqlServer() && (c == QLatin1Char('[') || c == QLatin1Char(']')));
        if (special)
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return SqlText(col + QStringLiteral(" LIKE ? ESCAPE '\\'"),
                   { QVariant(QLatin1Char('%') + escaped + QLatin1Char('%')) });
}

QString SqlDialect::beginWriting() const { return isSqlServer() ? QString() : QStringLiteral("BEGIN IMMEDIATE"); }

QString SqlDialect::setLockWait(int milliseconds) const
{
    // SQL Server takes -1 as waiting without end, so any lower value becomes -1. SQLite has no
    // such value, so negatives become 0: -5 gives -1 or 0.
    if (isSqlServer())
        return QStringLiteral("SET LOCK_TIMEOUT %1").arg(qMax(milliseconds, -1));
    return QStringLiteral("PRAGMA busy_timeout = %1").arg(qMax(milliseconds, 0));
}

bool SqlDialect::isLockConflict(const DbError &error) const
{
    // One matching code among several is enough.
    for (const int code : error.nativeCodes()) {
        // Lock request time-out, chosen as deadlock victim.
        if (isSqlServer() && (code == 1222 || code == 1205))
            return true;
        // SQLITE_BUSY and SQLITE_LOCKED, with or without their extended codes.
        if (!isSqlServer() && ((code & 0xff) == 5 || (code & 0xff) == 6))
            return true;
    }
    // An error with no native code is never a lock conflict.
    return false;
}

QVariant SqlDialect::dateParam(const QDate &date) const
{
    // SQL Server reads 'YYYYMMDD' the same under every language and date format setting.
    return date.toString(isSqlServer() ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyy-MM-dd"));
}

QVariant SqlDialect::dateTimeParam(const QDateTime &value) const
{
    // The same date forms as dateParam, followed by a 24-hour time.
    return value.toString(isSqlServer() ? QStringLiteral("yyyyMMdd hh:mm:ss") : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace db
