/*
 * Exercises GridStore without any widget: sizing with fixed rows and columns, format strings, cell
 * texts, per-cell formatting under Single and Repeat fill, colours, pictures, row heights, merging
 * and change notification. Most data-driven tests write their steps as a short script, which run()
 * applies one property at a time, so a data row reads as the sequence a form performs. Helpers
 * turn the store back into plain strings so that whole rows are compared at once.
 * FixedWidthMeasurer makes every width depend only on character count, which lets the
 * format-string expectations be written as plain numbers.
 */
#include "platform/core/PlatformError.h"
#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "platform/ui/Fonts.h"
#include "Wait.h"

#include <QSignalSpy>
#include <QtTest>

using namespace plat;

namespace {

// Every character is 100 twips wide, so widths read straight off the texts.
class FixedWidthMeasurer final : public TextMeasurer
{
public:
    // At 100 twips per character a six-character text measures 600. The store adds its own
    // padding, which the expectations show as 90: a two-character caption reads back as width 290.
    double textWidth(const QString &text) const override { return 100.0 * text.size(); }
    // 240 twips per line, so a text with one newline measures 480.
    double textHeight(const QString &text) const override { return 240.0 * (text.count(QLatin1Char('\n')) + 1); }
};

// "[row-0 text] ColAlignment ColWidth" per column.
QStringList columns(const GridStore &g)
{
    // Row 0 holds the captions a format string writes, so a 29-field format yields 29 entries
    // here.
    QStringList out;
    for (int c = 0; c < g.cols(); ++c)
        out << QStringLiteral("[%1] %2 %3").arg(g.textMatrix(0, c)).arg(g.colAlignment(c)).arg(g.colWidth(c));
    return out;
}

// Rows separated by "/", cells by "|".
void fillCells(GridStore &g, const QString &cells)
{
    // The column count comes from the widest row; shorter rows leave their trailing cells empty.
    const QStringList rows = cells.split(QLatin1Char('/'));
    qsizetype cols = 0;
    for (const QString &r : rows)
        cols = std::max(cols, r.split(QLatin1Char('|')).size());
    // Fixed counts drop to zero before sizing, so the new sizes never sit below them; callers set
    // their own fixed counts afterwards, as merges() does.
    g.setFixedRows(0);
    g.setFixedCols(0);
    g.setRows(int(rows.size()));
    g.setCols(int(cols));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList fields = rows.at(r).split(QLatin1Char('|'));
        for (int c = 0; c < fields.size(); ++c)
            g.setTextMatrix(r, c, fields.at(c));
    }
}

// One string per row with cells joined by '|', so a three-column row holding only "a" in the
// middle reads "|a|".
QStringList gridTexts(const GridStore &g)
{
    QStringList out;
    for (int r = 0; r < g.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g.cols(); ++c)
            row << g.textMatrix(r, c);
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

// The merged blocks of more than one cell, "top,left-bottom,right" in the order their first cell comes;
// a cell whose block disagrees with its block's first cell is listed as an inconsistency.
QStringList mergedBlocks(const GridStore &g)
{
    QStringList out;
    for (int r = 0; r < g.rows(); ++r) {
        for (int c = 0; c < g.cols(); ++c) {
            const GridArea a = g.mergedArea(r, c);
            // Each cell's block must contain the cell and equal the block its top-left cell
            // reports; any mismatch is listed, so a broken merge cannot pass as an expected list.
            if (!a.contains(r, c) || !(g.mergedArea(a.top, a.left) == a))
                out << QStringLiteral("inconsistent %1,%2").arg(r).arg(c);
            // A block is listed once, from its top-left cell, and single cells are skipped, so a
            // grid with no merging yields an empty list.
            if (a.top == r && a.left == c && (a.rowCount() > 1 || a.colCount() > 1))
                out << QStringLiteral("%1,%2-%3,%4").arg(a.top).arg(a.left).arg(a.bottom).arg(a.right);
        }
    }
    return out;
}

// Runs "Name args; Name args; ..." against a grid, as the Parts set the properties one by one.
void run(GridStore &g, const QString &ops, const QString &format = QString())
{
    // The measurer is used only by FormatString.
    const FixedWidthMeasurer m;
    // Empty pieces, such as the one after a trailing ';', are skipped, and simplified() lets a
    // script carry extra spaces.
    for (const QString &op : ops.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList w = op.simplified().split(QLatin1Char(' '));
        const QString &name = w.at(0);
        // toInt turns a non-numeric word into 0.
        auto arg = [&](int i) { return w.at(i).toInt(); };
        // Index words follow the name in order, so "TextMatrix 5 10" writes cell (5,10). Text ops
        // always write "x", AddItem always appends the two-field row "x\ty", and FormatString
        // takes no words but applies the format argument.
        if (name == QLatin1String("Rows"))
            g.setRows(arg(1));
        else if (name == QLatin1String("Cols"))
            g.setCols(arg(1));
        else if (name == QLatin1String("FixedRows"))
            g.setFixedRows(arg(1));
        else if (name == QLatin1String("FixedCols"))
            g.setFixedCols(arg(1));
        else if (name == QLatin1String("FormatString"))
            g.setFormatString(format, m);
        else if (name == QLatin1String("Row"))
            g.setRow(arg(1));
        else if (name == QLatin1String("Col"))
            g.setCol(arg(1));
        else if (name == QLatin1String("TopRow"))
            g.setTopRow(arg(1));
        else if (name == QLatin1String("ColWidth"))
            g.setColWidth(arg(1), arg(2));
        else if (name == QLatin1String("RowHeight"))
            g.setRowHeight(arg(1), arg(2));
        else if (name == QLatin1String("ColAlignment"))
            g.setColAlignment(arg(1), arg(2));
        else if (name == QLatin1String("CellAlignment"))
            g.setCellAlignment(arg(1));
        else if (name == QLatin1String("MergeCells"))
            g.setMergeCells(arg(1));
        else if (name == QLatin1String("FillStyle"))
            g.setFillStyle(arg(1));
        else if (name == QLatin1String("RemoveItem"))
            g.removeItem(arg(1));
        else if (name == QLatin1String("TextMatrix"))
            g.setTextMatrix(arg(1), arg(2), QStringLiteral("x"));
        else if (name == QLatin1String("Text"))
            g.setText(QStringLiteral("x"));
        else if (name == QLatin1String("Clear"))
            g.clear();
        else if (name == QLatin1String("AddItem"))
            g.addItem(QStringLiteral("x\ty"));
        else if (name == QLatin1String("RowSel"))
            g.setRowSel(arg(1));
        else if (name == QLatin1String("ColSel"))
            g.setColSel(arg(1));
        else if (name == QLatin1String("LeftCol"))
            g.setLeftCol(arg(1));
        else if (name == QLatin1String("CellBackColor"))
            g.setCellBackColor(VbColor(arg(1)));
        else if (name == QLatin1String("CellFontBold"))
            g.setCellFontBold(arg(1) != 0);
        else if (name == QLatin1String("BackColorSel"))
            g.setBackColorSel(VbColor(arg(1)));
        else if (name == QLatin1String("FixedAlignment"))
            g.setFixedAlignment(arg(1), arg(2));
        else if (name == QLatin1String("RowData"))
            g.setRowData(arg(1), arg(2));
        else if (name == QLatin1String("Redraw"))
            g.setRedraw(arg(1) != 0);
        else if (name == QLatin1String("RowTexts")) {
            // "RowTexts row col count" writes count copies of "x" from that cell, so "RowTexts 0 1
            // 3" on three columns reaches column 3 and is refused.
            QStringList texts(arg(3), QStringLiteral("x"));
            g.setRowTexts(arg(1), arg(2), texts);
        }
        else
            QTest::qFail(qPrintable(QStringLiteral("unknown op ") + name), __FILE__, __LINE__);
    }
}

// The string ends with '|', so it has 29 fields and the last one is empty. The second field
// carries trailing spaces that widen its column, and its '<' is the only alignment mark.
const char *const MonthlyHeader
    = "序号|<小区（项目）           |本期|本期|本期|本期|本期|本期实收数|本期实收数|本期实收数|本期实收数|本期实收数|"
      "预收转入|预收余额|累计实收数|累计实收数|累计实收数|本期回收率|本期回收率|本期回收率|累计回收率|"
      "本期欠收数|本期欠收数|本期欠收数|账面累计实收|累计溢收|收欠费|当月欠收|";

QStringList monthlyHeaderColumns()
{
    // Each width is 100 twips per character plus 90. The two-character first caption gives 290,
    // the padded 17-character caption gives 1790, and the empty last field gives 90. Unmarked
    // fields read alignment 9 and the '<' field reads 1.
    QStringList out { "[序号] 9 290", "[小区（项目）           ] 1 1790" };
    for (int i = 0; i < 5; ++i)
        out << "[本期] 9 290";
    for (int i = 0; i < 5; ++i)
        out << "[本期实收数] 9 590";
    out << "[预收转入] 9 490"
        << "[预收余额] 9 490";
    for (int i = 0; i < 3; ++i)
        out << "[累计实收数] 9 590";
    for (int i = 0; i < 3; ++i)
        out << "[本期回收率] 9 590";
    out << "[累计回收率] 9 590";
    for (int i = 0; i < 3; ++i)
        out << "[本期欠收数] 9 590";
    out << "[账面累计实收] 9 690"
        << "[累计溢收] 9 490"
        << "[收欠费] 9 390"
        << "[当月欠收] 9 490"
        << "[] 9 90";
    return out;
}

} // namespace

class TestGridStore : public QObject
{
    Q_OBJECT

private slots:
    void newGridDefaults();
    void dimensionSequences_data();
    void dimensionSequences();
    void refusedValues_data();
    void refusedValues();
    void formatString_data();
    void formatString();
    void shrinkThenGrowLeavesNothingBehind();
    void growByAddingRows();
    void addItemAndRemoveItem();
    void rowOfTextsInOneCall();
    void largeGridKeepsEveryCell();
    void clearKeepsFormatting();
    void currentCellFormattingOverSelection();
    void rowLoopIdiomLeavesCurrentCellOnLast();
    void colourReadBack_data();
    void colourReadBack();
    void uncolouredCellsReadGridColours();
    void pictureIdentity();
    void rowHeights();
    void merges_data();
    void merges();
    void fillGuardHoldsNotifications();
    void changesAreCoalesced();
    void dataGenerationCountsListings_data();
    void dataGenerationCountsListings();
};

void TestGridStore::newGridDefaults()
{
    GridStore g;
    // A new store has 2 rows and 2 columns, one of each fixed, with its current cell at (1,1), the
    // first non-fixed cell.
    QCOMPARE(QList<int>({ g.rows(), g.cols(), g.fixedRows(), g.fixedCols(), g.row(), g.col() }),
        QList<int>({ 2, 2, 1, 1, 1, 1 }));
    QCOMPARE(g.colAlignment(1), align::General);
    QCOMPARE(g.fixedAlignment(1), align::LeftTop);
    QCOMPARE(g.colWidth(0), GridStore::DefaultColWidth);
    QCOMPARE(g.mergeCells(), merge::Never);
    QCOMPARE(g.fillStyle(), fillstyle::Single);
    QCOMPARE(g.topRow(), 1);

    // Without fixed rows or columns an unscrolled grid shows row 0 and column 0 first; a scrolled
    // one keeps its place.
    g.setRows(20);
    g.setFixedRows(0);
    g.setFixedCols(0);
    // With no fixed rows left, the unscrolled top row moves from 1 to 0.
    QCOMPARE(g.topRow(), 0);
    QCOMPARE(g.leftCol(), 0);
    g.setTopRow(5);
    // Fixing 2 rows after scrolling to row 5 leaves TopRow at 5 instead of resetting it.
    g.setFixedRows(2);
    QCOMPARE(g.topRow(), 5);
}

void TestGridStore::dimensionSequences_data()
{
    QTest::addColumn<QString>("ops");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<int>>("expected"); // rows, cols, fixed rows, fixed cols

    // Each script sets the properties in the order a form does before loading a report header.
    QTest::addRow("monthly header, first call")
        << "Rows 4; FixedRows 3; Cols 1; FormatString; FixedCols 2" << MonthlyHeader << QList<int> { 4, 29, 3, 2 };
    // The second run starts from the first run's 29 columns and lowers Cols to 1 while FixedCols
    // is still 2, which is accepted. The texts at (5,10) and (3,28) must be gone after the later
    // Rows 4, Cols 1 and Rows 3.
    QTest::addRow("monthly header, second call")
        << "Rows 4; FixedRows 3; Cols 1; FormatString; FixedCols 2; Rows 9; TextMatrix 5 10; TextMatrix 3 28;"
           " Rows 4; FixedRows 3; Cols 1; FormatString; FixedCols 2; Rows 3"
        << MonthlyHeader << QList<int> { 3, 29, 3, 2 };
    QTest::addRow("payroll header after an earlier run")
        << "Cols 9; FixedCols 3; Rows 20; Rows 1; Cols 1; FormatString; FixedCols 3"
        << "<序|<部门名称         |<人数|01 基本工资|02 岗位工资|应发金额  |>实发金额  " << QList<int> { 1, 7, 1, 3 };
    // FixedCols drops to 0 before the format sets 5 columns, and 3 fixed columns return after Rows
    // 1.
    QTest::addRow("write-off period switch")
        << "Cols 5; FixedCols 3; FixedCols 0; FormatString; Rows 1; FixedCols 3"
        << "<序  |<合同编号             |<客户名称     |>合计应收|>合计已收" << QList<int> { 1, 5, 1, 3 };
    // Fixed rows may equal Rows, which leaves no data rows.
    QTest::addRow("header-only grid") << "Rows 2; FixedRows 2" << QString() << QList<int> { 2, 2, 2, 1 };
    // Rows 0 is accepted once no rows are fixed, and the grid then grows back from empty.
    QTest::addRow("board without fixed cells")
        << "FixedRows 0; FixedCols 0; Rows 0; Cols 20; Rows 1; Rows 2" << QString() << QList<int> { 2, 20, 0, 0 };
}

void TestGridStore::dimensionSequences()
{
    QFETCH(QString, ops);
    QFETCH(QString, format);
    QFETCH(QList<int>, expected);
    GridStore g;
    run(g, ops, format);
    QCOMPARE(QList<int>({ g.rows(), g.cols(), g.fixedRows(), g.fixedCols() }), expected);
    // No text of an earlier state survives outside row 0.
    for (int r = 1; r < g.rows(); ++r) {
        for (int c = 0; c < g.cols(); ++c)
            QCOMPARE(g.textMatrix(r, c), QString());
    }
}

void TestGridStore::refusedValues_data()
{
    QTest::addColumn<QString>("ops");
    QTest::addColumn<int>("errorNumber");

    // A value outside a property's range raises InvalidProperty; an index past the cells raises
    // SubscriptOutOfRange.
    QTest::addRow("FixedRows above Rows") << "Rows 2; FixedRows 3" << err::InvalidProperty;
    QTest::addRow("FixedCols above Cols") << "Cols 2; FixedCols 3" << err::InvalidProperty;
    QTest::addRow("negative Rows") << "Rows -1" << err::InvalidProperty;
    QTest::addRow("cell past the last row") << "Rows 3; TextMatrix 3 0" << err::SubscriptOutOfRange;
    QTest::addRow("cell past the last column") << "Cols 3; TextMatrix 0 3" << err::SubscriptOutOfRange;
    QTest::addRow("row of texts past the last row") << "Rows 3; RowTexts 3 0 1" << err::SubscriptOutOfRange;
    QTest::addRow("row of texts past the last column") << "Cols 3; RowTexts 0 1 3" << err::SubscriptOutOfRange;
    // The start column is checked as well, not only the last column reached.
    QTest::addRow("row of texts from a column before the first") << "Cols 3; RowTexts 0 -1 1"
                                                                << err::SubscriptOutOfRange;
    QTest::addRow("Row past the last row") << "Rows 3; Row 3" << err::SubscriptOutOfRange;
    // -1 itself is accepted as a width; only values below it are refused.
    QTest::addRow("ColWidth below -1") << "ColWidth 0 -2" << err::InvalidProperty;
    QTest::addRow("alignment code 10") << "ColAlignment 0 10" << err::InvalidProperty;
    QTest::addRow("cell alignment -1") << "CellAlignment -1" << err::InvalidProperty;
    QTest::addRow("MergeCells 5") << "MergeCells 5" << err::InvalidProperty;
    QTest::addRow("FillStyle 2") << "FillStyle 2" << err::InvalidProperty;
    // With the default single fixed row, TopRow must name an existing non-fixed row: 0 is fixed,
    // and 10 is past the last of ten rows.
    QTest::addRow("TopRow on a fixed row") << "Rows 10; TopRow 0" << err::InvalidProperty;
    QTest::addRow("TopRow past the last row") << "Rows 10; TopRow 10" << err::InvalidProperty;
    QTest::addRow("RemoveItem past the last row") << "Rows 3; RemoveItem 3" << err::SubscriptOutOfRange;
    // With no rows there is no current cell, so a current-cell property is refused as a subscript
    // error.
    QTest::addRow("current cell of an empty grid")
        << "FixedRows 0; Rows 0; CellAlignment 4" << err::SubscriptOutOfRange;
}

void TestGridStore::refusedValues()
{
    QFETCH(QString, ops);
    QFETCH(int, errorNumber);
    GridStore g;
    try {
        // run stops at the first refusal, so only that error's number is compared; QFAIL is
        // reached only if every op was accepted.
        run(g, ops);
        QFAIL("accepted");
    } catch (const PlatformError &e) {
        QCOMPARE(e.number(), errorNumber);
    }
}

void TestGridStore::formatString_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("expected");

    QTest::addRow("monthly report by office") << MonthlyHeader << monthlyHeaderColumns();
    QStringList owners = monthlyHeaderColumns();
    // The owner caption also has 17 characters, so its width stays 1790, and the '/' inside it
    // stays part of the text.
    owners[1] = "[车库/车位/车主（产权人）/牌照号] 1 1790";
    QTest::addRow("monthly report by car owner")
        << QString::fromUtf8(MonthlyHeader).replace("<小区（项目）           ", "<车库/车位/车主（产权人）/牌照号")
        << owners;

    const QString prefix = "<序  |<合同编号             |<客户名称     |";
    // The mark is not counted in the width: the three characters left after '<' give 390.
    const QStringList prefixCols { "[序  ] 1 390", "[合同编号             ] 1 1790", "[客户名称     ] 1 990" };
    QString firstHalf = prefix;
    QStringList firstHalfCols = prefixCols;
    for (int m = 1; m <= 6; ++m) {
        // Month labels are padded to 5 characters, so each reads 590, and the '>' mark gives
        // alignment 7.
        firstHalf += QStringLiteral(">%1月   |>收款 |").arg(m);
        firstHalfCols << QStringLiteral("[%1月   ] 7 590").arg(m) << "[收款 ] 7 390";
    }
    firstHalf += ">合计应收|>合计已收";
    firstHalfCols << "[合计应收] 7 490"
                  << "[合计已收] 7 490";
    QTest::addRow("write-off first half year") << firstHalf << firstHalfCols;

    QString year = prefix;
    QStringList yearCols = prefixCols;
    for (int m = 1; m <= 12; ++m) {
        // From month 10 on, one space is dropped so the two-digit labels stay at 5 characters and
        // 590.
        const QString label = m < 10 ? QStringLiteral("%1月   ").arg(m) : QStringLiteral("%1月  ").arg(m);
        year += ">" + label + "|>收款 |";
        yearCols << QStringLiteral("[%1] 7 590").arg(label) << "[收款 ] 7 390";
    }
    year += ">合计应收|>合计已收";
    yearCols << "[合计应收] 7 490"
             << "[合计已收] 7 490";
    QTest::addRow("write-off whole year") << year << yearCols;

    // Unmarked fields read 9 while '<' fields read 1, so a mark does not carry over to the next
    // field.
    QTest::addRow("payroll by department, two items")
        << "<序|<部门名称         |<人数|01 基本工资|02 岗位工资|应发金额  |>实发金额  "
        << QStringList { "[序] 1 190", "[部门名称         ] 1 1390", "[人数] 1 290", "[01 基本工资] 9 790",
               "[02 岗位工资] 9 790", "[应发金额  ] 9 690", "[实发金额  ] 7 690" };
    // '^' reads as 4, and an unmarked field between '<' and '>' fields still reads 9.
    QTest::addRow("payroll by employee, items followed by |>")
        << "^序  |<部门名称         |<员工编号  |<员工姓名|01 基本工资|>02 岗位工资|>应发金额  |>实发金额  "
        << QStringList { "[序  ] 4 390", "[部门名称         ] 1 1390", "[员工编号  ] 1 690", "[员工姓名] 1 490",
               "[01 基本工资] 9 790", "[02 岗位工资] 7 790", "[应发金额  ] 7 690", "[实发金额  ] 7 690" };
    // Without any mark every field reads 9, and repeated captions keep a column each.
    QTest::addRow("personnel summary") << "序 |部门|总人数|符合条件人员数量及比例|符合条件人员数量及比例"
                                       << QStringList { "[序 ] 9 290", "[部门] 9 290", "[总人数] 9 390",
                                              "[符合条件人员数量及比例] 9 1190", "[符合条件人员数量及比例] 9 1190" };
    // The five trailing '|' add five empty columns of width 90.
    QTest::addRow("contract register, five empty trailing fields")
        << "^序|<合同编号|<合同名称|<合同类别|<合同性质|>合同金额|<对方单位|<对方开户行|<对方帐号|<合同签订日期|"
           "<合同生效日期|>合同期限|<合同终止日期|<合同中止日期|<合同状态|<签约人|<对方签约人|<对应续约合同编号|||||"
        << QStringList { "[序] 4 190", "[合同编号] 1 490", "[合同名称] 1 490", "[合同类别] 1 490", "[合同性质] 1 490",
               "[合同金额] 7 490", "[对方单位] 1 490", "[对方开户行] 1 590", "[对方帐号] 1 490", "[合同签订日期] 1 690",
               "[合同生效日期] 1 690", "[合同期限] 7 490", "[合同终止日期] 1 690", "[合同中止日期] 1 690",
               "[合同状态] 1 490", "[签约人] 1 390", "[对方签约人] 1 590", "[对应续约合同编号] 1 890", "[] 9 90",
               "[] 9 90", "[] 9 90", "[] 9 90", "[] 9 90" };
    // Blanks are measured like any other text: 16 spaces give 1690.
    QTest::addRow("bar popup of sixteen blanks") << QString(16, QLatin1Char(' ')) + "|"
            + QString(16, QLatin1Char(' ')) << QStringList { "[                ] 9 1690", "[                ] 9 1690" };
    // A field made of a mark alone has an empty caption of width 90 but still sets its alignment.
    QTest::addRow("mark only") << "<|^|>" << QStringList { "[] 1 90", "[] 4 90", "[] 7 90" };
}

void TestGridStore::formatString()
{
    QFETCH(QString, format);
    QFETCH(QStringList, expected);
    GridStore g;
    // Forty columns and a custom alignment on column 3 are set first, so the expectations show
    // that the format string replaces both.
    g.setCols(40); // every earlier column goes
    g.setColAlignment(3, align::CenterTop);
    g.setFormatString(format, FixedWidthMeasurer());
    QCOMPARE(columns(g), expected);
    // The string reads back exactly as set, padding and marks included.
    QCOMPARE(g.formatString(), format);
}

void TestGridStore::shrinkThenGrowLeavesNothingBehind()
{
    GridStore g;
    g.setRows(3);
    g.setCols(3);
    QImage tick(8, 14, QImage::Format_RGB32);
    tick.fill(Qt::red);
    // Row 2 and column 2 get text, and cell (2,2), row 2 and column 2 get every per-cell and
    // per-line setting, so all of it must go when the grid shrinks.
    for (int i = 0; i < 3; ++i) {
        g.setTextMatrix(2, i, "row");
        g.setTextMatrix(i, 2, "col");
    }
    g.setRow(2);
    g.setCol(2);
    g.setCellBackColor(11451834);
    g.setCellForeColor(255);
    g.setCellFontBold(true);
    g.setCellAlignment(align::CenterCenter);
    g.setCellPicture(tick);
    g.setRowHeight(2, 650);
    g.setRowData(2, 77);
    g.setMergeRow(2, true);
    g.setColWidth(2, 0);
    g.setColAlignment(2, align::RightCenter);
    g.setFixedAlignment(2, align::General);
    g.setMergeCol(2, true);

    // Shrinking removes row 2 and column 2; growing back must create them fresh, not revive what
    // they held.
    g.setRows(2);
    g.setCols(2);
    g.setRows(3);
    g.setCols(3);

    // Shows a cell's text, its back and fore colours in hex, bold, alignment, and 1 when it has no
    // picture.
    auto describe = [&g](int r, int c) {
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(g.textMatrix(r, c))
            .arg(g.cellBackColorAt(r, c), 0, 16)
            .arg(g.cellForeColorAt(r, c), 0, 16)
            .arg(int(g.cellFontBoldAt(r, c)))
            .arg(g.cellAlignmentAt(r, c))
            .arg(int(g.cellPictureAt(r, c).isNull()));
    };
    // The data cell reads alignment 9 and the fixed cells (2,0) and (0,2) read 0, each with its
    // kind's default colours. The text is empty, hence the leading space.
    QCOMPARE(describe(2, 2), QStringLiteral(" 80000005 80000008 0 9 1"));
    QCOMPARE(describe(2, 0), QStringLiteral(" 8000000f 80000012 0 0 1"));
    QCOMPARE(describe(0, 2), QStringLiteral(" 8000000f 80000012 0 0 1"));
    // Row 2 falls back to the default height with no row data or merge flag, and column 2 to the
    // default width and alignments.
    QCOMPARE(QList<int>({ g.rowHeight(2), g.rowData(2), g.mergeRow(2), g.colWidth(2), g.colAlignment(2),
                 g.fixedAlignment(2), g.mergeCol(2) }),
        QList<int>({ g.defaultRowHeight(), 0, 0, GridStore::DefaultColWidth, 9, 0, 0 }));
}

void TestGridStore::growByAddingRows()
{
    // "Add a row at the bottom and make it the current row", as the fills do.
    GridStore g;
    g.setCols(3);
    // One row with the default fixed row leaves only the header row to grow from.
    g.setRows(1);
    for (int i = 1; i <= 3; ++i) {
        // Each pass adds a row and makes it current. Column 0 is written through Text and column 2
        // through TextMatrix, and column 1 stays empty.
        g.setRows(g.rows() + 1);
        g.setRow(g.rows() - 1);
        g.setCol(0);
        g.setText(QString::number(i));
        g.setTextMatrix(g.row(), 2, QStringLiteral("r%1").arg(i));
    }
    QCOMPARE(gridTexts(g), QStringList({ "||", "1||r1", "2||r2", "3||r3" }));
    QCOMPARE(g.row(), 3);
}

void TestGridStore::rowOfTextsInOneCall()
{
    // A fill writes each row's texts in one call through one list, cleared and filled again per row.
    GridStore g;
    g.setCols(4);
    g.setRows(3);
    for (int c = 0; c < 4; ++c)
        g.setTextMatrix(2, c, QStringLiteral("old"));
    const quint64 before = g.contentGeneration();
    QStringList texts { "a", "b" };
    // The texts start at column 1 of row 1, so "a" and "b" land in columns 1 and 2 and column 3
    // stays empty.
    g.setRowTexts(1, 1, texts);
    QVERIFY(g.contentGeneration() > before);
    // Reusing the same list after clear() must not disturb rows already written.
    texts.clear();
    texts << "p" << "q" << "r";
    // Three texts from column 1 reach the last column, and "old" in column 0 is kept.
    g.setRowTexts(2, 1, texts);
    texts.clear();
    texts << "w" << "x" << "y" << "z";
    g.setRowTexts(0, 0, texts);
    QCOMPARE(gridTexts(g), QStringList({ "w|x|y|z", "|a|b|", "old|p|q|r" }));
    // An empty list from past the last column changes nothing.
    texts.clear();
    // Column 4 is one past the last of 4 columns. With no texts nothing is written and nothing is
    // refused, unlike the non-empty cases in refusedValues.
    g.setRowTexts(1, 4, texts);
    QCOMPARE(gridTexts(g), QStringList({ "w|x|y|z", "|a|b|", "old|p|q|r" }));
}

void TestGridStore::addItemAndRemoveItem()
{
    GridStore g;
    g.setCols(3);
    g.setRows(1);
    // Tab-separated fields fill successive columns; a fourth field beyond three columns is
    // dropped, and a shorter row leaves the rest empty.
    g.addItem("a\tb\tc");
    // With an index the row is inserted at that position, which pushes the earlier row down to 2.
    g.addItem("x\ty", 1);
    g.addItem("p\tq\tr\ts");
    QCOMPARE(gridTexts(g), QStringList({ "||", "x|y|", "a|b|c", "p|q|r" }));
    // Removing row 1 pulls the later rows up.
    g.removeItem(1);
    QCOMPARE(gridTexts(g), QStringList({ "||", "a|b|c", "p|q|r" }));
}

void TestGridStore::largeGridKeepsEveryCell()
{
    // Enough cells to span several storage chunks; a plain list of rows says what the grid must hold.
    GridStore g;
    g.setFixedRows(0);
    g.setFixedCols(0);
    g.setCols(30);
    // 400 rows of 30 columns make 12000 cells, each with its own "r.c" text.
    g.setRows(400);
    QList<QStringList> model;
    for (int r = 0; r < 400; ++r) {
        QStringList row;
        for (int c = 0; c < 30; ++c) {
            row << QStringLiteral("%1.%2").arg(r).arg(c);
            g.setTextMatrix(r, c, row.last());
        }
        model << row;
    }
    // Each grid step is mirrored on the model. An inserted row is padded to 30 with 28 empties,
    // then a row is removed, an empty column added and two columns cut. Finally rows are cut to
    // 150 and padded back to 290.
    g.addItem("new\trow", 5);
    model.insert(5, QStringList { "new", "row" } + QStringList(28));
    g.removeItem(300);
    model.removeAt(300);
    g.setCols(31);
    for (QStringList &row : model)
        row << QString();
    g.setCols(29);
    for (QStringList &row : model)
        row = row.mid(0, 29);
    g.setRows(150);
    model = model.mid(0, 150);
    // Rows 150 to 289 held text before the cut, so the regrown rows must come back empty.
    g.setRows(290);
    while (model.size() < 290)
        model << QStringList(29);
    QList<QStringList> actual;
    for (int r = 0; r < g.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g.cols(); ++c)
            row << g.textMatrix(r, c);
        actual << row;
    }
    QCOMPARE(actual, model);
}

void TestGridStore::clearKeepsFormatting()
{
    GridStore g;
    // Leaves a 2 by 2 grid with no fixed cells; one fixed row is set afterwards.
    fillCells(g, "a|b/c|d");
    g.setFixedRows(1);
    g.setRow(1);
    g.setCol(1);
    g.setCellBackColor(12312275);
    // Clear empties every text, the fixed row's included, but keeps cell colours and the grid's
    // dimensions.
    g.clear();
    QCOMPARE(gridTexts(g), QStringList({ "|", "|" }));
    QCOMPARE(g.cellBackColorAt(1, 1), VbColor(12312275));
    QCOMPARE(QList<int>({ g.rows(), g.cols(), g.fixedRows() }), QList<int>({ 2, 2, 1 }));
}

void TestGridStore::currentCellFormattingOverSelection()
{
    GridStore g;
    g.setRows(4);
    g.setCols(4);
    // Each row becomes one letter per cell, followed by the row's texts: B for coloured and bold,
    // X for coloured only, b for bold only, '.' for neither.
    auto map = [&g] {
        QStringList out;
        for (int r = 0; r < g.rows(); ++r) {
            QString line;
            for (int c = 0; c < g.cols(); ++c) {
                const bool x = g.cellBackColorAt(r, c) == 0xFFC0C0;
                const bool b = g.cellFontBoldAt(r, c);
                line += x && b ? 'B' : x ? 'X' : b ? 'b' : '.';
            }
            out << line + " " + gridTexts(g).at(r);
        }
        return out;
    };
    g.setRow(1);
    g.setCol(1);
    g.setRowSel(2);
    g.setColSel(3);
    g.setCellBackColor(0xFFC0C0); // single: only the current cell
    // Under Repeat, bold and the text reach every cell of the selection, rows 1 to 2 and columns 1
    // to 3, while the earlier colour stays on (1,1) alone.
    g.setFillStyle(fillstyle::Repeat);
    g.setCellFontBold(true);
    g.setText("t");
    QCOMPARE(g.selection(), (GridArea { 1, 1, 2, 3 }));
    // (1,1) reads B: it was coloured under Single and made bold under Repeat.
    QCOMPARE(map(), QStringList({ ".... |||", ".Bbb |t|t|t", ".bbb |t|t|t", ".... |||" }));

    // Setting Row or Col collapses the selection onto the current cell.
    g.setRow(3);
    g.setCol(2);
    QCOMPARE(g.selection(), (GridArea { 3, 2, 3, 2 }));
    // The fill is still Repeat, but the selection is now only (3,2), so only that cell is
    // coloured.
    g.setCellBackColor(0xFFC0C0);
    // A selection drawn upwards and leftwards covers the same block.
    g.setRowSel(2);
    g.setColSel(0);
    // From (3,2) up to row 2 and left to column 0, the selection covers rows 2 to 3 and columns 0
    // to 2. The text fills those six cells and leaves (2,3) as "t".
    g.setText("u");
    QCOMPARE(map(), QStringList({ ".... |||", ".Bbb |t|t|t", ".bbb u|u|u|t", "..X. u|u|u|" }));
}

void TestGridStore::rowLoopIdiomLeavesCurrentCellOnLast()
{
    // "Col = c; CellBackColor = x; CellFontBold = True" along one summary row.
    GridStore g;
    g.setRows(3);
    g.setCols(5);
    g.setRow(2);
    // Only the column moves, so under the default Single fill each setting lands on one cell of
    // row 2.
    for (int c = 1; c < g.cols(); ++c) {
        g.setCol(c);
        g.setCellBackColor(14737632);
        g.setCellFontBold(true);
    }
    // The current cell stays where the loop left it, (2,4).
    QCOMPARE(QList<int>({ g.row(), g.col() }), QList<int>({ 2, 4 }));
    for (int c = 0; c < g.cols(); ++c) {
        // Column 0 and row 1 must stay untouched.
        QCOMPARE(g.cellBackColorAt(2, c) == 14737632, c >= 1);
        QCOMPARE(g.cellFontBoldAt(2, c), c >= 1);
        QCOMPARE(g.cellBackColorAt(1, c) == 14737632, false);
    }
}

void TestGridStore::colourReadBack_data()
{
    // Plain RGB values and system-colour values alike must read back unchanged.
    QTest::addColumn<quint32>("color");
    QTest::addRow("building header 11451834") << quint32(11451834);
    QTest::addRow("table header 12312275") << quint32(12312275);
    QTest::addRow("label columns 15595254") << quint32(15595254);
    QTest::addRow("drill-down mark &HFFC0C0") << quint32(0xFFC0C0);
    QTest::addRow("summary row 14737632") << quint32(14737632);
    QTest::addRow("stripe 208,218,250") << quint32(vbcolor::rgb(208, 218, 250));
    QTest::addRow("black") << quint32(0);
    QTest::addRow("system window background") << quint32(vbcolor::SysWindowBackground);
    QTest::addRow("system button face") << quint32(vbcolor::SysButtonFace);
    QTest::addRow("system highlight") << quint32(vbcolor::SysHighlight);
}

void TestGridStore::colourReadBack()
{
    QFETCH(quint32, color);
    GridStore g;
    g.setRows(4);
    g.setCols(4);
    // Both colours are set on all 16 cells, fixed ones too, through the current cell, then each is
    // read back the same way.
    for (int r = 0; r < g.rows(); ++r) {
        g.setRow(r);
        for (int c = 0; c < g.cols(); ++c) {
            g.setCol(c);
            g.setCellBackColor(color);
            g.setCellForeColor(color);
        }
    }
    for (int r = 0; r < g.rows(); ++r) {
        g.setRow(r);
        for (int c = 0; c < g.cols(); ++c) {
            g.setCol(c);
            QCOMPARE(g.cellBackColor(), VbColor(color));
            QCOMPARE(g.cellForeColor(), VbColor(color));
        }
    }
}

void TestGridStore::uncolouredCellsReadGridColours()
{
    GridStore g;
    // Only grid-wide colours are set; no cell has its own.
    g.setBackColorFixed(vbcolor::rgb(213, 222, 211));
    g.setBackColor(vbcolor::Sys3DHighlight);
    g.setForeColor(vbcolor::rgb(0, 0, 255));
    g.setRow(0);
    g.setCol(1);
    // Cell (0,1) lies in the fixed row, so it reads BackColorFixed, and its fore colour is the
    // fixed default rather than the ForeColor set above.
    QCOMPARE(g.cellBackColor(), vbcolor::rgb(213, 222, 211));
    QCOMPARE(g.cellForeColor(), vbcolor::SysButtonText);
    g.setRow(1);
    // Row 1 is not fixed, so it reads the grid's BackColor and ForeColor.
    QCOMPARE(g.cellBackColor(), vbcolor::Sys3DHighlight);
    QCOMPARE(g.cellForeColor(), vbcolor::rgb(0, 0, 255));
}

void TestGridStore::pictureIdentity()
{
    QImage tick(8, 14, QImage::Format_RGB32);
    tick.fill(Qt::red);
    QImage empty(8, 14, QImage::Format_RGB32);
    empty.fill(Qt::white);
    GridStore g;
    g.setRows(3);
    g.setRow(1);
    g.setCellPicture(tick);
    g.setCellPictureAlignment(align::CenterTop);
    g.setRow(2);
    g.setCellPicture(empty);
    g.setRow(1);
    // QImage copies share a cache key until one is changed, so a matching key shows the stored
    // picture still shares the given image's data.
    QCOMPARE(g.cellPicture().cacheKey(), tick.cacheKey());
    QCOMPARE(g.cellPictureAlignment(), align::CenterTop);
    // Column 1 stays current throughout, so (2,1) is the cell that got the white image.
    QVERIFY(g.cellPictureAt(2, 1).cacheKey() != tick.cacheKey());
    // taken → untaken, as the plan grid toggles it
    g.setCellPicture(empty);
    QCOMPARE(g.cellPicture().cacheKey(), empty.cacheKey());
    // A null image clears the cell's picture.
    g.setCellPicture(QImage());
    QVERIFY(g.cellPicture().isNull());
}

void TestGridStore::rowHeights()
{
    GridStore g;
    g.setRows(4);
    // The 360 minimum lifts both the default row 0 and the 300 set for row 1; 0 and 650 stay as
    // set.
    g.setRowHeightMin(360);
    g.setRowHeight(1, 300);
    g.setRowHeight(2, 0);
    g.setRowHeight(3, 650);
    QCOMPARE(QList<int>({ g.rowHeight(0), g.rowHeight(1), g.rowHeight(2), g.rowHeight(3) }),
        QList<int>({ 360, 360, 0, 650 }));
    // -1 returns row 3 to the default height, which the minimum lifts to 360.
    g.setRowHeight(3, -1);
    QCOMPARE(g.rowHeight(3), 360);
}

void TestGridStore::merges_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("fixedRows");
    QTest::addColumn<int>("fixedCols");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("mergeRows");
    QTest::addColumn<QList<int>>("mergeCols");
    QTest::addColumn<QStringList>("expected");

    const QString head = "          统   计";
    const QString month = "  当 月  ", year = "  当 年  ", total = "  累 计  ";
    // Column 0's repeated captions form blocks over rows 1–4, 5–7 and 8–11, and row 0's repeated
    // caption forms 0,0–0,1.
    QTest::addRow("twelve-month table, restrict both")
        << QStringList { head + "|" + head + "|  一  月  ", month + "|预收转入|", month + "|收当月|",
               month + "|当月应收|", month + "|当月收缴率|", year + "|累计实收|", year + "|累计应收|",
               year + "|当年收缴率|", total + "|预收余额|", total + "|累计实收|", total + "|累计应收|",
               total + "|当年收缴率|" }
               .join("/")
        << 0 << 0 << merge::RestrictAll << QList<int> { 0 } << QList<int> { 0 }
        << QStringList { "0,0-0,1", "1,0-4,0", "5,0-7,0", "8,0-11,0" };

    // Monthly report header with the trimmed caption in row 0.
    QStringList row0 = QString::fromUtf8(MonthlyHeader).split('|');
    // The caption is trimmed so it equals row 1's text in column 1, and the two merge down.
    row0[1] = "小区（项目）";
    QStringList row1 { "序号", "小区（项目）", "当月应收", "当月调整", "当年累计应收", "旧欠应收", "合计应收", "收当月",
        "收当年", "收旧欠", "预收", "实收合计", "预收转入", "预收余额", "当年累计数", "旧欠累计数", "历年退款累计",
        "当月", "当年", "旧欠", "累计回收率", "当年", "旧欠", "欠收合计", "账面累计实收", "累计溢收", "收欠费",
        "当月欠收", "" };
    QStringList row2;
    // Row 2 holds only unique texts, apart from its empty last cell, so no block reaches into it.
    for (int c = 0; c < 28; ++c)
        row2 << QStringLiteral("[%1]").arg(c);
    row2 << "";
    const QString monthly = row0.join('|') + "/" + row1.join('|') + "/" + row2.join('|');
    // Every marked column has the same caption in rows 0 and 1.
    const QList<int> monthlyCols { 0, 1, 12, 13, 20, 24, 25, 26, 27 };
    // Row 0 merges across its repeats at columns 2–6, 7–11, 14–16, 17–19 and 21–23. The marked
    // columns merge down over rows 0–1 only, and the empty column 28 stays single.
    const QStringList monthlyBlocks { "0,0-1,0", "0,1-1,1", "0,2-0,6", "0,7-0,11", "0,12-1,12", "0,13-1,13",
        "0,14-0,16", "0,17-0,19", "0,20-1,20", "0,21-0,23", "0,24-1,24", "0,25-1,25", "0,26-1,26", "0,27-1,27" };
    QTest::addRow("monthly header, free")
        << monthly << 3 << 2 << merge::Free << QList<int> { 0 } << monthlyCols << monthlyBlocks;
    QTest::addRow("monthly header, restrict columns")
        << monthly << 3 << 2 << merge::RestrictColumns << QList<int> { 0 } << monthlyCols << monthlyBlocks;
    QStringList padded = monthlyBlocks;
    // With the padded caption, rows 0 and 1 differ in column 1, so that block is gone.
    padded.removeOne("0,1-1,1");
    row0[1] = "小区（项目）           ";
    QTest::addRow("monthly header, padded caption stays apart")
        << row0.join('|') + "/" + row1.join('|') + "/" + row2.join('|') << 3 << 2 << merge::Free << QList<int> { 0 }
        << monthlyCols << padded;

    // Column 1's repeat runs down rows 1–3 although the fixed column's numbers differ on each row.
    // Column 2's repeat at rows 3–4 stays apart because column 1 changes between those rows. The
    // empty rows 5–6 never merge.
    QTest::addRow("daily receipts, unique numbers in the fixed column")
        << "序|票据簿编号|票据号码/1|B1|F1/2|B1|F1/3|B1|F2/4|B2|F2/5||/6||" << 1 << 1 << merge::RestrictColumns
        << QList<int> {} << QList<int> { 0, 1, 2 } << QStringList { "1,1-3,1", "1,2-2,2" };
    // Free merging drops the restriction from column 1, which adds 3,2–4,2.
    QTest::addRow("daily receipts, free merging ignores the column to the left")
        << "序|票据簿编号|票据号码/1|B1|F1/2|B1|F1/3|B1|F2/4|B2|F2/5||/6||" << 1 << 1 << merge::Free << QList<int> {}
        << QList<int> { 0, 1, 2 } << QStringList { "1,1-3,1", "1,2-2,2", "3,2-4,2" };
    // All four columns are fixed. Columns 2 and 3 repeat down rows 1–3 but stop at row 2, where
    // column 1's block ends.
    QTest::addRow("customer listing, contract hierarchy")
        << "序|合同编号|客户名称|座落/1|HT1|甲|A座/2|HT1|甲|A座/3|HT2|甲|A座" << 1 << 4 << merge::RestrictColumns
        << QList<int> {} << QList<int> { 1, 2, 3 } << QStringList { "1,1-2,1", "1,2-2,2", "1,3-2,3" };
    // Row 0's first caption has a trailing space, so it does not merge with row 1's. The repeated
    // 12 in column 2's data rows merges as well.
    QTest::addRow("personnel summary, free")
        << "序 |部门|总人数|符合条件人员数量及比例|符合条件人员数量及比例/序|部门|总人数|人数|比例/"
           "1|办公室|12|3|25.00%/2|财务部|12|4|33.33%"
        << 2 << 2 << merge::Free << QList<int> { 0, 1 } << QList<int> { 0, 1, 2 }
        << QStringList { "0,1-1,1", "0,2-1,2", "0,3-0,4", "2,2-3,2" };
    QTest::addRow("units board header row") << "1号楼|1号楼|1号楼|1号楼/101|102|103|104" << 0 << 0 << merge::Free
                                            << QList<int> { 0 } << QList<int> {} << QStringList { "0,0-0,3" };
    QTest::addRow("empty texts never merge")
        << "|/|" << 0 << 0 << merge::Free << QList<int> { 0, 1 } << QList<int> { 0, 1 } << QStringList {};
    // Each row merges across, and the two blocks stay separate instead of forming one 2 by 2
    // block.
    QTest::addRow("a cell joining across joins nothing down")
        << "A|A/A|A" << 0 << 0 << merge::Free << QList<int> { 0, 1 } << QList<int> { 0, 1 }
        << QStringList { "0,0-0,1", "1,0-1,1" };
    // With row 0 fixed, the columns merge down only over rows 1–2.
    QTest::addRow("never down across the fixed rows' edge")
        << "X|Y/X|Y/X|Y" << 1 << 0 << merge::Free << QList<int> {} << QList<int> { 0, 1 }
        << QStringList { "1,0-2,0", "1,1-2,1" };
    // With column 0 fixed, equal texts in columns 0 and 1 stay apart.
    QTest::addRow("never across the fixed columns' edge")
        << "A|A/B|B" << 0 << 1 << merge::Free << QList<int> { 0, 1 } << QList<int> {} << QStringList {};
    // Under RestrictRows, row 1's four equal cells split at column 2, where row 0's blocks split.
    QTest::addRow("restrict rows") << "A|A|B|B/C|C|C|C" << 0 << 0 << merge::RestrictRows << QList<int> { 0, 1 }
                                   << QList<int> {} << QStringList { "0,0-0,1", "0,2-0,3", "1,0-1,1", "1,2-1,3" };
    // Free merging lets row 1 run across all four columns.
    QTest::addRow("free rows") << "A|A|B|B/C|C|C|C" << 0 << 0 << merge::Free << QList<int> { 0, 1 } << QList<int> {}
                               << QStringList { "0,0-0,1", "0,2-0,3", "1,0-1,3" };
    QTest::addRow("restrict columns leaves rows free")
        << "A|A|B|B/C|C|C|C" << 0 << 0 << merge::RestrictColumns << QList<int> { 0, 1 } << QList<int> {}
        << QStringList { "0,0-0,1", "0,2-0,3", "1,0-1,3" };
    // Equal texts merge only in rows and columns marked for merging.
    QTest::addRow("unmarked rows and columns")
        << "A|A/A|A" << 0 << 0 << merge::Free << QList<int> {} << QList<int> {} << QStringList {};
    QTest::addRow("never") << "A|A/A|A" << 0 << 0 << merge::Never << QList<int> { 0, 1 } << QList<int> { 0, 1 }
                           << QStringList {};
}

void TestGridStore::merges()
{
    QFETCH(QString, cells);
    QFETCH(int, fixedRows);
    QFETCH(int, fixedCols);
    QFETCH(int, mode);
    QFETCH(QList<int>, mergeRows);
    QFETCH(QList<int>, mergeCols);
    QFETCH(QStringList, expected);
    GridStore g;
    fillCells(g, cells);
    // The fixed counts and the mode come after the texts, because fillCells zeroes the fixed
    // counts.
    g.setFixedRows(fixedRows);
    g.setFixedCols(fixedCols);
    g.setMergeCells(mode);
    for (int r : mergeRows)
        g.setMergeRow(r, true);
    for (int c : mergeCols)
        g.setMergeCol(c, true);
    QCOMPARE(mergedBlocks(g), expected);
}

void TestGridStore::fillGuardHoldsNotifications()
{
    GridStore g;
    // Inside the guard, changed is held even across an idle event loop, then released as a single
    // signal when the guard goes.
    QSignalSpy spy(&g, &GridStore::changed);
    {
        FillGuard guard(g);
        g.setRows(100);
        for (int r = 0; r < 100; ++r)
            g.setTextMatrix(r, 0, "x");
        QVERIFY(waitfor::idle());
        QCOMPARE(spy.count(), 0);
    }
    // 101 changes give one signal, and nothing is left pending afterwards.
    QCOMPARE(spy.count(), 1);
    QVERIFY(waitfor::idle());
    QCOMPARE(spy.count(), 1);

    // Redraw False holds back likewise, also through an exception leaving the guard.
    g.setRedraw(false);
    g.setTextMatrix(1, 1, "y");
    QVERIFY(waitfor::idle());
    QCOMPARE(spy.count(), 1);
    g.setRedraw(true);
    // Turning Redraw back on emits at once, without waiting for idle.
    QCOMPARE(spy.count(), 2);
    try {
        FillGuard guard(g);
        g.setTextMatrix(1, 1, "z");
        // Row 100 is past the last of 100 rows and throws, yet leaving the guard still emits and
        // lifts the hold.
        g.setTextMatrix(100, 0, "past the end");
    } catch (const PlatformError &) {
    }
    QCOMPARE(spy.count(), 3);
    QVERIFY(!g.notificationsHeld());
}

void TestGridStore::changesAreCoalesced()
{
    GridStore g;
    QSignalSpy spy(&g, &GridStore::changed);
    // Without a guard, no signal comes while the changes are made; one comes once the event loop
    // runs.
    g.setRows(50);
    for (int r = 0; r < 50; ++r)
        g.setTextMatrix(r, 1, "x");
    QCOMPARE(spy.count(), 0);
    QVERIFY(waitfor::idle());
    QCOMPARE(spy.count(), 1);
}

void TestGridStore::dataGenerationCountsListings_data()
{
    QTest::addColumn<QString>("ops");
    QTest::addColumn<bool>("grows");
    QTest::addColumn<QString>("format");
    // What lists the grid anew: its texts and the count of its rows and columns, fixed or not.
    QTest::addRow("a cell's text") << "TextMatrix 2 1" << true << QString();
    QTest::addRow("a row's texts at once") << "RowTexts 2 1 2" << true << QString();
    QTest::addRow("the current cell's text") << "Row 2; Col 1; Text" << true << QString();
    QTest::addRow("the selection's texts") << "FillStyle 1; Row 1; Col 1; RowSel 3; Text" << true << QString();
    QTest::addRow("cleared") << "Clear" << true << QString();
    QTest::addRow("a row added") << "AddItem" << true << QString();
    QTest::addRow("a row removed") << "RemoveItem 3" << true << QString();
    // The sample grid has 5 rows, 3 columns and one of each fixed, so each count here is a real
    // change.
    QTest::addRow("rows") << "Rows 7" << true << QString();
    QTest::addRow("columns") << "Cols 2" << true << QString();
    QTest::addRow("fixed rows") << "FixedRows 2" << true << QString();
    QTest::addRow("fixed columns") << "FixedCols 0" << true << QString();
    QTest::addRow("a format string") << "FormatString" << true << "甲|乙|丙";
    // What a click, a wheel notch, a colour or a resize does to it.
    QTest::addRow("the same counts") << "Rows 5; Cols 3; FixedRows 1; FixedCols 1" << false << QString();
    QTest::addRow("the current cell") << "Row 3; Col 2" << false << QString();
    QTest::addRow("a selection") << "Row 1; Col 1; RowSel 4; ColSel 2" << false << QString();
    QTest::addRow("scrolled") << "TopRow 3; LeftCol 2" << false << QString();
    QTest::addRow("colours and bold")
        << "FillStyle 1; Row 1; Col 1; ColSel 2; CellBackColor 255; CellFontBold 1; BackColorSel 65280" << false
        << QString();
    QTest::addRow("sizes") << "ColWidth 1 500; RowHeight 2 600" << false << QString();
    QTest::addRow("alignment, merging and row data")
        << "ColAlignment 1 4; FixedAlignment 2 7; Row 2; Col 2; CellAlignment 1; MergeCells 1; RowData 2 7" << false
        << QString();
    // Holding repaints around a move of the current cell still leaves the data generation alone.
    QTest::addRow("held repaints") << "Redraw 0; Row 4; Redraw 1" << false << QString();
}

void TestGridStore::dataGenerationCountsListings()
{
    QFETCH(QString, ops);
    QFETCH(bool, grows);
    QFETCH(QString, format);
    GridStore g;
    // A 5 by 3 grid with one fixed row and one fixed column, so every script's indices fall inside
    // it.
    fillCells(g, QStringLiteral("序|甲|乙/1|a|b/2|c|d/3|e|f/4|g|h"));
    g.setFixedRows(1);
    g.setFixedCols(1);
    const quint64 before = g.dataGeneration();
    const quint64 shownBefore = g.contentGeneration();
    run(g, ops, format);
    // dataGeneration grows only for the text and count changes listed first, while
    // contentGeneration grows for every step except the unchanged counts.
    QCOMPARE(g.dataGeneration() > before, grows);
    if (!ops.startsWith(u"Rows 5"))
        QVERIFY(g.contentGeneration() > shownBefore); // the step was taken, and shown
}

QTEST_GUILESS_MAIN(TestGridStore)
#include "tst_grid_store.moc"
