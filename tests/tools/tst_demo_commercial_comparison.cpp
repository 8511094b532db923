/*
 * Tests the commercial comparison window and the demo generator behind it. They pin which offices
 * each login sees and how the captions of year runs relate to one another, at a fixed day and on
 * the day of the run. They also check that --commercial adds "S" offices without changing any row
 * of the plain demo, that the option is parsed as expected, and that the larger estate holds the
 * data the monthly report needs. Each test function opens a demo through m_demo, then opens a
 * window through open(). The session login and the special right are set before the window is
 * built. cleanup deletes the window and closes the demo after every test function.
 */
#include "ComparisonDemoRun.h"
#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "DemoGenerator.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "reports/collection_rate/Frm商用物业收缴率横向比.h"
#include "services/SpecialPermission.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSet>
#include <QTest>

// What the demo database shows in the commercial comparison window, for the generator's default
// seed on a fixed day and on the day the test runs (scripts/run dates the demo from today).
class DemoCommercialComparisonTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pins_data();
    void pins();
    void largerEstate();
    void largerEstateForTheMonthlyReport();
    void commercialOption();

private:
    // The department and post codes that open() writes into db::CurrentLogin before it builds the
    // window.
    struct Login
    {
        QString department;
        QString post;
    };
    // Sets the login, recomputes the special right from it, then creates and shows a window
    // tracked by m_window.
    Frm商用物业收缴率横向比 *open(const Login &login);
    // Ticks every office and the given item nodes (every node when empty), runs the period and
    // returns the current and arrears captions by office.
    QList<QStringList> run(
        Frm商用物业收缴率横向比 *w, bool yearMode, const QString &period, const QStringList &items = {});

    DemoDatabase m_demo;
    // A QPointer, so a window already deleted inside a test reads as null, and deleting it again
    // in cleanup deletes nullptr, which does nothing.
    QPointer<Frm商用物业收缴率横向比> m_window;
};

namespace {
// Collects the office codes in tree order, from node 1 to count(). The first character of each
// node key is dropped, and the rest is the code the tests compare.
QStringList offices(QWidget *w)
{
    auto *tree = control<plat::CheckTree>(w, "TreeView1");
    QStringList codes;
    for (int i = 1; i <= tree->count(); ++i)
        codes << tree->node(i).key().mid(1);
    return codes;
}
} // namespace

void DemoCommercialComparisonTest::initTestCase()
{
    QVERIFY(m_demo.isValid());
}

void DemoCommercialComparisonTest::cleanup()
{
    delete m_window.data();
    DemoDatabase::close();
}

Frm商用物业收缴率横向比 *DemoCommercialComparisonTest::open(const Login &login)
{
    db::CurrentLogin().DepartmentCode = login.department;
    db::CurrentLogin().PostCode = login.post;
    // Computed from the login set on the two lines above, so it must come after them.
    db::CommercialSpecialRight() = HasSpecialPermission(QStringLiteral("商用项目管理"), true);
    m_window = new Frm商用物业收缴率横向比;
    m_window->show();
    return m_window;
}

QList<QStringList> DemoCommercialComparisonTest::run(
    Frm商用物业收缴率横向比 *w, bool yearMode, const QString &period, const QStringList &items)
{
    auto *chargeTree = control<plat::CheckTree>(w, "TreeView2");
    for (int i = 1; i <= chargeTree->count(); ++i)
        chargeTree->node(i).setChecked(items.isEmpty() || items.contains(chargeTree->node(i).key().mid(1)));
    return runEveryOffice(w, yearMode, period);
}

void DemoCommercialComparisonTest::pins_data()
{
    QTest::addColumn<QDate>("today");
    // A fixed day gives results that repeat from run to run. The "today" row checks the same
    // relations on a demo dated from the current day.
    QTest::addRow("2024-05-15") << QDate(2024, 5, 15);
    QTest::addRow("today") << QDate::currentDate();
}

void DemoCommercialComparisonTest::pins()
{
    QFETCH(QDate, today);
    QVERIFY(m_demo.openForDay(today));

    // G11 (写字楼主管) sees 22 alone.
    QCOMPARE(offices(open({ "0302", "G11" })), QStringList({ "22" }));
    // Leaves m_window null; the next open() replaces it.
    delete m_window.data();
    // 1002/G09 holds the special right: every commercial office, 23 included.
    Frm商用物业收缴率横向比 *w = open({ "03", "G09" });
    QVERIFY(db::CommercialSpecialRight());
    QCOMPARE(offices(w), QStringList({ "21", "22", "23" }));
    QCOMPARE(control<plat::CheckTree>(w, "TreeView2")->count(), 11);

    const int Y = today.year();
    const QString lastYear = QString::number(Y - 1);
    // Year Y−1, every item: three different pairs, every caption filled.
    const QList<QStringList> year = run(w, true, lastYear);
    QStringList pairs;
    // One "current/arrears" string for each of the three offices. A set of size 3 means no two
    // offices share both captions.
    for (int k = 0; k < 3; ++k)
        pairs << year[0][k] + QLatin1Char('/') + year[1][k];
    QCOMPARE(QSet<QString>(pairs.begin(), pairs.end()).size(), 3);
    QVERIFY2(!year[0].contains(QString()) && !year[1].contains(QString()), qPrintable(pairs.join(' ')));
    // 21 and 22 carry arrears at January of Y−1 and of Y, at rates apart.
    QVERIFY(year[1][0] != year[1][1]);
    const QList<QStringList> thisYear = run(w, true, QString::number(Y));
    QVERIFY(!thisYear[1][0].isEmpty() && !thisYear[1][1].isEmpty());
    // 23 bills nothing in the current year.
    QCOMPARE(thisYear[0][2], QString());
    // 物业服务 alone (01 and 02) compares otherwise than 租赁 (11) for 21.
    const QList<QStringList> services = run(w, true, lastYear, { "01", "02" });
    const QList<QStringList> rent = run(w, true, lastYear, { "11" });
    // Joining both captions makes the comparison fail only when the current and the arrears
    // captions are both the same for the two item sets.
    QVERIFY(services[0][0] + services[1][0] != rent[0][0] + rent[1][0]);
}

void DemoCommercialComparisonTest::largerEstate()
{
    // --commercial adds offices of its own; the rows without it stay the same.
    demodb::DemoOptions options;
    options.out = m_demo.filePath(QStringLiteral("demo-commercial.sqlite"));
    options.today = QDate(2024, 5, 15);
    options.commercial = 1;
    QVERIFY(m_demo.openDated(options));
    const qint64 bills = db::scalarInt(
        db::SqlText("SELECT count(*) FROM 商用_单据视图 WHERE 管理处 LIKE 'S%'"), QStringLiteral("bills"));
    QVERIFY2(bills >= 95000 && bills <= 110000, qPrintable(QString::number(bills)));
    Frm商用物业收缴率横向比 *w = open({ "03", "G09" });
    const QStringList listed = offices(w);
    QCOMPARE(listed.mid(0, 3), QStringList({ "21", "22", "23" }));
    // The added offices are listed after the three regular ones.
    QVERIFY(listed.size() > 3 && listed[3].startsWith(QLatin1Char('S')));
    delete m_window.data();
    db::DbConnection().close();

    // Every row of the same demo without the option is there unchanged.
    demodb::DemoOptions plain = options;
    plain.out = m_demo.filePath(QStringLiteral("demo-plain.sqlite"));
    plain.commercial = 0;
    // Same seed and day as the commercial demo; only the output path and the commercial count
    // differ, so its rows can be compared with the commercial demo one by one.
    demodb::DemoGenerator(plain).run();
    {
        // A separately named connection leaves the application's default connection alone. The
        // block scope destroys both and q before removeDatabase, which expects the connection to
        // be out of use.
        QSqlDatabase both = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("both"));
        both.setDatabaseName(options.out);
        QVERIFY(both.open());
        QSqlQuery q(both);
        QVERIFY(q.exec(QStringLiteral("ATTACH DATABASE '%1' AS plain").arg(plain.out)));
        // sqlite_sequence is left out because its autoincrement counters depend on how many rows
        // each table received.
        QVERIFY(q.exec(
            QStringLiteral("SELECT name FROM plain.sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence'")));
        QStringList tables;
        while (q.next())
            tables << q.value(0).toString();
        // Guards against an empty table list, which would make the loop below pass without
        // checking anything.
        QVERIFY(tables.contains(QStringLiteral("WYZJ")));
        for (const QString &table : tables) {
            // EXCEPT yields the plain rows missing from the commercial demo. A count of 0 means
            // every plain row is present there unchanged. Rows that only the option adds are not
            // checked.
            QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM (SELECT * FROM plain.\"%1\" EXCEPT SELECT * FROM "
                                          "main.\"%1\")")
                               .arg(table)));
            QVERIFY(q.next());
            QVERIFY2(q.value(0).toInt() == 0, qPrintable(table));
        }
        q.finish();
        both.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("both"));
}

void DemoCommercialComparisonTest::commercialOption()
{
    QString error;
    // --scale 2 sets the office count; --commercial must leave it equal to what scaled(2) gives.
    const auto options = demodb::DemoOptions::parse({ "--out", "a", "--scale", "2", "--commercial", "3" }, &error);
    QVERIFY2(options, qPrintable(error));
    QCOMPARE(options->commercial, 3);
    QCOMPARE(options->offices, demodb::DemoOptions::scaled(2).offices);
    QVERIFY(!demodb::DemoOptions::parse({ "--out", "a", "--commercial", "23" }, &error));
    // The accepted range is 0 to 22, so 23 is rejected with this exact message.
    QCOMPARE(error, QStringLiteral("--commercial needs a whole number from 0 to 22, not \"23\""));
    QVERIFY(demodb::DemoOptions::parse({ "--out", "a" }, &error)->commercial == 0);
}

void DemoCommercialComparisonTest::largerEstateForTheMonthlyReport()
{
    // The larger estate also has street blocks, owner accounts, opening balances with receipts and
    // parking of renters and owners, every amount with two decimals at most.
    demodb::DemoOptions options;
    options.out = m_demo.filePath(QStringLiteral("demo-commercial-monthly.sqlite"));
    // A June day, so the '202406' filters below match the report month.
    options.today = QDate(2024, 6, 15);
    options.commercial = 1;
    QVERIFY(m_demo.openDated(options));
    // Each query yields either a count or a comparison that SQLite returns as 1 or 0, and the
    // check needs a result above 0. For "two decimals", the sum of amounts that are not whole
    // cents must be 0, which makes the comparison 1.
    const char *const checks[][2] = {
        { "blocks", "SELECT count(*) FROM YWH WHERE GYD_DH LIKE 'S%'" },
        { "a building in two blocks",
            "SELECT count(*) FROM (SELECT L_ID FROM YWH_FW JOIN YWH ON YWH.YWH_ID = YWH_FW.YWH_ID"
            " WHERE GYD_DH LIKE 'S%' GROUP BY L_ID HAVING count(*) > 1)" },
        { "owner accounts of every unit",
            "SELECT count(*) = (SELECT count(*) FROM 室表 JOIN 楼表 ON 楼表.L_ID = 室表.L_ID WHERE 管理处 LIKE 'S%')"
            " FROM 业主表 JOIN 室表 ON 室表.S_ID = 业主表.S_ID JOIN 楼表 ON 楼表.L_ID = 室表.L_ID"
            " WHERE 管理处 LIKE 'S%'" },
        { "balances collected in the report month",
            "SELECT count(*) FROM WYSZ JOIN WYZQ ON WYZQ.QC_ID = WYSZ.QC_ID JOIN 业主表 ON 业主表.ZH_ID = WYZQ.ZH_ID"
            " JOIN 室表 ON 室表.S_ID = 业主表.S_ID JOIN 楼表 ON 楼表.L_ID = 室表.L_ID"
            " WHERE 管理处 LIKE 'S%' AND strftime('%Y%m', SZ_SZRQ) = '202406'" },
        { "renters' parking bills of the month",
            "SELECT count(*) FROM WYZJ JOIN 车位申请登记表 r ON r.登记ID = WYZJ.DJ_ID"
            " WHERE r.管理处 LIKE 'S%' AND ZJ_CNY = '202406'" },
        { "owners' parking bills of the month",
            "SELECT count(*) FROM WYZJ JOIN 车位产权 p ON p.ID = WYZJ.CW_ID JOIN 车位说明表 s ON s.ID = p.车位ID"
            " WHERE s.管理处 LIKE 'S%' AND ZJ_CNY = '202406'" },
        { "two decimals",
            "SELECT (SELECT count(*) FROM WYZJ WHERE abs(ZJ_JE * 100 - round(ZJ_JE * 100)) > 0.000001)"
            " + (SELECT count(*) FROM WYZQ WHERE abs(QC_yszj * 100 - round(QC_yszj * 100)) > 0.000001)"
            " + (SELECT count(*) FROM WYSZ WHERE abs(SZ_je * 100 - round(SZ_je * 100)) > 0.000001) = 0" },
    };
    for (const auto &check : checks)
        QVERIFY2(db::scalarInt(db::SqlText(QString::fromUtf8(check[1])), QStringLiteral("check")) > 0, check[0]);
    db::DbConnection().close();
}

QTEST_MAIN(DemoCommercialComparisonTest)
#include "tst_demo_commercial_comparison.moc"
