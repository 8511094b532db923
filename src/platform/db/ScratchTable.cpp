/*
 * Builds scratch-table statements from the connection's dialect and sends them. The create and
 * both drops go directly with no bound values, while fill goes prepared with the values of its
 * where clause. Each action member sends exactly the text its matching statement member returns,
 * so a caller can read or trace a statement without running it. The table must be created before
 * it is filled.
 */
#include "platform/db/ScratchTable.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace db {

ScratchTable::ScratchTable(Connection &connection, QString name)
    : m_connection(connection)
    , m_name(std::move(name))
{
}

QString ScratchTable::ref() const
{
    return m_connection.dialect().scratchRef(m_name);
}

SqlText ScratchTable::createStatement(const QString &columns, const QString &source) const
{
    return SqlText(m_connection.dialect().createScratchEmpty(m_name, columns, source));
}

SqlText ScratchTable::fillStatement(const QString &columns, const QString &source, const SqlText &where) const
{
    SqlText t(m_connection.dialect().insertIntoScratch(m_name, columns, source));
    // `where` follows the source, so it supplies the fill's conditions and any values it binds.
    t += where;
    return t;
}

SqlText ScratchTable::dropStatement() const
{
    return SqlText(m_connection.dialect().dropScratchIfExists(m_name));
}

SqlText ScratchTable::dropOnCloseStatement() const
{
    return SqlText(m_connection.dialect().dropScratchOnClose(m_name));
}

void ScratchTable::create(const QString &columns, const QString &source) const
{
    // Direct and without values: a prepared creation would leave no table on SQL Server (see the class).
    executeDirect(createStatement(columns, source), QStringLiteral("生成临时表"), m_connection);
}

void ScratchTable::fill(const QString &columns, const QString &source, const SqlText &where) const
{
    // Prepared with values: by now the table exists, made by a direct statement, so only the
    // insert runs inside the prepared call.
    execute(fillStatement(columns, source, where), QStringLiteral("填充临时表"), m_connection);
}

void ScratchTable::drop() const
{
    executeDirect(dropStatement(), QStringLiteral("删除临时表"), m_connection);
}

void ScratchTable::dropOnClose() const
{
    executeDirect(dropOnCloseStatement(), QStringLiteral("删除临时表"), m_connection);
}

} // namespace db
