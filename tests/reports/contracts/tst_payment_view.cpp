/*
 * Tests the contract payment window frm合同付款处理 against a database filled once from payments.sql,
 * finding its controls by object name through the small helpers below. Each test hands a
 * ContractHandOver to a fresh window through show(), which fills the plan grid "MSFlexGrid1" and
 * the read-only "Text3" boxes. "Command3" toggles the "Picture1" panel, which holds the payment
 * grid "MSFlexGrid2", the totals label and its own "Command6" button. Tests that change fixture
 * rows or rename a table undo the change before they finish, because every later test reads the
 * same data. cleanup destroys the window and clears the Modal handler, so each test starts with no
 * window and no handler.
 */
#include "ControlLookup.h"
#include "EscapeAndClose.h"
#include "TestDatabase.h"
#include "platform/core/AppInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Modal.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/VbColor.h"
#include "reports/contracts/ContractHandOver.h"
#include "reports/contracts/frm合同付款处理.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using contracts::ContractHandOver;

namespace {

// plan and history return the stores behind the two grids; box(w, 3) looks up the box named
// "Text3(3)".
plat::GridStore &plan(QWidget *w) { return control<plat::GridWidget>(w, "MSFlexGrid1")->store(); }
plat::GridStore &history(QWidget *w) { return control<plat::GridWidget>(w, "MSFlexGrid2")->store(); }
QLineEdit *box(QWidget *w, int i) { return control<QLineEdit>(w, QStringLiteral("Text3(%1)").arg(i)); }
QString totalsLine(QWidget *w) { return control<QLabel>(w, "Label1(15)")->text(); }
QWidget *panel(QWidget *w) { return control<QWidget>(w, "Picture1"); }
void click(QWidget *w, const char *button) { control<QPushButton>(w, button)->click(); }

// Joins columns 0 to lastCol of each data row with '|' and skips header row 0, so a grid holding
// only its header gives an empty list. For cells "1", "" and "2024-06-01" with lastCol 2, the row
// reads "1||2024-06-01".
QStringList rowsOf(const plat::GridStore &g, int lastCol)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c <= lastCol; ++c)
            cells << g.textMatrix(r, c);
        out << cells.join(u'|');
    }
    return out;
}

// Runs one statement on the connection that init opened and reports only whether it succeeded. The
// tests use it to change the fixture while a window is open.
bool execSql(const QString &sql)
{
    QSqlQuery q(db::DbConnection().database());
    return q.exec(sql);
}

// The name is "名称" followed by the number, so "P02" gives "名称P02". The id "7" is what the window
// must store in the "Tag" property of Text3(0).
ContractHandOver contract(const QString &number, const QString &amount)
{
    ContractHandOver c;
    c.number = number;
    c.name = QStringLiteral("名称") + number;
    c.category = QStringLiteral("付款合同");
    c.amount = amount;
    c.id = QStringLiteral("7");
    return c;
}

} // namespace

class PaymentViewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void planAndTotals_data();
    void planAndTotals();
    void historyListsVoidGreyedAndCountsValidOnly();
    void historyTogglesAndQueriesAfresh();
    void boxesReadOnlyAndHistoryOfTheHandedContract();
    void secondActivationKeepsThePlan();
    void openedModalThroughTheRegistersSeam();
    void failuresLeaveTheWindowUsable();
    void historyPanelKeepsTheFocusOffWhatItCovers_data();
    void historyPanelKeepsTheFocusOffWhatItCovers();
    void escapeClosesNothing_data();
    void escapeClosesNothing();
    void layout();

private:
    // Replaces any earlier window, which destroys it, then calls handOver before show. The tests
    // read the plan as soon as show returns.
    frm合同付款处理 *show(const ContractHandOver &c);

    TestDatabase m_db;
    // Owns the window under test; cleanup resets it after each test.
    std::unique_ptr<frm合同付款处理> m_window;
};

void PaymentViewTest::initTestCase()
{
    // The fixture loads once for the whole run. A failure reports the database's own error text.
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QFile fixture(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/contracts/fixtures/payments.sql"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QVERIFY2(m_db.exec(QString::fromUtf8(fixture.readAll())), qPrintable(m_db.lastError()));
}

// Each test reopens the database as the application's connection before it creates a window.
void PaymentViewTest::init() { QVERIFY(m_db.openAsDbConnection()); }

void PaymentViewTest::cleanup()
{
    // The window is destroyed before the Modal handler is cleared, so a handler set by a test
    // outlives every window that test made.
    m_window.reset();
    plat::Modal::setHandler({});
}

frm合同付款处理 *PaymentViewTest::show(const ContractHandOver &c)
{
    m_window = std::make_unique<frm合同付款处理>();
    m_window->handOver(c);
    m_window->show();
    return m_window.get();
}

// Each plan row lists columns 0 to 8. Column 8 holds the hidden ID (1, 2, 3 …), and its width must
// be 0. For P01, paid is 3000.00 + 1000.50 = 4000.50 and payable is 10000.00 − 4000.50 = 5999.50.
void PaymentViewTest::planAndTotals_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("payable");
    // Plan rows by date: the voided 500 is not paid; a NULL balance shows 0.00; the hidden ID last.
    QTest::newRow("paid by valid payments")
        << "P01"
        << "10000.00"
        << QStringList { "1||2024-06-01|4000.00|3000.00|1000.00|||1", "2||2024-06-15|3000.00|1000.50|0.00|||2",
               "3||2024-07-15|3000.00|0.00|3000.00|||3" }
        << "4000.50"
        << "5999.50";
    // Payable may go negative: 1000.00 − 1200.00 = −200.00.
    QTest::newRow("paid beyond the amount")
        << "P02"
        << "1000.00" << QStringList { "1||2024-06-20|1000.00|1200.00|0.00|||4" } << "1200.00"
        << "-200.00";
    // With no plan rows the grid keeps only its header, paid is 0.00 and payable equals the
    // amount.
    QTest::newRow("no plan rows") << "P03"
                                  << "5000.00" << QStringList() << "0.00"
                                  << "5000.00";
    // A contract whose only payment is voided counts nothing as paid.
    QTest::newRow("only voided payments")
        << "P05"
        << "800.00" << QStringList { "1||2024-06-30|800.00|0.00|800.00|||6" } << "0.00"
        << "800.00";
    // A quote inside the contract number must still find its plan row.
    QTest::newRow("a quote in the number")
        << "P'Q"
        << "100.00" << QStringList { "1||2024-05-01|100.00|100.00|100.00|||8" } << "100.00"
        << "0.00";
}

void PaymentViewTest::planAndTotals()
{
    QFETCH(QString, number);
    QFETCH(QString, amount);
    QFETCH(QStringList, rows);
    QFETCH(QString, paid);
    QFETCH(QString, payable);
    // Loading the plan must raise no message box; any box raised during the load would appear in
    // boxes.calls().
    plat::MsgBoxRecorder boxes;
    QWidget *w = show(contract(number, amount));
    QVERIFY(m_window->planLoaded());
    QCOMPARE(rowsOf(plan(w), 8), rows);
    QCOMPARE(box(w, 3)->text(), paid);
    QCOMPARE(box(w, 4)->text(), payable);
    // The ID column is present but hidden at zero width.
    QCOMPARE(plan(w).colWidth(8), 0);
    QVERIFY(control<QGroupBox>(w, "Frame1")->isVisible());
    QVERIFY(control<QGroupBox>(w, "Frame2")->isVisible());
    QVERIFY(control<plat::GridWidget>(w, "MSFlexGrid1")->isVisible());
    QVERIFY(boxes.calls().isEmpty());
    // Columns 2 to 7 are at least as wide as their texts + 90.
    const plat::FontMeasurer measure(w->font());
    // The "- 1" allows for rounding. A text 200 wide needs a column of at least 289.
    for (int r = 1; r < plan(w).rows(); ++r)
        for (int c = 2; c <= 7; ++c)
            QVERIFY(plan(w).colWidth(c) >= measure.textWidth(plan(w).textMatrix(r, c)) + 90 - 1);
}

void PaymentViewTest::historyListsVoidGreyedAndCountsValidOnly()
{
    QWidget *w = show(contract(QStringLiteral("P01"), QStringLiteral("10000.00")));
    // The panel stays hidden until Command3 is clicked.
    QVERIFY(panel(w)->isHidden());
    click(w, "Command3");
    QVERIFY(panel(w)->isVisible());
    const plat::GridStore &g = history(w);
    // Rows are ordered by date, and a voided payment is still listed. Rows 3 and 4 have no value
    // in the last column.
    QCOMPARE(rowsOf(g, 4),
        QStringList({ "1|2024-05-20|2000.00|V1|Q1", "2|2024-05-22|500.00|V3|Q3", "3|2024-05-25|1000.00|V2|",
            "4|2024-06-10|1000.50|V4-LONG-VOUCHER-NUMBER-0001|" }));
    // The voided payment stays listed, grey; the others keep the grid's colour.
    QVERIFY(g.cellForeColorAt(2, 2) != g.cellForeColorAt(1, 2));
    QCOMPARE(g.cellForeColorAt(3, 2), g.cellForeColorAt(1, 2));
    // 合计支付 leaves out the voided row: 2000.00 + 1000.00 + 1000.50 = 4000.50. 确认支付 counts only
    // valid rows that have a value in column 4, which here is just 2000.00.
    QCOMPARE(totalsLine(w), QStringLiteral("合计支付： 4000.50  确认支付： 2000.00"));
    for (int c : { 1, 3, 4 })
        QCOMPARE(g.colAlignment(c), 2);
    QCOMPARE(g.backColor(), plat::vbcolor::rgb(255, 255, 192));
    QCOMPARE(g.backColorBkg(), plat::vbcolor::rgb(227, 247, 255));
    const plat::FontMeasurer measure(w->font());
    // The voucher column widens to fit its longest text, again allowing 1 for rounding.
    QVERIFY(g.colWidth(3) >= measure.textWidth(QStringLiteral("V4-LONG-VOUCHER-NUMBER-0001")) + 90 - 1);
}

void PaymentViewTest::historyTogglesAndQueriesAfresh()
{
    // P02 has one payment, so the history grid has a header row and one data row.
    QWidget *w = show(contract(QStringLiteral("P02"), QStringLiteral("1000.00")));
    click(w, "Command3");
    QCOMPARE(history(w).rows(), 2);
    // Remembers the voucher column's width so the test can check that the later reload never
    // narrows it.
    const int wide = history(w).colWidth(3);
    // Adds a 10.00 payment to plan row 4, which belongs to P02, while the window is open.
    QVERIFY(execSql(QStringLiteral("INSERT INTO 合同付款记录 VALUES (90, 4, '2024-06-19', 10, 0, 'V90', 'Q90')")));
    click(w, "Command3");
    QVERIFY(panel(w)->isHidden());
    QCOMPARE(history(w).rows(), 2); // hiding does not query
    click(w, "Command3");
    QVERIFY(panel(w)->isVisible());
    // Showing the panel again queries afresh: the new row appears and the totals become 1200.00 +
    // 10.00 = 1210.00.
    QCOMPARE(history(w).rows(), 3);
    QCOMPARE(totalsLine(w), QStringLiteral("合计支付： 1210.00  确认支付： 1210.00"));
    QVERIFY(history(w).colWidth(3) >= wide);
    // The panel's own button hides it.
    click(w, "Command6");
    QVERIFY(panel(w)->isHidden());
    // Removes the added payment so later tests see the fixture's rows unchanged.
    QVERIFY(execSql(QStringLiteral("DELETE FROM 合同付款记录 WHERE ID = 90")));
}

void PaymentViewTest::boxesReadOnlyAndHistoryOfTheHandedContract()
{
    QWidget *w = show(contract(QStringLiteral("P02"), QStringLiteral("1000.00")));
    for (int i = 0; i < 5; ++i)
        QVERIFY(box(w, i)->isReadOnly());
    QCOMPARE(box(w, 0)->text(), QStringLiteral("P02"));
    QCOMPARE(box(w, 1)->text(), QStringLiteral("名称P02"));
    QCOMPARE(box(w, 2)->text(), QStringLiteral("1000.00"));
    // The hidden contract id from the hand-over is kept in the box's "Tag" property.
    QCOMPARE(box(w, 0)->property("Tag").toString(), QStringLiteral("7"));
    // Even a number written into the box by other means lists the handed contract's payments.
    box(w, 0)->setText(QStringLiteral("P01"));
    click(w, "Command3");
    QCOMPARE(rowsOf(history(w), 4), QStringList({ "1|2024-06-18|1200.00|V5|Q5" }));
}

void PaymentViewTest::secondActivationKeepsThePlan()
{
    QWidget *w = show(contract(QStringLiteral("P02"), QStringLiteral("1000.00")));
    // The plan row changes in the database while the window stays open.
    QVERIFY(execSql(QStringLiteral("UPDATE 合同付款计划表 SET 付款金额 = 999 WHERE ID = 4")));
    m_window->hide();
    m_window->show();
    // A second activation must not reload the plan, so the cell still shows 1000.00 rather than
    // 999. The row is set back to 1000 afterwards.
    m_window->Form_Activate();
    QCOMPARE(plan(w).textMatrix(1, 3), QStringLiteral("1000.00"));
    QVERIFY(execSql(QStringLiteral("UPDATE 合同付款计划表 SET 付款金额 = 1000 WHERE ID = 4")));
}

void PaymentViewTest::openedModalThroughTheRegistersSeam()
{
    QStringList seen;
    // Stands in for the modal loop. It shows the dialog, records its object name, title, contract
    // number and payable, then clicks Command2 and records whether the dialog is still visible.
    plat::Modal::setHandler([&](QDialog &dialog) {
        dialog.show();
        seen << dialog.objectName() << dialog.windowTitle() << box(&dialog, 0)->text() << box(&dialog, 4)->text();
        click(&dialog, "Command2");
        seen << (dialog.isVisible() ? "open" : "closed");
        return 0;
    });
    // open builds the window and runs it through the Modal handler; it returns once the handler
    // has returned.
    frm合同付款处理::open(contract(QStringLiteral("P01"), QStringLiteral("10000.00")), nullptr);
    // "5999.50" is P01's payable, 10000.00 − 4000.50, and "closed" shows that Command2 hides the
    // dialog.
    QCOMPARE(seen, QStringList({ "frm合同付款处理", "合同付款处理", "P01", "5999.50", "closed" }));
}

void PaymentViewTest::failuresLeaveTheWindowUsable()
{
    plat::MsgBoxRecorder boxes;
    // With the payment table renamed, every query that reads it fails.
    QVERIFY(execSql(QStringLiteral("ALTER TABLE 合同付款记录 RENAME TO 付款记录备份")));
    // Renames the table back if the test leaves early. The done flag stops it from renaming a
    // second time after the test has restored the table itself.
    struct Restore
    {
        bool done = false;
        ~Restore()
        {
            if (!done)
                execSql(QStringLiteral("ALTER TABLE 付款记录备份 RENAME TO 合同付款记录"));
        }
    } restore;
    QWidget *w = show(contract(QStringLiteral("P01"), QStringLiteral("10000.00")));
    // The failed plan load raises exactly one box, titled with the executable's name.
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls()[0].title, plat::AppInfo::exeName());
    QVERIFY(boxes.calls()[0].text.contains(QLatin1Char(' ')));
    QVERIFY(control<QGroupBox>(w, "Frame2")->isVisible());
    // The plan grid keeps only its header, yet the window still shows its frames.
    QCOMPARE(plan(w).rows(), 1);
    click(w, "Command3");
    // Opening the panel raises a second box, but the panel still opens.
    QCOMPARE(boxes.calls().size(), 2);
    QVERIFY(panel(w)->isVisible());
    QVERIFY(execSql(QStringLiteral("ALTER TABLE 付款记录备份 RENAME TO 合同付款记录")));
    restore.done = true;
    // Still usable: the panel closes and shows again with data.
    click(w, "Command6");
    click(w, "Command3");
    // After the rename back, the panel closes and reopens with P01's four payments under its
    // header, and no further box appears.
    QCOMPARE(history(w).rows(), 5);
    QCOMPARE(boxes.calls().size(), 2);
}

void PaymentViewTest::historyPanelKeepsTheFocusOffWhatItCovers_data()
{
    QTest::addColumn<bool>("back");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

void PaymentViewTest::historyPanelKeepsTheFocusOffWhatItCovers()
{
    QFETCH(bool, back);
    QWidget *w = show(contract(QStringLiteral("P01"), QStringLiteral("10000.00")));
    // The window must be active so that clicks and Tab presses move the real focus.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    const QStringList covered { "Text3(0)", "Text3(1)", "Text3(2)", "Text3(3)", "Text3(4)", "MSFlexGrid1" };
    // Focusing Text3(1) first puts the focus on a control the panel is about to cover.
    QTest::mouseClick(box(w, 1), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(w, "Command3"), Qt::LeftButton);
    QVERIFY(panel(w)->isVisible());
    // Opening the panel moves the focus inside it.
    QVERIFY(panel(w)->isAncestorOf(QApplication::focusWidget()));
    // The panel's controls and the two buttons below it, never what lies under it.
    const QStringList stops = tabStops(w, 8, back);
    for (const QString &name : covered)
        QVERIFY2(!stops.contains(name), qPrintable(stops.join(QLatin1Char(' '))));
    QVERIFY2(stops.contains(QStringLiteral("Command6")) && stops.contains(QStringLiteral("Command2")),
        qPrintable(stops.join(QLatin1Char(' '))));
    // A click aimed at the centre of the covered Text3(0) must land on a widget inside the panel,
    // and must not move the focus under it.
    QWidget *under = box(w, 0);
    const QPoint spot = under->mapTo(w, under->rect().center());
    QWidget *hit = w->childAt(spot);
    QVERIFY(hit && panel(w)->isAncestorOf(hit));
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(w, spot));
    QVERIFY(!covered.contains(focusedControlName(w)));

    // Closed by its button, it gives the focus back to 支付情况察看, and the boxes are reached again.
    QTest::mouseClick(control<QPushButton>(w, "Command6"), Qt::LeftButton);
    QVERIFY(panel(w)->isHidden());
    // Closing the panel with Command6 returns the focus to Command3, the button that opened it.
    QCOMPARE(focusedControlName(w), QStringLiteral("Command3"));
    // With the panel hidden, 10 steps reach all six controls it covered.
    const QStringList again = tabStops(w, 10, back);
    for (const QString &name : covered)
        QVERIFY2(again.contains(name), qPrintable(again.join(QLatin1Char(' '))));
}

void PaymentViewTest::escapeClosesNothing_data()
{
    QTest::addColumn<bool>("withPanel");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<nocancel::CloseBy>("closeBy");
    using nocancel::CloseBy;
    // Each row sets where the focus sits when Escape is pressed, whether the panel is open, and
    // how the window is finally closed.
    QTest::newRow("the plan, then 关闭") << false << "MSFlexGrid1" << CloseBy::Button;
    QTest::newRow("合同名称, then the close box") << false << "Text3(1)" << CloseBy::WindowManager;
    QTest::newRow("the payments panel, then the close box") << true << "MSFlexGrid2" << CloseBy::WindowManager;
    QTest::newRow("the panel's 关闭, then 关闭") << true << "Command6" << CloseBy::Button;
}

void PaymentViewTest::escapeClosesNothing()
{
    QFETCH(bool, withPanel);
    QFETCH(QString, focus);
    QFETCH(nocancel::CloseBy, closeBy);
    auto *w = show(contract(QStringLiteral("P01"), QStringLiteral("10000.00")));
    QVERIFY(waitfor::active(w));
    // Counts every finished signal, so the test can tell whether Escape or the later close ended
    // the dialog.
    QSignalSpy finished(w, &QDialog::finished);
    if (withPanel) {
        auto *more = control<QPushButton>(w, "Command3");
        // Opens the panel with a click delivered to the button's centre.
        hand::Click(more, more->rect().center()).click();
        QVERIFY(panel(w)->isVisible());
    }
    // Keeps the history rows as they are now, so the test can confirm that Escape neither reloads
    // nor clears them.
    const QStringList payments = rowsOf(history(w), 4);

    // Escape must leave the window open, the focus where it was, the panel as it was, and finished
    // unsent.
    QVERIFY(nocancel::escapeAt(control<QWidget>(w, focus)));
    QVERIFY(w->isVisible());
    QCOMPARE(focusedControlName(w), focus);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(panel(w)->isVisible(), withPanel);
    QCOMPARE(rowsOf(history(w), 4), payments);

    // The window closes through Command2 or the window manager, and finished fires exactly once.
    QVERIFY(nocancel::closed(w, control<QPushButton>(w, "Command2"), closeBy));
    QCOMPARE(finished.count(), 1);
}

void PaymentViewTest::layout()
{
    QWidget *w = show(contract(QStringLiteral("P01"), QStringLiteral("10000.00")));
    // The window has no minimise or maximise button, and its minimum size equals its maximum, so
    // it cannot be resized.
    QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    click(w, "Command3");
    QWidget *p = panel(w);
    const auto *frame = control<QGroupBox>(w, "Frame1");
    // The panel opens at Frame1's position.
    QCOMPARE(p->pos(), frame->pos());
    // The panel leaves the window's buttons uncovered and holds its grid, totals and button in full.
    for (const char *name : { "Command3", "Command2" })
        QVERIFY(!p->geometry().intersects(control<QPushButton>(w, name)->geometry()));
    for (QWidget *inside : { static_cast<QWidget *>(control<plat::GridWidget>(w, "MSFlexGrid2")),
             static_cast<QWidget *>(control<QLabel>(w, "Label1(15)")),
             static_cast<QWidget *>(control<QPushButton>(w, "Command6")) })
        QVERIFY(p->rect().contains(inside->geometry()));
    // The whole panel lies inside the window.
    QVERIFY(w->rect().contains(p->geometry()));
    // Screenshots are saved only when ORV_SHOTS is set. The second Command3 click hides the panel,
    // so the second picture shows the plan.
    if (qEnvironmentVariableIsSet("ORV_SHOTS")) {
        w->grab().save(QStringLiteral("/tmp/cp/payment_view.png"));
        click(w, "Command3");
        w->grab().save(QStringLiteral("/tmp/cp/payment_plan.png"));
    }
}

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(PaymentViewTest)
#include "tst_payment_view.moc"
