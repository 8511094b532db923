#pragma once

#include <chrono>

namespace db {

class Connection;

// Bounds how long the statements of a connection wait for another session's lock, from its start
// until it ends: then the connection's own wait applies again. A lock still held after the wait fails
// the statement with a DbError that the dialect's isLockConflict recognises. On an engine that keeps
// its driver's wait (Connection::takesLockWait) nothing is sent and that wait applies.
class LockWait
{
public:
    LockWait(Connection &connection, std::chrono::milliseconds wait);
    ~LockWait();
    LockWait(const LockWait &) = delete;
    LockWait &operator=(const LockWait &) = delete;

    // Puts the connection's own wait back now; later calls and the end do nothing more.
    void restore() noexcept;

private:
    Connection &m_connection;
    bool m_set = false;
};

} // namespace db
