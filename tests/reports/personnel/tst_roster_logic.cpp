/*
 * Pins the personnel roster logic without a database: the status text for an employee's current
 * contract, judged against a fixed day, and the SQL text and bound parameters that the roster
 * queries build for SQL Server dialects. Each query test checks that user-supplied values reach
 * the statement only as parameters, so quotes and wildcards in them never change the SQL text.
 */
#include "platform/db/SqlDialect.h"
#include "reports/personnel/ContractStatus.h"
#include "reports/personnel/RosterQueries.h"

#include <QTest>

using personnel::ContractFields;

// Calls only free functions of the personnel code, so no connection or grid is set up.
class RosterLogicTest : public QObject
{
    Q_OBJECT

private slots:
    void contractStatus_data();
    void contractStatus();
    void levelZeroSearchOnSqlServer();
    void sortClauseOnSqlServer();
    void dayOfTheDepartmentListIsBound();
};

// Each row gives the five contract fields as QVariants, null where the column would be NULL, and
// the expected text on 2024-03-01: the contract number, a space and the status, or empty when the
// number or the end date is missing.
void RosterLogicTest::contractStatus_data()
{
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QVariant>("end");
    QTest::addColumn<QVariant>("submitted");
    QTest::addColumn<QVariant>("approved");
    QTest::addColumn<QVariant>("flowEnded");
    QTest::addColumn<QString>("expected");

    const QVariant null;
    const QVariant day(QStringLiteral("2024-02-01"));
    // 2024-03-01 to 2024-03-31 is 30 days and still 即将到期, while 2024-04-01 is 31 days and becomes
    // 履行中, so the boundary lies between 30 and 31 days.
    QTest::newRow("approved, 30 days left")
        << QVariant("H1") << QVariant("2024-03-31") << day << QVariant(1) << day << "H1 即将到期";
    QTest::newRow("approved, 31 days left")
        << QVariant("H1") << QVariant("2024-04-01") << day << QVariant(1) << day << "H1 履行中";
    // An end given as a QDateTime counts by its date: 2024-03-02 is one day away.
    QTest::newRow("approved, end with a time") << QVariant("H1") << QVariant(QDateTime(QDate(2024, 3, 2), QTime(0, 0)))
                                               << day << QVariant(1) << day << "H1 即将到期";
    QTest::newRow("submitted, flow running")
        << QVariant("H2") << QVariant("2025-01-01") << day << QVariant(0) << null << "H2 审批中";
    QTest::newRow("submitted, NULL 通过, flow running")
        << QVariant("H2") << QVariant("2025-01-01") << day << null << null << "H2 审批中";
    // Once the flow has ended, a 0 or NULL approval reads as 未提交 rather than 审批中.
    QTest::newRow("flow ended, not approved")
        << QVariant("H3") << QVariant("2025-01-01") << day << QVariant(0) << day << "H3 未提交";
    QTest::newRow("flow ended, NULL 通过")
        << QVariant("H3") << QVariant("2025-01-01") << day << null << day << "H3 未提交";
    // Without a submission date the approval flag gives no 履行中 or 即将到期.
    QTest::newRow("never submitted, marked approved")
        << QVariant("H4") << QVariant("2025-01-01") << null << QVariant(1) << null << "H4 未提交";
    // An end on the day itself, or before it, gives 已到期 ahead of any submission or approval check,
    // as the all-null row below shows.
    QTest::newRow("ends today") << QVariant("H5") << QVariant("2024-03-01") << day << QVariant(1) << day << "H5 已到期";
    QTest::newRow("ended last year, never submitted")
        << QVariant("H5") << QVariant("2023-03-01") << null << null << null << "H5 已到期";
    QTest::newRow("no end date") << QVariant("H6") << null << day << QVariant(1) << day << "";
    QTest::newRow("no number") << null << QVariant("2025-01-01") << day << QVariant(1) << day << "";
}

void RosterLogicTest::contractStatus()
{
    QFETCH(QVariant, number);
    QFETCH(QVariant, end);
    QFETCH(QVariant, submitted);
    QFETCH(QVariant, approved);
    QFETCH(QVariant, flowEnded);
    QFETCH(QString, expected);
    QCOMPARE(personnel::contractStatusText(
                 ContractFields { number, end, submitted, approved, flowEnded }, QDate(2024, 3, 1)),
        expected);
}

// The level-0 search as the company's server receives it: the department and the value bound, the
// value's own wildcards kept.
void RosterLogicTest::levelZeroSearchOnSqlServer()
{
    // The value " 张%' " is trimmed and wrapped in %, keeping its own % and apostrophe, and is
    // bound; the department code is bound too.
    const db::SqlText sql
        = personnel::rosterSearch(false, personnel::SearchKind::Name, QStringLiteral(" 张%' "), QStringLiteral("0102"));
    const QString select = QStringLiteral(
        "Select "
        "A.*,D.职能部门名称,员工合同信息.合同编号,员工合同信息.合同终止日期,员工合同信息.提交日期,员工合同信息.通过,"
        "员工合同信息.流转结束日期 From 员工档案 A"
        " Left Join (Select 合同编号,员工编号,合同起始日期,合同终止日期,提交日期,通过,员工合同信息.流转结束日期 From "
        "员工合同信息 Where 合同中止日期 is Null) 员工合同信息 ON A.工号=员工合同信息.员工编号 "
        " Inner Join 岗位员工new B ON A.工号 = B.员工代号 Inner Join 岗位信息new C ON B.岗位代号 = C.岗位代号 Inner "
        "Join 职能部门new D ON C.职能部门代号 = D.职能部门编号");
    // Two selects joined by UNION ALL: people in the department itself, then people in departments
    // whose parent is that code; both keep only posts with no 离岗日期.
    QCOMPARE(sql.sql,
        select + QStringLiteral(" Where C.职能部门代号 = ? AND B.离岗日期 IS NULL AND A.姓名 LIKE ?")
            + QStringLiteral(" UNION ALL ") + select
            + QStringLiteral(" Where C.职能部门代号 In (Select 职能部门编号 From 上级部门new Where 上级部门编号 = ?) "
                             "AND B.离岗日期 IS NULL AND A.姓名 LIKE ?"));
    // Parameters follow placeholder order: department, name pattern, then the same pair for the
    // second select.
    const QVariantList expected
        = { QStringLiteral("0102"), QStringLiteral("%张%'%"), QStringLiteral("0102"), QStringLiteral("%张%'%") };
    QCOMPARE(sql.params, expected);
}

void RosterLogicTest::sortClauseOnSqlServer()
{
    const db::SqlDialect server(db::SqlDialect::Kind::SqlServer2005);
    // Sort key 0 orders by code length before the code, so a shorter code comes first; an unknown
    // key such as -1 gives no clause at all.
    QCOMPARE(personnel::rosterSortClause(0, server), QStringLiteral(" ORDER BY LEN(员工档案.工号),员工档案.工号"));
    QCOMPARE(personnel::rosterSortClause(4, server), QStringLiteral(" ORDER BY 离职日期"));
    QCOMPARE(personnel::rosterSortClause(-1, server), QString());
    // The department code with an apostrophe must appear only in the parameters, never inside the
    // SQL text.
    const db::SqlText listing = personnel::departmentListing(QStringLiteral("01'02"), server);
    QVERIFY(listing.sql.startsWith(QStringLiteral("Select Distinct 员工档案.ID,LEN(员工档案.工号) AS L工号,")));
    QVERIFY(listing.sql.endsWith(QStringLiteral(" Where (岗位信息new.职能部门代号 = ?) ")));
    QCOMPARE(listing.params, QVariantList { QStringLiteral("01'02") });
}

void RosterLogicTest::dayOfTheDepartmentListIsBound()
{
    // On SQL Server 2000 the day goes in as four bound parameters, each equal to what the dialect
    // makes of the date, instead of being converted inside the statement.
    const db::SqlDialect server(db::SqlDialect::Kind::SqlServer2000);
    const db::SqlText sql = personnel::departmentsOnDay(QDate(2024, 3, 1), server);
    QVERIFY(!sql.sql.contains(QStringLiteral("CONVERT")));
    QCOMPARE(sql.params.size(), 4);
    for (const QVariant &p : sql.params)
        QCOMPARE(p, server.dateParam(QDate(2024, 3, 1)));
}

QTEST_GUILESS_MAIN(RosterLogicTest)
#include "tst_roster_logic.moc"
