#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/PlatformError.h"
#include "platform/ui/Twips.h"

#include <QScrollBar>
#include <QSignalSpy>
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

} // namespace

class TestGridWidget : public QObject
{
    Q_OBJECT

private slots:
    void init() { Twips::setDpi(96); }
    void clickLandsOnCell_data();
    void clickLandsOnCell();
    void doubleClickFollowsOneClick();
    void fixedRowsStayInPlace();
    void cellGeometryWithFrozenColumns();
    void topRowLimits();
    void scrolledOnUserAndCodeScrolls();
    void keyboardMovesCurrentCell();
    void mergedHeaderPaintsOnce();
    void focusLost();
    void fillGuardHidesWhileFilling();
};

void TestGridWidget::clickLandsOnCell_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("topRow");
    QTest::addColumn<int>("leftCol");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QList<int>>("expected"); // Row, Col after the click, then the signal's mouse row and column

    const QPoint body(40 + 2 * 40 + 5, 20 + 3 * 20 + 5);
    QTest::addRow("unscrolled") << 60 << 1 << 1 << body << QList<int> { 4, 3, 4, 3 };
    QTest::addRow("scrolled down and right") << 60 << 20 << 5 << body << QList<int> { 23, 7, 23, 7 };
    QTest::addRow("frozen column picks the row") << 60 << 20 << 5 << QPoint(5, body.y()) << QList<int> { 23, 0, 23, 0 };
    QTest::addRow("header picks the column, row stays")
        << 60 << 20 << 5 << QPoint(body.x(), 5) << QList<int> { 2, 7, 0, 7 };
    QTest::addRow("corner") << 60 << 20 << 5 << QPoint(5, 5) << QList<int> { 2, 0, 0, 0 };
    QTest::addRow("below the last row") << 5 << 1 << 1 << QPoint(body.x(), 150) << QList<int> { 2, 1, -1, 3 };
}

void TestGridWidget::clickLandsOnCell()
{
    QFETCH(int, rows);
    QFETCH(int, topRow);
    QFETCH(int, leftCol);
    QFETCH(QPoint, pos);
    QFETCH(QList<int>, expected);
    auto w = makeGrid(rows, 30);
    w->setTopRow(topRow);
    w->setLeftCol(leftCol);
    w->store().setRow(2);
    w->store().setCol(1);
    QSignalSpy spy(w.get(), &GridWidget::clicked);
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, pos);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(
        QList<int>({ w->store().row(), w->store().col(), spy.at(0).at(0).toInt(), spy.at(0).at(1).toInt() }), expected);
    QCOMPARE(QList<int>({ w->topRow(), w->leftCol() }), QList<int>({ topRow, leftCol }));
}

void TestGridWidget::doubleClickFollowsOneClick()
{
    auto w = makeGrid(10, 5);
    QStringList log;
    connect(w.get(), &GridWidget::clicked, this,
        [&](int r, int c) { log << QStringLiteral("click %1,%2 col %3").arg(r).arg(c).arg(w->store().col()); });
    connect(w.get(), &GridWidget::doubleClicked, this,
        [&](int r, int c) { log << QStringLiteral("double %1,%2").arg(r).arg(c); });
    // What the window system delivers: press, release, then press, double click, release.
    const QPoint pos(40 + 40 + 5, 20 + 5);
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(w->viewport(), Qt::LeftButton, {}, pos);
    QCOMPARE(log, QStringList({ "click 1,2 col 2", "double 1,2" }));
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
    QCoreApplication::processEvents();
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

QTEST_MAIN(TestGridWidget)
#include "tst_grid_widget.moc"
