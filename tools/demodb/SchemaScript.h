#pragma once

#include <QString>
#include <QStringList>

namespace demodb {

// db/schema.sql cut into statements: '--' comments dropped, split on ';' (the file keeps
// both out of its literals). Indexes are kept apart so that a bulk load can build them after
// the rows are in, which is much faster than keeping them up to date row by row.
class SchemaScript
{
public:
    explicit SchemaScript(const QString &text);

    // The copy built into the generator.
    static SchemaScript builtIn();

    QStringList objects() const { return m_objects; } // pragmas, tables, views, in file order
    QStringList indexes() const { return m_indexes; }
    QStringList all() const { return m_objects + m_indexes; }

private:
    QStringList m_objects;
    QStringList m_indexes;
};

} // namespace demodb
