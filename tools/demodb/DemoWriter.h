#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>

namespace demodb {

class DemoInsert;

// Money is kept in cents while generating; the database gets at most two decimals.
QVariant money(qint64 cents);
// A text column: the null string writes NULL.
QVariant text(const QString &value);

// Writes rows on one open connection. Inserts are prepared once per table and column list and
// reused, which is what keeps a million bills fast.
class DemoWriter
{
public:
    explicit DemoWriter(const QString &connectionName);
    ~DemoWriter();
    DemoWriter(const DemoWriter &) = delete;
    DemoWriter &operator=(const DemoWriter &) = delete;

    DemoInsert &into(const QString &table, const QStringList &columns);
    // A statement without values (the generator's own UPDATEs and PRAGMAs).
    void exec(const QString &sql) const;

    // Rows written so far, per table.
    std::map<QString, qint64> counts() const;

private:
    QString m_connectionName;
    std::map<QString, std::unique_ptr<DemoInsert>> m_inserts;
};

} // namespace demodb
