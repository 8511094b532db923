/*
 * Exercises the SQL dialect layer: expressions from SqlDialect are run on a SQLite file, and their
 * SQL Server text is compared for both editions. The same file also covers scratch tables, the
 * statement trace, query and money helpers, error context, transactions with bounded lock waits,
 * and the hook called before each statement. initTestCase opens m_conn once and loads three rows
 * into bill; every slot then shares that connection and table, so the rec and held tables made
 * later persist for the remaining slots. QTest runs the slots in their declared order.
 */
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/ScratchTable.h"
#include "platform/db/SqlDialect.h"

#include <QFile>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using db::SqlDialect;
using Kind = SqlDialect::Kind;

// Every construct runs on the embedded engine against a small table, and its SQL Server text is
// pinned for both editions.
class DialectTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void constructsRunOnSqlite_data();
    void constructsRunOnSqlite();
    void sqlServerText_data();
    void sqlServerText();
    void scratchTablesAreConnectionLocal();
    void scratchDropTexts();
    void directStatementsCarryNoValues();
    void likeEscapesWildcards();
    void queryHelpers();
    void failuresCarryContext();
    void transactionRollsBackUnlessCommitted();
    void writingTransactionTakesTheLockWithABoundedWait();
    void lockWaitOnSqlServer();
    void programStepBeforeEachStatementOnTheGuiThreadOnly();

private:
    QTemporaryDir m_dir;
    // Opened in initTestCase and closed in cleanupTestCase; named so that a second Connection to
    // the same file is a separate session.
    db::Connection m_conn { QStringLiteral("dialect") };
    // The dialect m_conn reports, kept for the SQLite-side text and checks.
    SqlDialect m_lite;
};

void DialectTest::initTestCase()
{
    const QString file = m_dir.filePath(QStringLiteral("t.sqlite"));
    QFile empty(file); // an empty file is an empty database
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    db::ConnectionParams p;
    p.driver = db::DriverKind::SQLite;
    p.database = file;
    QVERIFY(m_conn.open(p));
    m_lite = m_conn.dialect();
    QCOMPARE(m_lite.kind(), Kind::SQLite);
    // Row 1 has a plain date and a name; row 2 has a time of day and a NULL name; row 3 has a NULL
    // date and a name holding both LIKE wildcards. The later tests count rows on this mix.
    db::execute("CREATE TABLE bill (d TEXT, ym TEXT, code TEXT, n INTEGER, amt NUMERIC, name TEXT)", "setup", m_conn);
    db::execute("INSERT INTO bill VALUES ('2024-03-07', '202403', 'A1', 12, 10.5, '张三'),"
                " ('2023-12-31 15:00:00', '202312', 'B2', 7, 0.25, NULL),"
                " (NULL, '202401', 'C3', 3, 1, '50%_off')",
                "setup", m_conn);
}

void DialectTest::cleanupTestCase()
{
    m_conn.close();
}

void DialectTest::constructsRunOnSqlite_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("expected"); // values of the three rows, "|"-joined, NULL as "<null>"
    // A default dialect: its text must run as it stands on the SQLite connection.
    const SqlDialect d;
    // Month index is year*12+month: 2024-03-07 gives 2024*12+3 = 24291 and 2023-12-31 gives 24288;
    // the NULL date stays NULL.
    QTest::addRow("month index") << d.monthIndex("d") << "24291|24288|<null>";
    // The year index drops the month: 2024*12 = 24288 and 2023*12 = 24276.
    QTest::addRow("year index") << d.yearIndex("d") << "24288|24276|<null>";
    // Built from the ym text instead, so row 3 has a value: 202401 gives 2024*12+1 = 24289.
    QTest::addRow("bill month index") << d.billMonthIndex("ym") << "24291|24288|24289";
    QTest::addRow("left") << d.left("ym", 4) << "2024|2023|2024";
    QTest::addRow("right") << d.right("ym", 2) << "03|12|01";
    QTest::addRow("yyyymm") << d.yyyymm("d") << "202403|202312|<null>";
    // The time on row 2 is cut off, leaving 20231231.
    QTest::addRow("yyyymmdd") << d.yyyymmdd("d") << "20240307|20231231|<null>";
    QTest::addRow("ymd slash") << d.ymdSlash("d") << "2024/03/07|2023/12/31|<null>";
    QTest::addRow("concat") << d.concat({ "'['", "code", "'] '", "ym" }) << "[A1] 202403|[B2] 202312|[C3] 202401";
    QTest::addRow("len") << d.len("code") << "2|2|2";
    QTest::addRow("int to text") << d.concat({ "'#'", d.intToText("n") }) << "#12|#7|#3";
    // amt times 3 gives 31.5, 0.75 and 3; the results show no extra places.
    QTest::addRow("round money") << d.roundMoney("amt * 3") << "31.5|0.75|3";
    // Plain CASE text, not dialect output: row 2's NULL name becomes the empty text between the
    // two separators.
    QTest::addRow("null to empty") << "(Case When name Is Not Null Then name Else '' End)" << QStringLiteral("张三||50%_off");
}

void DialectTest::constructsRunOnSqlite()
{
    QFETCH(QString, expr);
    QFETCH(QString, expected);
    // ORDER BY rowid keeps the insert order the expected strings follow.
    db::Query q(db::SqlText(QStringLiteral("SELECT ") + expr + QStringLiteral(" AS v FROM bill ORDER BY rowid")), "construct",
                db::Query::Mode::ForwardOnly, m_conn);
    QStringList got;
    while (q.next())
        got << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
    QCOMPARE(got.join(QLatin1Char('|')), expected);
}

void DialectTest::sqlServerText_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    // Both editions must give the same text; the row name carries the edition so a failure shows
    // which one.
    for (const Kind k : { Kind::SqlServer2000, Kind::SqlServer2005 }) {
        const SqlDialect d(k);
        const QString ed = k == Kind::SqlServer2000 ? QStringLiteral("2000 ") : QStringLiteral("2005 ");
        QTest::addRow("%s month index", qPrintable(ed)) << d.monthIndex("ZJ_SKRQ")
                                                       << "(DATEPART(yyyy,ZJ_SKRQ)*12 + DATEPART(mm,ZJ_SKRQ))";
        // The space before the closing parenthesis belongs to the pinned text.
        QTest::addRow("%s year index", qPrintable(ed)) << d.yearIndex("ZJ_SKRQ") << "(DATEPART(yyyy,ZJ_SKRQ)*12 )";
        QTest::addRow("%s bill month", qPrintable(ed)) << d.billMonthIndex("ZJ_Cny") << "(Left(ZJ_Cny, 4) * 12 + Right(ZJ_Cny, 2))";
        QTest::addRow("%s left", qPrintable(ed)) << d.left("ZJ_CNY", 4) << "Left(ZJ_CNY, 4)";
        QTest::addRow("%s right", qPrintable(ed)) << d.right("ZJ_CNY", 2) << "Right(ZJ_CNY, 2)";
        QTest::addRow("%s yyyymm", qPrintable(ed)) << d.yyyymm("ZJ_Skrq") << "Convert(Char(6),ZJ_Skrq,112)";
        QTest::addRow("%s yyyymmdd", qPrintable(ed)) << d.yyyymmdd("WYZJ.ZJ_SKRQ") << "Convert(Char(8),WYZJ.ZJ_SKRQ,112)";
        QTest::addRow("%s ymd slash", qPrintable(ed)) << d.ymdSlash("起始日期") << "convert(char(10),起始日期,111)";
        QTest::addRow("%s concat", qPrintable(ed)) << d.concat({ "'['", "GYD_DH", "'] '" }) << "'['+GYD_DH+'] '";
        QTest::addRow("%s len", qPrintable(ed)) << d.len("GYD_DH") << "LEN(GYD_DH)";
        QTest::addRow("%s int to text", qPrintable(ed)) << d.intToText("登记ID") << "RTRIM(CAST(登记ID AS varchar(12)))";
        // On SQL Server the money expression is passed through unchanged.
        QTest::addRow("%s round money", qPrintable(ed)) << d.roundMoney("a-b") << "a-b";
        // A ] inside a name is doubled within the brackets.
        QTest::addRow("%s quote", qPrintable(ed)) << d.quoteIdent("a]b") << "[a]]b]";
        // Scratch names become bracketed # temporary tables; the empty copy uses WHERE 1 = 0 to
        // take the columns with no rows.
        QTest::addRow("%s create scratch", qPrintable(ed))
            << d.createScratchEmpty("DanJu_4711_1", "ZJ_JE,ZJ_CNY", "单据视图")
            << "select ZJ_JE,ZJ_CNY into [#DanJu_4711_1] from 单据视图 Where 1 = 0";
        QTest::addRow("%s fill scratch", qPrintable(ed))
            << d.insertIntoScratch("DanJu_4711_1", "ZJ_JE,ZJ_CNY", "单据视图")
            << "INSERT INTO [#DanJu_4711_1] select ZJ_JE,ZJ_CNY from 单据视图";
        // Dates bind as yyyymmdd text.
        QTest::addRow("%s date param", qPrintable(ed)) << d.dateParam(QDate(2024, 1, 31)).toString() << "20240131";
    }
}

void DialectTest::sqlServerText()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void DialectTest::scratchDropTexts()
{
    const SqlDialect s2000(Kind::SqlServer2000);
    const SqlDialect s2005(Kind::SqlServer2005);
    const QString sysobjects = QStringLiteral(
        "if exists (select * from tempdb.dbo.sysobjects where id = object_id(N'tempdb..[#Danju_4711_2]') and xtype = N'U') "
        "drop table [#Danju_4711_2]");
    // The 2000 edition uses the sysobjects check for both drops; 2005 uses it only when dropping
    // on close.
    QCOMPARE(s2000.dropScratchIfExists("Danju_4711_2"), sysobjects);
    QCOMPARE(s2000.dropScratchOnClose("Danju_4711_2"), sysobjects);
    QCOMPARE(s2005.dropScratchOnClose("Danju_4711_2"), sysobjects);
    QCOMPARE(s2005.dropScratchIfExists("Danju_4711_2"),
             QStringLiteral("IF  EXISTS (Select * From tempdb.sys.objects Where object_id = "
                            "OBJECT_ID(N'tempdb..[#Danju_4711_2]') AND type in (N'U')) DROP TABLE [#Danju_4711_2]"));
    // Only the exact text 2005 picks the 2005 dialect; blanks or an empty string fall back to
    // 2000.
    QCOMPARE(SqlDialect::forSqlServerEdition("2005").kind(), Kind::SqlServer2005);
    QCOMPARE(SqlDialect::forSqlServerEdition(" 2005").kind(), Kind::SqlServer2000);
    QCOMPARE(SqlDialect::forSqlServerEdition("2005 ").kind(), Kind::SqlServer2000);
    QCOMPARE(SqlDialect::forSqlServerEdition("").kind(), Kind::SqlServer2000);
    // On SQLite a scratch table lives in the temp schema, so the drop names it there.
    QCOMPARE(m_lite.dropScratchIfExists("DanJu_1"), QStringLiteral("DROP TABLE IF EXISTS temp.\"DanJu_1\""));
}

void DialectTest::scratchTablesAreConnectionLocal()
{
    const db::ScratchTable t(m_conn, QStringLiteral("DanJu_9_1"));
    // Dropping a table that does not exist succeeds.
    t.drop();
    t.create(QStringLiteral("code, amt"), QStringLiteral("bill"));
    QCOMPARE(db::scalarInt(db::SqlText("SELECT COUNT(*) FROM " + t.ref()), "count", m_conn), 0);
    // The filter is appended after the source, and its two values select rows A1 and C3.
    t.fill(QStringLiteral("code, amt"), QStringLiteral("bill"), db::SqlText(" where code in (?,?)", { "A1", "C3" }));
    QCOMPARE(db::scalarInt(db::SqlText("SELECT COUNT(*) FROM " + t.ref()), "count", m_conn), 2);
    // The copied columns keep their values and the engine's comparison rules.
    QCOMPARE(db::sumMoney(db::SqlText("SELECT Sum(amt) FROM " + t.ref() + " WHERE code > ?", { "B" }), "sum", m_conn)
                 .toString(),
             QStringLiteral("1"));

    // A second connection to the same file does not see it, and can make its own of the same name.
    db::Connection other(QStringLiteral("dialect-other"));
    db::ConnectionParams p;
    p.driver = db::DriverKind::SQLite;
    p.database = m_dir.filePath(QStringLiteral("t.sqlite"));
    QVERIFY(other.open(p));
    // The other session has no such table, so naming it fails with DbError.
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::scalarInt("SELECT COUNT(*) FROM \"DanJu_9_1\"", "count", other));
    const db::ScratchTable theirs(other, QStringLiteral("DanJu_9_1"));
    theirs.create(QStringLiteral("code"), QStringLiteral("bill"));
    theirs.dropOnClose();
    // Creating theirs left m_conn's table and its two rows untouched.
    QCOMPARE(db::scalarInt(db::SqlText("SELECT COUNT(*) FROM " + t.ref()), "count", m_conn), 2);
    // Calling dropOnClose twice must not throw.
    t.dropOnClose();
    t.dropOnClose();
}

// The trace must hold four statements in order: the drop and the create sent directly, the fill
// prepared with its value 5, and the drop on close sent directly. The refused executeDirect adds
// nothing, and bill keeps all three rows.
void DialectTest::directStatementsCarryNoValues()
{
    QList<db::SentStatement> trace;
    m_conn.setTrace(&trace);
    const db::ScratchTable t(m_conn, QStringLiteral("DanJu_9_2"));
    t.drop();
    t.create(QStringLiteral("code"), QStringLiteral("bill"));
    t.fill(QStringLiteral("code"), QStringLiteral("bill"), db::SqlText(" where n > ?", { 5 }));
    // A statement with values is refused before anything reaches the engine.
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::executeDirect(db::SqlText("DELETE FROM bill WHERE n > ?", { 0 }), "x", m_conn));
    t.dropOnClose();
    // Cleared before trace goes out of scope, and so that the count below is not recorded.
    m_conn.setTrace(nullptr);
    using Path = db::SentStatement::Path;
    QCOMPARE(trace.size(), 4);
    QCOMPARE(trace[0].path, Path::Direct);
    // The create is sent exactly as the dialect builds it, with no values.
    QCOMPARE(trace[1], (db::SentStatement { Path::Direct, m_lite.createScratchEmpty("DanJu_9_2", "code", "bill"), {} }));
    QCOMPARE(trace[2].path, Path::Prepared);
    QCOMPARE(trace[2].params, QVariantList({ 5 }));
    QCOMPARE(trace[3].path, Path::Direct);
    QCOMPARE(db::scalarInt("SELECT COUNT(*) FROM bill", "count", m_conn), 3);
}

void DialectTest::likeEscapesWildcards()
{
    // The term is wrapped in % and each % or _ in it is escaped with a backslash, so only row 3's
    // literal %_ matches.
    const db::SqlText like = m_lite.likeContains("name", "%_");
    QCOMPARE(like.params.value(0).toString(), QStringLiteral("%\\%\\_%"));
    QCOMPARE(db::scalarInt(db::SqlText("SELECT COUNT(*) FROM bill WHERE ") + like, "like", m_conn), 1);
    QCOMPARE(db::scalarInt(db::SqlText("SELECT COUNT(*) FROM bill WHERE ") + m_lite.likeContains("name", "张"), "like", m_conn), 1);
    QCOMPARE(db::scalarInt(db::SqlText("SELECT COUNT(*) FROM bill WHERE ") + m_lite.likeContains("name", "x%"), "like", m_conn), 0);
    // On SQL Server brackets are escaped as well.
    QCOMPARE(SqlDialect(Kind::SqlServer2000).likeContains("A.姓名", "[a]").params.value(0).toString(),
             QStringLiteral("%\\[a\\]%"));
}

void DialectTest::queryHelpers()
{
    // An IN list binds one placeholder per value; a quote in a value is data, not SQL.
    const db::SqlText in = db::inList({ "A1", "x' or 1=1 --", "C3" });
    QCOMPARE(in.sql, QStringLiteral("(?,?,?)"));
    // Only A1 and C3 exist; the quoted string matches no code.
    QCOMPARE(db::scalarInt(db::SqlText("SELECT COUNT(*) FROM bill WHERE code IN ") + in, "in", m_conn), 2);

    // An empty sum is 0; sums come back as exact amounts.
    QCOMPARE(db::sumMoney("SELECT Sum(amt) AS JE FROM bill WHERE code = 'none'", "sum", m_conn).raw(), 0);
    // 10.5 + 0.25 + 1 = 11.75, kept exact.
    QCOMPARE(db::sumMoney("SELECT Sum(amt) AS JE FROM bill", "sum", m_conn).toString(), QStringLiteral("11.75"));

    // Field lookup in any letter case, NULL read as empty text.
    db::Query q("SELECT Sum(amt) AS JE, max(name) AS 名称, NULL AS x FROM bill", "read", db::Query::Mode::ForwardOnly, m_conn);
    QVERIFY(q.next());
    QCOMPARE(q.money("Je").toString(), QStringLiteral("11.75"));
    QCOMPARE(q.text("名称"), QStringLiteral("张三"));
    // Field lookup ignores letter case, and a NULL field reads as empty text while isNull still
    // reports it.
    QCOMPARE(q.text("X"), QString());
    QVERIFY(q.isNull("x"));
    // Asking for a field the query lacks throws DbError.
    QVERIFY_THROWS_EXCEPTION(db::DbError, q.value("missing"));

    db::Query b("SELECT code FROM bill ORDER BY code", "buffered", db::Query::Mode::Buffered, m_conn);
    // A buffered query knows its row count before the first next().
    QCOMPARE(b.recordCount(), 3);
    QStringList codes;
    while (b.next())
        codes << b.text("CODE");
    QCOMPARE(codes, QStringList({ "A1", "B2", "C3" }));
    // Rows with n of 12 and 7 pass; 3 does not.
    QCOMPARE(db::countRows(db::SqlText("SELECT code FROM bill WHERE n > ?", { 5 }), "count", m_conn), 2);

    // A text with no value binds as the empty text, so it matches '' rather than nothing.
    QCOMPARE(db::scalarInt(db::SqlText("SELECT COUNT(*) FROM bill WHERE ? = ''", { QString() }), "null text", m_conn), 3);

    // Dates bound as text compare with stored ISO dates, midnight cut-off included.
    QCOMPARE(db::scalarInt(db::SqlText("SELECT COUNT(*) FROM bill WHERE d > ?", { m_lite.dateParam(QDate(2023, 12, 31)) }),
                           "date", m_conn),
             2);
}

void DialectTest::failuresCarryContext()
{
    try {
        // The error keeps the context given here and prefixes its description with it and a colon,
        // besides the driver's own text.
        db::execute("SELEC nonsense", "读取管理处", m_conn);
        QFAIL("no error");
    } catch (const db::DbError &e) {
        QCOMPARE(e.context(), QStringLiteral("读取管理处"));
        QVERIFY(e.description().startsWith(QStringLiteral("读取管理处: ")));
        QVERIFY(!e.driverText().isEmpty());
    }
    db::Connection closed(QStringLiteral("never-opened"));
    // Running a statement on a connection that was never opened throws too.
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::execute("SELECT 1", "closed", closed));
}

void DialectTest::transactionRollsBackUnlessCommitted()
{
    db::execute("CREATE TABLE rec (v INTEGER)", "setup", m_conn);
    try {
        // Step 2 names a missing table and throws; the transaction is left without commit, so step
        // 1's row must be gone afterwards.
        db::Transaction t(m_conn);
        db::execute("INSERT INTO rec VALUES (1)", "step 1", m_conn);
        db::execute("INSERT INTO nowhere VALUES (2)", "step 2", m_conn);
        t.commit();
    } catch (const db::DbError &) {
    }
    QCOMPARE(db::scalarInt("SELECT COUNT(*) FROM rec", "count", m_conn), 0);
    {
        db::Transaction t(m_conn);
        db::execute("INSERT INTO rec VALUES (1)", "step 1", m_conn);
        t.commit();
    }
    QCOMPARE(db::scalarInt("SELECT COUNT(*) FROM rec", "count", m_conn), 1);
}

void DialectTest::writingTransactionTakesTheLockWithABoundedWait()
{
    db::execute("CREATE TABLE held (v INTEGER)", "setup", m_conn);
    db::Connection other(QStringLiteral("dialect-other"));
    db::ConnectionParams p;
    p.driver = db::DriverKind::SQLite;
    p.database = m_conn.database().databaseName();
    QVERIFY(other.open(p));
    // The connection's own lock wait is 30000 ms, and busy_timeout reports the wait in force.
    const int ownWait = m_conn.lockWait();
    QCOMPARE(ownWait, 30000);
    auto busyTimeout = [this] { return db::scalarInt("PRAGMA busy_timeout", "wait", m_conn); };

    // Another session writes: the transaction gives up after its own short wait, not the connection's.
    QSqlQuery hold(other.database());
    // The other session takes the write lock and holds it with an insert.
    QVERIFY(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QVERIFY(hold.exec(QStringLiteral("INSERT INTO held VALUES (1)")));
    try {
        // Beginning a transaction with a 50 ms wait must fail with a lock conflict rather than
        // wait the connection's 30 s.
        db::Transaction t(m_conn, std::chrono::milliseconds(50));
        QFAIL("the write lock was taken while another session held it");
    } catch (const db::DbError &e) {
        QVERIFY2(m_lite.isLockConflict(e), qPrintable(e.description()));
    }
    // The failed start must still restore the connection's own wait.
    QCOMPARE(busyTimeout(), qint64(ownWait));
    QVERIFY(hold.exec(QStringLiteral("ROLLBACK")));

    // Holding the lock from its start: another writer cannot begin until it ends.
    {
        db::Transaction t(m_conn, std::chrono::milliseconds(50));
        // The transaction's wait is in force only while it lasts.
        QCOMPARE(busyTimeout(), 50);
        // With no wait of its own, the other session fails at once, proving m_conn took the write
        // lock when the transaction began.
        QVERIFY(hold.exec(QStringLiteral("PRAGMA busy_timeout = 0")));
        QVERIFY(!hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
        db::execute("INSERT INTO held VALUES (2)", "write", m_conn);
        t.commit();
    }
    // After commit the own wait is back and the other session can begin writing.
    QCOMPARE(busyTimeout(), qint64(ownWait));
    QVERIFY(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QVERIFY(hold.exec(QStringLiteral("ROLLBACK")));
    hold.finish();
    // Only the row inserted inside the committed transaction remains; the held session's insert
    // was rolled back.
    QCOMPARE(db::scalarInt("SELECT COUNT(*) FROM held", "count", m_conn), 1);
}

void DialectTest::lockWaitOnSqlServer()
{
    using Path = db::SentStatement::Path;
    const SqlDialect s2000(Kind::SqlServer2000);
    // -1 restores the server's own unlimited wait; SQL Server needs no statement to begin writing,
    // SQLite begins with BEGIN IMMEDIATE.
    QCOMPARE(s2000.setLockWait(2500), QStringLiteral("SET LOCK_TIMEOUT 2500"));
    QCOMPARE(s2000.setLockWait(-1), QStringLiteral("SET LOCK_TIMEOUT -1"));
    QCOMPARE(s2000.beginWriting(), QString());
    QCOMPARE(m_lite.beginWriting(), QStringLiteral("BEGIN IMMEDIATE"));

    // A session setting: sent as it stands, and the server's own wait (none) comes back at the end.
    db::Connection traced(QStringLiteral("dialect-trace"));
    QString traceError;
    // A 2000-dialect connection opened only to record what it would send.
    QVERIFY2(traced.openTraceOnly(s2000, &traceError), qPrintable(traceError));
    QList<db::SentStatement> trace;
    traced.setTrace(&trace);
    {
        db::Transaction t(traced, std::chrono::milliseconds(2500));
        t.commit();
    }
    // The transaction sends just the wait setting at its start and the -1 reset at its end.
    QCOMPARE(trace,
        (QList<db::SentStatement> {
            { Path::Direct, "SET LOCK_TIMEOUT 2500", {} }, { Path::Direct, "SET LOCK_TIMEOUT -1", {} } }));

    // Builds an error whose main code is the first in the list and which carries the whole list.
    auto failing = [](QList<int> codes) { return db::DbError(codes.value(0), "保存", "driver", codes); };
    QVERIFY(s2000.isLockConflict(failing({ 1222 })));
    QVERIFY(s2000.isLockConflict(failing({ 1205 })));
    // A matching code counts even when it is not the first.
    QVERIFY(s2000.isLockConflict(failing({ 3621, 1222 })));
    QVERIFY(!s2000.isLockConflict(failing({ 2627 })));
    QVERIFY(!s2000.isLockConflict(failing({ 5 })));
    // Each dialect accepts only its own codes, and an empty list is never a lock conflict.
    QVERIFY(m_lite.isLockConflict(failing({ 5 })));
    QVERIFY(m_lite.isLockConflict(failing({ 6 })));
    QVERIFY(!m_lite.isLockConflict(failing({ 1222 })));
    QVERIFY(!m_lite.isLockConflict(failing({})));
}

namespace {
// Counts hook calls; only this thread touches it, since the hook is skipped elsewhere.
int g_steps = 0;
void countStep() { ++g_steps; }
} // namespace

void DialectTest::programStepBeforeEachStatementOnTheGuiThreadOnly()
{
    // What the program installs there touches widgets: statements of another thread go without it.
    g_steps = 0;
    db::setBeforeStatement(&countStep);
    // The guard removes the hook even if a check below fails and returns early.
    const auto uninstall = qScopeGuard([] { db::setBeforeStatement(nullptr); });
    {
        // Preparing and running the query counts once, as do the execute and executeDirect below:
        // three in all.
        db::Query q(db::SqlText("SELECT code FROM bill WHERE n > ?", { 0 }), "read", db::Query::Mode::ForwardOnly, m_conn);
    }
    db::execute("UPDATE bill SET n = n WHERE code = 'A1'", "write", m_conn);
    db::executeDirect("SELECT 1", "direct", m_conn);
    QCOMPARE(g_steps, 3);

    bool sent = false;
    // A statement on another thread needs its own connection, and must not call the hook.
    QThread *worker = QThread::create([&] {
        db::Connection own(QStringLiteral("dialect-worker"));
        db::ConnectionParams p;
        p.driver = db::DriverKind::SQLite;
        p.database = m_dir.filePath(QStringLiteral("t.sqlite"));
        if (own.open(p))
            sent = db::scalarInt("SELECT COUNT(*) FROM bill", "count", own) == 3;
    });
    worker->start();
    worker->wait();
    delete worker;
    // sent proves the worker really ran its statement, so the unchanged count means the hook was
    // skipped, not that nothing ran.
    QVERIFY(sent);
    QCOMPARE(g_steps, 3);
}

QTEST_GUILESS_MAIN(DialectTest)
#include "tst_dialect.moc"
