#include "platform/core/Twips.h"
#include "platform/core/VbFormat.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/Fonts.h"
#include "services/GridServices.h"
#include "services/GridWheel.h"
#include "Wait.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace plat;

namespace {

// Every character 100 twips wide but "1", which is 40: digits that do not stand for one another.
class NarrowOneMeasurer final : public TextMeasurer
{
public:
    double textWidth(const QString &text) const override
    {
        double w = 0;
        for (const QChar ch : text)
            w += ch == QLatin1Char('1') ? 40 : 100;
        return w;
    }
    double textHeight(const QString &) const override { return 240; }
};

class PerCharMeasurer final : public TextMeasurer
{
public:
    explicit PerCharMeasurer(double perChar)
        : m_perChar(perChar)
    {
    }
    double textWidth(const QString &text) const override { return m_perChar * text.size(); }
    double textHeight(const QString &) const override { return 240; }

private:
    double m_perChar;
};

QList<int> widths(const GridStore &g)
{
    QList<int> out;
    for (int c = 0; c < g.cols(); ++c)
        out << g.colWidth(c);
    return out;
}

// Rows separated by "/", cells by "|"; "-" is a grid of two columns without rows.
void shapeGrid(GridStore &g, const QString &cells, const QList<int> &fixedAlignments, const QList<int> &startWidths)
{
    g.setFixedRows(0);
    g.setFixedCols(0);
    g.setCols(int(fixedAlignments.size()));
    if (cells == QLatin1String("-")) {
        g.setRows(0);
    } else {
        const QStringList rows = cells.split(QLatin1Char('/'));
        g.setRows(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList fields = rows.at(r).split(QLatin1Char('|'));
            for (int c = 0; c < fields.size(); ++c)
                g.setTextMatrix(r, c, fields.at(c));
        }
        g.setFixedRows(1);
    }
    for (int c = 0; c < g.cols(); ++c) {
        g.setFixedAlignment(c, fixedAlignments.at(c));
        g.setColWidth(c, startWidths.at(c));
    }
}

// 300 px wide, rows of 20 px below one fixed row, no frame or scroll bars.
std::unique_ptr<GridWidget> makeGrid(int rows, int height, int fixedRows)
{
    auto w = std::make_unique<GridWidget>();
    w->setFrameShape(QFrame::NoFrame);
    w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->resize(300, height);
    GridStore &g = w->store();
    g.setRows(rows);
    g.setCols(30);
    g.setFixedRows(fixedRows);
    for (int r = 0; r < rows; ++r)
        g.setRowHeight(r, 300);
    for (int c = 0; c < g.cols(); ++c)
        g.setColWidth(c, 600);
    w->show();
    return w;
}

// The listing's shape: 序, 合同编号, 客户名称 and 座落 frozen at the window's 300, 1500, 3000 and 4000,
// then 标准金额 scrolling; one row of texts below the header.
void shapeListing(GridStore &g, const QStringList &texts)
{
    g.setCols(5);
    g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(4);
    const QStringList headers { "序", "合同编号", "客户名称", "座落", "标准金额" };
    const QList<int> windowWidths { 300, 1500, 3000, 4000, 500 };
    for (int c = 0; c < g.cols(); ++c) {
        g.setTextMatrix(0, c, headers.at(c));
        g.setTextMatrix(1, c, texts.at(c));
        g.setColWidth(c, windowWidths.at(c));
    }
}

// The widths of the listing's shape widened at the first of views, then fitted again at each of the
// others in turn.
QList<int> fittedListing(const QStringList &texts, const QList<int> &views, const CodeColumns &codes)
{
    GridStore g;
    shapeListing(g, texts);
    int view = views.first();
    g.setViewWidthSource([&view] { return view; });
    WidenColumnsToTexts(g, PerCharMeasurer(100), 1, 0, g.cols() - 1, codes);
    for (int v : views.mid(1)) {
        view = v;
        g.fitFrozenColumns(v);
    }
    return widths(g);
}

// Measures as another does, text by text: it never lets a fit take a text's digit shape for it.
class TextByTextMeasurer final : public TextMeasurer
{
public:
    explicit TextByTextMeasurer(const TextMeasurer &measurer)
        : m_measurer(measurer)
    {
    }
    double textWidth(const QString &text) const override { return m_measurer.textWidth(text); }
    double textHeight(const QString &text) const override { return m_measurer.textHeight(text); }
    bool digitsAlike() const override { return false; }

private:
    const TextMeasurer &m_measurer;
};

std::unique_ptr<TextMeasurer> measurerNamed(const QString &name)
{
    if (name == QLatin1String("narrow one"))
        return std::make_unique<NarrowOneMeasurer>();
    if (name == QLatin1String("per char"))
        return std::make_unique<PerCharMeasurer>(100);
    const QStringList font = name.split(QLatin1Char(' '));
    return std::make_unique<FontMeasurer>(
        Fonts::font(font.at(0), font.at(1).toDouble(), font.size() > 2 && font.at(2) == QLatin1String("bold")));
}

// Two header rows (the first joined across the paid columns), then rows of what reports show: row
// numbers, contract numbers with Chinese locations, names (Chinese, Latin, empty, one very long),
// amounts with group separators and signs, marks and marked amounts, rates, dates and times, Chinese
// texts with digits, and a General column. Two cells side by side on odd rows share one stored buffer
// at different lengths.
void mixedGrid(GridStore &g)
{
    static const char16_t shared[] = u"1234567890.5-1,234.00 十二月 9";
    const QStringList names { "张三餐饮有限公司", "Acme Trading Ltd", "", "李四贸易商行",
        QString(40, QChar(u'长')) + " Limited", "王五", "(空)", "O'Brien & Sons 1998" };
    g.setCols(9);
    g.setRows(2);
    g.setFixedRows(2);
    g.setFixedCols(0);
    g.setMergeCells(merge::Free);
    g.setMergeRow(0, true);
    const QStringList top { "序", "合同编号", "客户名称", "本期实收数", "本期实收数", "收缴率", "收款日期", "期间",
        "备注" };
    const QStringList second { "", "", "", "应收", "已收", "", "", "", "" };
    for (int c = 0; c < g.cols(); ++c) {
        g.setTextMatrix(0, c, top.at(c));
        g.setTextMatrix(1, c, second.at(c));
        g.setFixedAlignment(c, c == 8 ? align::General : align::RightCenter);
        g.setColWidth(c, 777);
    }
    for (int i = 1; i <= 700; ++i) {
        const int n = (i * 7919) % 100003;
        const QString period = QStringLiteral("%1年%2月").arg(2020 + i % 5).arg(1 + i % 12);
        const QString cells[] = { QString::number(i),
            QStringLiteral("ZL20%1%2 商业中心%3号楼%4室")
                .arg(22 + i % 3)
                .arg(i, 3, 10, QLatin1Char('0'))
                .arg(i % 23)
                .arg(100 + n % 900),
            names.at(i % names.size()),
            i % 11 == 0 ? QString() : vb::format((i % 2 ? n : -n) / 7.0, QStringLiteral("#,##0.00")),
            i % 5 == 0       ? QStringLiteral("-")
                : i % 5 == 1 ? QStringLiteral("√")
                             : QStringLiteral("√(%1)").arg(vb::format(n / 3.0, QStringLiteral("#0.00"))),
            i % 4 == 0 ? QStringLiteral("-") : vb::format(n / 100003.0, QStringLiteral("#0.00%")),
            i % 2       ? QString::fromRawData(reinterpret_cast<const QChar *>(shared), 10)
                : i % 3 ? QDate(2023, 1 + i % 12, 1 + i % 28).toString(Qt::ISODate)
                        : QStringLiteral("%1:%2").arg(i % 24).arg(n % 60, 2, 10, QLatin1Char('0')),
            i % 2 ? QString::fromRawData(reinterpret_cast<const QChar *>(shared), 1 + i % 27) : period,
            i % 3 ? period : QStringLiteral("第%1期 +%2").arg(i % 40).arg(n % 1000) };
        g.setRows(g.rows() + 1);
        for (int c = 0; c < g.cols(); ++c)
            g.setTextMatrix(g.rows() - 1, c, cells[c]);
    }
}

void sendWheel(GridWidget &w, QPoint angle)
{
    const QPointF pos(100, 100);
    QWheelEvent e(
        pos, w.viewport()->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.viewport(), &e);
}

} // namespace

class TestGridServices : public QObject
{
    Q_OBJECT

private slots:
    void init() { Twips::setDpi(96); }
    void autoFit_data();
    void autoFit();
    void autoFitAfterFormatStringHidesNoColumn();
    void autoFitMeasuresWithTheWindowFont();
    void autoFitOfAmountsIsExact();
    void fitMatchesEveryCellMeasured_data();
    void fitMatchesEveryCellMeasured();
    void fitTellsApartTextsOfOneLength_data();
    void fitTellsApartTextsOfOneLength();
    void widenFrozenWithinTwoThirds_data();
    void widenFrozenWithinTwoThirds();
    void frozenBandFollowsTheVisibleWidth_data();
    void frozenBandFollowsTheVisibleWidth();
    void frozenCodesStayWhole_data();
    void frozenCodesStayWhole();
    void widenedGridScrollsToItsLastColumn();
    void frozenColumnsFollowTheGridsWidth();
    void wheel_data();
    void wheel();
    void hookedGridPassesOtherMessages();
};

void TestGridServices::autoFit_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QList<int>>("fixedAlignments");
    QTest::addColumn<QList<int>>("startWidths");
    QTest::addColumn<double>("perChar");
    QTest::addColumn<QList<int>>("fitted");
    QTest::addColumn<QList<int>>("fittedHiding");

    QTest::addRow("widest text, header row included")
        << "序号序号序号|ab/1|abcd" << QList<int> { 0, 4 } << QList<int> { 960, 960 } << 100.0
        << QList<int> { 690, 490 } << QList<int> { 690, 490 };
    QTest::addRow("empty column gets 90") << "|x/|y" << QList<int> { 0, 1 } << QList<int> { 960, 960 } << 100.0
                                          << QList<int> { 90, 190 } << QList<int> { 90, 190 };
    QTest::addRow("general header alignment skipped or hidden")
        << "abc|abc/abcdef|abc" << QList<int> { 9, 0 } << QList<int> { 1234, 1234 } << 100.0 << QList<int> { 1234, 390 }
        << QList<int> { 0, 390 };
    QTest::addRow("halves to even") << "a|aaa" << QList<int> { 0, 0 } << QList<int> { 960, 960 } << 100.5
                                    << QList<int> { 190, 392 } << QList<int> { 190, 392 };
    QTest::addRow("grid without rows") << "-" << QList<int> { 0, 0 } << QList<int> { 700, 800 } << 100.0
                                       << QList<int> { 700, 800 } << QList<int> { 0, 0 };
    QTest::addRow("widths only set, never grown by the old width")
        << "a|b" << QList<int> { 0, 0 } << QList<int> { 5000, 0 } << 100.0 << QList<int> { 190, 190 }
        << QList<int> { 190, 190 };
}

void TestGridServices::autoFit()
{
    QFETCH(QString, cells);
    QFETCH(QList<int>, fixedAlignments);
    QFETCH(QList<int>, startWidths);
    QFETCH(double, perChar);
    QFETCH(QList<int>, fitted);
    QFETCH(QList<int>, fittedHiding);
    const PerCharMeasurer window(perChar);

    GridStore g;
    shapeGrid(g, cells, fixedAlignments, startWidths);
    AutoFitGridColumns(g, window);
    QCOMPARE(widths(g), fitted);

    GridStore h;
    shapeGrid(h, cells, fixedAlignments, startWidths);
    AutoFitGridColumnsHiding(h, window);
    QCOMPARE(widths(h), fittedHiding);
}

void TestGridServices::autoFitAfterFormatStringHidesNoColumn()
{
    // The write-off grid: header alignment is never General unless set, so every column stays visible.
    const PerCharMeasurer window(100);
    GridStore g;
    g.setFixedCols(0);
    g.setFormatString("<序  |<合同编号             |<客户名称     |>1月   |>收款 |>合计应收|>合计已收", window);
    g.setRows(1);
    g.setFixedCols(3);
    AutoFitGridColumnsHiding(g, window);
    QCOMPARE(widths(g), QList<int>({ 390, 1790, 990, 590, 390, 490, 490 }));
}

void TestGridServices::autoFitMeasuresWithTheWindowFont()
{
    QWidget window;
    window.setFont(Fonts::font("宋体", 9));
    GridStore g;
    g.setRows(2);
    g.setCols(2);
    g.setFont(Fonts::font("宋体", 30)); // the grid's own font plays no part
    g.setTextMatrix(0, 0, "累计回收率率");
    g.setTextMatrix(1, 1, "12345.67");
    AutoFitGridColumns(g, window);
    const FontMeasurer m(window.font());
    const QList<int> small = widths(g);
    QCOMPARE(small,
        QList<int>({ int(vb::roundHalfEven(m.textWidth("累计回收率率") + 90)),
            int(vb::roundHalfEven(m.textWidth("12345.67") + 90)) }));
    window.setFont(Fonts::font("宋体", 18));
    AutoFitGridColumns(g, window);
    QVERIFY(g.colWidth(0) > small.at(0));
    QVERIFY(g.colWidth(1) > small.at(1));
}

void TestGridServices::autoFitOfAmountsIsExact()
{
    // Many amounts, rates and marks: the fitted width is the widest text's, measured one by one.
    GridStore g;
    g.setCols(3);
    g.setRows(2001);
    g.setFixedRows(1);
    for (int r = 1; r <= 2000; ++r) {
        const int n = (r * 7919) % 100003;
        g.setTextMatrix(r, 0, vb::format(n / 7.0, QStringLiteral("#0.00")));
        g.setTextMatrix(r, 1,
            r % 3 ? QStringLiteral("√(%1)").arg(vb::format(-n / 3.0, QStringLiteral("#0.00"))) : QStringLiteral("-"));
        g.setTextMatrix(r, 2, r % 5 ? QString::number(n % 977 + 1) + QStringLiteral("11") : QStringLiteral("8"));
    }
    for (int c = 0; c < 3; ++c)
        g.setFixedAlignment(c, align::RightCenter);
    const FontMeasurer font(QFont(QStringLiteral("宋体"), 9));
    const NarrowOneMeasurer narrowOne;
    for (const TextMeasurer *m :
        { static_cast<const TextMeasurer *>(&font), static_cast<const TextMeasurer *>(&narrowOne) }) {
        AutoFitGridColumnsHiding(g, *m);
        for (int c = 0; c < 3; ++c) {
            double widest = 0;
            for (int r = 0; r < g.rows(); ++r)
                widest = std::max(widest, m->textWidth(g.textMatrix(r, c)) + 90);
            QCOMPARE(g.colWidth(c), int(vb::roundHalfEven(widest)));
        }
    }
}

void TestGridServices::fitMatchesEveryCellMeasured_data()
{
    QTest::addColumn<QString>("measurer");
    QTest::addRow("form font") << "宋体 9";
    QTest::addRow("large bold font") << "黑体 14 bold";
    QTest::addRow("digits of different widths") << "narrow one";
    QTest::addRow("every character alike") << "per char";
}

void TestGridServices::fitMatchesEveryCellMeasured()
{
    // What a fit gives is what measuring every cell gives, however it takes its shortcuts.
    QFETCH(QString, measurer);
    const std::unique_ptr<TextMeasurer> m = measurerNamed(measurer);
    for (const bool hiding : { false, true }) {
        GridStore g;
        mixedGrid(g);
        if (hiding)
            AutoFitGridColumnsHiding(g, *m);
        else
            AutoFitGridColumns(g, *m);
        QList<int> expected;
        for (int c = 0; c < g.cols(); ++c) {
            double widest = 0;
            for (int r = 0; r < g.rows(); ++r)
                widest = std::max(widest, m->textWidth(g.textMatrix(r, c)));
            expected << (c == 8 ? (hiding ? 0 : 777) : int(vb::roundHalfEven(widest + 90)));
        }
        QCOMPARE(widths(g), expected);
    }
    // Widening, frozen columns giving way included, takes no digit shape for a text it is not.
    QList<int> widened[2];
    for (const bool byText : { false, true }) {
        GridStore g;
        mixedGrid(g);
        g.setFixedCols(3);
        g.setViewWidthSource([] { return 9000; });
        const TextByTextMeasurer plain(*m);
        const TextMeasurer &with = byText ? static_cast<const TextMeasurer &>(plain) : *m;
        WidenColumnsToTexts(g, with, 2, 0, g.cols() - 1, CodeColumns { 1 });
        widened[byText] = widths(g);
    }
    QCOMPARE(widened[0], widened[1]);
}

void TestGridServices::fitTellsApartTextsOfOneLength_data()
{
    QTest::addColumn<QString>("measurer");
    QTest::addColumn<QStringList>("texts"); // one column, in order below its header

    for (const char *m : { "宋体 9", "narrow one" }) {
        QTest::addRow("%s: digits, then letters", m) << m << QStringList { "1111", "WWWW" };
        QTest::addRow("%s: an amount, then a mark between its digits", m)
            << m << QStringList { "12.00", "12.00", "12W00", "34.00" };
        QTest::addRow("%s: a date after a number of its length", m)
            << m << QStringList { "1234567890", "2023-01-02", "9876543210" };
        QTest::addRow("%s: Chinese after Latin", m) << m << QStringList { "ab", "十二", "cd" };
        QTest::addRow("%s: one shape, other digits", m) << m << QStringList { "10.00", "99.99", "11.11" };
    }
}

void TestGridServices::fitTellsApartTextsOfOneLength()
{
    // Cells one after another whose texts have one length but not one shape each get their own width.
    QFETCH(QString, measurer);
    QFETCH(QStringList, texts);
    const std::unique_ptr<TextMeasurer> m = measurerNamed(measurer);
    GridStore g;
    g.setCols(1);
    g.setRows(1 + int(texts.size()));
    g.setFixedRows(1);
    g.setFixedAlignment(0, align::RightCenter);
    double widest = 0;
    for (int r = 0; r < texts.size(); ++r) {
        g.setTextMatrix(r + 1, 0, texts.at(r));
        widest = std::max(widest, m->textWidth(texts.at(r)));
    }
    AutoFitGridColumnsHiding(g, *m);
    QCOMPARE(g.colWidth(0), int(vb::roundHalfEven(widest + 90)));
}

// Four columns, every character 100 twips; the grid shown 6000 twips wide, so the frozen columns may
// take 4000 together.
void TestGridServices::widenFrozenWithinTwoThirds_data()
{
    QTest::addColumn<int>("fixedCols");
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<QStringList>("texts"); // one per column, a single row
    QTest::addColumn<QList<int>>("startWidths");
    QTest::addColumn<QList<int>>("widened");

    const QString name50 = QString(50, QChar(u'名'));
    const QString name25 = QString(25, QChar(u'名'));
    const QString scroll = QStringLiteral("abcdefgh"); // 890 with the padding
    QTest::addRow("short names widen whole") << 2 << 6000 << QStringList { "1", "abc", scroll, "x" }
                                             << QList<int> { 500, 300, 500, 500 } << QList<int> { 500, 390, 890, 500 };
    QTest::addRow("a long name stops at two thirds")
        << 2 << 6000 << QStringList { "1", name50, scroll, "x" } << QList<int> { 500, 1000, 500, 500 }
        << QList<int> { 500, 3500, 890, 500 };
    QTest::addRow("two names of one need share the room evenly")
        << 3 << 6000 << QStringList { "1", name25, name25, scroll } << QList<int> { 500, 1000, 1000, 500 }
        << QList<int> { 500, 1750, 1750, 890 };
    // Needs 590 and 5090 cannot share the 3500 beside the row number whole: the short name keeps its 590,
    // the long one takes the 2910 left.
    QTest::addRow("a wide half-empty column gives way to its name, the long name takes the rest")
        << 3 << 6000 << QStringList { "1", "abcde", name50, scroll } << QList<int> { 500, 3000, 1000, 500 }
        << QList<int> { 500, 590, 2910, 890 };
    QTest::addRow("a figure widens past the bound, the name gives way")
        << 2 << 6000
        << QStringList { QStringLiteral("1234567890123456789012345678901234567890.00"), name50, scroll, "x" }
        << QList<int> { 500, 1000, 500, 500 } << QList<int> { 4390, 190, 890, 500 };
    QTest::addRow("window widths over the bound: the name gives way, the row number not")
        << 2 << 6000 << QStringList { "1", name50, scroll, "x" } << QList<int> { 3000, 2500, 500, 500 }
        << QList<int> { 3000, 1000, 890, 500 };
    QTest::addRow("no widget shows the grid: no bound")
        << 2 << 0 << QStringList { "1", name50, scroll, "x" } << QList<int> { 500, 1000, 500, 500 }
        << QList<int> { 500, 5090, 890, 500 };
}

void TestGridServices::widenFrozenWithinTwoThirds()
{
    QFETCH(int, fixedCols);
    QFETCH(int, viewWidth);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, startWidths);
    QFETCH(QList<int>, widened);
    GridStore g;
    g.setCols(int(texts.size()));
    g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(fixedCols);
    for (int c = 0; c < g.cols(); ++c) {
        g.setTextMatrix(1, c, texts.at(c));
        g.setColWidth(c, startWidths.at(c));
    }
    g.setViewWidthSource([viewWidth] { return viewWidth; });
    WidenColumnsToTexts(g, PerCharMeasurer(100), 1, 0, g.cols() - 1);
    QCOMPARE(widths(g), widened);
}

// The listing's shape, every character 100 twips: 序, 合同编号, 客户名称 and 座落 frozen at the window's
// 300, 1500, 3000 and 4000, then 标准金额 scrolling. Widened where the grid shows `views`' first width,
// then fitted to each further one.
void TestGridServices::frozenBandFollowsTheVisibleWidth_data()
{
    QTest::addColumn<QStringList>("texts"); // one per column, a single row below the header
    QTest::addColumn<QList<int>>("views");
    QTest::addColumn<QList<int>>("widened");

    const QStringList listing { "12", "HT01", QString(10, QChar(u'客')), QString(12, QChar(u'座')), "246008.35" };
    // Needs with the padding: headers 190 (序), 490, 490, 290; names 490, 1090, 1290; the figure 990.
    QTest::addRow("room for the window's widths")
        << listing << QList<int> { 15000 } << QList<int> { 300, 1500, 3000, 4000, 990 };
    // The window's widths pass two thirds of 12000, the names' needs do not: the 7700 beside the row
    // number shared by the needs, every name whole.
    QTest::addRow("window's widths past two thirds, the names whole")
        << listing << QList<int> { 12000 } << QList<int> { 300, 1314, 2924, 3460, 990 };
    // The 5700 beside the row number shared by the names' needs 490, 1090 and 1290.
    QTest::addRow("names give way together to two thirds, by what they need")
        << listing << QList<int> { 9000 } << QList<int> { 300, 973, 2164, 2562, 990 };
    QTest::addRow("names down to their headers, never below")
        << listing << QList<int> { 2000 } << QList<int> { 300, 490, 490, 290, 990 };
    QTest::addRow("a column of figures keeps the window's width") << QStringList { "12", "20240001", listing[2],
        listing[3], listing[4] } << QList<int> { 2000 } << QList<int> { 300, 1500, 490, 290, 990 };
    QTest::addRow("an empty column gives way to its header") << QStringList { "12", listing[1], listing[2], "",
        listing[4] } << QList<int> { 2000 } << QList<int> { 300, 490, 490, 290, 990 };
    QTest::addRow("a row number wider than its column widens past the bound") << QStringList { "1234567", listing[1],
        listing[2], listing[3], listing[4] } << QList<int> { 2000 } << QList<int> { 790, 490, 490, 290, 990 };
    QTest::addRow("narrowed, then the window's widths back when there is room")
        << listing << QList<int> { 15000, 2000, 9000, 15000 } << QList<int> { 300, 1500, 3000, 4000, 990 };
    QTest::addRow("a name past the window's width takes it back too")
        << QStringList { "12", "HT01", QString(40, QChar(u'客')), listing[3], listing[4] }
        << QList<int> { 30000, 2000, 30000 } << QList<int> { 300, 1500, 4090, 4000, 990 };
}

void TestGridServices::frozenBandFollowsTheVisibleWidth()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, views);
    QFETCH(QList<int>, widened);
    QCOMPARE(fittedListing(texts, views, {}), widened);
}

// The listing's shape as above, 合同编号 named as the column of codes.
void TestGridServices::frozenCodesStayWhole_data()
{
    QTest::addColumn<QStringList>("texts"); // one per column, a single row below the header
    QTest::addColumn<QList<int>>("views");
    QTest::addColumn<QList<int>>("widened");

    // Needs with the padding: headers 190 (序), 490, 490, 290; the number 1090, a customer of 10
    // characters 1090, of 30 3090, a location of 33 characters 3390, of 12 1290.
    const QString number = QStringLiteral("ZL20240001");
    const QString amount = QStringLiteral("246008.35");
    const QStringList longLocation { "12", number, QString(10, QChar(u'客')), QString(33, QChar(u'座')), amount };
    QStringList longNames = longLocation;
    longNames[2] = QString(30, QChar(u'客'));
    QStringList shortNames = longLocation;
    shortNames[1] = QStringLiteral("HT01");
    shortNames[3] = QString(12, QChar(u'座'));
    // The number with a location after it (3190): the number, a blank and "…" need 1290.
    QStringList numberAndLocation = shortNames;
    numberAndLocation[1] = number + QLatin1Char(' ') + QString(20, QChar(u'座'));

    QTest::addRow("room for the window's widths")
        << longLocation << QList<int> { 15000 } << QList<int> { 300, 1500, 3000, 4000, 990 };
    // Two thirds of 7500: 5000, the row number's 300 and the number's 1090 taken first; of the 3610
    // left the customer takes its 1090, less than an even share, the location the 2520 left.
    QTest::addRow("one long location: the number and the customer whole")
        << longLocation << QList<int> { 7500 } << QList<int> { 300, 1090, 1090, 2520, 990 };
    QTest::addRow("the same, fitted again after a wider grid")
        << longLocation << QList<int> { 15000, 7500 } << QList<int> { 300, 1090, 1090, 2520, 990 };
    QTest::addRow("two long names take even shares")
        << longNames << QList<int> { 7500 } << QList<int> { 300, 1090, 1805, 1805, 990 };
    // Two thirds of 3450: 2300; beyond every column's least (1570) the number takes its 600, the
    // location the 130 left; the customer keeps its header.
    QTest::addRow("a share below a header: that name keeps its header")
        << longLocation << QList<int> { 3450 } << QList<int> { 300, 1090, 490, 420, 990 };
    // Two thirds of 2700: 1800, 230 beyond every column's least, all for the number.
    QTest::addRow("the number first, as far as the room allows")
        << longLocation << QList<int> { 2700 } << QList<int> { 300, 720, 490, 290, 990 };
    QTest::addRow("names down to their headers, never below")
        << longLocation << QList<int> { 2000 } << QList<int> { 300, 490, 490, 290, 990 };
    // An empty location has no text to keep whole: of the 3600 beside the row number it keeps its
    // header, the number takes its 1090, the long customer the 1920 left.
    QStringList emptyLocation = longNames;
    emptyLocation[3].clear();
    QTest::addRow("an empty location gives way to its header")
        << emptyLocation << QList<int> { 5400 } << QList<int> { 300, 1090, 1920, 290, 990 };
    QTest::addRow("an empty location, room for the window's widths")
        << emptyLocation << QList<int> { 15000 } << QList<int> { 300, 1500, 3090, 4000, 990 };
    // Every text whole within two thirds of 9000: shared by what each needs, the number too.
    QTest::addRow("every text fits: shared by what they need")
        << shortNames << QList<int> { 9000 } << QList<int> { 300, 973, 2164, 2562, 990 };
    // Two thirds of 5400: 3600; the number kept first, the 1230 left shared evenly by the customer and
    // the location, below what the number column kept.
    QTest::addRow("a number before a location: the number whole, the location gives way")
        << numberAndLocation << QList<int> { 5400 } << QList<int> { 300, 1290, 1005, 1005, 990 };
    QTest::addRow("a number before a location, more room: the short names whole")
        << numberAndLocation << QList<int> { 7500 } << QList<int> { 300, 2320, 1090, 1290, 990 };
}

void TestGridServices::frozenCodesStayWhole()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, views);
    QFETCH(QList<int>, widened);
    QCOMPARE(fittedListing(texts, views, CodeColumns { 1 }), widened);
}

void TestGridServices::widenedGridScrollsToItsLastColumn()
{
    // A 300 px grid whose frozen name column would take it all: widened, it leaves a third to scroll in,
    // and the last column, wider than that room, scrolls into view; the name shows shortened.
    auto w = makeGrid(3, 200, 1);
    GridStore &g = w->store();
    g.setCols(6);
    g.setFixedCols(2);
    g.setTextMatrix(1, 1, QString(40, QChar(u'名')));
    g.setTextMatrix(1, 5, QString(40, QChar(u'末')));
    WidenColumnsToTexts(g, PerCharMeasurer(100), 1, 0, g.cols() - 1);
    QCOMPARE(g.viewWidth(), 4500);
    QCOMPARE(g.colWidth(0) + g.colWidth(1), 3000);
    QVERIFY(waitfor::idle()); // the grid takes in its new widths
    QScrollBar *h = w->horizontalScrollBar();
    h->setValue(h->maximum());
    QCOMPARE(w->leftCol(), 5);
    QVERIFY(w->colIsVisible(5));
    QVERIFY(w->cellRectTwips(1, 5).left() < 4500);
    QVERIFY(w->cellShownText(1, 1).endsWith(QChar(u'…')));
    QCOMPARE(w->cellToolTip(1, 1), g.textMatrix(1, 1));
}

void TestGridServices::frozenColumnsFollowTheGridsWidth()
{
    // Widened in a wide grid, then the grid narrows under the user (a window restored, a panel shown):
    // the frozen name gives way so that a third is still left to scroll in, and takes its whole width
    // again when the grid widens. Its row number, a figure, never gives way.
    auto w = makeGrid(3, 200, 1);
    GridStore &g = w->store();
    g.setCols(6);
    g.setFixedCols(2);
    g.setTextMatrix(1, 0, QStringLiteral("12345678"));
    g.setTextMatrix(0, 1, QStringLiteral("名称"));
    g.setTextMatrix(1, 1, QString(40, QChar(u'名')));
    g.setTextMatrix(1, 5, QString(40, QChar(u'末')));
    w->resize(600, 200);
    QVERIFY(waitfor::idle());
    WidenColumnsToTexts(g, PerCharMeasurer(100), 1, 0, g.cols() - 1);
    QCOMPARE(g.viewWidth(), 9000);
    QCOMPARE(g.colWidth(0), 890);
    QCOMPARE(g.colWidth(1), 4090);

    w->resize(300, 200);
    QVERIFY(waitfor::idle());
    QCOMPARE(g.viewWidth(), 4500);
    QCOMPARE(g.colWidth(0) + g.colWidth(1), 3000);
    QCOMPARE(g.colWidth(0), 890);
    QScrollBar *h = w->horizontalScrollBar();
    h->setValue(h->maximum());
    QCOMPARE(w->leftCol(), 5);
    QVERIFY(w->colIsVisible(5));
    QVERIFY(w->cellShownText(1, 1).endsWith(QChar(u'…')));

    // Narrower than the window's own widths: the name gives way down to its header, the figure stays
    // whole.
    w->resize(60, 200);
    QVERIFY(waitfor::idle());
    QCOMPARE(g.colWidth(0), 890);
    QCOMPARE(g.colWidth(1), 290);

    w->resize(900, 200);
    QVERIFY(waitfor::idle());
    QCOMPARE(g.colWidth(1), 4090);

    // A width the window sets afterwards is the window's: a resize keeps it.
    g.setColWidth(1, 700);
    w->resize(300, 200);
    QVERIFY(waitfor::idle());
    QCOMPARE(g.colWidth(1), 700);
}

void TestGridServices::wheel_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("fixedRows");
    QTest::addColumn<int>("startTop");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("hooked");
    QTest::addColumn<int>("expectedTop");

    QTest::addRow("down one row") << 40 << 200 << 1 << 1 << -120 << true << 2;
    QTest::addRow("up one row") << 40 << 200 << 1 << 5 << 120 << true << 4;
    QTest::addRow("a larger distance still one row") << 40 << 200 << 1 << 5 << -240 << true << 6;
    QTest::addRow("up at row 0 does nothing") << 40 << 200 << 0 << 0 << 120 << true << 0;
    QTest::addRow("up onto the fixed row is refused") << 40 << 200 << 1 << 1 << 120 << true << 1;
    QTest::addRow("last row first below the window: two rows") << 20 << 190 << 1 << 10 << -120 << true << 12;
    QTest::addRow("every row visible: asks for one more, stays") << 5 << 200 << 1 << 1 << -120 << true << 1;
    QTest::addRow("header and one row") << 2 << 200 << 1 << 1 << -120 << true << 1;
    QTest::addRow("not hooked: the scroll area's own step")
        << 40 << 200 << 1 << 1 << -120 << false << 1 + QApplication::wheelScrollLines();
}

void TestGridServices::wheel()
{
    QFETCH(int, rows);
    QFETCH(int, height);
    QFETCH(int, fixedRows);
    QFETCH(int, startTop);
    QFETCH(int, delta);
    QFETCH(bool, hooked);
    QFETCH(int, expectedTop);
    auto w = makeGrid(rows, height, fixedRows);
    if (rows > fixedRows)
        w->setTopRow(startTop);
    QCOMPARE(w->topRow(), startTop);
    HookGridWheel(*w);
    if (!hooked)
        UnhookGridWheel(*w);
    sendWheel(*w, QPoint(0, delta));
    QCOMPARE(w->topRow(), expectedTop);
}

void TestGridServices::hookedGridPassesOtherMessages()
{
    auto w = makeGrid(40, 200, 1);
    HookGridWheel(*w);
    QSignalSpy clicks(w.get(), &GridWidget::clicked);
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, QPoint(85, 45));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(QList<int>({ w->store().row(), w->store().col() }), QList<int>({ 2, 2 }));
    // a sideways wheel is not the wheel message the hook takes
    sendWheel(*w, QPoint(-120, 0));
    QCOMPARE(w->topRow(), 1);
    QVERIFY(w->leftCol() > 1);
    // two grids hooked at once each scroll themselves
    auto other = makeGrid(40, 200, 1);
    HookGridWheel(*other);
    sendWheel(*other, QPoint(0, -120));
    sendWheel(*other, QPoint(0, -120));
    sendWheel(*w, QPoint(0, -120));
    QCOMPARE(QList<int>({ w->topRow(), other->topRow() }), QList<int>({ 2, 3 }));
}

QTEST_MAIN(TestGridServices)
#include "tst_grid_services.moc"
