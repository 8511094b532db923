// Sends a collection-rate run and a receipt recording through the real ODBC path (unixODBC's driver
// manager and the SQLite ODBC driver) with the driver manager's trace on, and reads in the trace the
// cursor every statement was sent with, and the call that sent the receipt's lock wait. Any cursor
// type but forward-only makes the SQL Server ODBC driver run the statement inside a server cursor
// (sp_cursoropen) instead of sending it as a plain batch, where a SELECT … INTO or a SET may not
// outlive the call.
#include "Prerequisite.h"
#include "ReceiptFixture.h"
#include "TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/basDBUtility.h"
#include "reports/collection_rate/ArrearsQueries.h"
#include "reports/collection_rate/BillPeriodConditions.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/ConditionLists.h"
#include "reports/collection_rate/ResidentialRuns.h"
#include "reports/collection_rate/SnapshotIndexes.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// ODBC's values of the two statement attributes.
constexpr qint64 CursorForwardOnly = 0; // SQL_CURSOR_FORWARD_ONLY
constexpr qint64 ConcurReadOnly = 1; // SQL_CONCUR_READ_ONLY
constexpr qint64 NotSet = -1;

// A statement as the driver manager traced it: the call that sent it (SQLPrepare, SQLExecDirect),
// its text, and the cursor type and concurrency set on its handle before that call.
struct TracedStatement
{
    QString call;
    QString sql;
    qint64 cursorType = NotSet;
    qint64 concurrency = NotSet;

    QString describe() const
    {
        return QStringLiteral("%1 cursor type %2, concurrency %3: %4")
            .arg(call)
            .arg(cursorType)
            .arg(concurrency)
            .arg(sql);
    }
};

// The statements of the trace file from byte `from` on. Each call is a header line
// "[ODBC][pid][time][SQLxxx.c][line]" then "Entry:" or "Exit:…" and its "Name = value" lines.
QList<TracedStatement> readTrace(const QString &file, qint64 from)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
        return {};
    static const QRegularExpression header(QStringLiteral(R"(^\[ODBC\]\[\d+\]\[[\d.]+\]\[(\w+)\.c\]\[\d+\])"));
    static const QRegularExpression field(QStringLiteral(R"(^\s+([A-Za-z ]+?) = (.*)$)"));
    QHash<QString, std::pair<qint64, qint64>> attributes; // statement handle → cursor type, concurrency
    QList<TracedStatement> out;
    QString call;
    bool entry = false;
    QHash<QString, QString> fields;
    const auto finish = [&] {
        if (!entry)
            return;
        const QString handle = fields.value(QStringLiteral("Statement"));
        if (call.startsWith(QLatin1String("SQLSetStmtAttr"))) {
            // The value is traced as a pointer: "(nil)" for 0, else "0x3".
            const QString traced = fields.value(QStringLiteral("Value"));
            bool ok = traced == QLatin1String("(nil)");
            const qint64 value = ok ? 0 : traced.toLongLong(&ok, 0);
            const QString attribute = fields.value(QStringLiteral("Attribute"));
            auto it = attributes.find(handle);
            if (it == attributes.end())
                it = attributes.insert(handle, { NotSet, NotSet });
            auto &[cursorType, concurrency] = *it;
            if (attribute == QLatin1String("SQL_ATTR_CURSOR_TYPE"))
                cursorType = ok ? value : -2;
            else if (attribute == QLatin1String("SQL_ATTR_CONCURRENCY"))
                concurrency = ok ? value : -2;
        } else if (call.startsWith(QLatin1String("SQLPrepare")) || call.startsWith(QLatin1String("SQLExecDirect"))) {
            const auto [cursorType, concurrency] = attributes.value(handle, { NotSet, NotSet });
            QString sql = fields.value(QStringLiteral("SQL"));
            sql = sql.mid(1, sql.lastIndexOf(QLatin1String("][length")) - 1);
            out.append(TracedStatement { call, sql, cursorType, concurrency });
        } else if (call.startsWith(QLatin1String("SQLFreeHandle"))) {
            // A handle freed may come back under the same address without its attributes.
            attributes.remove(fields.value(QStringLiteral("Input Handle")));
        }
    };
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QRegularExpressionMatch h = header.match(line);
        if (h.hasMatch()) {
            finish();
            call = h.captured(1);
            entry = false;
            fields.clear();
        } else if (line.trimmed() == QLatin1String("Entry:")) {
            entry = true;
        } else if (const QRegularExpressionMatch m = field.match(line); m.hasMatch()) {
            fields.insert(m.captured(1), m.captured(2));
        }
    }
    finish();
    return out;
}

} // namespace

class OdbcCursorsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void collectionRateRunIsForwardOnly();
    void receiptRecordingIsForwardOnly();
    void receiptLockWaitIsSentDirectly();
    void lockWaitIsRestoredDirectly();

private:
    qint64 traceSize() const { return QFileInfo(m_traceFile).size(); }
    // Fills the database from a fixture under tests/reports and opens DbConnection on it through the
    // SQLite ODBC driver, in the given dialect (unset: SQL Server, as the program chooses).
    void openOverOdbc(TestDatabase &data, const QString &fixture, std::optional<db::SqlDialect::Kind> dialect);
    // Every statement traced from byte `from` on went forward-only and read-only, and some statement
    // holds each of `expected`.
    void verifySentForwardOnly(qint64 from, const QStringList &expected);
    // Opens on the receipt fixture as openOverOdbc does, the connection sending the lock wait statement.
    void openWithLockWait(TestDatabase &data, std::optional<db::SqlDialect::Kind> dialect);
    // The text of every statement traced from byte `from` on that went by SQLExecDirect, in order.
    QStringList sentDirectly(qint64 from) const;

    QTemporaryDir m_dir;
    QString m_traceFile;
};

void OdbcCursorsTest::initTestCase()
{
    ORV_REQUIRE_PREREQUISITE(orvHaveOdbcSqlite(), "the SQLite ODBC driver (libsqliteodbc)");
    QVERIFY(m_dir.isValid());
    // unixODBC takes its configuration folder at the process's first ODBC call, and a driver manager
    // environment reads Trace and TraceFile when it is made: a private odbcinst.ini, before any
    // connection opens, with the system's SQLite driver and the trace on.
    const QSettings system(QStringLiteral("/etc/odbcinst.ini"), QSettings::IniFormat);
    m_traceFile = m_dir.filePath(QStringLiteral("odbc.trace"));
    const QByteArray ini = QStringLiteral("[ODBC]\nTrace=Yes\nTraceFile=%1\n\n[SQLite3]\nDriver=%2\n")
                               .arg(m_traceFile, system.value(QStringLiteral("SQLite3/Driver")).toString())
                               .toUtf8();
    QSaveFile f(m_dir.filePath(QStringLiteral("odbcinst.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(ini) == ini.size() && f.commit());
    qputenv("ODBCSYSINI", QFile::encodeName(m_dir.path()));
    qputenv("ODBCINSTINI", "odbcinst.ini");
    qputenv("ODBCINI", QFile::encodeName(m_dir.filePath(QStringLiteral("odbc.ini"))));
}

void OdbcCursorsTest::cleanup() { db::DbConnection().close(); }

void OdbcCursorsTest::openOverOdbc(
    TestDatabase &data, const QString &fixture, std::optional<db::SqlDialect::Kind> dialect)
{
    QVERIFY2(data.execFile(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/") + fixture), qPrintable(data.lastError()));
    db::ConnectionParams p;
    p.driver = db::DriverKind::Odbc;
    p.odbcDriver = QStringLiteral("SQLite3");
    p.odbcDialect = dialect;
    QVERIFY(db::OpenConnection(QString(), QString(), data.path(), QString(), p));
}

void OdbcCursorsTest::verifySentForwardOnly(qint64 from, const QStringList &expected)
{
    const QList<TracedStatement> statements = readTrace(m_traceFile, from);
    QStringList seen;
    QStringList offending;
    for (const TracedStatement &s : statements) {
        seen << s.describe();
        // Qt sets the cursor type of every statement itself: none set means the trace was misread.
        if (s.cursorType != CursorForwardOnly || (s.concurrency != NotSet && s.concurrency != ConcurReadOnly))
            offending << s.describe();
    }
    for (const QString &fragment : expected)
        QVERIFY2(seen.filter(fragment, Qt::CaseInsensitive).size() > 0,
            qPrintable(QStringLiteral("no traced statement holds \"%1\":\n%2").arg(fragment, seen.join('\n'))));
    QVERIFY2(
        offending.isEmpty(), qPrintable(QStringLiteral("not forward-only and read-only:\n") + offending.join('\n')));
}

void OdbcCursorsTest::collectionRateRunIsForwardOnly()
{
    using namespace collection_rate;
    TestDatabase data;
    // The run's statements in the dialect of the engine behind the driver; the cursor is the driver's
    // either way.
    openOverOdbc(data, QStringLiteral("collection_rate/fixtures/residential.sql"), db::SqlDialect::Kind::SQLite);
    if (QTest::currentTestFailed())
        return;
    const qint64 from = traceSize();

    const PropertyTypesAndItems lists = LoadPropertyTypesAndItems();
    QVERIFY(!lists.chargeItems.isEmpty());
    const BillSnapshot snapshot;
    const QStringList offices { "01" }, codes { "01", "02" };
    snapshot.CreateBillSnapshot(offices, codes, codes);
    IndexBillSnapshot(snapshot, SnapshotUse::Arrears);
    const BillPeriodConditions bills(db::DbConnection().dialect(), snapshot.ref());
    QCOMPARE(SumCurrentMonth(bills, MonthPeriod { "2023", 1 }).MR.toString(), QStringLiteral("160"));
    const ArrearsQueries queries(bills, offices, codes, codes);
    const ArrearsMonthSums arrears
        = SumArrearsMonth(queries, MonthPeriod { "2023", 12 }, SumArrearsStart(queries, "2023"));
    QCOMPARE(arrears.A.toString(), QStringLiteral("400"));
    snapshot.DropBillSnapshot();

    verifySentForwardOnly(from,
        { "SELECT * FROM FWXZK", "CREATE TEMP TABLE", "INSERT INTO", "CREATE INDEX", "SELECT Sum",
            "DROP TABLE IF EXISTS" });
}

void OdbcCursorsTest::receiptRecordingIsForwardOnly()
{
    using namespace contracts;
    TestDatabase data;
    // The recording's statements as written for SQL Server: the SQLite engine takes them too.
    openOverOdbc(data, QStringLiteral("contracts/fixtures/receipts.sql"), std::nullopt);
    if (QTest::currentTestFailed())
        return;
    const qint64 from = traceSize();

    ContractReceiptRecording recording(db::DbConnection());
    const ReceiptOutcome checked = recording.check(c01Receipt());
    QVERIFY2(checked.ok(), qPrintable(checked.text));
    const ReceiptOutcome outcome = recording.record(c01Receipt());
    QVERIFY2(outcome.ok(), qPrintable(outcome.text));

    verifySentForwardOnly(from, { "SELECT", "INSERT INTO", "UPDATE" });
}

void OdbcCursorsTest::openWithLockWait(TestDatabase &data, std::optional<db::SqlDialect::Kind> dialect)
{
    openOverOdbc(data, QStringLiteral("contracts/fixtures/receipts.sql"), dialect);
    if (QTest::currentTestFailed())
        return;
    // The SQLite ODBC driver keeps its own wait; here it takes the dialect's statement as SQL Server does.
    QVERIFY(!db::DbConnection().takesLockWait());
    db::DbConnection().sendLockWaitAnyway();
}

QStringList OdbcCursorsTest::sentDirectly(qint64 from) const
{
    QStringList sql;
    for (const TracedStatement &s : readTrace(m_traceFile, from))
        if (s.call.startsWith(QLatin1String("SQLExecDirect")))
            sql << s.sql;
    return sql;
}

void OdbcCursorsTest::receiptLockWaitIsSentDirectly()
{
    using namespace contracts;
    TestDatabase data;
    openWithLockWait(data, std::nullopt);
    if (QTest::currentTestFailed())
        return;
    const qint64 from = traceSize();

    // The SQLite engine refuses SQL Server's setting: the check and the recording each stop at it, and
    // nothing was set that would need putting back.
    ContractReceiptRecording recording(db::DbConnection(), std::chrono::milliseconds(100));
    const ReceiptOutcome checked = recording.check(c01Receipt());
    QVERIFY2(checked.failure == ReceiptFailure::Database, qPrintable(checked.text));
    const ReceiptOutcome outcome = recording.record(c01Receipt());
    QVERIFY2(outcome.failure == ReceiptFailure::Database, qPrintable(outcome.text));

    const QStringList direct { "SET LOCK_TIMEOUT 100", "SET LOCK_TIMEOUT 100" };
    QCOMPARE(sentDirectly(from), direct);
    verifySentForwardOnly(from, direct);
}

void OdbcCursorsTest::lockWaitIsRestoredDirectly()
{
    using namespace contracts;
    TestDatabase data;
    // SQLite's own setting lands; the check alone, as over ODBC the driver's commit would not end a
    // transaction that SQLite's text begins.
    openWithLockWait(data, db::SqlDialect::Kind::SQLite);
    if (QTest::currentTestFailed())
        return;
    const qint64 from = traceSize();

    const ReceiptOutcome checked
        = ContractReceiptRecording(db::DbConnection(), std::chrono::milliseconds(100)).check(c01Receipt());
    QVERIFY2(checked.ok(), qPrintable(checked.text));

    // The driver's wait (0 here) comes back after the read.
    const QStringList direct { "PRAGMA busy_timeout = 100", "PRAGMA busy_timeout = 0" };
    QCOMPARE(sentDirectly(from), direct);
    verifySentForwardOnly(from, direct + QStringList { "Select" });
}

QTEST_GUILESS_MAIN(OdbcCursorsTest)
#include "tst_odbc_cursors.moc"
