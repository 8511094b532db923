// Times the write-off status of every commercial building over a whole year, through the window's own
// code (not shown), against a floor: one hand-written statement over the same contracts' bills grouped
// by contract and month. Every month cell, contract total and summary row must be equal, and every
// repetition's run within 1.1 × the floor measured beside it. Also times a daily receipts run of the
// office with the most lease bills over one month.
//
//   bench_writeoff [--db FILE] [--commercial N] [--today YYYY-MM-DD] [--repeat N] [--parts]
//
// Without --db it writes the demo database with the larger commercial estate (--commercial, default
// 10: about a million lease bills) into a temporary folder first.

#include "BenchSupport.h"
#include "DemoOptions.h"
#include "platform/core/Clock.h"
#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MsgBox.h"
#include "reports/receipts/WriteOff.h"
#include "services/GridServices.h"
#include "platform/ui/Fonts.h"
#include "reports/receipts/frm收款日报表.h"
#include "reports/receipts/frm租金收缴情况.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

using bench::seconds;

QString ms(double s) { return QString::number(s * 1000, 'f', 0) + QStringLiteral(" ms"); }

// The floor: the same contracts' bills of the year, grouped by contract and month, read into the
// shape the run's cell rules take.
using FloorSums = QHash<QString, QHash<QString, receipts::MonthFigures>>;

FloorSums floorBills(const QString &year)
{
    FloorSums bills;
    db::Query q(
        db::SqlText(
            QStringLiteral("SELECT Z.合同编号, Z.ZJ_CNY, sum(Z.ZJ_JE),"
                           " sum(CASE WHEN Z.ZJ_SKRQ IS NOT NULL THEN Z.ZJ_JE ELSE 0 END), count(Z.ZJ_SKRQ)"
                           " FROM WYZJ Z WHERE Z.合同编号 IN (SELECT C.合同编号 FROM 合同信息 C"
                           " JOIN 合同单元信息 H ON H.合同ID = C.ID JOIN 室表 S ON S.S_ID = H.单元ID"
                           " JOIN 楼表 L ON L.L_ID = S.L_ID JOIN 职能部门对应管理项目设置 D ON D.管理处代号 = L.管理处"
                           " JOIN 设置管理处 G ON G.GYD_DH = L.管理处 WHERE D.职能部门编号 = '03'"
                           " AND D.终止日期 IS NULL AND G.商用物业 = 1)"
                           " AND Z.ZJ_CNY BETWEEN ? AND ? GROUP BY Z.合同编号, Z.ZJ_CNY"),
            { year + QStringLiteral("01"), year + QStringLiteral("12") }),
        QStringLiteral("floor"));
    while (q.next()) {
        receipts::MonthFigures f;
        f.due = q.money(2);
        f.received = q.money(3);
        f.collected = q.value(4).toLongLong() > 0;
        bills[q.text(0)].insert(q.text(1), f);
    }
    return bills;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Options opts(app.arguments());
    const QDate today = opts.today();
    const int commercial = opts.number(QStringLiteral("--commercial"), 10);
    const int repeat = opts.repeat(3);

    QTemporaryDir dir;
    demodb::DemoOptions demo;
    demo.commercial = commercial;
    out << "demo database with --commercial " << commercial << "\n";
    const QString file = bench::demoDatabase(opts, demo, dir, out);
    plat::Clock::setNow(QDateTime(today, QTime(17, 0)));
    if (!bench::openDatabase(file, out))
        return 1;
    db::CurrentLogin().DepartmentCode = QStringLiteral("03");
    const qint64 bills = db::scalarInt(
        db::SqlText("SELECT count(*) FROM WYZJ WHERE 合同编号 IS NOT NULL OR DJ_ID IS NOT NULL OR CW_ID IS NOT NULL"),
        QStringLiteral("count"));
    out << file << ": " << bills << " commercial bills, today " << today.toString(Qt::ISODate) << "\n";
    out.flush();
    plat::MsgBoxRecorder boxes;

    const QString year = QString::number(today.year() - 1);
    frm租金收缴情况 window;
    window.load();
    window.findChild<plat::CheckBox *>(QStringLiteral("Check2"))->setValue(1);
    window.findChild<plat::CheckBox *>(QStringLiteral("Check3"))->setValue(1);
    window.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(year);
    window.findChild<plat::ComboBox *>(QStringLiteral("Combo3"))->setListIndex(2);
    const plat::GridStore &grid = window.findChild<plat::GridWidget *>(QStringLiteral("Grid1"))->store();

    bool same = true;
    double bestRun = 1e9;
    double bestFloor = 1e9;
    double worstRatio = 0;
    for (int i = 0; i < repeat; ++i) {
        const double run = seconds([&] { window.Command5_Click(); });
        FloorSums sums;
        const double floor = seconds([&] { sums = floorBills(year); });
        if (!boxes.calls().isEmpty()) {
            out << "message: " << boxes.texts().join(QStringLiteral(" / ")) << "\n";
            return 1;
        }
        // Every contract row and the summary rows from the floor's sums by the report's cell rules.
        const receipts::WriteOffPeriod period = receipts::writeOffPeriod(2);
        std::vector<receipts::WriteOffTally> tallies(13);
        const QStringList keys = receipts::writeOffMonthKeys(year, period);
        int mismatches = 0;
        const int contracts = grid.rows() - 5;
        for (int r = 1; r <= contracts; ++r) {
            const QString number = grid.textMatrix(r, 1).section(QLatin1Char(' '), 0, 0);
            const QHash<QString, receipts::MonthFigures> months = sums.value(number);
            receipts::ContractMonths byPosition(keys.size());
            for (int p = 0; p < keys.size(); ++p) {
                if (months.contains(keys[p]))
                    byPosition[size_t(p)] = months.value(keys[p]);
            }
            const QStringList cells = receipts::writeOffMonthCells(byPosition, tallies);
            for (int c = 0; c < cells.size(); ++c)
                mismatches += grid.textMatrix(r, 3 + c) != cells[c];
        }
        const receipts::WriteOffTally &all = tallies[0];
        mismatches += grid.textMatrix(contracts + 1, 27) != plat::vb::format(all.due, QStringLiteral("#0.00"));
        mismatches += grid.textMatrix(contracts + 1, 28) != plat::vb::format(all.received, QStringLiteral("#0.00"));
        mismatches += grid.textMatrix(contracts + 3, 27) != all.dueHouseholds.toString();
        mismatches += grid.textMatrix(contracts + 3, 28) != all.paying.toString();
        for (int p = 1; p <= 12; ++p) {
            mismatches += grid.textMatrix(contracts + 1, 2 * p + 1)
                != plat::vb::format(tallies[p].due, QStringLiteral("#0.00"));
            mismatches += grid.textMatrix(contracts + 3, 2 * p + 2) != tallies[p].paying.toString();
        }
        same = same && mismatches == 0;
        bestRun = std::min(bestRun, run);
        bestFloor = std::min(bestFloor, floor);
        worstRatio = std::max(worstRatio, run / floor);
        out << "write-off " << year << " 全年: " << contracts << " contracts, run " << ms(run) << ", floor "
            << ms(floor) << ", ratio " << QString::number(run / floor, 'f', 2)
            << (mismatches ? ", CELLS DIFFER" : ", cells equal") << "\n";
        out.flush();
    }

    // --parts: the run's parts on their own (statements, the pass without a window, the fitting), each
    // the best of the repetitions: on a shared machine a single try may lose a turn.
    if (app.arguments().contains(QStringLiteral("--parts"))) {
        receipts::WriteOffConditions c;
        c.year = year;
        c.period = 2;
        db::Query b(db::SqlText("SELECT L_ID FROM 楼表 L JOIN 职能部门对应管理项目设置 D ON D.管理处代号 = L.管理处"
                                " JOIN 设置管理处 G ON G.GYD_DH = L.管理处 WHERE D.职能部门编号 = '03'"
                                " AND D.终止日期 IS NULL AND G.商用物业 = 1"),
            QStringLiteral("b"));
        while (b.next())
            c.buildings << b.text(0);
        db::Query it(db::SqlText("SELECT DH FROM SetupSFXM"), QStringLiteral("i"));
        while (it.next())
            c.items << it.text(0);
        const plat::FontMeasurer m(window.font());
        // Where the run's time goes: the whole run without a window, and within it what follows the
        // reading of the contracts and bills (writing the grid's rows, fitting and widening the
        // columns); then the statements, read row by row, and the fitting alone.
        double whole = 1e9;
        double afterRead = 1e9;
        double fitting = 1e9;
        double list = 1e9;
        double statement = 1e9;
        double own = 1e9;
        for (int i = 0; i < repeat; ++i) {
            plat::GridStore g;
            QElapsedTimer read;
            receipts::WriteOffHooks hooks;
            hooks.listed = [&read](int) { read.start(); };
            whole = std::min(whole, seconds([&] { receipts::runWriteOff(g, c, m, hooks); }));
            afterRead = std::min(afterRead, double(read.nsecsElapsed()) / 1e9);
            fitting = std::min(fitting, seconds([&] { AutoFitGridColumnsHiding(g, m); }));
            list = std::min(list, seconds([&] {
                db::Query q(receipts::writeOffContractQuery(c.buildings), QStringLiteral("x"));
                while (q.next()) { }
            }));
            statement = std::min(statement, seconds([&] {
                db::Query q(receipts::writeOffBillQuery(db::DbConnection().dialect(), c), QStringLiteral("x"));
                while (q.next()) { }
            }));
            // What the report itself must read beyond the floor's statement: its contract list (the
            // contracts without bills get rows too) and its bills of the ticked items only.
            own = std::min(own, seconds([&] {
                db::Query l(receipts::writeOffContractQuery(c.buildings), QStringLiteral("x"));
                // Each value read as the run reads it (the library calls are not left out).
                while (l.next()) {
                    for (int f = 0; f < 4; ++f)
                        l.text(f);
                }
                db::Query q(receipts::writeOffBillQuery(db::DbConnection().dialect(), c), QStringLiteral("x"));
                while (q.next()) {
                    q.text(0);
                    q.text(1);
                    q.money(2);
                    q.money(3);
                    q.value(4).toLongLong();
                }
            }));
        }
        // The rest of the run is placing the rows' figures (their values read from the statement
        // included) and writing the grid.
        out << "parts: run without a window " << ms(whole) << ", bill statement read " << ms(statement)
            << ", contract list " << ms(list) << ", column fitting " << ms(fitting)
            << ", placing the rows and the grid " << ms(whole - statement - list - fitting)
            << "; after the bills are read " << ms(afterRead) << "\n";
        out << "the report's own two statements, their values read: " << ms(own)
            << "; the run without a window over them " << QString::number(whole / own, 'f', 2) << "\n";
        out.flush();
    }
    // The daily receipts of the office with the most lease bills, over the last month, every item and
    // method.
    QString largest;
    {
        db::Query q(db::SqlText("SELECT L.管理处 FROM WYZJ Z JOIN 合同信息 C ON C.合同编号 = Z.合同编号"
                                " JOIN 合同单元信息 H ON H.合同ID = C.ID JOIN 室表 S ON S.S_ID = H.单元ID"
                                " JOIN 楼表 L ON L.L_ID = S.L_ID GROUP BY L.管理处 ORDER BY count(*) DESC"),
            QStringLiteral("largest"));
        if (q.next())
            largest = q.text(0);
    }
    frm收款日报表 daily;
    daily.load();
    auto *offices = daily.findChild<plat::ComboBox *>(QStringLiteral("Combo1"));
    for (int i = 0; i < offices->listCount(); ++i) {
        if (offices->list(i).section(QLatin1Char(' '), 0, 0) == largest)
            offices->setListIndex(i);
    }
    daily.findChild<plat::DatePicker *>(QStringLiteral("DTPicker1"))->setValue(today.addMonths(-1));
    daily.findChild<plat::CheckBox *>(QStringLiteral("Check2"))->setValue(1);
    const plat::GridStore &listed = daily.findChild<plat::GridWidget *>(QStringLiteral("MSFlexGrid1"))->store();
    bool fast = true;
    for (int i = 0; i < repeat; ++i) {
        const double run = seconds([&] { daily.Command1_Click(0); });
        fast = fast && run < 1.0;
        out << "daily receipts of office " << largest << ", one month: " << listed.rows() - 1 << " rows in " << ms(run)
            << "\n";
    }
    if (!boxes.calls().isEmpty()) {
        out << "message: " << boxes.texts().join(QStringLiteral(" / ")) << "\n";
        return 1;
    }
    // The goal holds for every repetition, each run against the floor measured beside it; the best of
    // both sides is shown too.
    constexpr double Goal = 1.1;
    out << "best run " << ms(bestRun) << ", best floor " << ms(bestFloor) << ", ratio "
        << QString::number(bestRun / bestFloor, 'f', 2) << "; worst repetition " << QString::number(worstRatio, 'f', 2)
        << (worstRatio <= Goal ? " (goal <= 1.1 met)" : " (goal <= 1.1 NOT met)") << "; daily receipts "
        << (fast ? "under 1 s" : "NOT under 1 s") << "\n";
    return same && worstRatio <= Goal && fast ? 0 : 2;
}
