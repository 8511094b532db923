/*
 * Sets a connection's lock wait for this object's lifetime and puts the connection's own wait back
 * exactly once, on restore or at destruction. A failed set throws from the constructor.
 */
#include "platform/db/LockWait.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace db {

namespace {
    const QString Context = QStringLiteral("设置锁等待时间");
}

LockWait::LockWait(Connection &connection, std::chrono::milliseconds wait)
    : m_connection(connection)
{
    if (!connection.takesLockWait())
        return;
    executeDirect(connection.dialect().setLockWait(int(wait.count())), Context, connection);
    // Set only after the statement succeeded, so a failed set sends no restore.
    m_set = true;
}

LockWait::~LockWait() { restore(); }

void LockWait::restore() noexcept
{
    if (!m_set)
        return;
    // Cleared before sending, so a throwing restore is never sent twice.
    m_set = false;
    try {
        executeDirect(m_connection.dialect().setLockWait(m_connection.lockWait()), Context, m_connection);
    } catch (const DbError &) {
        // The connection is gone or broken: nothing is left to wait on it.
    }
}

} // namespace db
