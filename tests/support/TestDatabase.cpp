/*
 * Builds a company database in a temporary SQLite file from the built-in schema, then runs fixture
 * statements on it. Each batch opens its own connection under a fresh name, runs inside one
 * transaction and removes the connection when done. Other connections, including the program's
 * own, open the same file path.
 */
#include "TestDatabase.h"

#include "SchemaScript.h"

#include <QFile>
#include "platform/db/Connection.h"
#include "platform/db/basDBUtility.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Numbers each setup connection so no two share a name in Qt's connection registry.
int g_serial = 0;
}

TestDatabase::TestDatabase()
{
    m_path = m_dir.filePath(QStringLiteral("company.sqlite"));
    // One failing schema statement leaves the database invalid, with the error in m_error.
    m_valid = exec(demodb::SchemaScript::builtIn().all());
}

bool TestDatabase::exec(const QString &script)
{
    // Splits at every ";", so a literal holding one would be cut into broken statements.
    return exec(script.split(QLatin1Char(';')));
}

bool TestDatabase::execFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read ") + path;
        return false;
    }
    return exec(QString::fromUtf8(file.readAll()));
}

bool TestDatabase::exec(const QStringList &statements)
{
    const QString name = QStringLiteral("test-setup-%1").arg(++g_serial);
    bool ok = true;
    {
        // Scoped so db and q are destroyed before removeDatabase below, which Qt expects of a
        // connection it drops.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_path);
        if (!db.open()) {
            m_error = db.lastError().text();
            ok = false;
        } else {
            QSqlQuery q(db);
            db.transaction();
            for (const QString &raw : statements) {
                const QString stmt = raw.trimmed();
                if (stmt.isEmpty())
                    continue;
                if (!q.exec(stmt)) {
                    m_error = q.lastError().text() + QStringLiteral(" in: ") + stmt;
                    ok = false;
                    break;
                }
            }
            // A failure rolls back the whole batch, leaving the file as it was before the call.
            ok ? db.commit() : db.rollback();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool TestDatabase::openOther(db::Connection &connection) const
{
    db::ConnectionParams p;
    p.driver = db::DriverKind::SQLite;
    p.database = m_path;
    return connection.open(p);
}

bool TestDatabase::openAsDbConnection()
{
    db::ConnectionParams p;
    p.driver = db::DriverKind::SQLite;
    db::setDbEdition(QStringLiteral("2000"));
    return db::OpenConnection(QString(), QString(), m_path, QString(), p);
}
