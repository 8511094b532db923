/*
 * Checks the SQL text and bound values the collection-rate office comparison produces for the SQL
 * Server 2000 dialect. sums is data driven: each row gives the mode, the index of one of the seven
 * statements, the expected text with %1 standing for the snapshot table, and the expected
 * parameters. Each run builds OfficeComparisonStatements over the table "[#DanJu_7_1]" with item
 * filter "01" and compares one statement. snapshotFill opens a trace-only connection and records
 * what BillSnapshot::fill sends: a direct statement that creates the empty table, then a prepared
 * insert whose filter values all travel as parameters.
 */
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/basDBUtility.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/ComparisonSums.h"

#include <QTest>

using namespace collection_rate;

// What the residential comparison sends to SQL Server: its snapshot fill and the seven sums of an
// office in each mode. Values are bound, month indexes compare the snapshot's stored columns.
class OfficeComparisonSqlTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs sums once for each row that sums_data adds, with that row's columns readable through
    // QFETCH.
    void sums_data();
    void sums();
    void snapshotFill();
};

// Year rows pass the key "2023" and match it against Left(ZJ_CNY, 4); month rows pass "202307" and
// match ZJ_CNY itself, except Q5 to Q7, which stay on the year prefix with "<?" in both modes.
void OfficeComparisonSqlTest::sums_data()
{
    // The column order here is the order sums fetches them in; the types must match its QFETCH
    // calls.
    QTest::addColumn<bool>("yearMode");
    QTest::addColumn<int>("query");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    // Year 2023 (Y = 24276) and month 202307 (R = 24283, J = 24277), item 01, office 123.
    QTest::addRow("year, Q1 receivable") << true << 0
        << QStringLiteral(
            "SELECT Sum(ZJ_JE) AS JE FROM %1 Where Left(ZJ_CNY, 4) =? and zj_lx=? AND ((ZJ_BDRQ) Is Null"
            " OR ((ZJ_BDRQ) Is Not Null AND MI_BDRQ Between ? AND ?))  AND (((ZJ_Jzrq) Is Null"
            " AND(ZJ_Tzrq) Is Null) Or ((ZJ_Jzrq) Is Not Null AND (ZJ_Tzrq) Is Not Null  AND MI_TZRQ>?)"
            " Or ((ZJ_Jzrq) Is Not Null  AND (ZJ_Tzrq)  Is Not Null AND MI_TZRQ<=? AND"
            " (MI_JZRQ-1)/12>(MI_CNY-1)/12)) and 管理处 =?")
        << QVariantList { "2023", "01", 24277, 24288, 24288, 24288, "123" };
    // Year-mode Q2, Q3, Q6 and Q7 bind a Between pair of month indexes, while the month-mode rows
    // bind one index with "=".
    QTest::addRow("year, Q2 collected") << true << 1
        << QStringLiteral(
            "SELECT Sum(ZJ_JE) AS JE FROM %1 Where Left(ZJ_CNY, 4) =? and zj_lx=? AND (ZJ_skrq) Is Not"
            " null AND MI_SKRQ Between ? AND ? and 管理处 =?")
        << QVariantList { "2023", "01", 24277, 24288, "123" };
    QTest::addRow("year, Q3 refunded") << true << 2
        << QStringLiteral(
            "SELECT Sum(ZJ_JE) AS JE FROM %1 Where Left(ZJ_CNY, 4) =? and zj_lx=? AND (ZJ_Tkrq) Is Not"
            " null  AND MI_TKRQ Between ? AND ? and 管理处 =?")
        << QVariantList { "2023", "01", 24277, 24288, "123" };
    // Q4 binds the range start twice (the MI_SKRQ and MI_TKRQ bounds), then the range end twice
    // for the two MI_TZRQ tests, so parameter order follows placeholder order in the text.
    QTest::addRow("year, Q4 prepaid in") << true << 3
        << QStringLiteral(
            "SELECT Sum(ZJ_JE) AS JE FROM %1 Where Left(ZJ_CNY, 4)=? and zj_lx=? AND (ZJ_skrq) IS NOT "
            " NULL AND MI_SKRQ<? AND (((ZJ_Tkrq IS NULL)) Or ((ZJ_Tkrq) IS NOT  NULL AND MI_TKRQ>=?))"
            " AND (((ZJ_Jzrq IS NULL) AND (ZJ_Tzrq) IS NULL) Or ((ZJ_Jzrq) IS NOT  NULL AND (ZJ_Tzrq) IS"
            " NOT  NULL AND MI_TZRQ>?) Or ((ZJ_Jzrq) IS NOT  NULL AND (ZJ_Tzrq) IS NOT  NULL AND"
            " MI_TZRQ<=? AND (MI_CNY-1)/12<(MI_JZRQ-1)/12)) and 管理处 =?")
        << QVariantList { "2023", "01", 24277, 24277, 24288, 24288, "123" };
    // The "<?" on the year prefix keeps only bills of earlier years; all four bound indexes are
    // the same value.
    QTest::addRow("year, Q5 arrears at January") << true << 4
        << QStringLiteral(
            "SELECT Sum(ZJ_JE) AS JE FROM %1 Where Left(ZJ_CNY, 4) <? and zj_lx=? AND ((ZJ_BDRQ) Is Null"
            " OR ((ZJ_BDRQ) Is Not Null AND MI_BDRQ<=?)) AND ((ZJ_Skrq) IS NULL Or ((ZJ_Skrq) IS NOT"
            " NULL AND MI_SKRQ>=?)) AND (((ZJ_Jzrq) Is Null AND (ZJ_Tzrq) Is Null) Or ((ZJ_Jzrq) Is Not"
            " Null AND (ZJ_Tzrq) Is Not Null AND MI_TZRQ>?) Or ((ZJ_Jzrq) Is Not Null AND (ZJ_Tzrq) Is"
            " Not Null AND MI_TZRQ<=? AND MI_JZRQ>MI_CNY)) and 管理处 =?")
        << QVariantList { "2023", "01", 24277, 24277, 24277, 24277, "123" };
    QTest::addRow("year, Q6 arrears collected") << true << 5
        << QStringLiteral(
            "SELECT Sum(ZJ_JE) AS JE FROM %1 Where Left(ZJ_CNY, 4) <?  and zj_lx=? AND (ZJ_skrq) Is Not"
            " null  AND MI_SKRQ Between ? AND ? and 管理处 =?")
        << QVariantList { "2023", "01", 24277, 24288, "123" };
    QTest::addRow("year, Q7 arrears refunded") << true << 6
        << QStringLiteral(
            "SELECT Sum(ZJ_JE) AS JE FROM %1 Where Left(ZJ_CNY, 4) <?  and zj_lx=? AND (ZJ_Tkrq)  Is Not"
            " null AND MI_TKRQ Between ? AND ? and 管理处 =?")
        << QVariantList { "2023", "01", 24277, 24288, "123" };
    // Month-mode Q1 has no range: the month's index is bound three times, for MI_BDRQ and both
    // MI_TZRQ tests.
    QTest::addRow("month, Q1 receivable") << false << 0
        << QStringLiteral(
            "SELECT Sum(ZJ_JE) AS JE FROM %1 Where ZJ_CNY =? and zj_lx=? AND ((ZJ_BDRQ) Is Null OR"
            " ((ZJ_BDRQ) Is Not Null AND MI_BDRQ<=?)) AND (((ZJ_Jzrq) Is Null AND (ZJ_Tzrq) Is Null) Or"
            " ((ZJ_Jzrq) Is Not Null AND (ZJ_Tzrq) Is Not Null AND MI_TZRQ>?) Or ((ZJ_Jzrq) Is Not Null"
            " AND (ZJ_Tzrq) Is Not Null AND MI_TZRQ<=? AND MI_JZRQ>MI_CNY)) and 管理处 =?")
        << QVariantList { "202307", "01", 24283, 24283, 24283, "123" };
    QTest::addRow("month, Q2 collected") << false << 1
        << QStringLiteral(
            "SELECT Sum(ZJ_JE) AS JE FROM %1 Where ZJ_CNY =? and zj_lx=? AND (ZJ_skrq) Is Not null AND"
            " MI_SKRQ=? and 管理处 =?")
        << QVariantList { "202307", "01", 24283, "123" };
    QTest::addRow("month, Q3 refunded") << false << 2
        << QStringLiteral(
            "SELECT Sum(ZJ_JE) AS JE FROM %1 Where ZJ_CNY =? and zj_lx=? AND (ZJ_Tkrq) Is Not null AND"
            " MI_TKRQ=? and 管理处 =?")
        << QVariantList { "202307", "01", 24283, "123" };
    QTest::addRow("month, Q4 prepaid in") << false << 3
        << QStringLiteral(
            "SELECT Sum(ZJ_JE) AS JE FROM %1 Where ZJ_CNY =? and zj_lx=? AND (ZJ_skrq) IS NOT NULL AND"
            " MI_SKRQ<? AND (((ZJ_Tkrq IS NULL)) Or ((ZJ_Tkrq) IS NOT NULL AND MI_TKRQ>=?)) AND"
            " (((ZJ_Jzrq) Is Null AND (ZJ_Tzrq) Is Null) Or ((ZJ_Jzrq) Is Not Null AND (ZJ_Tzrq) Is Not"
            " Null AND MI_TZRQ>?) Or ((ZJ_Jzrq) Is Not Null AND (ZJ_Tzrq) Is Not Null AND MI_TZRQ<=? AND"
            " MI_JZRQ>MI_CNY)) and 管理处 =?")
        << QVariantList { "202307", "01", 24283, 24283, 24283, 24283, "123" };
    // This row's text and parameters equal those of year-mode Q5, so the arrears carried in at
    // January do not depend on the month chosen.
    QTest::addRow("month, Q5 arrears at January") << false << 4
        << QStringLiteral(
            "SELECT Sum(ZJ_JE) AS JE FROM %1 Where Left(ZJ_CNY, 4) <? and zj_lx=? AND ((ZJ_BDRQ) Is Null"
            " OR ((ZJ_BDRQ) Is Not Null AND MI_BDRQ<=?)) AND ((ZJ_Skrq) IS NULL Or ((ZJ_Skrq) IS NOT"
            " NULL AND MI_SKRQ>=?)) AND (((ZJ_Jzrq) Is Null AND (ZJ_Tzrq) Is Null) Or ((ZJ_Jzrq) Is Not"
            " Null AND (ZJ_Tzrq) Is Not Null AND MI_TZRQ>?) Or ((ZJ_Jzrq) Is Not Null AND (ZJ_Tzrq) Is"
            " Not Null AND MI_TZRQ<=? AND MI_JZRQ>MI_CNY)) and 管理处 =?")
        << QVariantList { "2023", "01", 24277, 24277, 24277, 24277, "123" };
    // Unlike Q5, month-mode Q6 and Q7 bind the chosen month's index while still filtering on the
    // year "2023".
    QTest::addRow("month, Q6 arrears collected") << false << 5
        << QStringLiteral(
            "SELECT Sum(ZJ_JE) AS JE FROM %1 Where Left(ZJ_CNY, 4) <?  and zj_lx=? AND (ZJ_skrq) Is Not"
            " null AND MI_SKRQ=? and 管理处 =?")
        << QVariantList { "2023", "01", 24283, "123" };
    QTest::addRow("month, Q7 arrears refunded") << false << 6
        << QStringLiteral(
            "SELECT Sum(ZJ_JE) AS JE FROM %1 Where  Left(ZJ_CNY, 4) <?  and zj_lx=? AND (ZJ_Tkrq) Is Not"
            " null AND MI_TKRQ=? and 管理处 =?")
        << QVariantList { "2023", "01", 24283, "123" };
}

// Compares one generated statement with the row's expectation, then checks that no placeholder
// runs straight into a word.
void OfficeComparisonSqlTest::sums()
{
    QFETCH(bool, yearMode);
    QFETCH(int, query);
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    // Each run builds the statements from the same dialect, table name and item filter, so only
    // the mode, period key and office vary between rows.
    const OfficeComparisonStatements statements(
        db::SqlDialect(db::SqlDialect::Kind::SqlServer2000), QStringLiteral("[#DanJu_7_1]"), SingleItemFilter("01"));
    // The mode picks the period key's form, four digits for a year and six for a month; the
    // returned list is indexed by the row's query number, 0 to 6.
    const db::SqlText q = statements.statements(yearMode, yearMode ? "2023" : "202307", "123")[size_t(query)];
    // Filling %1 with the table name keeps the expected texts independent of that name.
    QCOMPARE(q.sql, sql.arg(QStringLiteral("[#DanJu_7_1]")));
    // The count is checked first so that the loop below cannot index past the end of either list.
    QCOMPARE(q.params.size(), params.size());
    // Values are compared as text, so a month index bound as a number and one bound as a string
    // both pass.
    for (int i = 0; i < params.size(); ++i)
        QCOMPARE(q.params[i].toString(), params[i].toString());
    // A placeholder is never followed by a word: the driver names each "?" as a parameter.
    for (qsizetype at = q.sql.indexOf(QLatin1Char('?')); at >= 0; at = q.sql.indexOf(QLatin1Char('?'), at + 1))
        QVERIFY(at + 1 == q.sql.size() || !q.sql.at(at + 1).isLetterOrNumber());
}

// Records what one BillSnapshot::fill sends without a server and checks both statements exactly,
// including where each filter value ends up.
void OfficeComparisonSqlTest::snapshotFill()
{
    using Path = db::SentStatement::Path;
    // Collects each statement the connection sends while tracing is on.
    QList<db::SentStatement> trace;
    QString traceError;
    // QVERIFY2 prints the reason held in traceError if the trace-only connection for the "2000"
    // edition cannot be opened.
    QVERIFY2(db::DbConnection().openTraceOnly(db::SqlDialect::forSqlServerEdition(QStringLiteral("2000")), &traceError), qPrintable(traceError));
    // Tracing starts just before fill and is detached just after it, so the list holds only what
    // fill sent.
    db::DbConnection().setTrace(&trace);
    const BillSnapshot s;
    // The three lists feed, in order, the 管理处, fwxz_dh and ZJ_LX filters; the quote-bearing item
    // code must reach only the parameter list, never the SQL text.
    s.fill(ResidentialComparisonSource({ "01", "123" }, { "01" }, { "01", "x' or 1=1 --" }));
    db::DbConnection().setTrace(nullptr);
    // The month-index columns come from the same dialect the snapshot uses, so the expected texts
    // follow whatever it appends to the select list.
    const QString monthIndexes = BillSnapshot::monthIndexSelect(db::DbConnection().dialect());
    // Exactly two statements: no per-office or per-item statement is sent.
    QCOMPARE(trace.size(), 2);
    // "Where 1 = 0" copies the view's columns plus the month indexes into a new table with no
    // rows; this statement is sent directly, with no parameters.
    QCOMPARE(trace[0],
        (db::SentStatement { Path::Direct,
            QStringLiteral("select 单据视图.*%1 into [#%2] from 单据视图 Where 1 = 0").arg(monthIndexes, s.name()), {} }));
    // The insert is prepared with one "?" per list item, and the five values are bound in list
    // order.
    QCOMPARE(trace[1],
        (db::SentStatement { Path::Prepared,
            QStringLiteral("INSERT INTO [#%1] select 单据视图.*%2 from 单据视图 Where 管理处 in (?,?) and fwxz_dh in (?) "
                           "and ZJ_LX in (?,?)")
                .arg(s.name(), monthIndexes),
            { "01", "123", "01", "01", "x' or 1=1 --" } }));
}

// The test needs no GUI application object, only the event loop QTest provides.
QTEST_GUILESS_MAIN(OfficeComparisonSqlTest)
#include "tst_office_comparison_sql.moc"
