/*
 * Tests frm合同履行计划, the window that lists a contract's plan nodes in MSFlexGrid2, against a
 * database loaded from the payments fixture. show() builds a fresh window, hands it a contract
 * with only number and name set, and shows it. cleanup destroys the window and clears the Modal
 * handler, so a handler capturing a test's locals does not reach the next test. The tests check
 * the rows and alignment read for each contract, how widths and heights grow from the design,
 * opening through the static open() under a scripted Modal handler, the state kept after a failed
 * query, and that Escape closes nothing.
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
#include "reports/contracts/ContractHandOver.h"
#include "reports/contracts/frm合同履行计划.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <cmath>
#include <memory>

using contracts::ContractHandOver;

namespace {

plat::GridStore &nodes(QWidget *w) { return control<plat::GridWidget>(w, "MSFlexGrid2")->store(); }

// Flattens each data row, skipping the heading row, into its cells joined by |, so a row compares
// as one string. Multi-line cells keep their newlines.
QStringList rowsOf(const plat::GridStore &g)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c)
            cells << g.textMatrix(r, c);
        out << cells.join(u'|');
    }
    return out;
}

bool execSql(const QString &sql)
{
    QSqlQuery q(db::DbConnection().database());
    return q.exec(sql);
}

// Only number and name are set; Text4(1) shows the name, 名称 followed by the number.
ContractHandOver contract(const QString &number)
{
    ContractHandOver c;
    c.number = number;
    c.name = QStringLiteral("名称") + number;
    return c;
}

// A requirement with two newlines, used to check that its row grows to three lines.
const QString ThreeLines = QStringLiteral("第一批到货\n第二批到货\n安装调试完成");

} // namespace

class FulfilmentPlanTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nodesOfTheContract_data();
    void nodesOfTheContract();
    void widthsAndHeightsGrowFromTheDesign();
    void openedModalThroughTheRegistersSeam();
    void failureKeepsTheRowsWithoutAlignment();
    void escapeClosesNothing_data();
    void escapeClosesNothing();

private:
    frm合同履行计划 *show(const QString &number);

    TestDatabase m_db;
    // Owning the window here lets show() replace any earlier window and cleanup destroy it.
    std::unique_ptr<frm合同履行计划> m_window;
};

void FulfilmentPlanTest::initTestCase()
{
    QVERIFY2(m_db.isValid(), qPrintable(m_db.lastError()));
    QFile fixture(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/contracts/fixtures/payments.sql"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    // The fixture file is read whole and run in one exec; on failure the database's error text is
    // printed.
    QVERIFY2(m_db.exec(QString::fromUtf8(fixture.readAll())), qPrintable(m_db.lastError()));
}

void FulfilmentPlanTest::init() { QVERIFY(m_db.openAsDbConnection()); }

void FulfilmentPlanTest::cleanup()
{
    m_window.reset();
    plat::Modal::setHandler({});
}

frm合同履行计划 *FulfilmentPlanTest::show(const QString &number)
{
    m_window = std::make_unique<frm合同履行计划>();
    m_window->handOver(contract(number));
    m_window->show();
    return m_window.get();
}

void FulfilmentPlanTest::nodesOfTheContract_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("rows");
    // By id; NULL cells empty; the id last.
    QTest::newRow("three nodes") << "P01"
                                 << QStringList { "1|签约|签订合同|2024-01-10|已完成|张三|2024-01-12|1",
                                        "2|供货|" + ThreeLines + "|2024-03-01|部分完成|张三|2024-03-05|2",
                                        "3|验收|到货验收|2024-07-01||李四||3" };
    QTest::newRow("no nodes") << "P02" << QStringList();
    // An empty number still matches a fixture node, the one whose id is 4.
    QTest::newRow("an empty number") << "" << QStringList { "1|无编号|空编号的节点|||||4" };
}

void FulfilmentPlanTest::nodesOfTheContract()
{
    QFETCH(QString, number);
    QFETCH(QStringList, rows);
    plat::MsgBoxRecorder boxes;
    QWidget *w = show(number);
    QVERIFY(boxes.calls().isEmpty());
    QVERIFY(control<QWidget>(w, "Picture1")->isVisible());
    QCOMPARE(rowsOf(nodes(w)), rows);
    // Column 7 holds the id and is hidden by a width of 0; columns 1 to 6 get alignment 1 once
    // loading succeeds.
    QCOMPARE(nodes(w).colWidth(7), 0);
    for (int c = 1; c <= 6; ++c)
        QCOMPARE(nodes(w).colAlignment(c), 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("合同履行情况及检查记录"));
    QCOMPARE(m_window->tag(), QStringLiteral("浏览"));
    QCOMPARE(control<QLineEdit>(w, "Text4(1)")->text(), QStringLiteral("名称") + number);
}

void FulfilmentPlanTest::widthsAndHeightsGrowFromTheDesign()
{
    // A window that is never shown or handed a contract keeps the design's widths and heights, the
    // baseline for growth.
    frm合同履行计划 fresh;
    const plat::GridStore &design = nodes(&fresh);
    QWidget *w = show(QStringLiteral("P01"));
    const plat::GridStore &g = nodes(w);
    const plat::FontMeasurer measure(w->font());
    for (int c = 0; c <= 6; ++c) {
        double widest = 0;
        for (int r = 1; r < g.rows(); ++r)
            widest = std::max(widest, measure.textWidth(g.textMatrix(r, c)) + 90);
        QCOMPARE(g.colWidth(c), std::max(design.colWidth(c), int(std::lround(std::max<double>(widest, 0)))));
    }
    // The three-line requirement makes its row three lines high, + 40.
    QCOMPARE(g.rowHeight(2), int(std::lround(measure.textHeight(ThreeLines) + 40)));
    QVERIFY(g.rowHeight(2) > g.rowHeight(1));
    QVERIFY(g.rowHeight(1) >= design.rowHeight(1));
    if (qEnvironmentVariableIsSet("ORV_SHOTS"))
        w->grab().save(QStringLiteral("/tmp/cp/fulfilment_fixture.png"));
}

void FulfilmentPlanTest::openedModalThroughTheRegistersSeam()
{
    QStringList seen;
    plat::MsgBoxRecorder boxes;
    // The handler runs in place of the modal loop. It records the dialog's name, title and row
    // count, raises a message box, records the count again, then clicks 退出 and records whether the
    // dialog is still visible.
    plat::Modal::setHandler([&](QDialog &dialog) {
        dialog.show();
        seen << dialog.objectName() << dialog.windowTitle() << QString::number(nodes(&dialog).rows());
        // A message box over the window does not load it again.
        plat::MsgBox::show(QStringLiteral("x"));
        seen << QString::number(nodes(&dialog).rows());
        control<QPushButton>(&dialog, "Command6")->click();
        seen << (dialog.isVisible() ? "open" : "closed");
        return 0;
    });
    frm合同履行计划::open(contract(QStringLiteral("R01")), nullptr);
    // Two rows before and after the box show that the box did not reload the nodes, and 退出 closed
    // the dialog.
    QCOMPARE(seen, QStringList({ "frm合同履行计划", "合同履行情况及检查记录", "2", "2", "closed" }));
}

void FulfilmentPlanTest::failureKeepsTheRowsWithoutAlignment()
{
    plat::MsgBoxRecorder boxes;
    // The plan table is renamed before show() so loading fails, then renamed back before any
    // assertion can return early.
    QVERIFY(execSql(QStringLiteral("ALTER TABLE 合同履行计划表 RENAME TO 履行计划备份")));
    QWidget *w = show(QStringLiteral("P01"));
    QVERIFY(execSql(QStringLiteral("ALTER TABLE 履行计划备份 RENAME TO 合同履行计划表")));
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls()[0].style, plat::mb::Information);
    // The failure box is an information box titled with the program's name.
    QCOMPARE(boxes.calls()[0].title, plat::AppInfo::exeName());
    QVERIFY(!boxes.calls()[0].text.isEmpty());
    QCOMPARE(nodes(w).colAlignment(2), 1); // the design's "<"
    QCOMPARE(nodes(w).colAlignment(4), 9); // no final alignment
    QVERIFY(control<QWidget>(w, "Picture1")->isVisible());
}

void FulfilmentPlanTest::escapeClosesNothing_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<nocancel::CloseBy>("closeBy");
    using nocancel::CloseBy;
    // Each row gives the control to focus and the way to close the window afterwards.
    QTest::newRow("the nodes, then 退出") << "MSFlexGrid2" << CloseBy::Button;
    QTest::newRow("合同编号, then the close box") << "Text4(0)" << CloseBy::WindowManager;
    QTest::newRow("退出, then the close box") << "Command6" << CloseBy::WindowManager;
}

void FulfilmentPlanTest::escapeClosesNothing()
{
    QFETCH(QString, focus);
    QFETCH(nocancel::CloseBy, closeBy);
    QWidget *w = show(QStringLiteral("P01"));
    QSignalSpy finished(m_window.get(), &QDialog::finished);
    const QStringList shown = rowsOf(nodes(w));
    QCOMPARE(shown.size(), 3);

    // Escape on the focused control leaves the window open, the focus in place, no finished signal
    // and the rows unchanged.
    QVERIFY(nocancel::escapeAt(control<QWidget>(w, focus)));
    QVERIFY(w->isVisible());
    QCOMPARE(focusedControlName(w), focus);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(rowsOf(nodes(w)), shown);

    // The given route, 退出 or the window manager's close box, finishes the dialog exactly once.
    QVERIFY(nocancel::closed(m_window.get(), control<QPushButton>(w, "Command6"), closeBy));
    QCOMPARE(finished.count(), 1);
}

QTEST_MAIN(FulfilmentPlanTest)
#include "tst_fulfilment_plan.moc"
