/*
 * Checks that a grid paints its current cell correctly after a click, and again after the main
 * window is minimised, restored and activated again. The test runs once with the child window
 * maximised and once with it restored. GridWindow supplies a 30-by-8 grid with one fixed row and
 * one fixed column. Each comparison waits until focus and the event queue have settled, then
 * compares the screen with the grid's own drawing of the same area.
 */
#include "platform/core/Twips.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/ReportWindow.h"
#include "ScreenCheck.h"
#include "Wait.h"

#include <QMdiSubWindow>
#include <QtTest>

using namespace plat;

namespace {

// A child window that is all grid, as the report windows whose grid fills them.
class GridWindow : public ReportWindow
{
public:
    // Every cell, fixed ones included, gets a "row.column" text such as "3.2", so a stale or
    // misplaced cell shows as different pixels.
    GridWindow()
    {
        grid = new GridWidget(this);
        GridStore &g = grid->store();
        g.setRows(30);
        g.setCols(8);
        g.setFixedRows(1);
        g.setFixedCols(1);
        for (int r = 0; r < g.rows(); ++r) {
            for (int c = 0; c < g.cols(); ++c)
                g.setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
        }
        resize(500, 360);
    }

    GridWidget *grid;

protected:
    // Keeps the grid 4 pixels inside the window on every side: a 500 by 360 window gives a 492 by
    // 352 grid at (4,4).
    void Form_Resize() override { grid->setGeometry(rect().adjusted(4, 4, -4, -4)); }
};

} // namespace

class TestGridRepaint : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, so twip sizes always convert at 96 dots per inch, whatever
    // the screen.
    void init() { Twips::setDpi(96); }
    void focusRectangleAfterTheMainWindowComesBack_data();
    void focusRectangleAfterTheMainWindowComesBack();
};

void TestGridRepaint::focusRectangleAfterTheMainWindowComesBack_data()
{
    QTest::addColumn<bool>("maximised"); // the child window
    QTest::newRow("maximised child") << true;
    QTest::newRow("restored child") << false;
}

void TestGridRepaint::focusRectangleAfterTheMainWindowComesBack()
{
    // A cell clicked, the main window minimised and shown again: the window system gives the
    // activation back only once the window shows, and the grid, which has the keys again, shows its
    // current cell's dotted rectangle as a fresh painting does.
    QFETCH(bool, maximised);
    MdiMainWindow main;
    main.resize(800, 600);
    main.show();
    auto *w = new GridWindow;
    main.addChild(w);
    // The maximised state is awaited before the click, so the click position is computed on the
    // final layout.
    if (maximised) {
        w->subWindow()->showMaximized();
        QVERIFY(waitfor::until([&] { return w->subWindow()->isMaximized(); }));
    }
    QApplication::setActiveWindow(&main);
    QVERIFY(waitfor::active(&main));
    QVERIFY(waitfor::idle());
    GridWidget *grid = w->grid;

    // The centre of cell (3,2)'s text rectangle is mapped from viewport to main-window
    // coordinates, because the click goes to the main window's QWindow and not to the grid.
    const QPoint cell = grid->viewport()->mapTo(&main, grid->cellTextRect(3, 2).center());
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, cell);
    QVERIFY(waitfor::until([&] { return grid->hasFocus() && grid->store().row() == 3 && grid->store().col() == 2; }));
    auto shownArea = [&] { return QRect(grid->mapTo(&main, QPoint()), grid->size()); };
    // An empty result means the area matched; otherwise the text becomes the failure message,
    // tagged with the step and the data row.
    QString differs = screenDiffersFromDrawn(
        &main, shownArea(), QStringLiteral("clicked, %1").arg(QString::fromUtf8(QTest::currentDataTag())));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));

    main.showMinimized();
    // Deactivation is forced and then confirmed through the grid losing focus, so the second
    // comparison follows a real reactivation.
    QApplication::setActiveWindow(nullptr);
    QVERIFY(waitfor::until([&] { return !grid->hasFocus(); }));
    QVERIFY(waitfor::idle());
    main.showNormal();
    QVERIFY(waitfor::until([&] { return !main.isMinimized(); }));
    QVERIFY(waitfor::idle());
    // Activation is requested only once the window is shown again and idle, and the grid must hold
    // focus before the screen is compared.
    QApplication::setActiveWindow(&main);
    QVERIFY(waitfor::active(&main));
    QVERIFY(waitfor::until([&] { return grid->hasFocus(); }));
    differs = screenDiffersFromDrawn(
        &main, shownArea(), QStringLiteral("shown again, %1").arg(QString::fromUtf8(QTest::currentDataTag())));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

QTEST_MAIN(TestGridRepaint)
#include "tst_grid_repaint.moc"
