/*
 * Keeps one prepared insert per table and column list on a named connection, created on first use
 * and reused afterwards. It also runs plain statements on that same connection and adds up the
 * rows written per table. The money and text helpers turn the generator's own values into column
 * values.
 */
#include "DemoWriter.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "DemoError.h"
#include "DemoInsert.h"

namespace demodb {

QVariant money(qint64 cents)
{
    // Whole amounts go in as integers and the rest as doubles: 12300 cents gives 123, -15000 gives
    // -150, and 12345 gives 123.45.
    if (cents % 100 == 0)
        return QVariant(static_cast<qlonglong>(cents / 100));
    return QVariant(static_cast<double>(cents) / 100.0);
}

QVariant text(const QString &value) { return value.isNull() ? QVariant() : QVariant(value); }

DemoWriter::DemoWriter(const QString &connectionName)
    : m_connectionName(connectionName)
{
}

DemoWriter::~DemoWriter() = default;

DemoInsert &DemoWriter::into(const QString &table, const QStringList &columns)
{
    // The key joins the table and its columns, so one table written with two column lists gets two
    // separate prepared inserts.
    const QString key = table + u'|' + columns.join(u',');
    auto found = m_inserts.find(key);
    if (found == m_inserts.end()) {
        // database(name, false) looks the connection up without opening it.
        found = m_inserts
                    .emplace(key,
                        std::make_unique<DemoInsert>(QSqlDatabase::database(m_connectionName, false), table, columns))
                    .first;
    }
    return *found->second;
}

void DemoWriter::exec(const QString &sql) const
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    // The message quotes only the first 80 characters of the statement, so a long script still
    // fits on one line.
    if (!query.exec(sql))
        throw DemoError(QStringLiteral("%1: %2").arg(sql.left(80), query.lastError().text()));
}

std::map<QString, qint64> DemoWriter::counts() const
{
    std::map<QString, qint64> result;
    // Several inserts can share a table, so their counts are added under the table name.
    for (const auto &[key, insert] : m_inserts)
        result[insert->table()] += insert->count();
    return result;
}

} // namespace demodb
