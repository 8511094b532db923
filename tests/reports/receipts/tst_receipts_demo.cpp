/*
 * Opens two report windows on the demo database with the clock pinned to one evening, sets their
 * controls as a user would, runs the query and reads the resulting grid cell by cell. initTestCase
 * prepares the shared state once (twips scale, open database, login department, fixed time) and
 * cleanupTestCase releases the clock, so both cases run between them. Each case records message
 * boxes around its clicks and fails with their texts if any came up. It then hands its window to
 * shoot, which does nothing unless ORV_SCREENSHOTS names a folder.
 */
#include "ReceiptsTestSupport.h"

#include "DemoDatabase.h"
#include "Wait.h"
#include "platform/core/Clock.h"
#include "platform/core/Twips.h"
#include "platform/db/Connection.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MsgBox.h"
#include "reports/receipts/frm收款日报表.h"
#include "reports/receipts/frm租金收缴情况.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

// The two windows on the demo database: every receipt form case and every write-off case shows.
// With ORV_SCREENSHOTS set to a folder, each window is also saved there after its run.
class ReceiptsDemoTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { plat::Clock::reset(); }
    void dailyReceiptsShowTheFormCases();
    void writeOffShowsItsCases();

private:
    void shoot(QWidget *window, const QString &name);

    // Opened once in initTestCase and shared by both cases.
    DemoDatabase m_demo;
    // The fixed day of the run: the clock is set to 17:00 of it, the daily report starts three
    // days before it and the second write-off run asks for the year before it.
    const QDate m_today { 2026, 3, 18 };
};

void ReceiptsDemoTest::initTestCase()
{
    // Fixes the twips scale so setClientSizeTwips gives the same pixels on any screen: at 1440
    // twips an inch, 15000 × 10000 twips become 1000 × about 667 pixels.
    plat::Twips::setDpi(96);
    QVERIFY(m_demo.isValid());
    QVERIFY(m_demo.open(m_demo.optionsFor(m_today)));
    // The login record is shared state and stays set for both cases; cleanupTestCase does not
    // reset it.
    db::CurrentLogin().DepartmentCode = QStringLiteral("03");
    // 17:00 puts the receipt of 15:00 today, counted for SJ0301A/0000106, before now.
    plat::Clock::setNow(QDateTime(m_today, QTime(17, 0)));
}

void ReceiptsDemoTest::shoot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ORV_SCREENSHOTS");
    // Without the variable the cases run and no files are written.
    if (folder.isEmpty())
        return;
    for (const QSize &size : { QSize(1024, 768), QSize(1600, 1000) }) {
        // Waiting for idle after each resize lets the layout settle, so the grab shows the new
        // size.
        window->resize(size);
        QVERIFY(waitfor::idle());
        // Files are named by case and width, e.g. daily-receipts-1024.png and
        // daily-receipts-1600.png.
        window->grab().save(QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name).arg(size.width())));
    }
}

void ReceiptsDemoTest::dailyReceiptsShowTheFormCases()
{
    // After the click the case fails with the recorded texts if any box appeared.
    plat::MsgBoxRecorder boxes;
    frm收款日报表 w;
    w.show();
    w.setClientSizeTwips(15000, 10000);
    // Lists and grid are read only after the event queue drains, so the form's own loading has
    // finished.
    QVERIFY(waitfor::idle());
    auto *offices = control<plat::ComboBox>(&w, "Combo1");
    // Guards the pick below: the first office listed must be the one whose entry starts with "21
    // ".
    QCOMPARE(offices->list(0).left(3), QStringLiteral("21 "));
    offices->setListIndex(0);
    // With the clock on 2026-03-18 this starts the range at 2026-03-15.
    control<plat::DatePicker>(&w, "DTPicker1")->setValue(m_today.addDays(-3));
    control<plat::CheckBox>(&w, "Check2")->setValue(1);
    // The grid is read straight after the click, so the query and fill must be done when click
    // returns.
    control<QPushButton>(&w, "Command1(0)")->click();
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));

    const plat::GridStore &g = control<plat::GridWidget>(&w, "MSFlexGrid1")->store();
    QMap<QString, int> lines; // "book/form" → rows
    QStringList summaries;
    int firstForm = 0;
    int lastNoForm = 0;
    // Row 0 is the header; receipt rows run until the first "收款小计：" in column 3, and the refund
    // rows after it are not counted.
    for (int r = 1; r < g.rows(); ++r) {
        if (g.textMatrix(r, 3) == QStringLiteral("收款小计：")) {
            summaries << g.textMatrix(r, 3);
            break; // receipts end here
        }
        // Lines without a book (column 1 empty) must all come before the first line with one;
        // lastNoForm and firstForm keep the last and first such rows for the check after the loop.
        if (g.textMatrix(r, 1).isEmpty())
            lastNoForm = r;
        else if (firstForm == 0)
            firstForm = r;
        // Keys are book/form number, so a form printed on two lines counts 2; lines without a book
        // count under keys starting with "/".
        lines[g.textMatrix(r, 1) + QLatin1Char('/') + g.textMatrix(r, 2)]++;
        // Form 0000202 with an empty column 5 leaves a marker, checked below, showing that at
        // least one of its lines has no summary.
        if (g.textMatrix(r, 2) == QLatin1String("0000202") && g.textMatrix(r, 5).isEmpty())
            summaries << QStringLiteral("no summary");
    }
    // Both kinds of line must occur, and every line without a book must precede the first line
    // with one.
    QVERIFY(lastNoForm > 0 && firstForm > lastNoForm);
    QCOMPARE(lines.value(QStringLiteral("SJ0301A/0000101")), 2);
    QCOMPARE(lines.value(QStringLiteral("SJ0301A/0000104")), 1);
    QCOMPARE(lines.value(QStringLiteral("SJ0301A/0000105")), 2);
    QCOMPARE(lines.value(QStringLiteral("SJ0301A/0000106")), 1); // at 15:00 today
    QCOMPARE(lines.value(QStringLiteral("FP0301D/0000301")), 3);
    QCOMPARE(lines.value(QStringLiteral("SJ0301B/0000202")), 2);
    // Forms of the demo data that the chosen office, dates and options must leave out.
    for (const char *gone : { "SJ0301A/0000102", "SJ0301A/0000103", "SJ0301A/0000107", "SJ0301B/0000201",
             "SJ0302A/0000101", "SJ0302A/0000102", "SJ0302A/0000103" })
        QVERIFY2(!lines.contains(QString::fromLatin1(gone)), gone);
    QVERIFY(summaries.contains(QStringLiteral("no summary")));
    QVERIFY(summaries.contains(QStringLiteral("收款小计：")));
    // Refunds of today and the balance follow.
    QCOMPARE(g.textMatrix(g.rows() - 1, 3), QStringLiteral("余额："));
    QCOMPARE(g.textMatrix(g.rows() - 2, 3), QStringLiteral("退款小计："));
    shoot(&w, QStringLiteral("daily-receipts"));
}

void ReceiptsDemoTest::writeOffShowsItsCases()
{
    plat::MsgBoxRecorder boxes;
    frm租金收缴情况 w;
    w.show();
    w.setClientSizeTwips(15000, 10000);
    QVERIFY(waitfor::idle());
    control<plat::CheckBox>(&w, "Check2")->setValue(1);
    // Ticks tree entries by key, here X12 and X04.
    tickKeys(*control<plat::CheckTree>(&w, "TreeView1"), { "X12", "X04" });
    control<plat::ComboBox>(&w, "Combo3")->setListIndex(2);
    control<QPushButton>(&w, "Command5")->click();
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    const plat::GridStore &g = control<plat::GridWidget>(&w, "Grid1")->store();
    // The scan below relies on this layout: customer text in column 2, twelve amount/mark pairs in
    // columns 3 to 26, and column 27 read on a totals row.
    QCOMPARE(g.cols(), 29);
    QStringList pairs;
    bool terminated = false;
    bool noCustomer = false;
    // The last four rows are totals, starting with "按金额统计：" in column 1, so they are left out of
    // the scan.
    for (int r = 1; r < g.rows() - 4; ++r) {
        // Each flag stays set once any row matches: at least one terminated contract (the "[已中止]"
        // suffix) and one row with no customer text must appear.
        terminated = terminated || g.textMatrix(r, 2).endsWith(QStringLiteral("[已中止]"));
        noCustomer = noCustomer || g.textMatrix(r, 2).isEmpty();
        // c = 3, 5, …, 25: each pair is an amount and its mark, and "-" in the amount means no
        // bill in that column.
        for (int c = 3; c < 27; c += 2) {
            if (g.textMatrix(r, c) != QLatin1String("-"))
                pairs << g.textMatrix(r, c) + QLatin1Char(' ') + g.textMatrix(r, c + 1);
        }
    }
    // The monthly report's leases bill item 12 too; these three are the write-off cases.
    for (const char *pair : { "-50.00 √(-150.00)", "0.00 √", "500.00 √(200.00)" })
        QVERIFY2(pairs.count(QString::fromUtf8(pair)) == 1, pair);
    QVERIFY(terminated);
    QVERIFY(noCustomer);
    QCOMPARE(g.textMatrix(g.rows() - 4, 1), QStringLiteral("按金额统计："));
    // Column 27 of the second-to-last row must equal the count of pairs that are not "-", gathered
    // above.
    QCOMPARE(g.textMatrix(g.rows() - 2, 27), QString::number(pairs.size()));
    shoot(&w, QStringLiteral("write-off"));

    // All items and the first half of last year: a full picture for the eye.
    control<plat::CheckBox>(&w, "Check3")->setValue(1);
    // With the clock in 2026 this asks for 2025.
    control<QLineEdit>(&w, "Text1")->setText(QString::number(m_today.year() - 1));
    control<plat::ComboBox>(&w, "Combo3")->setListIndex(0);
    control<QPushButton>(&w, "Command5")->click();
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    // g refers to the grid's store, so it now holds the second run's rows without being fetched
    // again.
    QVERIFY(g.rows() > 10);
    shoot(&w, QStringLiteral("write-off-all"));
}

QTEST_MAIN(ReceiptsDemoTest)
#include "tst_receipts_demo.moc"
