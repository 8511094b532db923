#include "platform/db/Query.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

#include <atomic>

namespace db {

namespace {
std::atomic<BeforeStatement> g_beforeStatement { nullptr };

void beforeStatement()
{
    const BeforeStatement hook = g_beforeStatement.load();
    if (!hook)
        return;
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        hook();
}

// The native numbers of a failure: one, or several joined by ";" when the driver reported more.
QList<int> nativeCodes(const QSqlError &e)
{
    QList<int> codes;
    for (const QString &part : e.nativeErrorCode().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (ok && n != 0)
            codes << n;
    }
    return codes;
}

[[noreturn]] void raise(const QString &context, const QSqlError &e)
{
    const QList<int> codes = nativeCodes(e);
    throw DbError(codes.isEmpty() ? plat::err::Database : codes.first(), context, e.text(), codes);
}

// Every statement, on every path, is sent forward-only and read-only (ODBC's default concurrency,
// which nothing here changes). With any other cursor type Qt's ODBC plugin asks for a static cursor,
// and the SQL Server ODBC driver then runs the statement inside a server cursor (sp_cursoropen)
// instead of as a plain batch: a SELECT … INTO or a SET inside it may not outlive the call.
QSqlQuery statementOn(Connection &connection)
{
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    return q;
}

// Keeps the statement in the connection's trace, with its path and the cursor of the object that
// sends it, and tells the connection's watch; true when the connection has no engine to send it to. The
// program's own step comes first: the engine may hold the statement for seconds.
bool traced(Connection &connection, SentStatement::Path path, const SqlText &text, const QSqlQuery &sending)
{
    beforeStatement();
    const SentStatement sent { path, text.sql, text.params, sending.isForwardOnly() };
    if (QList<SentStatement> *trace = connection.trace())
        trace->append(sent);
    if (connection.watch())
        connection.watch()(sent);
    return connection.isTraceOnly();
}

void prepareAndRun(QSqlQuery &q, const SqlText &text, const QString &context)
{
    if (!q.prepare(text.sql))
        raise(context, q.lastError());
    for (const QVariant &v : text.params) {
        // A text with no value (an absent login field, an empty box) is the empty text, not NULL:
        // it must compare equal to ''.
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            q.addBindValue(QString::fromLatin1(""));
        else
            q.addBindValue(v);
    }
    if (!q.exec())
        raise(context, q.lastError());
}
} // namespace

void setBeforeStatement(BeforeStatement hook) { g_beforeStatement = hook; }

Query::Query(const SqlText &text, const QString &context, Mode mode, Connection &connection)
    : m_query(statementOn(connection))
    , m_context(context)
    , m_buffered(mode == Mode::Buffered)
{
    if (!connection.isOpen())
        throw DbError(plat::err::Database, context, QStringLiteral("数据库未连接"));
    m_traceOnly = traced(connection, SentStatement::Path::Prepared, text, m_query);
    if (m_traceOnly)
        return;
    prepareAndRun(m_query, text, context);
    m_record = m_query.record();
    if (m_buffered) {
        while (m_query.next())
            m_rows.push_back(m_query.record());
        if (m_query.lastError().isValid())
            raise(context, m_query.lastError());
        m_query.finish();
    }
}

bool Query::next()
{
    if (m_buffered) {
        if (m_pos + 1 >= int(m_rows.size())) {
            m_pos = int(m_rows.size());
            return false;
        }
        ++m_pos;
        return true;
    }
    if (m_traceOnly)
        return false;
    if (m_query.next())
        return true;
    if (m_query.lastError().isValid())
        raise(m_context, m_query.lastError());
    return false;
}

int Query::indexOf(const QString &field) const
{
    const int i = m_record.indexOf(field);
    if (i < 0)
        throw DbError(plat::err::ElementNotFound, m_context, QStringLiteral("没有字段 ") + field);
    return i;
}

QVariant Query::value(int i) const
{
    if (m_buffered)
        return (m_pos >= 0 && m_pos < int(m_rows.size())) ? m_rows[size_t(m_pos)].value(i) : QVariant();
    return m_query.value(i);
}

bool Query::isNull(const QString &field) const
{
    return value(field).isNull();
}

QString Query::text(int i) const
{
    const QVariant v = value(i);
    return v.isNull() ? QString() : v.toString();
}

QString Query::text(const QString &field) const
{
    return text(indexOf(field));
}

plat::Money Query::money(int i) const
{
    return plat::Money::fromVariant(value(i));
}

plat::Money Query::money(const QString &field) const
{
    return money(indexOf(field));
}

qint64 Query::integer(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() ? 0 : v.toLongLong();
}

double Query::number(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

void execute(const SqlText &text, const QString &context, Connection &connection)
{
    if (!connection.isOpen())
        throw DbError(plat::err::Database, context, QStringLiteral("数据库未连接"));
    QSqlQuery q = statementOn(connection);
    if (traced(connection, SentStatement::Path::Prepared, text, q))
        return;
    prepareAndRun(q, text, context);
}

int executeChanging(const SqlText &text, const QString &context, Connection &connection)
{
    if (!connection.isOpen())
        throw DbError(plat::err::Database, context, QStringLiteral("数据库未连接"));
    QSqlQuery q = statementOn(connection);
    if (traced(connection, SentStatement::Path::Prepared, text, q))
        return 0;
    prepareAndRun(q, text, context);
    return q.numRowsAffected();
}

void executeDirect(const SqlText &text, const QString &context, Connection &connection)
{
    if (!text.params.isEmpty())
        throw DbError(plat::err::Database, context, QStringLiteral("直接执行的语句不能带参数"));
    if (!connection.isOpen())
        throw DbError(plat::err::Database, context, QStringLiteral("数据库未连接"));
    QSqlQuery q = statementOn(connection);
    if (traced(connection, SentStatement::Path::Direct, text, q))
        return;
    if (!q.exec(text.sql))
        raise(context, q.lastError());
}

plat::Money sumMoney(const SqlText &text, const QString &context, Connection &connection)
{
    Query q(text, context, Query::Mode::ForwardOnly, connection);
    return q.next() ? q.money(0) : plat::Money();
}

qint64 scalarInt(const SqlText &text, const QString &context, Connection &connection)
{
    Query q(text, context, Query::Mode::ForwardOnly, connection);
    if (!q.next())
        return 0;
    const QVariant v = q.value(0);
    return v.isNull() ? 0 : v.toLongLong();
}

qint64 countRows(const SqlText &select, const QString &context, Connection &connection)
{
    return scalarInt(SqlText(QStringLiteral("SELECT COUNT(*) FROM (") + select.sql + QStringLiteral(") AS counted"),
                             select.params),
                     context, connection);
}

QVariant bindMoney(plat::Money value)
{
    return value.toDouble();
}

Transaction::Transaction(Connection &connection)
    : m_connection(connection)
{
    QSqlDatabase db = connection.database();
    if (!db.transaction())
        raise(QStringLiteral("开始事务"), db.lastError());
    m_open = true;
}

Transaction::Transaction(Connection &connection, std::chrono::milliseconds lockWait)
    : m_connection(connection)
{
    const SqlDialect &dialect = connection.dialect();
    // A failing start puts the wait back as the member ends.
    m_lockWait.emplace(connection, lockWait);
    const QString begin = dialect.beginWriting();
    if (begin.isEmpty()) {
        if (!connection.isTraceOnly()) {
            QSqlDatabase db = connection.database();
            if (!db.transaction())
                raise(QStringLiteral("开始事务"), db.lastError());
        }
    } else {
        executeDirect(SqlText(begin), QStringLiteral("开始事务"), connection);
    }
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open && !m_connection.isTraceOnly())
        m_connection.database().rollback();
    // The wait is put back as the member ends, after the rollback.
}

void Transaction::commit()
{
    m_open = false;
    if (!m_connection.isTraceOnly()) {
        QSqlDatabase db = m_connection.database();
        if (!db.commit()) {
            const QSqlError e = db.lastError();
            db.rollback();
            m_lockWait.reset();
            raise(QStringLiteral("提交事务"), e);
        }
    }
    m_lockWait.reset();
}

} // namespace db
