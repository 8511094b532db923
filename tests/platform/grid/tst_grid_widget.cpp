#include "platform/core/PlatformError.h"
#include "platform/core/Twips.h"
#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/Fonts.h"
#include "Wait.h"
#include "WindowClick.h"

#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

#include <memory>

using namespace plat;

namespace {

// Columns 600 twips (40 px) and rows 300 twips (20 px) at 96 dpi, in a 300 × 200 px window without
// frame or scroll bars: 1 fixed row and column leave 9 rows and 6½ columns for the scrolling part.
std::unique_ptr<GridWidget> makeGrid(int rows, int cols, int fixedRows = 1, int fixedCols = 1)
{
    auto w = std::make_unique<GridWidget>();
    w->setFrameShape(QFrame::NoFrame);
    w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->resize(300, 200);
    GridStore &g = w->store();
    g.setRows(rows);
    g.setCols(cols);
    g.setFixedRows(fixedRows);
    g.setFixedCols(fixedCols);
    for (int c = 0; c < cols; ++c)
        g.setColWidth(c, 600);
    for (int r = 0; r < rows; ++r) {
        g.setRowHeight(r, 300);
        for (int c = 0; c < cols; ++c)
            g.setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
    }
    w->show();
    return w;
}

// What the clicks report: "click r,c", "double r,c" or "no cell", each with the current cell it leaves.
void logClicks(GridWidget &w, QObject *context, QStringList &log)
{
    QObject::connect(&w, &GridWidget::clicked, context, [&](int r, int c) {
        log << QStringLiteral("click %1,%2 at %3,%4").arg(r).arg(c).arg(w.store().row()).arg(w.store().col());
    });
    QObject::connect(&w, &GridWidget::doubleClicked, context, [&](int r, int c) {
        log << QStringLiteral("double %1,%2 at %3,%4").arg(r).arg(c).arg(w.store().row()).arg(w.store().col());
    });
    QObject::connect(&w, &GridWidget::clickedNoCell, context,
        [&] { log << QStringLiteral("no cell at %1,%2").arg(w.store().row()).arg(w.store().col()); });
}

} // namespace

class TestGridWidget : public QObject
{
    Q_OBJECT

private slots:
    void init() { Twips::setDpi(96); }
    void clickLandsOnCell_data();
    void clickLandsOnCell();
    void clickActsOnTheCellPressed_data();
    void clickActsOnTheCellPressed();
    void doubleClickActsOnTheCellHit_data();
    void doubleClickActsOnTheCellHit();
    void fixedRowsStayInPlace();
    void cellGeometryWithFrozenColumns();
    void topRowLimits();
    void scrolledOnUserAndCodeScrolls();
    void keyboardMovesCurrentCell();
    void mergedHeaderPaintsOnce();
    void cutNumberShowsLeadingDigits_data();
    void cutNumberShowsLeadingDigits();
    void textRectOfCutCells();
    void frozenNameShortenedWithItsToolTip();
    void focusLost();
    void fillGuardHidesWhileFilling();
    void fillGuardKeepsTheFocus();
    void formatBlanksHoldWhatTheyWereSizedFor_data();
    void formatBlanksHoldWhatTheyWereSizedFor();
};

void TestGridWidget::clickLandsOnCell_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("topRow");
    QTest::addColumn<int>("leftCol");
    QTest::addColumn<bool>("headerPicksColumn");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QString>("expected"); // what the click reports, with the current cell

    const QPoint body(40 + 2 * 40 + 5, 20 + 3 * 20 + 5);
    QTest::addRow("unscrolled") << 60 << 30 << 1 << 1 << false << body << "click 4,3 at 4,3";
    QTest::addRow("scrolled down and right") << 60 << 30 << 20 << 5 << false << body << "click 23,7 at 23,7";
    QTest::addRow("frozen column picks the row")
        << 60 << 30 << 20 << 5 << false << QPoint(5, body.y()) << "click 23,0 at 23,0";
    QTest::addRow("header is no cell") << 60 << 30 << 20 << 5 << false << QPoint(body.x(), 5) << "no cell at 2,1";
    QTest::addRow("corner is no cell") << 60 << 30 << 20 << 5 << false << QPoint(5, 5) << "no cell at 2,1";
    QTest::addRow("header picks the column where headers do, row stays")
        << 60 << 30 << 20 << 5 << true << QPoint(body.x(), 5) << "click 0,7 at 2,7";
    QTest::addRow("corner where headers pick their column")
        << 60 << 30 << 20 << 5 << true << QPoint(5, 5) << "click 0,0 at 2,0";
    QTest::addRow("below the last row") << 5 << 30 << 1 << 1 << false << QPoint(body.x(), 150) << "no cell at 2,1";
    QTest::addRow("below the last row where headers pick their column")
        << 5 << 30 << 1 << 1 << true << QPoint(body.x(), 150) << "no cell at 2,1";
    QTest::addRow("right of the last column")
        << 60 << 4 << 1 << 1 << false << QPoint(250, body.y()) << "no cell at 2,1";
}

void TestGridWidget::clickLandsOnCell()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, topRow);
    QFETCH(int, leftCol);
    QFETCH(bool, headerPicksColumn);
    QFETCH(QPoint, pos);
    QFETCH(QString, expected);
    auto w = makeGrid(rows, cols);
    w->setTopRow(topRow);
    w->setLeftCol(leftCol);
    if (headerPicksColumn)
        w->setHeaderClick(GridWidget::HeaderClick::Column);
    w->store().setRow(2);
    w->store().setCol(1);
    QStringList log;
    logClicks(*w, this, log);
    hand::Click(w->viewport(), pos).click();
    QCOMPARE(log, QStringList { expected });
    QCOMPARE(QList<int>({ w->topRow(), w->leftCol() }), QList<int>({ topRow, leftCol }));
}

void TestGridWidget::clickActsOnTheCellPressed_data()
{
    QTest::addColumn<QPoint>("pressed");
    QTest::addColumn<QPoint>("released");
    QTest::addColumn<QString>("held"); // what happens while the button is held
    QTest::addColumn<bool>("headerPicksColumn");
    QTest::addColumn<QString>("expected");
    const QPoint cell(40 + 40 + 5, 20 + 20 + 5); // 2,2
    const QPoint ground(40 + 5, 150); // below the 5 rows
    const QPoint outside(320, 230); // past the grid's window
    const QPoint header(cell.x(), 5); // 0,2
    QTest::addRow("one cell") << cell << cell + QPoint(20, 10) << "" << false << "click 2,2 at 2,2";
    // A hand slipping off its cell means the cell it pressed.
    QTest::addRow("released on another cell") << cell << cell + QPoint(40, 0) << "" << false << "click 2,2 at 2,2";
    QTest::addRow("released across a row border")
        << cell + QPoint(0, -2) << cell + QPoint(0, -6) << "" << false << "click 2,2 at 2,2";
    QTest::addRow("released on the ground") << cell << ground << "" << false << "click 2,2 at 2,2";
    QTest::addRow("released on a header") << cell << header << "" << false << "click 2,2 at 2,2";
    QTest::addRow("released outside the grid") << cell << outside << "" << false << "click 2,2 at 2,2";
    QTest::addRow("pressed on the ground") << ground << cell << "" << false << "no cell at 1,1";
    QTest::addRow("pressed on the ground, released outside") << ground << outside << "" << false << "no cell at 1,1";
    QTest::addRow("pressed on a header") << header << cell << "" << false << "no cell at 1,1";
    QTest::addRow("one merged cell") << QPoint(40 + 2 * 40 + 5, 20 + 2 * 20 + 5)
                                     << QPoint(40 + 3 * 40 + 5, 20 + 2 * 20 + 5) << "" << false << "click 3,3 at 3,3";
    QTest::addRow("a header where headers pick their column, released on the next")
        << header << header + QPoint(40, 0) << "" << true << "click 0,2 at 1,2";
    // The release puts back the cell the press made current.
    QTest::addRow("a key moved the current cell") << cell << cell << "down" << false << "click 2,2 at 2,2";
    QTest::addRow("a key, released on another cell")
        << cell << cell + QPoint(40, 0) << "right" << false << "click 2,2 at 2,2";
    QTest::addRow("a cell painted") << cell << cell << "painted" << false << "click 2,2 at 2,2";
    // Listed anew, the grid may hold another row where the press was.
    QTest::addRow("listed anew, the same texts") << cell << cell << "listed" << false << "no cell at 2,2";
    QTest::addRow("a row taken away") << cell << cell << "rows" << false << "no cell at 2,2";
    QTest::addRow("a text written") << cell << cell + QPoint(40, 0) << "text" << false << "no cell at 2,2";
}

void TestGridWidget::clickActsOnTheCellPressed()
{
    QFETCH(QPoint, pressed);
    QFETCH(QPoint, released);
    QFETCH(QString, held);
    QFETCH(bool, headerPicksColumn);
    QFETCH(QString, expected);
    auto w = makeGrid(5, 6);
    GridStore &g = w->store();
    if (headerPicksColumn)
        w->setHeaderClick(GridWidget::HeaderClick::Column);
    // 3,3 and 3,4 hold one text and merge into one cell
    g.setTextMatrix(3, 3, QStringLiteral("同"));
    g.setTextMatrix(3, 4, QStringLiteral("同"));
    g.setMergeCells(merge::Free);
    g.setMergeRow(3, true);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(!w->rect().contains(QPoint(320, 230)));
    QStringList log;
    logClicks(*w, this, log);
    hand::Click(w->viewport(), pressed).press();
    if (held == u"down" || held == u"right")
        QTest::keyClick(w->windowHandle(), held == u"down" ? Qt::Key_Down : Qt::Key_Right);
    if (held == u"painted") {
        g.setCellBackColor(0xFFC0C0);
        QVERIFY(waitfor::idle());
    }
    if (held == u"listed" || held == u"text") {
        for (int r = 0; r < g.rows(); ++r) {
            for (int c = 0; c < g.cols(); ++c) {
                if (held == u"listed" || (r == 4 && c == 5))
                    g.setTextMatrix(r, c, g.textMatrix(r, c));
            }
        }
        QVERIFY(waitfor::idle());
    }
    if (held == u"rows") {
        g.setRows(4);
        QVERIFY(waitfor::idle());
    }
    hand::Click(w->viewport(), released).release();
    QCOMPARE(log, QStringList { expected });
}

void TestGridWidget::doubleClickActsOnTheCellHit_data()
{
    QTest::addColumn<bool>("headerPicksColumn");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QStringList>("expected");
    const QPoint cell(40 + 40 + 5, 20 + 5); // 1,2
    QTest::addRow("a cell") << false << cell << QStringList { "click 1,2 at 1,2", "double 1,2 at 1,2" };
    QTest::addRow("the ground") << false << QPoint(cell.x(), 150) << QStringList { "no cell at 1,1" };
    QTest::addRow("a header") << false << QPoint(cell.x(), 5) << QStringList { "no cell at 1,1" };
    QTest::addRow("a header where headers pick their column")
        << true << QPoint(cell.x(), 5) << QStringList { "click 0,2 at 1,2", "double 0,2 at 1,2" };
    QTest::addRow("the ground where headers pick their column")
        << true << QPoint(cell.x(), 150) << QStringList { "no cell at 1,1" };
}

void TestGridWidget::doubleClickActsOnTheCellHit()
{
    // What the window system delivers: press, release, then a double click and its release.
    QFETCH(bool, headerPicksColumn);
    QFETCH(QPoint, pos);
    QFETCH(QStringList, expected);
    auto w = makeGrid(5, 5);
    if (headerPicksColumn)
        w->setHeaderClick(GridWidget::HeaderClick::Column);
    QStringList log;
    logClicks(*w, this, log);
    hand::Click(w->viewport(), pos).doubleClick();
    QCOMPARE(log, expected);
}

void TestGridWidget::fixedRowsStayInPlace()
{
    auto w = makeGrid(60, 8);
    const QRect header(0, 0, 300, 20);
    const QRect body(0, 20, 300, 180);
    const QImage before = w->viewport()->grab().toImage();
    const QRectF headerCell = w->cellRectTwips(0, 3);
    w->setTopRow(30);
    const QImage after = w->viewport()->grab().toImage();
    QCOMPARE(after.copy(header), before.copy(header));
    QVERIFY(after.copy(body) != before.copy(body));
    QCOMPARE(w->cellRectTwips(0, 3), headerCell);
    QCOMPARE(w->cellRectTwips(30, 3).top(), 300.0);
    QVERIFY(!w->rowIsVisible(29));
    QVERIFY(w->rowIsVisible(0));
    int r = -1;
    int c = -1;
    QVERIFY(w->cellAt(QPoint(45, 5), &r, &c));
    QCOMPARE(QList<int>({ r, c }), QList<int>({ 0, 1 }));
    QVERIFY(w->cellAt(QPoint(45, 25), &r, &c));
    QCOMPARE(QList<int>({ r, c }), QList<int>({ 30, 1 }));
}

void TestGridWidget::cellGeometryWithFrozenColumns()
{
    auto w = makeGrid(60, 30, 1, 2);
    w->setFrameShape(QFrame::Box);
    w->setLineWidth(1);
    const int f = w->frameWidth();
    QVERIFY(f > 0);
    w->setTopRow(10);
    w->setLeftCol(6);
    auto px = [](double twips) { return twips / 15.0; };
    // frozen column keeps its place, scrolled column comes right after the frozen ones
    const QRectF frozen = w->cellRectTwips(12, 1);
    QCOMPARE(QList<double>({ px(frozen.left()), px(frozen.top()), px(frozen.width()), px(frozen.height()) }),
        QList<double>({ f + 40.0, f + 20.0 + 2 * 20, 40, 20 }));
    w->store().setRow(12);
    w->store().setCol(7);
    QCOMPARE(QList<double>({ px(w->cellLeft()), px(w->cellTop()), px(w->cellWidth()), px(w->cellHeight()) }),
        QList<double>({ f + 80.0 + 40, f + 20.0 + 2 * 20, 40, 20 }));
}

void TestGridWidget::topRowLimits()
{
    auto w = makeGrid(20, 5);
    // 19 scrolling rows, 9 fit: the last top row that still fills the window is 11
    w->setTopRow(19);
    QCOMPARE(w->topRow(), 11);
    QCOMPARE(w->store().topRow(), 11);
    QVERIFY(w->rowIsVisible(19));
    try {
        w->setTopRow(0);
        QFAIL("accepted a fixed row");
    } catch (const PlatformError &e) {
        QCOMPARE(e.number(), err::InvalidProperty);
    }
    QCOMPARE(w->topRow(), 11);
    // Rows cut back to the header and refilled start at the top again.
    w->store().setRows(1);
    w->store().setRows(20);
    QCOMPARE(w->topRow(), 1);
}

void TestGridWidget::scrolledOnUserAndCodeScrolls()
{
    auto w = makeGrid(60, 30);
    QSignalSpy spy(w.get(), &GridWidget::scrolled);
    w->setTopRow(5);
    QCOMPARE(spy.count(), 1);
    w->verticalScrollBar()->setValue(8); // as the user drags the bar
    QCOMPARE(spy.count(), 2);
    QCOMPARE(w->store().topRow(), 8);
    w->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(w->leftCol(), 2);
    w->store().setTextMatrix(3, 3, "no scroll");
    QVERIFY(waitfor::idle());
    QCOMPARE(spy.count(), 3);
}

void TestGridWidget::keyboardMovesCurrentCell()
{
    auto w = makeGrid(60, 30);
    QSignalSpy clicks(w.get(), &GridWidget::clicked);
    QTest::keyClick(w.get(), Qt::Key_Down);
    QTest::keyClick(w.get(), Qt::Key_Right);
    QCOMPARE(QList<int>({ w->store().row(), w->store().col() }), QList<int>({ 2, 2 }));
    QTest::keyClick(w.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(QList<int>({ w->store().row(), w->store().col() }), QList<int>({ 59, 29 }));
    QVERIFY(w->rowIsVisible(59));
    QVERIFY(w->colIsVisible(29));
    QTest::keyClick(w.get(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(QList<int>({ w->store().row(), w->store().col(), w->topRow(), w->leftCol() }), QList<int>({ 1, 1, 1, 1 }));
    QTest::keyClick(w.get(), Qt::Key_Up); // never onto the header
    QCOMPARE(w->store().row(), 1);
    QCOMPARE(clicks.count(), 0);
}

void TestGridWidget::mergedHeaderPaintsOnce()
{
    // Two columns whose merged header cell must look exactly like one column of their joint width.
    auto shape = [](GridWidget &w, int cols, bool merged) {
        GridStore &g = w.store();
        g.setRows(2);
        g.setCols(cols);
        g.setFixedRows(1);
        g.setFixedCols(0);
        g.setRowHeight(0, 300);
        for (int c = 0; c < cols; ++c) {
            g.setColWidth(c, 1200 / cols);
            g.setFixedAlignment(c, align::CenterCenter);
            g.setTextMatrix(0, c, QStringLiteral("合并"));
        }
        g.setMergeCells(merged ? merge::Free : merge::Never);
        g.setMergeRow(0, true);
    };
    auto merged = makeGrid(1, 1);
    auto single = makeGrid(1, 1);
    auto unmerged = makeGrid(1, 1);
    shape(*merged, 2, true);
    shape(*single, 1, false);
    shape(*unmerged, 2, false);
    const QRect header(0, 0, 80, 20);
    const QImage m = merged->viewport()->grab().toImage().copy(header);
    QCOMPARE(m, single->viewport()->grab().toImage().copy(header));
    QVERIFY(m != unmerged->viewport()->grab().toImage().copy(header));
    QCOMPARE(merged->store().mergedArea(0, 1), (GridArea { 0, 0, 0, 1 }));
}

// A right-aligned figure in a column cut by the grid's right edge: what shows of it is exactly what
// shows of the same column in a grid wide enough to hold it, that is its leading digits.
void TestGridWidget::cutNumberShowsLeadingDigits_data()
{
    QTest::addColumn<int>("fixedCols");
    QTest::addColumn<int>("alignment");
    QTest::addRow("right-aligned, frozen column beside") << 1 << align::RightCenter;
    QTest::addRow("general number, no frozen column") << 0 << align::General;
}

void TestGridWidget::cutNumberShowsLeadingDigits()
{
    QFETCH(int, fixedCols);
    QFETCH(int, alignment);
    auto shape = [&](int width) {
        auto w = makeGrid(3, 3, 1, fixedCols);
        GridStore &g = w->store();
        g.setColWidth(0, 600); // 40 px
        g.setColWidth(1, 3000); // 200 px
        g.setColWidth(2, 1500); // 100 px: 240 .. 340
        g.setColAlignment(2, alignment);
        for (int r = 1; r < 3; ++r)
            g.setTextMatrix(r, 2, r == 1 ? QStringLiteral("171088.37") : QStringLiteral("254908.2"));
        w->resize(width, 200);
        return w;
    };
    auto cut = shape(300); // 60 of the column's 100 px show
    auto whole = shape(400);
    QVERIFY(cut->colIsVisible(2));
    const QRect shown(240, 20, 60, 40);
    const QImage cutImage = cut->viewport()->grab().toImage().copy(shown);
    const QImage wholeImage = whole->viewport()->grab().toImage().copy(shown);
    QCOMPARE(cutImage, wholeImage);
    // and something of the figures shows there at all
    int dark = 0;
    for (int y = 0; y < cutImage.height(); ++y) {
        for (int x = 0; x < cutImage.width(); ++x)
            dark += qGray(cutImage.pixel(x, y)) < 128;
    }
    QVERIFY2(dark > 10, "no digits in the visible part of the cut column");
}

void TestGridWidget::textRectOfCutCells()
{
    auto w = makeGrid(4, 8); // 1 fixed row and column, columns 40 px, 300 px wide: column 7 is cut
    GridStore &g = w->store();
    for (int c = 1; c < 8; ++c)
        g.setTextMatrix(0, c, QStringLiteral("头"));
    g.setMergeCells(merge::Free);
    g.setMergeRow(0, true);
    // An ordinary cell cut by the right edge aligns in its whole rectangle.
    const QRect cell = w->cellTextRect(2, 7);
    QCOMPARE(cell.left(), 40 + 6 * 40 + 2);
    QCOMPARE(cell.right(), 40 + 7 * 40 - 2 - 2);
    QVERIFY(cell.right() >= w->viewport()->width());

    // A merged header cut by the right edge: its text goes over the whole of the cells that show.
    QCOMPARE(w->cellTextRect(0, 3), QRect(40, 0, 7 * 40, 20).adjusted(2, 1, -3, -2));
    // Scrolled: the cells gone under the frozen column take no part; the text stays over the rest.
    w->setLeftCol(2);
    QCOMPARE(w->leftCol(), 2);
    QCOMPARE(w->cellTextRect(0, 5), QRect(40, 0, 6 * 40, 20).adjusted(2, 1, -3, -2));
    // A cell scrolled out of view has no text rectangle.
    QVERIFY(w->cellTextRect(2, 1).isEmpty());
}

void TestGridWidget::frozenNameShortenedWithItsToolTip()
{
    // Frozen columns of 40 px: a long name ends in "…" and shows whole on hovering its cell; a figure
    // there, and a scrolling cell's name, are never shortened.
    auto w = makeGrid(4, 4, 1, 2);
    GridStore &g = w->store();
    const QString name = QStringLiteral("沧澜青禾远帆商贸有限公司");
    g.setTextMatrix(1, 1, name);
    g.setTextMatrix(2, 1, QStringLiteral("1234567.89"));
    g.setTextMatrix(1, 2, name);
    const QString shown = w->cellShownText(1, 1);
    QVERIFY2(shown.endsWith(QChar(u'…')) && name.startsWith(shown.chopped(1)), qPrintable(shown));
    QCOMPARE(w->cellToolTip(1, 1), name);
    for (const QPoint cell : { QPoint(1, 2), QPoint(2, 1) }) {
        QCOMPARE(w->cellShownText(cell.x(), cell.y()), g.textMatrix(cell.x(), cell.y()));
        QCOMPARE(w->cellToolTip(cell.x(), cell.y()), QString());
    }

    // What it paints is that shortened text, as a grid given it to paint shows it.
    auto same = makeGrid(4, 4, 1, 2);
    same->store().setTextMatrix(1, 1, shown);
    const QRect cell(40, 20, 40, 20);
    QCOMPARE(w->viewport()->grab().toImage().copy(cell), same->viewport()->grab().toImage().copy(cell));

    auto hover = [&](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, w->viewport()->mapToGlobal(at));
        QApplication::sendEvent(w->viewport(), &help);
    };
    hover(cell.center());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), name);
    hover(QPoint(100, 30)); // the scrolling cell's name shows whole: no tip
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestGridWidget::focusLost()
{
    auto w = makeGrid(5, 5);
    QSignalSpy spy(w.get(), &GridWidget::focusLost);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(w.get(), &out);
    QCOMPARE(spy.count(), 1);
}

void TestGridWidget::fillGuardHidesWhileFilling()
{
    auto w = makeGrid(5, 5);
    try {
        FillGuard guard(*w);
        QVERIFY(!w->isVisible());
        w->store().setRows(10);
        w->store().setTextMatrix(20, 0, "past the end");
    } catch (const PlatformError &) {
    }
    QVERIFY(w->isVisible());
    QVERIFY(!w->store().notificationsHeld());
    w->hide();
    {
        FillGuard guard(*w);
    }
    QVERIFY(w->isHidden());
}

void TestGridWidget::fillGuardKeepsTheFocus()
{
    // A focused grid hidden for its fill hands the focus to the next control; shown, it takes it back,
    // so a key after the fill goes where the user left it. One without the focus takes none.
    QWidget window;
    auto *before = new QPushButton(QStringLiteral("before"), &window);
    auto *grid = new GridWidget(&window);
    auto *after = new QPushButton(QStringLiteral("after"), &window);
    auto *layout = new QVBoxLayout(&window);
    for (QWidget *w : { static_cast<QWidget *>(before), static_cast<QWidget *>(grid), static_cast<QWidget *>(after) })
        layout->addWidget(w);
    grid->store().setRows(3);
    grid->store().setCols(3);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    grid->setFocus(Qt::TabFocusReason);
    QVERIFY(waitfor::until([&] { return grid->hasFocus(); }));
    {
        FillGuard guard(*grid);
        grid->store().setRows(5);
        QVERIFY(!grid->hasFocus());
    }
    QVERIFY2(waitfor::until([&] { return grid->hasFocus(); }), qPrintable(QApplication::focusWidget()->objectName()));
    before->setFocus(Qt::TabFocusReason);
    QVERIFY(waitfor::until([&] { return before->hasFocus(); }));
    {
        FillGuard guard(*grid);
    }
    QVERIFY(waitfor::idle());
    QVERIFY(before->hasFocus());
}

void TestGridWidget::formatBlanksHoldWhatTheyWereSizedFor_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    // Report headers pad their captions with blanks to the width of the figures below them.
    QTest::addRow("date under 收款日期") << QStringLiteral("<收款日期  ") << QStringLiteral("2024-06-15");
    QTest::addRow("amount under blanks") << QStringLiteral(">收款金额       ") << QStringLiteral("1234567.89");
    QTest::addRow("digits under blanks only") << QStringLiteral("^          ") << QStringLiteral("9999999999");
}

void TestGridWidget::formatBlanksHoldWhatTheyWereSizedFor()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    const QFont font = Fonts::font(QStringLiteral("宋体"), 9);
    GridStore g;
    g.setFont(font);
    g.setFormatString(format, FontMeasurer(font));
    // The cell's margins are the padding; the rest must hold the text the blanks stood for (to within
    // the twip the width is rounded to).
    QVERIFY2(g.colWidth(0) - GridStore::FormatPadding + 1 >= FontMeasurer(font).textWidth(text),
             qPrintable(QStringLiteral("%1 twips for %2").arg(g.colWidth(0)).arg(FontMeasurer(font).textWidth(text))));
}

QTEST_MAIN(TestGridWidget)
#include "tst_grid_widget.moc"
