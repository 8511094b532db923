/*
 * Checks how the program reaches its database: reading connection settings from the DBConfig
 * group, opening the shared connection through shell::Connect, drawing a run token on each
 * opening, and building ODBC connection strings whose values cannot add attributes. initTestCase
 * points user-scope INI settings at a temporary directory and builds demo.sqlite once. init
 * deletes the settings file and closes the shared connection before every test, so each test
 * starts bare and writes only the settings it needs. Message boxes are checked through the calls a
 * MsgBoxRecorder collects.
 */
#include "Prerequisite.h"
#include "platform/core/AppSettings.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/Query.h"
#include "platform/db/basDBUtility.h"
#include "platform/ui/MsgBox.h"
#include "shell/Connect.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The tests write Driver, DBname and Edition under this group and expect Connect to pick them up
// from it.
const QString Group = QStringLiteral("DBConfig");

// A database file holding one table m with one row, the marker.
void makeDatabase(const QString &file, const QString &marker)
{
    QFile empty(file); // an empty file is an empty database
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // The empty file has to exist first: opening a missing SQLite file fails rather than creating
    // one, as failedOpeningKeepsTheToken checks.
    db::ConnectionParams p;
    p.driver = db::DriverKind::SQLite;
    p.database = file;
    db::Connection c(QStringLiteral("make"));
    // A QVERIFY here returns only from this helper, so a failure is recorded and the calling slot
    // carries on.
    QVERIFY(c.open(p));
    db::execute("CREATE TABLE m (v TEXT)", "make", c);
    // The marker is bound as a value, so any text, quotes included, is stored as it stands.
    db::execute(db::SqlText("INSERT INTO m VALUES (?)", { marker }), "make", c);
}

} // namespace

// Slots run in declaration order, each after init; m_dir holds the settings, demo.sqlite and any
// other database a test makes, and is removed with the object.
class ConnectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void absentSettingsFailWithTheMessage();
    void editionIsReadExactly_data();
    void editionIsReadExactly();
    void tokenIsDrawnOnEachOpening();
    void failedOpeningKeepsTheToken();
    void valuesCannotAlterTheConnectionString();
    void odbcPathRunsQueries();
    void passwordNeverInErrors();

private:
    void writeSqliteSettings(const QString &file);
    QTemporaryDir m_dir;
};

void ConnectionTest::initTestCase()
{
    // Redirects user-scope INI settings into m_dir/config, so the settings the tests write land in
    // the temporary directory.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("config")));
    makeDatabase(m_dir.filePath(QStringLiteral("demo.sqlite")), QStringLiteral("demo"));
}

void ConnectionTest::init()
{
    // Removing a settings file that is not there is harmless, so this works before the first test
    // too.
    QFile::remove(plat::AppSettings::fileName());
    db::DbConnection().close();
}

void ConnectionTest::writeSqliteSettings(const QString &file)
{
    plat::AppSettings::setText(Group, QStringLiteral("Driver"), QStringLiteral("SQLite"));
    plat::AppSettings::setText(Group, QStringLiteral("DBname"), file);
}

void ConnectionTest::absentSettingsFailWithTheMessage()
{
    // With no settings at all, read falls back to edition 2000, empty server and database, and the
    // ODBC driver.
    const db::ConnectionSettings s = db::ConnectionSettings::read();
    QCOMPARE(s.edition, QStringLiteral("2000"));
    QCOMPARE(s.server, QString());
    QCOMPARE(s.database, QString());
    QCOMPARE(s.driver, db::DriverKind::Odbc);

    plat::MsgBoxRecorder boxes;
    // Connect must then fail, show exactly one information box with the fixed failure text and
    // title, and leave the shared connection closed.
    QVERIFY(!shell::Connect());
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls()[0].text, QStringLiteral("数据库连接失败!"));
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("连接提示"));
    QCOMPARE(boxes.calls()[0].style, plat::mb::Information);
    QVERIFY(!db::DbConnection().isOpen());
}

void ConnectionTest::editionIsReadExactly_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("is2005");
    QTest::addRow("2005") << "2005" << true;
    QTest::addRow("leading blank") << " 2005" << false;
    QTest::addRow("trailing blank") << "2005 " << false;
    QTest::addRow("2000") << "2000" << false;
    QTest::addRow("prefix") << "v2005" << false;
}

// Only the exact text 2005 selects the 2005 dialect: a blank on either side, a prefix or 2000 do
// not, and DbEdition hands back the stored text unchanged. The SQLite settings let Connect succeed
// whatever the edition, with no message box.
void ConnectionTest::editionIsReadExactly()
{
    QFETCH(QString, setting);
    QFETCH(bool, is2005);
    writeSqliteSettings(m_dir.filePath(QStringLiteral("demo.sqlite")));
    plat::AppSettings::setText(Group, QStringLiteral("Edition"), setting);
    plat::MsgBoxRecorder boxes;
    QVERIFY(shell::Connect());
    QCOMPARE(db::DbEdition(), setting);
    QCOMPARE(db::SqlDialect::forSqlServerEdition(db::DbEdition()).kind() == db::SqlDialect::Kind::SqlServer2005, is2005);
    QVERIFY(boxes.calls().isEmpty());
}

void ConnectionTest::tokenIsDrawnOnEachOpening()
{
    writeSqliteSettings(m_dir.filePath(QStringLiteral("demo.sqlite")));
    // An underscore then a number of one to six digits with no leading zero.
    const QRegularExpression shape(QStringLiteral("^_[1-9][0-9]{0,5}$"));
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        QVERIFY(shell::Connect());
        QVERIFY(shape.match(db::RunToken()).hasMatch());
        seen.insert(db::RunToken());
    }
    // Twenty openings must give at least two distinct tokens; one value repeated every time would
    // mean the token is not drawn anew.
    QVERIFY(seen.size() > 1); // drawn anew, not fixed
    for (int i = 0; i < 5000; ++i) {
        // mid(1) drops the underscore; every direct draw must fall within 1 to 100000, which fits
        // the shape checked above.
        const int n = db::drawRunToken().mid(1).toInt();
        QVERIFY(n >= 1 && n <= 100000);
    }
    // The two-argument scalarInt reads through the connection Connect opened, here demo.sqlite
    // with its one row.
    QCOMPARE(db::scalarInt("SELECT COUNT(*) FROM m", "count"), 1);
}

void ConnectionTest::failedOpeningKeepsTheToken()
{
    writeSqliteSettings(m_dir.filePath(QStringLiteral("demo.sqlite")));
    QVERIFY(shell::Connect());
    const QString token = db::RunToken();
    // A missing database file fails rather than creating an empty database.
    const QString missing = m_dir.filePath(QStringLiteral("missing.sqlite"));
    writeSqliteSettings(missing);
    plat::MsgBoxRecorder boxes;
    QVERIFY(!shell::Connect());
    QCOMPARE(boxes.texts(), QStringList { QStringLiteral("数据库连接失败!") });
    // A failed opening keeps the token of the last good one, closes the shared connection and
    // shows only the failure text.
    QCOMPARE(db::RunToken(), token);
    QVERIFY(!db::DbConnection().isOpen());
    QVERIFY(!QFile::exists(missing));
}

// Values holding ;, { or } or a leading blank are wrapped in braces, each } doubled, so
// srv;DATABASE=master stays one SERVER value; a plain value such as co'db is written bare. With no
// ODBC driver set, the expected text names FreeTDS.
void ConnectionTest::valuesCannotAlterTheConnectionString()
{
    db::ConnectionParams p;
    p.server = QStringLiteral("srv;DATABASE=master");
    p.database = QStringLiteral("co'db}");
    p.user = QStringLiteral("sa{");
    p.password = QStringLiteral("p;w}d");
    QCOMPARE(db::Connection::odbcConnectionString(p),
             QStringLiteral("DRIVER=FreeTDS;SERVER={srv;DATABASE=master};DATABASE={co'db}}};UID={sa{};PWD={p;w}}d};"));
    p.database = QStringLiteral("co'db");
    p.password = QStringLiteral(" pw");
    QCOMPARE(db::Connection::odbcConnectionString(p),
             QStringLiteral("DRIVER=FreeTDS;SERVER={srv;DATABASE=master};DATABASE=co'db;UID={sa{};PWD={ pw};"));
}

void ConnectionTest::odbcPathRunsQueries()
{
    // Skipped where the SQLite ODBC driver is absent; the apostrophe in the file name checks that
    // the database value passes through the connection string.
    ORV_REQUIRE_PREREQUISITE(orvHaveOdbcSqlite(), "the SQLite ODBC driver (libsqliteodbc)");
    const QString file = m_dir.filePath(QStringLiteral("odbc's.sqlite"));
    makeDatabase(file, QStringLiteral("odbc"));
    db::ConnectionParams p;
    p.driver = db::DriverKind::Odbc;
    p.odbcDriver = QStringLiteral("SQLite3");
    p.database = file;
    db::Connection c(QStringLiteral("odbc"));
    QString error;
    QVERIFY2(c.open(p, &error), qPrintable(error));
    // An ODBC connection given no edition gets the SQL Server 2000 dialect.
    QCOMPARE(c.dialect().kind(), db::SqlDialect::Kind::SqlServer2000);
    // Both IN values are bound to inList's placeholders, so the quoted text is compared as data
    // and only the odbc row comes back; looking up 'V' shows field names match in any letter case.
    db::Query q(db::SqlText("SELECT v FROM m WHERE v IN " + db::inList({ "odbc", "x' or 1=1 --" }).sql,
                            { "odbc", "x' or 1=1 --" }),
                "odbc read", db::Query::Mode::ForwardOnly, c);
    QVERIFY(q.next());
    QCOMPARE(q.text("V"), QStringLiteral("odbc"));
    QVERIFY(!q.next());
    QCOMPARE(db::sumMoney("SELECT Sum(1.25) AS JE FROM m", "odbc sum", c).toString(), QStringLiteral("1.25"));

    // A table made by a direct statement serves the bound statements after it, as scratch tables do.
    db::executeDirect("CREATE TEMP TABLE t AS SELECT v FROM m WHERE 1 = 0", "odbc create", c);
    db::execute(db::SqlText("INSERT INTO t SELECT v FROM m WHERE v = ?", { "odbc" }), "odbc fill", c);
    QCOMPARE(db::scalarInt("SELECT COUNT(*) FROM t", "odbc count", c), 1);
    db::executeDirect("DROP TABLE t", "odbc drop", c);

    // A ";" in a value cannot smuggle in another attribute: the braced value names no database
    // this driver opens, so the opening fails instead of reaching another file.
    const QString other = m_dir.filePath(QStringLiteral("other.sqlite"));
    makeDatabase(other, QStringLiteral("other"));
    p.database = file + QStringLiteral(";DATABASE=") + other;
    db::Connection smuggled(QStringLiteral("smuggled"));
    // Either outcome passes, as long as a connection that does open never reads the marker of
    // other.sqlite.
    if (smuggled.open(p)) {
        db::Query s(db::SqlText("SELECT v FROM m"), "smuggled read", db::Query::Mode::ForwardOnly, smuggled);
        QVERIFY(!s.next() || s.text("v") != QStringLiteral("other"));
    }
}

// An unknown driver name forces the opening to fail; the error must still say something, yet never
// contain the password.
void ConnectionTest::passwordNeverInErrors()
{
    db::ConnectionParams p;
    p.driver = db::DriverKind::Odbc;
    p.odbcDriver = QStringLiteral("NoSuchDriverHere");
    p.user = QStringLiteral("sa");
    p.password = QStringLiteral("Secret-Pw-77");
    db::Connection c(QStringLiteral("bad"));
    QString error;
    QVERIFY(!c.open(p, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY2(!error.contains(QStringLiteral("Secret-Pw-77")), qPrintable(error));
}

QTEST_MAIN(ConnectionTest)
#include "tst_connection.moc"
