#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

class QSqlDatabase;

namespace demodb {

// One INSERT prepared once for a table and column list; every row binds its values to it.
class DemoInsert
{
public:
    DemoInsert(const QSqlDatabase &database, const QString &table, const QStringList &columns);
    DemoInsert(const DemoInsert &) = delete;
    DemoInsert &operator=(const DemoInsert &) = delete;

    // Values in column order; a default QVariant writes NULL.
    void row(std::initializer_list<QVariant> values);

    qint64 count() const { return m_count; }
    const QString &table() const { return m_table; }

private:
    void bind(int index, const QVariant &value);
    void execute();

    QSqlQuery m_query;
    QString m_table;
    int m_columns;
    qint64 m_count = 0;
};

} // namespace demodb
