/*
 * Tests the monthly report code against a small fixture database and a fixed-width text measurer.
 * The tests cover four areas: the 29-column grid header with its widths and merges, the column
 * fitting after rows are filled, the row and bill statements run on the fixture, and the condition
 * checks with their messages. The helpers at the top build run contexts by name and reduce query
 * results to sorted text lists, so data rows can state expectations as plain strings. initTestCase
 * must load the fixture and open it as the default connection before any statement test runs.
 */
#include "TestDatabase.h"

#include "reports/monthly/DrillDownList.h"
#include "reports/monthly/DrillDownStatements.h"
#include "reports/monthly/MonthlyConditions.h"
#include "reports/monthly/MonthlyReportHeader.h"
#include "reports/monthly/MonthlyStatements.h"

#include "platform/core/AppInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"

#include <QtTest>

using namespace monthly;

namespace {

// 100 twips per character, so widths can be worked out by hand.
class CharMeasurer final : public plat::TextMeasurer
{
public:
    // QString::size counts UTF-16 units, so each Chinese character counts once: "序号" measures 200
    // and "12.00" measures 500.
    double textWidth(const QString &text) const override { return 100.0 * text.size(); }
    double textHeight(const QString &) const override { return 240; }
};

// ORV_SOURCE_DIR must expand to a string literal, since it joins the next literal at compile time;
// the absolute path lets the test run from any build directory.
QString fixturePath() { return QStringLiteral(ORV_SOURCE_DIR "/tests/reports/monthly/fixtures/monthly_report.sql"); }

// The context every other context starts from: report month 202406, so the year's first month is
// 202401, with offices C1 and C2 and items 01 to 03.
MonthlyRunContext baseContext()
{
    MonthlyRunContext c;
    c.reportMonth = QStringLiteral("202406");
    c.offices = QStringList { "C1", "C2" };
    c.items = QStringList { "01", "02", "03" };
    return c;
}

// The names match the grouping column of rowsAndBills_data. An unmatched name such as "offices",
// or plain "parking" with no further word, keeps the base grouping. Registration is tested after
// garage, so a name holding both words ends as Registration. The garage list takes G'2 only when
// the name holds it, which puts a single quote into the bound values.
MonthlyRunContext contextFor(const QString &name)
{
    MonthlyRunContext c = baseContext();
    if (name == u"nature") {
        c.officeSplit = OfficeSplit::Nature;
    } else if (name == u"item") {
        c.officeSplit = OfficeSplit::Item;
    } else if (name == u"street block") {
        c.grouping = Grouping::StreetBlock;
        // The place groupings narrow the offices to C1, which is why street block 3, reached only
        // through C2, has no row.
        c.offices = QStringList { "C1" };
    } else if (name == u"building") {
        c.grouping = Grouping::Building;
        c.offices = QStringList { "C1" };
        c.places = { 1, 2, 4 };
    } else if (name == u"room") {
        c.grouping = Grouping::Room;
        c.offices = QStringList { "C1" };
        c.places = { 101, 102, 201 };
    } else if (name.startsWith(u"parking")) {
        c.kind = ReportKind::Parking;
        if (name.contains(u"garage"))
            c.parkingGrouping = ParkingGrouping::Garage;
        if (name.contains(u"registration")) {
            c.parkingGrouping = ParkingGrouping::Registration;
            c.garages = name.contains(u"G'2") ? QStringList { "G'2" } : QStringList { "G1" };
        }
    }
    return c;
}

// Joins key, caption and counterparty with '|'. An empty counterparty still leaves the trailing
// bar, as in "C1|[C1] 南京路商场|".
QStringList rowTexts(const QList<ReportRowEntry> &rows)
{
    QStringList out;
    for (const ReportRowEntry &e : rows)
        out << e.key + u'|' + e.caption + u'|' + e.counterparty;
    return out;
}

// Collects the BZ value of each result row and sorts it, so the expected lists do not depend on
// the statement's ORDER BY. Duplicates stay, one entry per bill.
QStringList billKeys(const db::SqlText &statement)
{
    db::Query q(statement, QStringLiteral("test"));
    QStringList keys;
    while (q.next())
        keys << q.text(QStringLiteral("BZ"));
    keys.sort();
    return keys;
}

} // namespace

// QtTest runs the private slots in declaration order. All of them share m_db, which holds the
// fixture loaded once. periodConditions adds its own bill row and deletes it again so later slots
// see the fixture unchanged.
class MonthlyQueriesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void header_data();
    void header();
    void headerReplacesAnEarlierReport();
    void figureColumnsHoldTheirWidestText();
    void nameAndNumberColumnsHoldTheirWidestText();
    void detailTotalHoldsItsSums();

    void rowsAndBills_data();
    void rowsAndBills();
    void ownerCaptionsAndKeys();
    void periodConditions_data();
    void periodConditions();
    void sqlServerText();

    void monthCheck_data();
    void monthCheck();
    void checksInOrder();
    void messages_data();
    void messages();

private:
    TestDatabase m_db;
};

// QtTest runs no test function when initTestCase fails, so a broken fixture stops the run here.
// The order matters: the fixture goes in before the database is opened as the connection that
// db::DbConnection() returns.
void MonthlyQueriesTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QVERIFY2(m_db.execFile(fixturePath()), qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
}

// ---------------------------------------------------------------- header

void MonthlyQueriesTest::header_data()
{
    // Each row gives the mode text, the caption expected in column 1, and the blank count added to
    // it for that column's width: (caption characters + blanks) * 100 + 90. For example, 门牌号 has 3
    // characters, plus 25 blanks, giving 2890. The registration caption has 17 characters and 0
    // blanks, giving 1790.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("blanks");
    QTest::newRow("office") << "按小区统计"
                            << "小区（项目）" << 11;
    QTest::newRow("street block") << "按街坊统计"
                                  << "街坊（业委会）" << 8;
    QTest::newRow("building") << "按门牌统计"
                              << "门牌号" << 25;
    QTest::newRow("room") << "按室号统计"
                          << "室号" << 27;
    QTest::newRow("parking office") << "按小区统计_车位"
                                    << "小区（项目）" << 11;
    QTest::newRow("garage") << "按车库_车位"
                            << "车库" << 19;
    QTest::newRow("registration") << "按车主_车位"
                                  << "车库/车位/车主（产权人）/牌照号" << 0;
}

void MonthlyQueriesTest::header()
{
    QFETCH(QString, mode);
    QFETCH(QString, caption);
    QFETCH(int, blanks);
    plat::GridStore g;
    CharMeasurer m;
    BT(g, mode, m);

    // Three fixed header rows plus one empty report row; columns 0 and 1 stay fixed while the
    // figure columns scroll.
    QCOMPARE(g.rows(), 4);
    QCOMPARE(g.cols(), 29);
    QCOMPARE(g.fixedRows(), 3);
    QCOMPARE(g.fixedCols(), 2);
    const QStringList row0 { "序号", caption, "本期", "本期", "本期", "本期", "本期", "本期实收数", "本期实收数",
        "本期实收数", "本期实收数", "本期实收数", "预收转入", "预收余额", "累计实收数", "累计实收数", "累计实收数",
        "本期回收率", "本期回收率", "本期回收率", "累计回收率", "本期欠收数", "本期欠收数", "本期欠收数",
        "账面累计实收", "累计溢收", "收欠费", "当月欠收", "" };
    const QStringList row1 { "序号", caption, "当月应收", "当月调整", "当年累计应收", "旧欠应收", "合计应收", "收当月",
        "收当年", "收旧欠", "预收", "实收合计", "预收转入", "预收余额", "当年累计数", "旧欠累计数", "历年退款累计",
        "当月", "当年", "旧欠", "累计回收率", "当年", "旧欠", "欠收合计", "账面累计实收", "累计溢收", "收欠费",
        "当月欠收", "" };
    for (int c = 0; c < 29; ++c) {
        QCOMPARE(g.textMatrix(0, c), row0[c]);
        QCOMPARE(g.textMatrix(1, c), row1[c]);
        // Row 2 numbers the columns [0] to [27]; column 28 has no label in any header row.
        QCOMPARE(g.textMatrix(2, c), c < 28 ? QStringLiteral("[%1]").arg(c) : QString());
        for (int r = 0; r < 3; ++r)
            QCOMPARE(g.cellAlignmentAt(r, c), plat::align::CenterCenter);
    }
    // The report rows' names in fixed column 1 are read from their start.
    QCOMPARE(g.cellAlignmentAt(3, 1), plat::align::LeftCenter);
    // The row numbers below the header as every other report cell: general.
    QCOMPARE(g.cellAlignmentAt(3, 0), plat::align::General);
    // Column 0 fits "序号": 2 * 100 + 90 = 290. Columns 2 to 27 all take a six-character width of
    // 690, and column 28 gets width 0, which keeps it out of view.
    QCOMPARE(g.colWidth(0), 2 * 100 + 90);
    QCOMPARE(g.colWidth(1), int(caption.size() + blanks) * 100 + 90);
    for (int c = 2; c <= 27; ++c)
        QCOMPARE(g.colWidth(c), 6 * 100 + 90);
    QCOMPARE(g.colWidth(28), 0);
    QCOMPARE(g.colAlignment(1), plat::align::LeftCenter);
    QCOMPARE(g.colAlignment(2), plat::align::General);

    using plat::GridArea;
    // A GridArea lists first row, first column, last row, last column. The expected spans follow
    // runs of equal text. Row 0, columns 2 to 6, all read 本期, so asking for (0,2) gives {0,2,0,6}.
    // Columns whose rows 0 and 1 match, such as 0, 1, 12 and 27, span both rows.
    QCOMPARE(g.mergedArea(0, 2), (GridArea { 0, 2, 0, 6 }));
    QCOMPARE(g.mergedArea(0, 9), (GridArea { 0, 7, 0, 11 }));
    QCOMPARE(g.mergedArea(0, 15), (GridArea { 0, 14, 0, 16 }));
    QCOMPARE(g.mergedArea(0, 17), (GridArea { 0, 17, 0, 19 }));
    QCOMPARE(g.mergedArea(0, 23), (GridArea { 0, 21, 0, 23 }));
    QCOMPARE(g.mergedArea(0, 0), (GridArea { 0, 0, 1, 0 }));
    QCOMPARE(g.mergedArea(1, 1), (GridArea { 0, 1, 1, 1 }));
    QCOMPARE(g.mergedArea(0, 12), (GridArea { 0, 12, 1, 12 }));
    QCOMPARE(g.mergedArea(1, 27), (GridArea { 0, 27, 1, 27 }));
    // Row 1, column 3 differs from both of its neighbours and from the cell above, so its area is
    // the cell alone.
    QCOMPARE(g.mergedArea(1, 3), (GridArea { 1, 3, 1, 3 }));
    for (int c = 0; c < 29; ++c)
        QCOMPARE(g.mergedArea(2, c), (GridArea { 2, c, 2, c }));

    // Report rows never join, not even in the marked columns.
    g.setRows(5);
    // Every report cell gets the same text, so equal neighbours would join here if merging reached
    // past the header.
    for (int r = 3; r <= 4; ++r) {
        for (int c = 0; c < 28; ++c)
            g.setTextMatrix(r, c, QStringLiteral("0.00"));
    }
    for (int c = 0; c < 28; ++c) {
        QCOMPARE(g.mergedArea(3, c), (GridArea { 3, c, 3, c }));
        QCOMPARE(g.mergedArea(4, c), (GridArea { 4, c, 4, c }));
    }
}

// A second header call on a used grid must drop back to 4 rows and clear the old report row. It
// must also size column 1 for the new 17-character caption (1790) and turn off the merge flag set
// on row 3.
void MonthlyQueriesTest::headerReplacesAnEarlierReport()
{
    plat::GridStore g;
    CharMeasurer m;
    BT(g, QStringLiteral("按室号统计"), m);
    g.setRows(6);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 29; ++c)
            g.setTextMatrix(r, c, QStringLiteral("old"));
    }
    // The flag is set by hand so the final check can see the second header call clear it.
    g.setMergeRow(3, true);
    BT(g, QStringLiteral("按车主_车位"), m);
    QCOMPARE(g.rows(), 4);
    QCOMPARE(g.cols(), 29);
    for (int c = 0; c < 29; ++c) {
        QVERIFY(g.textMatrix(0, c) != u"old");
        QVERIFY(g.textMatrix(1, c) != u"old");
        QCOMPARE(g.textMatrix(3, c), QString());
    }
    QCOMPARE(g.textMatrix(1, 1), QStringLiteral("车库/车位/车主（产权人）/牌照号"));
    QCOMPARE(g.colWidth(1), 17 * 100 + 90);
    QVERIFY(!g.mergeRow(3));
}

// A nine-digit total is wider than the header's one width: its column widens to hold it, the columns
// whose texts fit keep the header's width, and the hidden key column stays hidden. A column the
// drill-down button lists keeps the button's width beside its widest figure, also where the figure
// alone fits the header's width.
void MonthlyQueriesTest::figureColumnsHoldTheirWidestText()
{
    plat::GridStore g;
    CharMeasurer m;
    BT(g, QStringLiteral("按小区统计"), m);
    g.setRows(5);
    // The shorter figure above shows that only the widest text in a column decides its width.
    g.setTextMatrix(3, 6, QStringLiteral("1234.00"));
    g.setTextMatrix(4, 6, QStringLiteral("174482360.60"));
    g.setTextMatrix(4, 17, QStringLiteral("9.5%"));
    g.setTextMatrix(4, 27, QStringLiteral("-2360.60"));
    // A long key in column 28 must not make that column visible.
    g.setTextMatrix(4, 28, QStringLiteral("21-key-of-the-row"));
    g.setTextMatrix(4, 2, QStringLiteral("12.00"));
    g.setTextMatrix(4, 4, QStringLiteral("12.00"));
    fitFigureColumns(g, m);
    // "174482360.60" has 12 characters: 1200 + 90 + 15 = 1305, wider than the header's 690.
    QCOMPARE(g.colWidth(6), 12 * 100 + 90 + 15);
    QCOMPARE(g.colWidth(27), 8 * 100 + 90 + 15 + DrillButtonWidth);
    // Column 27's "-2360.60" has 8 characters, giving 905 plus the button. Column 2's "12.00"
    // gives 605, less than 690, yet it still takes 605 plus the button. Column 4 with the same
    // text stays at 690, so only listed drill-down columns add the button.
    QCOMPARE(g.colWidth(2), 5 * 100 + 90 + 15 + DrillButtonWidth);
    for (int c : { 4, 5, 7, 17, 26 })
        QCOMPARE(g.colWidth(c), 6 * 100 + 90);
    QCOMPARE(g.colWidth(28), 0);
    // The header rows never widen a column.
    QCOMPARE(g.colWidth(1), 17 * 100 + 90);
}

// A room name longer than the grouping's column and a five-digit row number: both columns widen to
// them; the caption's width stays the least.
void MonthlyQueriesTest::nameAndNumberColumnsHoldTheirWidestText()
{
    plat::GridStore g;
    CharMeasurer m;
    BT(g, QStringLiteral("按室号统计"), m);
    // 室号 has 2 characters, plus 27 blanks, giving 2990, the least width that column 1 may have.
    const int captionWidth = g.colWidth(1);
    g.setRows(6);
    g.setTextMatrix(3, 0, QStringLiteral("9"));
    g.setTextMatrix(3, 1, QStringLiteral("短名"));
    g.setTextMatrix(4, 0, QStringLiteral("12345"));
    const QString name = QStringLiteral("南京西路100弄1号117 王五科技有限公司上海分公司第一营业部");
    // Guards the test's own data: the name must overrun the caption width, or the widening below
    // would prove nothing.
    QVERIFY(name.size() * 100 > captionWidth);
    g.setTextMatrix(4, 1, name);
    g.setTextMatrix(5, 1, QStringLiteral("合计"));
    fitFigureColumns(g, m);
    // "12345" has 5 characters: 500 + 90 + 15 = 605, wider than the header's 290 for column 0.
    QCOMPARE(g.colWidth(0), 5 * 100 + 90 + 15);
    QCOMPARE(g.colWidth(1), int(name.size()) * 100 + 90 + 15);

    // The new header call resets the widths. A short name then leaves column 1 at the caption
    // width, because fitting never narrows a column below its header width.
    BT(g, QStringLiteral("按室号统计"), m);
    g.setTextMatrix(3, 1, QStringLiteral("短名"));
    fitFigureColumns(g, m);
    QCOMPARE(g.colWidth(1), captionWidth);
}

// Two bills of six-digit amounts add up to seven digits; an opening balance row names a long place:
// the total row and that row widen their columns as a bill row does (text + 150).
void MonthlyQueriesTest::detailTotalHoldsItsSums()
{
    plat::GridStore d;
    CharMeasurer m;
    DrillDownList::reset(d, m);
    d.setRows(3);
    for (int r = 1; r <= 2; ++r) {
        d.setTextMatrix(r, 0, QString::number(r));
        d.setTextMatrix(r, 5, QStringLiteral("600000.00"));
    }
    // The width a nine-character bill figure gave: 9 * 100 + 150 = 1050.
    d.setColWidth(5, 9 * 100 + 150); // as the bill rows left it
    const QString place = QStringLiteral("南京西路100弄1号117室及附属车库第二层全部车位");
    d.setTextMatrix(2, 1, place);
    DrillDownList::Sums sums {};
    sums[0] = plat::Money::fromDouble(1200000);
    sums[1] = plat::Money::fromDouble(1200000);
    // The total lands in the new row 3, with sums[0] in column 5 and sums[1] in column 6, both
    // with two decimals. "1200000.00" has 10 characters, giving 1150, wider than the bill rows'
    // 1050.
    DrillDownList::appendTotal(d, sums, m);
    QCOMPARE(d.textMatrix(3, 5), QStringLiteral("1200000.00"));
    QCOMPARE(d.colWidth(5), 10 * 100 + 150);
    QCOMPARE(d.colWidth(6), 10 * 100 + 150);
    QCOMPARE(d.colWidth(1), int(place.size()) * 100 + 150);
}

// ---------------------------------------------------------------- statements on the fixture

void MonthlyQueriesTest::rowsAndBills_data()
{
    // Rows are compared in statement order; bills and owner bills are compared sorted.
    QTest::addColumn<QString>("grouping");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("bills"); // BZ of each bill read, sorted
    QTest::addColumn<QStringList>("ownerBills"); // parking: BZ of each owner's bill, sorted

    QTest::newRow("offices") << "offices" << QStringList { "C1|[C1] 南京路商场|", "C2|[C2] 淮海路写字楼|" }
                             << QStringList { "C1", "C1", "C1", "C2" } << QStringList();
    // Every nature, also one without bills.
    QTest::newRow("natures") << "nature" << QStringList { "A|[A] 商铺|", "B|[B] 办公|", "C|[C] 仓库|" }
                             << QStringList { "A", "A", "B", "B" } << QStringList();
    QTest::newRow("items") << "item" << QStringList { "01|物业管理费|", "02|租金|", "03|停车费|" }
                           << QStringList { "01", "01", "01", "02" } << QStringList();
    // Through owner accounts; building 1 lies in C2's block 3 as well, which C1 alone does not list.
    QTest::newRow("street blocks") << "street block" << QStringList { "1|一街坊|", "2|二街坊|" }
                                   << QStringList { "1", "1", "2", "3" } << QStringList();
    // Through the contracts' first units: HT1 and HT2 both on room 101 of building 1.
    QTest::newRow("buildings") << "building" << QStringList { "1|南京路10弄1号|", "2|南京路3号|", "4|南京路12号|" }
                               << QStringList { "1", "1", "2" } << QStringList();
    // Room 101 is the first unit of two leases: one row, both counterparties; 102 has no lease.
    QTest::newRow("rooms") << "room" << QStringList { "101|南京路10弄1号101|甲公司、乙公司", "201|南京路3号201|" }
                           << QStringList { "101", "101", "201" } << QStringList();
    QTest::newRow("parking offices") << "parking" << QStringList { "C1|[C1] 南京路商场|", "C2|[C2] 淮海路写字楼|" }
                                     << QStringList { "C1", "C1", "C1", "C2" } << QStringList { "C1", "C2" };
    // The garage rows come back in the order 2, 1, 3. rowTexts keeps the statement's order, so
    // this order is part of the expectation.
    QTest::newRow("parking garages") << "parking garage"
                                     << QStringList { "2|[C1管理处] G'2 二号车库|", "1|[C1管理处] G1 一号车库|",
                                            "3|[C2管理处] G1 淮海车库|" }
                                     << QStringList { "1", "1", "2", "3" } << QStringList { "1", "3" };
    // Owned spaces keep keys of their own: ownership 5 never lands on registration 5.
    QTest::newRow("parking registrations")
        << "parking registration"
        << QStringList { "6|[G1] 非固定6 赵六|", "5|[G1] A01 南京路1号 王五 |沪A123|", "7|[G1] B01|" }
        << QStringList { "5", "6", "7" } << QStringList { "P5", "P9" };
    // The quoted garage number must still bind and match; this row expects no owner bills.
    QTest::newRow("garage number with a quote")
        << "parking registration G'2" << QStringList { "8|[G'2] C01 周九|" } << QStringList { "8" } << QStringList();
}

void MonthlyQueriesTest::rowsAndBills()
{
    QFETCH(QString, grouping);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, bills);
    QFETCH(QStringList, ownerBills);
    const MonthlyRunContext c = contextFor(grouping);
    // The dialect comes from the open fixture connection, so the statement text fits the database
    // the fixture runs on.
    const db::SqlDialect &d = db::DbConnection().dialect();

    const QList<ReportRowEntry> list = readRowList(c, db::DbConnection());
    QCOMPARE(rowTexts(list), rows);
    QCOMPARE(billKeys(billStatement(c, d)), bills);
    // Owner statements exist only for parking runs; other runs expect an empty owner list and read
    // none.
    if (c.kind == ReportKind::Parking)
        QCOMPARE(billKeys(ownerParkingStatement(c, d)), ownerBills);

    // Every row key once; a bill's key names exactly one row unless it is an owner's or a block's of an
    // office not chosen.
    QStringList keys;
    for (const ReportRowEntry &e : list)
        keys << e.key;
    for (const QString &k : keys)
        QCOMPARE(keys.count(k), 1);
    // Bill keys from the owner statement start with 'P' and match no row key. In the street block
    // run, bill "3" comes through C2's block, which C1 alone does not list. Every other bill key
    // must name exactly one row.
    for (const QString &k : bills + ownerBills) {
        const bool expectedMissing = k.startsWith(u'P') || (grouping == u"street block" && k == u"3");
        QCOMPARE(keys.count(k), expectedMissing ? 0 : 1);
    }
}

// Owner keys are 'P' followed by the ownership id, so P5 cannot meet registration row 5. Each
// owner caption ends with " [产权人]".
void MonthlyQueriesTest::ownerCaptionsAndKeys()
{
    MonthlyRunContext c = contextFor(QStringLiteral("parking registration"));
    db::Query q(ownerParkingStatement(c, db::DbConnection().dialect()), QStringLiteral("test"));
    QStringList got;
    while (q.next())
        got << q.text(QStringLiteral("BZ")) + u'|' + q.text(QStringLiteral("DZ"));
    QCOMPARE(got, QStringList({ "P5|[G1] A02 钱七 |沪B999 [产权人]", "P9|[G1] B02 孙八 [产权人]" }));

    // Which bill statements a parking run passes on, by whose bills are wanted.
    const db::SqlDialect &d = db::DbConnection().dialect();
    // With both kinds of bills wanted, the renters' bill statement comes first and the owners'
    // statement second.
    c.parkingBills = ParkingBills::OwnersAndRenters;
    QCOMPARE(runBillStatements(c, d), QList<db::SqlText>({ billStatement(c, d), ownerParkingStatement(c, d) }));
    c.parkingBills = ParkingBills::Owners;
    QCOMPARE(runBillStatements(c, d), QList<db::SqlText>({ ownerParkingStatement(c, d) }));
    c.parkingBills = ParkingBills::Renters;
    QCOMPARE(runBillStatements(c, d), QList<db::SqlText>({ billStatement(c, d) }));
}

void MonthlyQueriesTest::periodConditions_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QVariant>("collected");
    QTest::addColumn<QVariant>("refunded");
    QTest::addColumn<QVariant>("changed");
    QTest::addColumn<QVariant>("ended");
    QTest::addColumn<QVariant>("endEntered");
    QTest::addColumn<bool>("read");
    // An empty QVariant stands for an unset date column in the inserted bill.
    const QVariant none;
    // Report month 202406.
    QTest::newRow("January, unpaid") << "202401" << none << none << none << none << none << true;
    QTest::newRow("last year, paid last year")
        << "202312" << QVariant("2023-12-20") << none << none << none << none << false;
    QTest::newRow("last year, paid on New Year's day")
        << "202312" << QVariant("2024-01-01 00:00:00") << none << none << none << none << true;
    QTest::newRow("next month, paid on the report month's last second")
        << "202407" << QVariant("2024-06-30 23:59:59") << none << none << none << none << true;
    QTest::newRow("two years back, refunded this year")
        << "202212" << QVariant("2023-05-01") << QVariant("2024-02-01 08:00:00") << none << none << none << true;
    QTest::newRow("two years back, refunded before the year")
        << "202212" << QVariant("2023-05-01") << QVariant("2023-12-31 23:59:59") << none << none << none << false;
    QTest::newRow("changed in the year") << "202212" << QVariant("2023-05-01") << none << QVariant("2024-03-01") << none
                                         << none << true;
    QTest::newRow("changed after the month")
        << "202212" << QVariant("2023-05-01") << none << QVariant("2024-07-01") << none << none << false;
    QTest::newRow("ended before its month, entered last year")
        << "202305" << QVariant("2023-06-01") << none << none << QVariant("2023-04-01") << QVariant("2023-12-01")
        << true;
    QTest::newRow("collected, ended after its month, entered last year")
        << "202301" << QVariant("2023-01-10") << none << none << QVariant("2023-06-01") << QVariant("2023-07-01")
        << true;
    QTest::newRow("collected, ended after its month, refunded before the month")
        << "202301" << QVariant("2023-01-10") << QVariant("2023-08-01") << none << QVariant("2023-06-01")
        << QVariant("2023-07-01") << false;
}

void MonthlyQueriesTest::periodConditions()
{
    QFETCH(QString, month);
    QFETCH(QVariant, collected);
    QFETCH(QVariant, refunded);
    QFETCH(QVariant, changed);
    QFETCH(QVariant, ended);
    QFETCH(QVariant, endEntered);
    QFETCH(bool, read);

    // This delete runs first because a failed QCOMPARE returns early and skips the delete at the
    // end, which would leave row 100 behind for the next data row.
    db::execute(db::SqlText(QStringLiteral("DELETE FROM WYZJ WHERE ZJ_ID = 100")), QStringLiteral("test"));
    // Only the month and the five dates vary. Amount 5, item 02 and contract HT4 stay fixed.
    db::execute(db::SqlText(QStringLiteral("INSERT INTO WYZJ (ZJ_ID, ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ, ZJ_TKRQ, "
                                           "ZJ_BDRQ, ZJ_JZRQ, ZJ_TZRQ) VALUES (100, ?, 5, '02', 'HT4', ?, ?, ?, ?, ?)"),
                    { month, collected, refunded, changed, ended, endEntered }),
        QStringLiteral("test"));
    // Narrowed to item 02 and building 3. The rows that expect 0 prove the fixture has no other
    // bill there, so a count of 1 can only be the inserted row.
    MonthlyRunContext c = baseContext();
    c.grouping = Grouping::Building;
    c.items = QStringList { "02" };
    c.places = { 3 };
    QCOMPARE(billKeys(billStatement(c, db::DbConnection().dialect())).size(), read ? 1 : 0);
    db::execute(db::SqlText(QStringLiteral("DELETE FROM WYZJ WHERE ZJ_ID = 100")), QStringLiteral("test"));
}

// A SQL Server 2005 dialect built without a connection: the statement text and its bound values
// are compared exactly, so no database is needed.
void MonthlyQueriesTest::sqlServerText()
{
    const db::SqlDialect ss(db::SqlDialect::Kind::SqlServer2005);
    MonthlyRunContext c = baseContext();
    // Two offices give two placeholders, In(?,?), with the codes bound in list order.
    QCOMPARE(rowListStatement(c, ss),
        db::SqlText(
            QStringLiteral("Select GYD_DH AS BZ,'['+设置管理处.GYD_DH+'] '+设置管理处.GYD_Name AS DZ,'' as 对方单位"
                           " FROM 设置管理处 Where GYD_DH In(?,?) Order by GYD_DH"),
            { "C1", "C2" }));

    c.grouping = Grouping::Building;
    c.items = QStringList { "01" };
    c.places = { 1, 2 };
    // Each address part and number is wrapped in a Case so a NULL part adds '' instead of turning
    // the whole SQL Server '+' concatenation into NULL.
    const QString address = QStringLiteral(" (Case When [地址1] Is Not Null Then [地址1] Else '' End)+ (Case When "
                                           "[字1] Is Not Null Then [字1] Else '' End)+"
                                           " (Case When [地址2] Is Not Null Then [地址2] Else '' End)+ (Case When "
                                           "[字2] Is Not Null Then [字2] Else '' End)+"
                                           " (Case When [地址3] Is Not Null Then [地址3] Else '' End)+ (Case When "
                                           "[字3] Is Not Null Then [字3] Else '' End)+"
                                           " (Case When [地址4] Is Not Null Then [地址4] Else '' End)+ (Case When "
                                           "[字4] Is Not Null Then [字4] Else '' End)");
    // Convert(Char(6), date, 112) keeps yyyymm from style 112's yyyymmdd. The 15 values bind in
    // placeholder order: places 1 and 2, then item 01. Next come the year range 202401 to 202406,
    // then 202406 twice for later-month bills, then 202401 five times, for old bills, changes,
    // refunds and the start of the range. Last come 202406 ending that range, 202401 for the
    // paid-month check, and 202406 for the refund check.
    QCOMPARE(billStatement(c, ss),
        db::SqlText(QStringLiteral("SELECT 楼表.L_ID AS BZ,") + address
                + QStringLiteral(
                    " AS DZ,ZJ_Cny,ZJ_Skrq,ZJ_JZRQ,ZJ_TZRQ,ZJ_TKRQ,ZJ_BDRQ,ZJ_JE"
                    " FROM WYZJ INNER JOIN 合同信息 ON WYZJ.合同编号 = 合同信息.合同编号"
                    " INNER JOIN SetupSFXM ON WYZJ.ZJ_LX = SetupSFXM.DH"
                    " INNER JOIN (Select 合同ID,MIN(单元ID) as 单元ID From 合同单元信息 Group by 合同ID) as "
                    "合同单元信息"
                    " ON 合同信息.ID = 合同单元信息.合同ID"
                    " INNER JOIN 室表 ON 室表.S_ID = 合同单元信息.单元ID INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID"
                    " Where 楼表.L_ID In(?,?) AND SetupSFXM.DH IN(?)"
                    " AND ((ZJ_Cny >=? AND ZJ_Cny<=?)"
                    " Or (ZJ_Cny>? AND Not ZJ_Skrq Is Null AND Convert(Char(6),ZJ_Skrq,112)<=?)"
                    " Or ((ZJ_Cny<=?) AND (ZJ_Skrq Is Null Or (Not ZJ_Skrq Is Null AND "
                    "Convert(Char(6),ZJ_Skrq,112)>=?)))"
                    " Or (Not ZJ_Tzrq Is Null AND Convert(Char(6),ZJ_TZRQ,112)>=?)"
                    " Or (Not ZJ_Tkrq Is Null AND Convert(Char(6),ZJ_TKRQ,112)>=?)"
                    " Or (Not ZJ_Bdrq Is Null AND Convert(Char(6),ZJ_BDRQ,112) Between ? AND ?)"
                    " Or ((ZJ_Skrq Is Null Or Convert(Char(6),ZJ_Skrq,112)>=?))"
                    " Or (Not ZJ_Skrq Is Null AND Not ZJ_Jzrq Is Null AND Not ZJ_Tzrq Is Null AND (ZJ_Tkrq Is Null Or "
                    "Convert(Char(6),ZJ_Tkrq,112)>?) AND Convert(Char(6),ZJ_Jzrq,112)>=ZJ_Cny)"
                    " Or (Not ZJ_Jzrq Is Null AND Not ZJ_Tzrq Is Null AND ZJ_Tkrq Is Null AND "
                    "Convert(Char(6),ZJ_Jzrq,112)<ZJ_Cny))"
                    " Order By LEN(地址1),地址1,LEN(地址2),地址2,LEN(地址3),地址3,LEN(地址4),地址4"),
            { 1, 2, "01", "202401", "202406", "202406", "202406", "202401", "202401", "202401", "202401", "202401",
                "202406", "202401", "202406" }));

    c.kind = ReportKind::Parking;
    c.parkingGrouping = ParkingGrouping::Registration;
    c.garages = QStringList { "G1" };
    const db::SqlText owners = ownerParkingStatement(c, ss);
    // Only the statement's start is compared, so the failure message prints the whole text. The
    // date conditions after the garage filter are left to periodConditions.
    QVERIFY2(
        owners.sql.startsWith(QStringLiteral(
            "SELECT 'P'+RTRIM(CAST(车位产权.ID AS varchar(12))) as BZ,'['+车位说明表.车库编号+'] '+ (Case When "
            "车位说明表.车位编号 Is Not Null Then 车位说明表.车位编号 Else '' End)+Case When Not 车位产权.产权人 Is "
            "Null Then ' '+车位产权.产权人 Else '' End+Case When Not 车位产权.车牌号 Is Null then ' |'+车位产权.车牌号 "
            "Else '' End+' [产权人]' AS DZ, WYZJ.ZJ_CNY, WYZJ.ZJ_JE, WYZJ.ZJ_LX, WYZJ.ZJ_SKRQ, WYZJ.ZJ_Jzrq, "
            "WYZJ.ZJ_TZRQ , WYZJ.ZJ_TKRQ, WYZJ.ZJ_Bdrq FROM 车库名 INNER JOIN 车位说明表 ON 车库名.管理处 = "
            "车位说明表.管理处 AND 车库名.车库编号 = 车位说明表.车库编号 INNER JOIN 车位产权 ON 车位说明表.ID = "
            "车位产权.车位ID INNER JOIN WYZJ ON 车位产权.ID = WYZJ.CW_ID INNER JOIN SetupSFXM ON WYZJ.ZJ_LX = "
            "SetupSFXM.DH Where 车位说明表.管理处 In(?,?) AND SetupSFXM.DH IN(?) AND 车位说明表.车库编号 In(?)")),
        qPrintable(owners.sql));
    QVERIFY(owners.sql.endsWith(QStringLiteral(" Order by 车位说明表.车库编号,车位说明表.车位编号, 车位产权.ID")));
    // Offices, item and garage lead the bound values in that order.
    QCOMPARE(owners.params.mid(0, 4), QVariantList({ "C1", "C2", "01", "G1" }));

    // The registration caption: "非固定" and the id as text, without padding.
    c.garages = QStringList { "G1" };
    // The registration caption joins '非固定' with the id cast to varchar and RTRIMmed, so no padding
    // follows the number.
    QVERIFY(rowListStatement(c, ss).sql.contains(
        QStringLiteral("Else '非固定'+RTRIM(CAST(车位申请登记表.登记ID AS varchar(12))) End")));
}

// ---------------------------------------------------------------- checks

void MonthlyQueriesTest::monthCheck_data()
{
    // Only six ASCII digits with a month from 01 to 12 pass. Full-width digits, blanks and quotes
    // fail like letters do.
    QTest::addColumn<QString>("month");
    QTest::addColumn<bool>("passes");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("year only") << "2024" << false;
    QTest::newRow("month 00") << "202400" << false;
    QTest::newRow("month 13") << "202413" << false;
    QTest::newRow("letter") << "2024a1" << false;
    QTest::newRow("full-width digits") << "２０２４０１" << false;
    QTest::newRow("blank") << "2024 1" << false;
    QTest::newRow("quote") << "2024'1" << false;
    QTest::newRow("January") << "202401" << true;
    QTest::newRow("December") << "202412" << true;
}

void MonthlyQueriesTest::monthCheck()
{
    QFETCH(QString, month);
    QFETCH(bool, passes);
    // A fresh context shows that a failed month leaves reportMonth empty, while a passing one
    // copies the text unchanged.
    MonthlyConditionInput in;
    in.offices = QStringList { "C1" };
    in.items = { { "01", "物业管理费" } };
    in.monthText = month;
    in.grouping = Grouping::Office;
    MonthlyRunContext lists;
    QCOMPARE(checkConditions(in, lists), passes ? ConditionFault::None : ConditionFault::BadMonth);
    QCOMPARE(lists.reportMonth, passes ? month : QString());
}

void MonthlyQueriesTest::checksInOrder()
{
    // One input and one context are reused across calls, so each step shows which result fields a
    // failing check leaves set.
    MonthlyConditionInput in;
    in.offices = QStringList { "C1", "C2" };
    in.items = { { "01", "物业管理费" }, { "02", "租金" } };
    in.monthText = QStringLiteral("202406");
    in.grouping = Grouping::Building;
    in.listedBuildings = { 1, 2, 4 };
    MonthlyRunContext lists;

    // Without Check4 every listed building counts.
    QCOMPARE(checkConditions(in, lists), ConditionFault::None);
    QCOMPARE(lists.places, QList<qint64>({ 1, 2, 4 }));
    QCOMPARE(lists.itemNames, QStringList({ "物业管理费", "租金" }));

    // With it and nothing chosen: the building message; what was rebuilt before stays.
    in.chosenBuildingsOnly = true;
    in.items = { { "02", "租金" } };
    // The item list is rebuilt to {"02"} before the building check fails, and the places are
    // emptied.
    QCOMPARE(checkConditions(in, lists), ConditionFault::NoBuilding);
    QCOMPARE(lists.items, QStringList({ "02" }));
    QVERIFY(lists.places.isEmpty());

    // A room grouping with nothing ticked.
    in.grouping = Grouping::Room;
    // Rooms are checked against tickedRooms, which is still empty at this point.
    QCOMPARE(checkConditions(in, lists), ConditionFault::NoRoom);

    // The office grouping keeps the places of the last building or room grouping.
    in.grouping = Grouping::Office;
    in.tickedRooms = { 101 };
    lists.places = { 7 };
    // Places are preset to {7}. The office grouping ignores the ticked room 101 and keeps them.
    QCOMPARE(checkConditions(in, lists), ConditionFault::None);
    QCOMPARE(lists.places, QList<qint64>({ 7 }));

    // No grouping: no rows and no message, after the office, item and month checks.
    in.grouping.reset();
    QCOMPARE(checkConditions(in, lists), ConditionFault::NoGrouping);
    in.monthText = QStringLiteral("2024");
    // The month check comes before the grouping check: with both wrong, BadMonth is the result.
    QCOMPARE(checkConditions(in, lists), ConditionFault::BadMonth);

    // No item: the office list is new, the items stay as they were.
    in.items.clear();
    in.offices = QStringList { "C2" };
    QCOMPARE(checkConditions(in, lists), ConditionFault::NoItem);
    // The offices are rebuilt before the item check fails, so C2 replaces the earlier list.
    QCOMPARE(lists.offices, QStringList({ "C2" }));
    in.offices.clear();
    QCOMPARE(checkConditions(in, lists), ConditionFault::NoOffice);
    QVERIFY(lists.offices.isEmpty());

    // Parking registrations need a garage; other parking groupings do not.
    in.offices = QStringList { "C1" };
    in.items = { { "03", "停车费" } };
    in.monthText = QStringLiteral("202406");
    in.kind = ReportKind::Parking;
    in.parkingGrouping = ParkingGrouping::Registration;
    // No garage was ever given, so the registration grouping fails here. The garage grouping
    // passes with the same input.
    QCOMPARE(checkConditions(in, lists), ConditionFault::NoGarage);
    in.parkingGrouping = ParkingGrouping::Garage;
    QCOMPARE(checkConditions(in, lists), ConditionFault::None);
}

void MonthlyQueriesTest::messages_data()
{
    // Style 0 rows expect a box with no icon style. The title varies by fault: the program title,
    // the executable name, or the fixed "提示".
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    const QString exe = plat::AppInfo::exeName();
    QTest::newRow("office") << int(ConditionFault::NoOffice) << "请确定小区（项目）" << int(plat::mb::Information)
                            << plat::AppInfo::title();
    QTest::newRow("item") << int(ConditionFault::NoItem) << "请选择收费项目!" << int(plat::mb::Information) << "提示";
    QTest::newRow("month") << int(ConditionFault::BadMonth) << "统计年月非法" << 0 << exe;
    QTest::newRow("building") << int(ConditionFault::NoBuilding) << "请选择要统计的门牌号" << 0 << exe;
    QTest::newRow("room") << int(ConditionFault::NoRoom) << "请选择要统计的室号" << 0 << exe;
    QTest::newRow("garage") << int(ConditionFault::NoGarage) << "请选择车库" << 0 << plat::AppInfo::title();
}

void MonthlyQueriesTest::messages()
{
    QFETCH(int, fault);
    QFETCH(QString, text);
    QFETCH(int, style);
    QFETCH(QString, title);
    // The recorder collects message box calls in place of real boxes. NoGrouping and None show
    // nothing, so only the first call may be recorded.
    plat::MsgBoxRecorder boxes;
    showConditionMessage(ConditionFault(fault));
    showConditionMessage(ConditionFault::NoGrouping);
    showConditionMessage(ConditionFault::None);
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls()[0].text, text);
    QCOMPARE(boxes.calls()[0].style, style);
    QCOMPARE(boxes.calls()[0].title, title);
}

QTEST_MAIN(MonthlyQueriesTest)
#include "tst_monthly_queries.moc"
