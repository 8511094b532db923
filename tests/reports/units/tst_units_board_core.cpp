/*
 * Qt Test suite for the units board. initTestCase loads a fixture script into a test database and
 * opens it, and every test that queries the fixture relies on that step. Each test drives one
 * board piece against a fixed clock: BoardWalk, fed by runBoardQuery or by hand-built BoardRows,
 * turns rows into header and unit grid rows, per-cell UnitCell records and per-building summaries.
 * Later tests cover repainting a GridStore by attribute, pie slices and the statistics table,
 * panel and card placement, contract and charge loading, and ClickFilter. Data-driven cases pair a
 * _data slot, which adds columns and rows, with a test slot that reads them through QFETCH.
 */
#include "TestDatabase.h"
#include "UnitsFixture.h"
#include "Wait.h"
#include "WindowClick.h"
#include "platform/db/SqlDialect.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"
#include "reports/units/BoardPainting.h"
#include "reports/units/BoardQuery.h"
#include "reports/units/BoardWalk.h"
#include "reports/units/BuildingStatistics.h"
#include "reports/units/ClickFilter.h"
#include "reports/units/PiePanel.h"
#include "reports/units/UnitCard.h"

#include <QPushButton>
#include <QTest>

#include <cmath>

using namespace units;
using plat::VbColor;

namespace {

// A fixed noon moment, so the fixture's covers that end or begin on this day and the next fall the
// same way on every run.
const QDateTime Now(QDate(2024, 5, 15), QTime(12, 0));
// The designed status swatches, by index.
const std::array<VbColor, 6> Swatches = { 16777215, 12647094, 9227773, 8191225, 8421631, 16761024 };
// Each named colour equals one Swatches entry (indices 0, 1, 2, 3 and 5), so expected cell colours
// read by meaning; entry 4 has no name here.
constexpr VbColor White = 16777215;
constexpr VbColor Unrented = 12647094;
constexpr VbColor Rented = 9227773;
constexpr VbColor Decorating = 8191225;
constexpr VbColor SelfUse = 16761024;

// The board as text: "H|address" for a header row, else the cells "room" joined by ",".
QStringList layout(const BoardWalk &walk)
{
    QStringList out;
    // Rows come out in walk order, so the list matches the board top to bottom.
    for (const BoardGridRow &row : walk.rows()) {
        if (row.kind == BoardGridRow::Kind::Header) {
            // A header row's first text holds the building's address; the other header cells are
            // ignored here.
            out << QStringLiteral("H|") + row.texts.front();
            continue;
        }
        QStringList cells;
        for (const QString &t : row.texts)
            cells << t;
        // Only trailing empty cells are trimmed, so a row reads up to its last unit while a gap
        // before a unit stays, as ",102" shows.
        while (!cells.isEmpty() && cells.back().isEmpty())
            cells.removeLast();
        out << cells.join(QLatin1Char(','));
    }
    return out;
}

// A unit of a building whose pie is checked: floor area, status ("" for none), let or not.
struct PieUnit
{
    double area;
    // An empty string means no status: pieOfABuilding tests the first character and leaves 状态
    // unset.
    const char *status;
    // When true the unit is given customer code "KH1", which makes it let.
    bool let;
};
using PieUnits = QList<PieUnit>;
// A slice drawn: its number (0 rented … 3 self-use) and where it starts and ends, in turns.
struct PieSpan
{
    // Also picks the face colour: with the palette {1, 2, 3, 4} a slice n is painted colour n + 1.
    int slice;
    // Fractions of a full turn; the test multiplies by 2π to get the angle in radians.
    double from;
    double to;
};
using PieSpans = QList<PieSpan>;

// Runs the board query for one office against the opened fixture database, so it needs
// initTestCase to have succeeded; cols fixes how many units share a grid row.
BoardWalk walkOffice(const QString &office, int cols)
{
    BoardWalk walk(cols, Swatches);
    runBoardQuery(office, Now, walk);
    return walk;
}

} // namespace

// Lets QTest::addColumn hold these lists as data columns.
Q_DECLARE_METATYPE(PieUnits)
Q_DECLARE_METATYPE(PieSpans)

class UnitsBoardCoreTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every other slot; a failure here aborts the suite with the database's error
    // text.
    void initTestCase();

    void unitColoursAndRecords_data();
    void unitColoursAndRecords();
    void buildingFiguresByHand();
    void layoutWrapsFloorsAndDates();
    void walkGoesOnAfterAUnitWithoutRoom();
    void emptyOfficeKeepsOneSummary();
    void queryBindsEveryValue();

    void attributeColours_data();
    void attributeColours();
    void repaintKnowsHeadersByKind();

    void sliceCases_data();
    void sliceCases();
    void pieOfABuilding_data();
    void pieOfABuilding();
    void sideColourClampsAtZero();
    void statisticsTableAndCaption();
    void captionInANarrowPanel_data();
    void captionInANarrowPanel();
    void panelPlacement();
    void panelScroll_data();
    void panelScroll();

    void unitState_data();
    void unitState();
    void cardPlacement_data();
    void cardPlacement();
    void cardContractAndCharges();
    void clicksOnAWatchedControl_data();
    void clicksOnAWatchedControl();

private:
    // Owns the fixture database for the whole run; the board queries read what initTestCase loads
    // into it.
    TestDatabase m_db;
};

void UnitsBoardCoreTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    // The fixture is UTF-8 source text, decoded before running so the Chinese names and statuses
    // survive.
    QVERIFY2(m_db.exec(QString::fromUtf8(UnitsFixture)), qPrintable(m_db.lastError()));
    QVERIFY(m_db.openAsDbConnection());
}

void UnitsBoardCoreTest::unitColoursAndRecords_data()
{
    // column is the unit's position on the one unit row of office C1: all ten fixture units
    // 101–110 are on floor 1, and twenty columns hold them in a single row after the header.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("room");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<bool>("rentable");
    QTest::addColumn<double>("area");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("owner");
    // Each description tells how the fixture's status and cover periods around the fixed clock
    // make that colour.
    QTest::addRow("rentable, free (cover ended today)") << 0 << "101" << uint(Unrented) << true << 100.0 << "" << "";
    QTest::addRow("rentable, let") << 1 << "102" << uint(Rented) << true << 50.0 << "KH1" << "";
    QTest::addRow("reserved, no owner (cover from tomorrow)") << 2 << "103" << uint(White) << false << 30.0 << "" << "";
    QTest::addRow("reserved with owner") << 3 << "104" << uint(SelfUse) << false << 20.0 << "" << "YZ1";
    QTest::addRow("other status from today") << 4 << "105" << uint(SelfUse) << false << 40.0 << "" << "";
    QTest::addRow("no status, owned till tonight, let from today")
        << 5 << "106" << uint(SelfUse) << false << 10.0 << "KH2" << "YZ2";
    QTest::addRow("decorating over rentable and let") << 6 << "107" << uint(Decorating) << true << 25.0 << "KH1" << "";
    QTest::addRow("status from tomorrow, holding ended this morning")
        << 7 << "108" << uint(White) << false << 15.0 << "" << "";
    // A zero area still yields a full record and the rentable colour.
    QTest::addRow("no floor area") << 8 << "109" << uint(Unrented) << true << 0.0 << "" << "";
    // The expected value is already the two-decimal figure.
    QTest::addRow("area rounded to two decimals") << 9 << "110" << uint(White) << false << 12.35 << "" << "";
}

void UnitsBoardCoreTest::unitColoursAndRecords()
{
    QFETCH(int, column);
    QFETCH(QString, room);
    QFETCH(uint, colour);
    QFETCH(bool, rentable);
    QFETCH(double, area);
    QFETCH(QString, customer);
    QFETCH(QString, owner);
    // Twenty columns keep all of C1 on one unit row, so every row of data reads the same grid row.
    const BoardWalk walk = walkOffice(QStringLiteral("C1"), 20);
    // Exactly one header row and one unit row.
    QCOMPARE(walk.rows().size(), size_t(2));
    const BoardGridRow &row = walk.rows()[1];
    QCOMPARE(row.texts[size_t(column)], room);
    QCOMPARE(row.colours[size_t(column)], VbColor(colour));
    // Records sit at row × columns + column; the unit at column 3 is record 1 × 20 + 3 = 23.
    const UnitCell &u = walk.unitCells()[size_t(1 * 20 + column)];
    QCOMPARE(u.Room, room);
    // The fixture gives each unit an id equal to its room number.
    QCOMPARE(u.UnitId, room.toInt());
    QCOMPARE(u.Rentable, rentable);
    QCOMPARE(u.Area, area);
    QCOMPARE(u.Floor, QStringLiteral("1"));
    QCOMPARE(u.CustomerCode, customer);
    QCOMPARE(u.OwnerCode, owner);
    QCOMPARE(u.Address, QStringLiteral("南京路1号"));
}

void UnitsBoardCoreTest::buildingFiguresByHand()
{
    const BoardWalk walk = walkOffice(QStringLiteral("C1"), 20);
    // C1 holds one building, hence one summary.
    QCOMPARE(walk.buildingSummaries().size(), size_t(1));
    const BuildingSummary &b = walk.buildingSummaries()[0];
    // total 100+50+30+20+40+10+25+15+0+12.35; rentable 101,102,107,109; rented 102,106,107;
    // reserved 103,104,110 (104 is painted own use but counts as reserved); own use 105. Unrented is
    // the rentable area less all let area, the let 106 without a status too.
    const double total = 302.35;
    // Sums and shares of doubles are compared fuzzily.
    QVERIFY(qFuzzyCompare(b.TotalArea, total));
    // Rentable is 100 + 50 + 25 + 0 = 175.
    QVERIFY(qFuzzyCompare(b.RentableArea, 175.0));
    // Rented area is 50 + 10 + 25 = 85.
    QVERIFY(qFuzzyCompare(b.RentedShare, 85 * 100 / total));
    // Unrented is 175 − 85 = 90.
    QVERIFY(qFuzzyCompare(b.UnrentedShare, 90 * 100 / total));
    // Reserved is 30 + 20 + 12.35 = 62.35.
    QVERIFY(qFuzzyCompare(b.ReservedShare, 62.35 * 100 / total));
    QVERIFY(qFuzzyCompare(b.SelfUseShare, 40 * 100 / total));
    QCOMPARE(b.Address, QStringLiteral("南京路1号"));

    // An own-use unit let to a customer: rented and own use both 100 %, nothing unrented (never a
    // negative area).
    const BuildingSummary c = walkOffice(QStringLiteral("C3"), 20).buildingSummaries()[0];
    QCOMPARE(c.RentedShare, 100.0);
    QCOMPARE(c.SelfUseShare, 100.0);
    QCOMPARE(c.UnrentedShare, 0.0);
    // C3's only unit is own use, so rentable area is 0 and unrented stays 0 rather than 0 minus
    // the let area.
    QCOMPARE(c.RentableArea, 0.0);
}

void UnitsBoardCoreTest::layoutWrapsFloorsAndDates()
{
    const BoardWalk walk = walkOffice(QStringLiteral("C2"), 3);
    // '2' without units, '4' opening today, '9' before '10'; '3' ended today and '11' opening
    // tomorrow are left out. In '9' the units without a floor share a row, floor 1 wraps after
    // three columns and floor 2 starts a row of its own; in '10' the unit ending today is gone.
    QCOMPARE(layout(walk), QStringList({ "H|空楼", "", "H|新楼", "501", "H|九号楼", "A1,A2", "101,102,103", "104,105", "201",
                                         "H|十号楼", "1001,1003" }));
    // One summary per header, the empty building's too.
    const std::vector<BuildingSummary> &s = walk.buildingSummaries();
    QCOMPARE(s.size(), size_t(4));
    QCOMPARE(s[0].Address, QStringLiteral("空楼"));
    // A building with no area gets zero shares rather than a division by zero.
    QCOMPARE(s[0].TotalArea, 0.0);
    QCOMPARE(s[0].RentedShare, 0.0);
    QCOMPARE(s[2].TotalArea, 80.0);
    QCOMPARE(s[3].TotalArea, 20.0);
    // Records sit at row × Cols + column; a unit without a floor has an empty Floor.
    QCOMPARE(walk.unitCells()[size_t(5 * 3 + 1)].Room, QStringLiteral("A2"));
    QCOMPARE(walk.unitCells()[size_t(5 * 3 + 1)].Floor, QString());
    // Row 7 is "104,105", so record 7 × 3 + 1 = 22 is 105.
    QCOMPARE(walk.unitCells()[size_t(7 * 3 + 1)].Room, QStringLiteral("105"));
    // The records end at the last unit, row 10 column 1, so there are 10 × 3 + 2 = 32 rather than
    // 11 × 3 = 33.
    QCOMPARE(walk.unitCells().size(), size_t(10 * 3 + 2));
    for (const BoardGridRow &row : walk.rows()) {
        // Every header row is painted HeaderColour across all columns.
        if (row.kind == BoardGridRow::Kind::Header)
            QCOMPARE(row.colours, std::vector<VbColor>(3, HeaderColour));
    }
    // The empty building still gets one blank unit row, painted white.
    QCOMPARE(walk.rows()[1].colours, std::vector<VbColor>(3, White)); // the empty building's row
    // Grid rows carry the id of the building they belong to; row 4 is the third building's header.
    QCOMPARE(walk.rows()[4].buildingId, 12);
}

void UnitsBoardCoreTest::walkGoesOnAfterAUnitWithoutRoom()
{
    // A walk fed by hand, with two columns and no database.
    BoardWalk walk(2, Swatches);
    BoardRow r;
    r.DZ = QStringLiteral("楼");
    r.L_ID = 7;
    r.层次 = QStringLiteral("1");
    r.单元ID = 1;
    r.状态 = QStringLiteral("可出租");
    r.建筑面积 = 10;
    walk.add(r); // no room
    r.单元ID = 2;
    r.室 = QStringLiteral("102");
    walk.add(r);
    // finish() comes after the last add and before rows or summaries are read, as in every
    // hand-built walk here.
    walk.finish();
    // The roomless unit keeps column 0 as an empty cell, so 102 lands in column 1.
    QCOMPARE(layout(walk), QStringList({ "H|楼", ",102" }));
    // The empty cell is still coloured by the unit's rentable status.
    QCOMPARE(walk.rows()[1].colours[0], Unrented);
    // Both units count: 10 + 10 = 20.
    QCOMPARE(walk.buildingSummaries()[0].TotalArea, 20.0);
}

void UnitsBoardCoreTest::emptyOfficeKeepsOneSummary()
{
    // The quoted code is matched as one literal value, so it finds no office.
    const BoardWalk walk = walkOffice(QStringLiteral("C4' OR '1'='1"), 20);
    // No rows at all, not even a header.
    QVERIFY(walk.rows().empty());
    // Still one summary, with an empty address, and one record, so callers can index element 0.
    QCOMPARE(walk.buildingSummaries().size(), size_t(1));
    QCOMPARE(walk.buildingSummaries()[0].Address, QString());
    QCOMPARE(walk.unitCells().size(), size_t(1));
}

void UnitsBoardCoreTest::queryBindsEveryValue()
{
    // Only builds the SQL text and parameter list for the SQL Server 2000 dialect; nothing is run.
    const db::SqlText q = boardQuery(db::SqlDialect(db::SqlDialect::Kind::SqlServer2000), QStringLiteral("C1"), Now);
    // Ten values bound in order: the clock's day (once with its time of day) and, eighth, the
    // office code.
    QCOMPARE(q.params, QVariantList({ "20240515", "20240515", "20240515 12:00:00", "20240515", "20240515", "20240515",
                                      "20240515", "C1", "20240515", "20240515" }));
    // Style 112 turns a date into eight-digit year-month-day text, so it compares as a string with
    // the bound day.
    QVERIFY(q.sql.contains(QStringLiteral("Where Convert(Char(8),设置日期,112)<=? AND (终止日期 Is Null Or "
                                          "Convert(Char(8),终止日期,112)>?)")));
    QVERIFY(q.sql.contains(QStringLiteral(" Case When 楼表.地址1 Is Not Null Then 楼表.地址1 Else '' End + Case When 楼表.字1")));
    // Sorting by LEN before each value puts shorter codes first, which is how '9' comes before
    // '10' in the layout test.
    QVERIFY(q.sql.endsWith(QStringLiteral("Order By LEN(楼编号),楼编号,LEN(地址1),地址1,LEN(地址2),地址2,LEN(地址3),地址3,"
                                          "LEN(地址4),地址4,LEN(层次),层次,LEN(室),室")));
    // The office code never appears inline; it travels only as a parameter.
    QVERIFY(!q.sql.contains(QStringLiteral("'C1'")));
}

void UnitsBoardCoreTest::attributeColours_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("ownerAttribute");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("customerAttribute");
    QTest::addColumn<uint>("colour");
    // Legend: "00"→1, "02"→222, "03"→333, "03"→444.
    QTest::addRow("owner with known code") << 1 << "YZ1" << "02" << "" << "" << 222u;
    // "03" appears twice; the first match, 333, is used.
    QTest::addRow("duplicate tag: the lower index wins") << 1 << "YZ1" << "03" << "" << "" << 333u;
    QTest::addRow("unknown code") << 1 << "YZ1" << "09" << "" << "" << uint(White);
    QTest::addRow("empty code") << 1 << "YZ1" << "" << "" << "" << uint(White);
    // Index 0 is the none entry and is skipped, so "00" never matches it.
    QTest::addRow("code of the none entry never matches") << 1 << "YZ1" << "00" << "" << "" << uint(White);
    // In owner mode a unit without an owner code stays white, whatever the customer's attribute.
    QTest::addRow("attribute without owner") << 1 << "" << "02" << "KH1" << "02" << uint(White);
    // "2" does not match "02"; codes are compared as text.
    QTest::addRow("codes compare exactly") << 1 << "YZ1" << "2" << "" << "" << uint(White);
    // Tenant mode reads the customer's attribute: "02" gives 222 and the owner's "03" is ignored.
    QTest::addRow("tenant mode: customer's code") << 2 << "YZ1" << "03" << "KH1" << "02" << 222u;
    // Without a customer code the unit stays white even with an attribute.
    QTest::addRow("tenant mode: no customer") << 2 << "YZ1" << "02" << "" << "02" << uint(White);
}

void UnitsBoardCoreTest::attributeColours()
{
    QFETCH(int, mode);
    QFETCH(QString, owner);
    QFETCH(QString, ownerAttribute);
    QFETCH(QString, customer);
    QFETCH(QString, customerAttribute);
    QFETCH(uint, colour);
    // The none entry at index 0 carries colour 1, which no row expects to see.
    const std::vector<LegendEntry> legend = { { "00", 1 }, { "02", 222 }, { "03", 333 }, { "03", 444 } };
    plat::GridStore g;
    // No fixed rows or columns, so grid cell (r, c) maps straight to record r × 2 + c.
    g.setFixedRows(0);
    g.setFixedCols(0);
    g.setRows(2);
    g.setCols(2);
    // Record 2 is cell (1, 0); cell (1, 1) would be record 3, past the end.
    std::vector<UnitCell> cells(3);
    cells[2].OwnerCode = owner;
    cells[2].OwnerAttribute = ownerAttribute;
    cells[2].CustomerCode = customer;
    cells[2].CustomerAttribute = customerAttribute;
    // Row 0 is a header and is left alone; only row 1 is repainted.
    const std::vector<BoardGridRow::Kind> kinds = { BoardGridRow::Kind::Header, BoardGridRow::Kind::Unit };
    repaintByAttribute(g, kinds, cells, AttributeMode(mode), legend, White);
    QCOMPARE(g.cellBackColorAt(1, 0), VbColor(colour));
    QCOMPARE(g.cellBackColorAt(1, 1), White); // beyond the last record
}

void UnitsBoardCoreTest::repaintKnowsHeadersByKind()
{
    plat::GridStore g;
    g.setFixedRows(0);
    g.setFixedCols(0);
    // An empty grid; renderBoardRows sets the row count.
    g.setRows(0);
    g.setCols(2);
    BoardWalk walk(2, Swatches);
    BoardRow r;
    r.DZ = QStringLiteral("楼");
    r.L_ID = 1;
    r.层次 = QStringLiteral("1");
    r.单元ID = 1;
    r.室 = QStringLiteral("101");
    r.业主编号 = QStringLiteral("YZ1");
    r.业主属性 = QStringLiteral("01");
    r.客户编号 = QStringLiteral("KH1");
    r.客户属性 = QStringLiteral("02");
    // Two buildings with one unit each give header, unit, header, unit.
    walk.add(r);
    r.L_ID = 2;
    r.DZ = QStringLiteral("楼二");
    walk.add(r);
    walk.finish();
    renderBoardRows(g, walk.rows());
    QCOMPARE(g.rows(), 4);
    // Headers and unit rows take different heights.
    QCOMPARE(g.rowHeight(0), HeaderRowHeight);
    QCOMPARE(g.rowHeight(1), UnitRowHeight);
    // Header rows are merged so the address spans the row; unit rows are not.
    QVERIFY(g.mergeRow(0));
    QVERIFY(!g.mergeRow(1));
    // Row 2 is the second building's header, drawn bold.
    QVERIFY(g.cellFontBoldAt(2, 1));
    // Header text is left-aligned; unit text is centred.
    QCOMPARE(g.cellAlignmentAt(2, 0), plat::align::LeftCenter);
    QCOMPARE(g.cellAlignmentAt(3, 0), plat::align::CenterCenter);
    // A unit row's data holds its building's L_ID, 2 for the second building.
    QCOMPARE(g.rowData(3), 2);

    // Kinds come from the walk, not from the cells' colours, which repaints change.
    std::vector<BoardGridRow::Kind> kinds;
    for (const BoardGridRow &row : walk.rows())
        kinds.push_back(row.kind);
    // An owner colour equal to the header colour: the next repaint still treats the row as units.
    const std::vector<LegendEntry> owners = { {}, { "01", HeaderColour } };
    const std::vector<LegendEntry> customers = { {}, { "02", 4242 } };
    repaintByAttribute(g, kinds, walk.unitCells(), AttributeMode::Owner, owners, White);
    // Owner attribute "01" paints the unit HeaderColour.
    QCOMPARE(g.cellBackColorAt(1, 0), HeaderColour);
    // Column 1 of the unit row holds no unit and stays white.
    QCOMPARE(g.cellBackColorAt(1, 1), White);
    repaintByAttribute(g, kinds, walk.unitCells(), AttributeMode::Customer, customers, White);
    // Customer attribute "02" repaints both unit rows, the one that was HeaderColour included.
    QCOMPARE(g.cellBackColorAt(1, 0), VbColor(4242));
    QCOMPARE(g.cellBackColorAt(3, 0), VbColor(4242));
    // The header at row 0 keeps its colour, and repainting leaves cell text alone.
    QCOMPARE(g.cellBackColorAt(0, 0), HeaderColour);
    QCOMPARE(g.textMatrix(1, 0), QStringLiteral("101"));
    // Switching back to owners starts every cell white: no tenant colour remains.
    repaintByAttribute(g, kinds, walk.unitCells(), AttributeMode::Owner, { {} }, White);
    QCOMPARE(g.cellBackColorAt(1, 0), White);
}

void UnitsBoardCoreTest::sliceCases_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<int>("rimCase");
    // Angles are in radians; each row's name tells which rim the slice follows.
    QTest::addRow("half from angle 0 stays on the upper rim") << 0.0 << pie::Pi << 3;
    QTest::addRow("quarter from 0") << 0.0 << pie::Pi / 2 << 3;
    QTest::addRow("upper to lower") << 1.0 << 4.0 << 1;
    QTest::addRow("starts below") << 4.0 << 5.0 << 2;
}

void UnitsBoardCoreTest::sliceCases()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(int, rimCase);
    QCOMPARE(pieSliceCase(a, b), rimCase);
}

void UnitsBoardCoreTest::pieOfABuilding_data()
{
    QTest::addColumn<PieUnits>("units");
    QTest::addColumn<QString>("unrentedRow"); // area and share of the table's 未出租 row
    QTest::addColumn<PieSpans>("spans"); // the slices drawn, from and to in turns
    // Rentable 4.6, let 18 of own use: the rentable less the let area is −13.4 %.
    QTest::addRow("let own use beyond the rentable area")
        << PieUnits { { 4.6, "可出租", false }, { 18, "自用", true }, { 77.4, "自用", false } } << "0.00 0.00%"
        << PieSpans { { 0, 0, 0.18 }, { 3, 0.046, 1 } };
    // Rented and own use are both 100 %, each drawn over the whole turn.
    QTest::addRow("let, all own use") << PieUnits { { 10, "自用", true } } << "0.00 0.00%"
                                      << PieSpans { { 0, 0, 1 }, { 3, 0, 1 } };
    // As the demo's 南京西路120弄3号: one own-use unit let, so the unrented share (75.71 %) is below
    // the rentable area no contract covers (78.75 %), and the four shares fill the turn.
    const double total = 2125.56;
    QTest::addRow("let own use within the rentable area")
        << PieUnits { { 1673.95, "可出租", false }, { 219.19, "可出租", true }, { 64.71, "自用", true },
                      { 167.71, "保留用房", false }, { 0, "可出租", false } }
        << "1609.24 75.71%"
        << PieSpans { { 0, 0, 283.9 / total },
                      { 1, 283.9 / total, 1893.14 / total },
                      { 2, 1893.14 / total, 2060.85 / total },
                      { 3, 2060.85 / total, 1 } };
    // 0.1 + 0.2 rentable against 0.3 let: nothing unlet at the areas' two decimals, so no sliver.
    QTest::addRow("rentable as large as the let area")
        << PieUnits { { 0.1, "可出租", false }, { 0.2, "可出租", false }, { 0.3, "自用", true } } << "0.00 0.00%"
        << PieSpans { { 0, 0, 0.5 }, { 3, 0.5, 1 } };
    // Rented 80 / 100 then unrented 10 / 100; the unit without a status is in no slice, so the pie
    // stops at 0.9.
    QTest::addRow("unrented starts on the lower rim")
        << PieUnits { { 80, "可出租", true }, { 10, "可出租", false }, { 10, "", false } } << "10.00 10.00%"
        << PieSpans { { 0, 0, 0.8 }, { 1, 0.8, 0.9 } };
    // With no total area no slice is drawn and the table shows zeros.
    QTest::addRow("no floor area") << PieUnits { { 0, "可出租", false } } << "0.00 0.00%" << PieSpans {};
}

// Each building's figures from its units, then its pie: every slice with a share is drawn where the
// running fraction puts it, and no slice leaves the disc.
void UnitsBoardCoreTest::pieOfABuilding()
{
    QFETCH(PieUnits, units);
    QFETCH(QString, unrentedRow);
    QFETCH(PieSpans, spans);
    // One building; twenty columns keep its units on one row.
    BoardWalk walk(20, Swatches);
    for (qsizetype i = 0; i < units.size(); ++i) {
        BoardRow r;
        r.DZ = QStringLiteral("楼");
        r.L_ID = 1;
        // Each unit gets its own id and room, numbered from 1.
        r.单元ID = i + 1;
        r.室 = QString::number(i + 1);
        r.层次 = QStringLiteral("1");
        r.建筑面积 = units[i].area;
        // A null status pointer is never passed; an empty string leaves the status unset.
        if (*units[i].status)
            r.状态 = QString::fromUtf8(units[i].status);
        if (units[i].let)
            r.客户编号 = QStringLiteral("KH1");
        walk.add(r);
    }
    walk.finish();
    const BuildingSummary &b = walk.buildingSummaries()[0];
    // Row 1 of the statistics table is the unrented row; column 1 is its area and column 2 its
    // share.
    const QStringList row = statisticsRows(b)[1];
    QCOMPARE(row[1] + QLatin1Char(' ') + row[2], unrentedRow);

    // The palette {1, 2, 3, 4} makes each face colour slice + 1.
    const std::vector<PieSliceShape> shapes = pieSlices(b, { 1, 2, 3, 4 });
    QStringList drawn;
    for (const PieSliceShape &shape : shapes)
        drawn << QString::number(shape.slice);
    QStringList expected;
    for (const PieSpan &span : spans)
        expected << QString::number(span.slice);
    // Slice numbers are compared as text lists, so a mismatch prints both sequences.
    QCOMPARE(drawn, expected);
    for (size_t i = 0; i < shapes.size(); ++i) {
        const PieSliceShape &shape = shapes[i];
        const PieSpan &span = spans[qsizetype(i)];
        // Turns become radians for pieSliceCase and the rim points.
        const double a = 2 * pie::Pi * span.from;
        const double z = 2 * pie::Pi * span.to;
        QCOMPARE(shape.faceColour, VbColor(span.slice + 1));
        QCOMPARE(shape.rimCase, pieSliceCase(a, z));
        // A slice gets a side outline exactly when its case is not 3.
        QCOMPARE(shape.side.isEmpty(), shape.rimCase == 3);
        QVERIFY(shape.face.size() > 2);
        // Each face polygon opens at the centre, then follows the rim.
        QCOMPARE(shape.face.first(), QPointF(pie::CentreX, pie::CentreY));
        // Strokes start at the start angle's rim point and stop within half a twip of the end's.
        const double from = pie::CentreX - pie::SemiX * std::cos(a);
        const double to = pie::CentreX - pie::SemiX * std::cos(z);
        const QString at = QStringLiteral("slice %1 from %2 to %3")
                               .arg(shape.slice)
                               .arg(shape.face[1].x())
                               .arg(shape.face.last().x());
        QVERIFY2(std::abs(shape.face[1].x() - from) < 1e-6, qPrintable(at));
        QVERIFY2(std::abs(shape.face.last().x() - to) <= 0.5 + 1e-9, qPrintable(at));
        for (const QPointF &p : shape.face) {
            // Points are scaled to a unit circle, so u² + v² ≤ 1 means inside the ellipse, with a
            // small tolerance.
            const double u = (p.x() - pie::CentreX) / pie::SemiX;
            const double v = (p.y() - pie::CentreY) / pie::SemiY;
            QVERIFY2(u * u + v * v <= 1 + 1e-6, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        }
    }
}

void UnitsBoardCoreTest::sideColourClampsAtZero()
{
    // Each channel drops by 60: 253→193, 205→145, 140→80.
    QCOMPARE(pieSideColour(plat::vbcolor::rgb(253, 205, 140)), plat::vbcolor::rgb(193, 145, 80));
    // 40 − 60 and 0 − 60 stop at 0 instead of wrapping.
    QCOMPARE(pieSideColour(plat::vbcolor::rgb(255, 40, 0)), plat::vbcolor::rgb(195, 0, 0));
}

void UnitsBoardCoreTest::statisticsTableAndCaption()
{
    BuildingSummary b;
    b.Address = QStringLiteral("南京路1号");
    b.TotalArea = 200;
    b.RentedShare = 45.678;
    b.UnrentedShare = -5;
    b.ReservedShare = 10;
    b.SelfUseShare = 0;
    // Area is share × total / 100: 45.678 × 200 / 100 = 91.356 shows as 91.36; a negative share is
    // shown as given, −5 % giving −10.00.
    QCOMPARE(statisticsRows(b), std::vector<QStringList>({ { "已出租", "91.36", "45.68%" }, { "未出租", "-10.00", "-5.00%" },
                                                          { "保留用房", "20.00", "10.00%" }, { "业主自用", "0.00", "0.00%" } }));
    // The caption is address, label and total with no trailing zeros: 200, and 85.5 below.
    QCOMPARE(pieCaption(b), QStringLiteral("南京路1号总面积：200"));
    b.TotalArea = 85.5;
    QCOMPARE(pieCaption(b), QStringLiteral("南京路1号总面积：85.5"));
    // A default summary gives an empty address and a total of 0.
    QCOMPARE(pieCaption(BuildingSummary()), QStringLiteral("总面积：0"));
    QCOMPARE(statisticsRows(BuildingSummary())[1], QStringList({ "未出租", "0.00", "0.00%" }));
}

void UnitsBoardCoreTest::panelPlacement()
{
    // On open, panel i stands at 60 + i × 3465, a width of 3405 plus a gap of 60.
    QCOMPARE(panelLeftOnOpen(0, 3405), 60.0);
    QCOMPARE(panelLeftOnOpen(2, 3405), 60.0 + 2 * 3465);
    // Scrolled by v, panel i stands at 30 + (i − v) × 3465: panel 3 at step 1 sits at 30 + 2 ×
    // 3465.
    QCOMPARE(panelLeftScrolled(0, 3405, 0), 30.0);
    QCOMPARE(panelLeftScrolled(3, 3405, 1), 30.0 + 2 * 3465);
}

void UnitsBoardCoreTest::panelScroll_data()
{
    // highest is the index of the last building, one less than the count.
    QTest::addColumn<int>("highest");
    QTest::addColumn<double>("strip");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("maximum");
    // Five panels of 3405 one gap of 60 apart, the first at 60, end at 17325.
    QTest::addRow("five fit, five buildings") << 4 << 17325.0 << false << 0;
    QTest::addRow("five fit, six buildings") << 5 << 17325.0 << true << 1;
    QTest::addRow("five fit, ten buildings") << 9 << 17325.0 << true << 5;
    QTest::addRow("five fit with room for more, ten buildings") << 9 << 30000.0 << true << 5;
    // One twip short of five panels, so one step of scrolling.
    QTest::addRow("five all but fit, five buildings") << 4 << 17324.0 << true << 1;
    // A window 1024 pixels wide: four panels fit; scrolled, the last stands whole at 30 + 3 × 3465.
    QTest::addRow("1024 wide, one building") << 0 << 15360.0 << false << 0;
    QTest::addRow("1024 wide, four buildings") << 3 << 15360.0 << false << 0;
    QTest::addRow("1024 wide, five buildings") << 4 << 15360.0 << true << 1;
    QTest::addRow("1024 wide, seven buildings") << 6 << 15360.0 << true << 3;
    // With four fitting, the maximum is highest − 3: 9 − 3 = 6.
    QTest::addRow("1024 wide, ten buildings") << 9 << 15360.0 << true << 6;
    // Two panels end at 30 + 3465 + 3405 = 6900 ≤ 9000, a third would end at 10365, so the maximum
    // is highest − 1.
    QTest::addRow("two panels wide, two buildings") << 1 << 9000.0 << false << 0;
    QTest::addRow("two panels wide, three buildings") << 2 << 9000.0 << true << 1;
    QTest::addRow("two panels wide, four buildings") << 3 << 9000.0 << true << 2;
    QTest::addRow("two panels wide, ten buildings") << 9 << 9000.0 << true << 8;
    // Narrower than a panel: scrolling brings the last one to the left edge, no further.
    QTest::addRow("narrower than a panel, one building") << 0 << 3000.0 << false << 0;
    QTest::addRow("narrower than a panel, three buildings") << 2 << 3000.0 << true << 2;
}

void UnitsBoardCoreTest::panelScroll()
{
    QFETCH(int, highest);
    QFETCH(double, strip);
    QFETCH(bool, enabled);
    QFETCH(int, maximum);
    // Every case uses a panel width of 3405.
    const PanelScroll scroll = units::panelScroll(highest, strip, 3405);
    QCOMPARE(scroll.enabled, enabled);
    QCOMPARE(scroll.maximum, maximum);
    // With scrolling off there is no step to check.
    if (!enabled)
        return;
    // At the maximum the last panel shows whole (where the strip can hold one); one step less it is
    // still cut, as the strip opens (value 0) or scrolled, unless the step is kept for five that fit.
    const auto lastRight = [&](int v) {
        // Value 0 is the open layout, which starts at 60 rather than 30.
        return (v == 0 ? panelLeftOnOpen(highest, 3405) : panelLeftScrolled(highest, 3405, v)) + 3405;
    };
    // Only a strip that can hold one whole panel at 30 promises the last panel shows whole.
    if (strip >= 30 + 3405)
        QVERIFY(lastRight(maximum) <= strip);
    // 1024 wide with ten buildings: maximum 6 > 9 − 4, and one step less leaves the last panel
    // ending at 30 + 4 × 3465 + 3405 = 17295 > 15360.
    if (maximum > highest - 4)
        QVERIFY(lastRight(maximum - 1) > strip);
}

void UnitsBoardCoreTest::unitState_data()
{
    QTest::addColumn<bool>("rentable");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<bool>("decorating");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("state");
    // Rentable, free and not decorating reads as rentable; the owner code plays no part.
    QTest::addRow("rentable, free") << true << "" << false << "YZ1" << "单元可出租";
    QTest::addRow("rentable, decorating") << true << "" << true << "" << "单元装修之中";
    // A customer outranks decorating.
    QTest::addRow("rentable, let, decorating") << true << "甲" << true << "" << "单元已出租";
    // Not rentable and without an owner, even with a customer.
    QTest::addRow("not rentable, no owner") << false << "甲" << false << "" << "单元不可出租";
    // An owner on a not-rentable unit reads as own use, decorating or not.
    QTest::addRow("not rentable, owner") << false << "" << true << "YZ1" << "业主自用";
}

void UnitsBoardCoreTest::unitState()
{
    QFETCH(bool, rentable);
    QFETCH(QString, customer);
    QFETCH(bool, decorating);
    QFETCH(QString, owner);
    QFETCH(QString, state);
    UnitCell u;
    u.Rentable = rentable;
    // The state reads the customer's name, not the code.
    u.CustomerName = customer;
    u.Decorating = decorating;
    u.OwnerCode = owner;
    QCOMPARE(units::unitState(u), state);
}

void UnitsBoardCoreTest::captionInANarrowPanel_data()
{
    // The room, in pixels, from the widths of the whole caption and of its area part.
    QTest::addColumn<int>("lessThanWhole");
    QTest::addColumn<int>("moreThanArea");
    QTest::addColumn<QString>("shown"); // "…" for a shortened address
    // Room equal to the whole caption's width shows it unchanged.
    QTest::addRow("fits exactly") << 0 << -1 << QStringLiteral("南京路步行街1号总面积：302.35");
    // One pixel short shortens the address with "…".
    QTest::addRow("a pixel short") << 1 << -1 << QStringLiteral("…");
    // Room for the area text alone drops the address entirely.
    QTest::addRow("room for the area alone") << -1 << 0 << QStringLiteral("总面积：302.35");
    // Below the area's width the area text still shows whole, wider than the room.
    QTest::addRow("less than the area") << -1 << -20 << QStringLiteral("总面积：302.35");
}

// The area text reads whole before the address; the address gives way with "…".
void UnitsBoardCoreTest::captionInANarrowPanel()
{
    QFETCH(int, lessThanWhole);
    QFETCH(int, moreThanArea);
    QFETCH(QString, shown);
    const QString address = QStringLiteral("南京路步行街1号");
    const QString area = QStringLiteral("总面积：302.35");
    // The board's own font source, so widths match what the panel measures.
    const QFontMetrics m(plat::Fonts::font(QStringLiteral("宋体"), 9));
    // The room is either the whole caption's width less lessThanWhole, or the area part's width
    // plus moreThanArea.
    const int room = lessThanWhole >= 0 ? m.horizontalAdvance(address + area) - lessThanWhole
                                        : m.horizontalAdvance(area) + moreThanArea;
    const QString fitted = fitPieCaption(address, area, m, room);
    if (shown == QStringLiteral("…")) {
        QVERIFY2(fitted.endsWith(QStringLiteral("…") + area), qPrintable(fitted));
        // Dropping the area and the one "…" character leaves a leading part of the address.
        QVERIFY2(address.startsWith(fitted.chopped(area.size() + 1)), qPrintable(fitted));
        QVERIFY(m.horizontalAdvance(fitted) <= room);
    } else {
        QCOMPARE(fitted, shown);
    }
}

void UnitsBoardCoreTest::cardPlacement_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<QRectF>("marker");
    QTest::addColumn<QPointF>("card");
    QTest::addColumn<bool>("overMarker"); // the card lies over part of the marker
    // Sizes and positions are in twips; every card is 6555 × 6135.
    const QSizeF window(15000, 9000);
    // The marker ends at 30 + 700 = 730, where the card starts, level with the marker's top.
    QTest::addRow("top left: right of and level with the marker")
        << window << QRectF(30, 510, 700, 650) << QPointF(730, 510) << false;
    // Right of the marker it would end at 14700 + 6555 > 15000, so it stands at 14000 − 6555 =
    // 7445.
    QTest::addRow("right edge: left of the marker")
        << window << QRectF(14000, 510, 700, 650) << QPointF(14000 - 6555, 510) << false;
    // The bottom-anchored top is 5000 + 650 − 6135 + 800 = 315.
    QTest::addRow("bottom edge: bottom 800 below the marker's")
        << window << QRectF(30, 5000, 700, 650) << QPointF(730, 5000 + 650 - 6135 + 800) << false;
    QTest::addRow("bottom right")
        << window << QRectF(14000, 5000, 700, 650) << QPointF(14000 - 6555, 5000 + 650 - 6135 + 800) << false;
    // 8445 + 6555 = 15000 exactly, still on the right.
    QTest::addRow("just fits on the right") << window << QRectF(7745, 510, 700, 650) << QPointF(8445, 510) << false;

    // The board maximised on an 800 × 600 and a 1024 × 768 screen. A card whose bottom 800 twips below
    // the marker's would put its top above the window stands at the window's top; one that fits on
    // neither side of a middle column stands at the window's left edge.
    const QSizeF small(12000, 7515);
    const QSizeF medium(15360, 10035);
    QTest::addRow("800 × 600, lower row: at the window's top")
        << small << QRectF(30, 4601, 700, 650) << QPointF(730, 0) << false; // 84 twips above the window's top
    QTest::addRow("1024 × 768, lower row: at the window's top")
        << medium << QRectF(30, 3700, 700, 650) << QPointF(730, 0) << false;
    QTest::addRow("800 × 600, marker 5335 twips down: the top just reached")
        << small << QRectF(30, 4685, 700, 650) << QPointF(730, 0) << false;
    // Right gives 5930 + 6555 = 12485 > 12000 and left gives 5230 − 6555 < 0, so x is 0 and the
    // card covers the marker.
    QTest::addRow("800 × 600, middle column: at the window's left edge")
        << small << QRectF(5230, 510, 700, 650) << QPointF(0, 510) << true;
    QTest::addRow("800 × 600, middle column of a lower row: top left corner")
        << small << QRectF(5230, 4601, 700, 650) << QPointF(0, 0) << true;
    // The top lands at 5860 + 650 − 6135 + 800 = 1175.
    QTest::addRow("800 × 600, lowest row: bottom 800 below the marker's")
        << small << QRectF(30, 5860, 700, 650) << QPointF(730, 5860 + 650 - 6135 + 800) << false;
    // 6665 + 650 + 800 = 8115 runs past the 7515 window, and nothing pulls it back.
    QTest::addRow("800 × 600, marker at the bottom edge: the card past the window's lower edge")
        << small << QRectF(30, 6665, 700, 650) << QPointF(730, 6665 + 650 - 6135 + 800) << false;
    // 9130 + 700 + 6555 = 16385 > 15360, so it stands at 9130 − 6555 = 2575.
    QTest::addRow("1024 × 768, right column: left of the marker")
        << medium << QRectF(9130, 3700, 700, 650) << QPointF(9130 - 6555, 0) << false;
}

void UnitsBoardCoreTest::cardPlacement()
{
    QFETCH(QSizeF, window);
    QFETCH(QRectF, marker);
    QFETCH(QPointF, card);
    QFETCH(bool, overMarker);
    QCOMPARE(cardPosition(marker, QSizeF(6555, 6135), window), card);
    // overMarker checks the chosen spot against the marker's rectangle.
    QCOMPARE(cardCoversMarker(marker, card, QSizeF(6555, 6135)), overMarker);
}

void UnitsBoardCoreTest::cardContractAndCharges()
{
    const QDate today = Now.date();
    // Looks up the cover of unit 102 on the clock's day.
    const CardContract c = loadCardContract(102, today);
    QVERIFY(c.found);
    QCOMPARE(c.number, QStringLiteral("HT001"));
    QCOMPARE(c.name, QStringLiteral("南京路102租赁"));
    // Both ends formatted with dashes and joined by 至.
    QCOMPARE(c.dates, QStringLiteral("2023-01-01至2025-12-31"));
    QCOMPARE(c.remark, QStringLiteral("按月付款"));
    // Null end date adds nothing; a null remark is empty.
    const CardContract open = loadCardContract(106, today);
    QCOMPARE(open.dates, QStringLiteral("2024-05-15至"));
    QCOMPARE(open.remark, QString());
    // A cover that ended today still shows; one starting later shows as well.
    QCOMPARE(loadCardContract(101, today).number, QStringLiteral("HT004"));
    QCOMPARE(loadCardContract(103, today).number, QStringLiteral("HT005"));
    // A day later unit 101 has no cover to show.
    QVERIFY(!loadCardContract(101, today.addDays(1)).found);
    // Fixed amounts 0 and null are left out; by item code, then start; values as stored.
    QCOMPARE(loadChargeStandards(QStringLiteral("HT001")),
             std::vector<QStringList>({ { "物业管理费", "", "8.5", "425.5" },
                                        { "房屋租金", "2023/01/01至2023/12/31", "10", "500" },
                                        { "房屋租金", "2024/01/01至2025/12/31", "12", "600" } }));
    // The quoted code is matched literally and finds no standards.
    QVERIFY(loadChargeStandards(QStringLiteral("HT001' OR '1'='1")).empty());
}

void UnitsBoardCoreTest::clicksOnAWatchedControl_data()
{
    QTest::addColumn<bool>("shownByFirstClick"); // a button's click shows the control under the pointer
    QTest::addColumn<bool>("twice"); // a double click, else two clicks beyond the double-click time
    QTest::addColumn<int>("clicks");
    // The box is hidden until the button's click shows it, so the second click of the double click
    // lands on the box.
    QTest::addRow("double click begun on the button under it") << true << true << 1;
    QTest::addRow("double click on the control") << false << true << 1;
    QTest::addRow("two clicks on the control") << false << false << 2;
}

// A double click whose first click went to another control is a click of the control it lands on;
// one made on the control itself counts once.
void UnitsBoardCoreTest::clicksOnAWatchedControl()
{
    QFETCH(bool, shownByFirstClick);
    QFETCH(bool, twice);
    QFETCH(int, clicks);
    QWidget window;
    // The button fills the window; the box, from (50, 25) to (150, 75), lies over its centre.
    window.resize(200, 100);
    auto *button = new QPushButton(QStringLiteral("标记"), &window);
    button->setGeometry(window.rect());
    auto *box = new QWidget(&window);
    box->setGeometry(50, 25, 100, 50);
    box->setVisible(!shownByFirstClick);
    // A button click shows the box.
    QObject::connect(button, &QPushButton::clicked, box, &QWidget::show);
    int count = 0;
    // The filter is parented to the window, which deletes it at the end of the test.
    box->installEventFilter(new ClickFilter(&window, [&] { ++count; }));
    window.show();
    // Input goes only to an active window, so the test waits for it.
    QVERIFY(waitfor::active(&window));

    // The window's centre, inside the box.
    const hand::Click click(&window, QPoint(100, 50));
    if (twice) {
        click.doubleClick();
    } else {
        click.click();
        click.click();
    }
    // Lets queued events be handled before the count is read.
    QVERIFY(waitfor::idle());
    // The box is visible in every case, shown by the button or from the start.
    QVERIFY(box->isVisible());
    QCOMPARE(count, clicks);
}

// Builds the test's main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(UnitsBoardCoreTest)
#include "tst_units_board_core.moc"
