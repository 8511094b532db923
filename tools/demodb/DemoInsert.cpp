/*
 * Prepares one parameterised INSERT in the constructor, with the column names quoted and one "?"
 * per column. row checks the number of values, binds them by position and runs the query. The
 * insert counts only rows that succeed, so an error can name the number of the failing row.
 */
#include "DemoInsert.h"

#include <QSqlDatabase>
#include <QSqlError>

#include "DemoError.h"

namespace demodb {

DemoInsert::DemoInsert(const QSqlDatabase &database, const QString &table, const QStringList &columns)
    : m_query(database)
    , m_table(table)
    , m_columns(static_cast<int>(columns.size()))
{
    QStringList quoted;
    QStringList marks;
    for (const QString &column : columns) {
        // Each column name is double-quoted so it is taken as an identifier.
        quoted << u'"' + column + u'"';
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                            .arg(table, quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!m_query.prepare(sql))
        throw DemoError(QStringLiteral("cannot prepare the insert into %1: %2").arg(table, m_query.lastError().text()));
}

void DemoInsert::row(std::initializer_list<QVariant> values)
{
    // Rejects a row of the wrong length before binding anything, so a short row cannot run with
    // placeholders still holding the previous row's values.
    if (static_cast<int>(values.size()) != m_columns)
        throw DemoError(QStringLiteral("%1: %2 values for %3 columns").arg(m_table).arg(values.size()).arg(m_columns));
    int index = 0;
    for (const QVariant &value : values)
        bind(index++, value);
    execute();
}

void DemoInsert::bind(int index, const QVariant &value) { m_query.bindValue(index, value); }

void DemoInsert::execute()
{
    // m_count + 1 is the 1-based number of the failing row: after three good rows, the message
    // names row 4.
    if (!m_query.exec())
        throw DemoError(QStringLiteral("cannot insert row %1 into %2: %3")
                            .arg(m_count + 1)
                            .arg(m_table, m_query.lastError().text()));
    ++m_count;
}

} // namespace demodb
