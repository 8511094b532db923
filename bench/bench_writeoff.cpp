// Times the write-off status of every commercial building over a whole year, through the window's own
// code (not shown), against a floor: one hand-written statement over the same contracts' bills grouped
// by contract and month. Every month cell, contract total and summary row must be equal. Also times a
// daily receipts run of office 21 over one month.
//
//   bench_writeoff [--db FILE] [--leases N] [--today YYYY-MM-DD] [--repeat N] [--parts]
//
// Without --db it writes the demo database into a temporary folder and grows its commercial estate
// there: N extra leases (default 4 000) over the units of offices 21 and 22, each billed five items
// every month from January four years back to today's month (about N × 250 bills), most collected,
// most of those on a form.

#include "BenchSupport.h"
#include "DemoOptions.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/VbFormat.h"
#include "reports/receipts/WriteOff.h"
#include "services/GridServices.h"
#include "platform/ui/Fonts.h"
#include "reports/receipts/frm收款日报表.h"
#include "reports/receipts/frm租金收缴情况.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

using bench::seconds;

QString ms(double s) { return QString::number(s * 1000, 'f', 0) + QStringLiteral(" ms"); }

// Extra leases of offices 21 and 22 with five years of bills, written with plain statements.
void growCommercialEstate(int leases, const QDate &today)
{
    const int first = (today.year() - 4) * 12; // January four years back, as year × 12 + month − 1
    const int last = today.year() * 12 + today.month() - 1;
    const QStringList statements {
        QStringLiteral("CREATE TEMP TABLE bench_units AS SELECT row_number() OVER (ORDER BY S.S_ID) - 1 AS k, S.S_ID"
                       " FROM 室表 S JOIN 楼表 L ON L.L_ID = S.L_ID WHERE L.管理处 IN ('21', '22')"),
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {LEASES})"
            " INSERT INTO 合同信息 (ID, 合同编号, 合同名称, 合同类型, 合同金额, 对方单位, 座落, 合同中止日期)"
            " SELECT 1000000 + i, 'BW' || printf('%06d', i), '租赁', '01', 1,"
            " CASE WHEN i % 23 = 0 THEN NULL ELSE '客户' || i END, '座落' || i,"
            " CASE WHEN i % 17 = 0 THEN '2024-01-31' END FROM n"),
        QStringLiteral(
            "INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) SELECT c.ID, u.S_ID, '2020-01-01'"
            " FROM 合同信息 c JOIN bench_units u ON u.k = (c.ID - 1000000) % (SELECT count(*) FROM bench_units)"
            " WHERE c.ID > 1000000"),
        // A second unit for every seventh lease, in another building as often as not.
        QStringLiteral("INSERT INTO 合同单元信息 (合同ID, 单元ID, 起始日期) SELECT c.ID, u.S_ID, '2020-01-01'"
                       " FROM 合同信息 c JOIN bench_units u ON u.k = (c.ID - 1000000 + 37) % (SELECT count(*) FROM"
                       " bench_units) WHERE c.ID > 1000000 AND c.ID % 7 = 0"),
        QStringLiteral(
            "WITH RECURSIVE m(x) AS (SELECT {FIRST} UNION ALL SELECT x + 1 FROM m WHERE x < {LAST}),"
            " items(code, k) AS (VALUES ('11', 1), ('01', 2), ('02', 3), ('12', 4), ('04', 5))"
            " INSERT INTO WYZJ (ZJ_CNY, ZJ_JE, ZJ_LX, 合同编号, ZJ_SKRQ, 收款人, 收款方式, 票据入库单编号, 发票号码)"
            " SELECT printf('%04d%02d', x / 12, x % 12 + 1), (c.ID % 90 + 10) * 10 + items.k * 7 - 3,"
            " items.code, c.合同编号,"
            " CASE WHEN (c.ID * 31 + x * 7 + items.k) % 10 < 8 THEN printf('%04d-%02d-%02d', x / 12, x % 12 + 1,"
            " (c.ID + x) % 28 + 1) END,"
            " '张会计', '现金',"
            " CASE WHEN (c.ID + x + items.k) % 5 > 0 THEN 'RK' || printf('%04d%02d', x / 12, x % 12 + 1) END,"
            " CASE WHEN (c.ID + x + items.k) % 5 > 0 THEN printf('%08d', c.ID * 100 + x % 100) END"
            " FROM 合同信息 c, m, items WHERE c.ID > 1000000"),
        QStringLiteral("DROP TABLE bench_units"),
        QStringLiteral("ANALYZE"),
    };
    // Placeholders of our own: the statements are full of printf's "%".
    for (QString sql : statements) {
        sql.replace(QStringLiteral("{LEASES}"), QString::number(leases));
        sql.replace(QStringLiteral("{FIRST}"), QString::number(first));
        sql.replace(QStringLiteral("{LAST}"), QString::number(last));
        db::executeDirect(db::SqlText(sql), QStringLiteral("bench"));
    }
}

// The floor: the same contracts' bills of the year, grouped by contract and month, read into the
// shape the run's cell rules take.
receipts::WriteOffBills floorBills(const QString &year)
{
    receipts::WriteOffBills bills;
    db::Query q(
        db::SqlText(
            QStringLiteral("SELECT Z.合同编号, Z.ZJ_CNY, round(sum(Z.ZJ_JE), 4),"
                           " round(sum(CASE WHEN Z.ZJ_SKRQ IS NOT NULL THEN Z.ZJ_JE ELSE 0 END), 4), count(Z.ZJ_SKRQ)"
                           " FROM WYZJ Z WHERE Z.合同编号 IN (SELECT C.合同编号 FROM 合同信息 C"
                           " JOIN 合同单元信息 H ON H.合同ID = C.ID JOIN 室表 S ON S.S_ID = H.单元ID"
                           " JOIN 楼表 L ON L.L_ID = S.L_ID WHERE L.管理处 IN ('21', '22'))"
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
    const int leases = opts.number(QStringLiteral("--leases"), 4000);
    const int repeat = opts.repeat(3);

    QTemporaryDir dir;
    const QString file = bench::demoDatabase(opts, demodb::DemoOptions(), dir, out);
    plat::Clock::setNow(QDateTime(today, QTime(17, 0)));
    if (!bench::openDatabase(file, out))
        return 1;
    if (opts.text(QStringLiteral("--db")).isEmpty()) {
        const double grown = seconds([&] { growCommercialEstate(leases, today); });
        out << leases << " extra leases written in " << QString::number(grown, 'f', 1) << " s\n";
    }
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
    for (int i = 0; i < repeat; ++i) {
        const double run = seconds([&] { window.Command5_Click(); });
        receipts::WriteOffBills sums;
        const double floor = seconds([&] { sums = floorBills(year); });
        if (!boxes.calls().isEmpty()) {
            out << "message: " << boxes.texts().join(QStringLiteral(" / ")) << "\n";
            return 1;
        }
        // Every contract row and the summary rows from the floor's sums by the report's cell rules.
        const receipts::WriteOffPeriod period = receipts::writeOffPeriod(2);
        std::vector<receipts::WriteOffTally> tallies(13);
        const QHash<QString, receipts::MonthFigures> none;
        const QStringList keys = receipts::writeOffMonthKeys(year, period);
        int mismatches = 0;
        const int contracts = grid.rows() - 5;
        for (int r = 1; r <= contracts; ++r) {
            const QString number = grid.textMatrix(r, 1).section(QLatin1Char(' '), 0, 0);
            const auto found = sums.constFind(number);
            const QStringList cells
                = receipts::writeOffMonthCells(keys, found == sums.constEnd() ? none : *found, tallies);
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
        out << "write-off " << year << " 全年: " << contracts << " contracts, run " << ms(run) << ", floor "
            << ms(floor) << ", ratio " << QString::number(run / floor, 'f', 2)
            << (mismatches ? ", CELLS DIFFER" : ", cells equal") << "\n";
        out.flush();
    }

    // --parts: the run's parts on their own (statements, the pass without a window, the fitting).
    if (app.arguments().contains(QStringLiteral("--parts"))) {
        receipts::WriteOffConditions c;
        c.year = year;
        c.period = 2;
        db::Query b(db::SqlText("SELECT L_ID FROM 楼表 WHERE 管理处 IN ('21','22')"), QStringLiteral("b"));
        while (b.next())
            c.buildings << b.text(0);
        db::Query it(db::SqlText("SELECT DH FROM SetupSFXM"), QStringLiteral("i"));
        while (it.next())
            c.items << it.text(0);
        plat::GridStore g;
        const plat::FontMeasurer m(window.font());
        out << "parts: run without a window " << ms(seconds([&] { receipts::runWriteOff(g, c, m, {}); }));
        out << ", column fitting " << ms(seconds([&] { AutoFitGridColumnsHiding(g, m); }));
        out << ", contract list " << ms(seconds([&] {
            db::Query q(receipts::writeOffContractQuery(c.buildings), QStringLiteral("x"), db::Query::Mode::Buffered);
        }));
        out << ", bill statement read " << ms(seconds([&] {
            db::Query q(receipts::writeOffBillQuery(db::DbConnection().dialect(), c), QStringLiteral("x"));
            while (q.next()) { }
        })) << "\n";
        out.flush();
    }
    // The daily receipts of office 21 over the last month, every item and method.
    frm收款日报表 daily;
    daily.load();
    daily.findChild<plat::ComboBox *>(QStringLiteral("Combo1"))->setListIndex(0);
    daily.findChild<plat::DatePicker *>(QStringLiteral("DTPicker1"))->setValue(today.addMonths(-1));
    daily.findChild<plat::CheckBox *>(QStringLiteral("Check2"))->setValue(1);
    const plat::GridStore &listed = daily.findChild<plat::GridWidget *>(QStringLiteral("MSFlexGrid1"))->store();
    bool fast = true;
    for (int i = 0; i < repeat; ++i) {
        const double run = seconds([&] { daily.Command1_Click(0); });
        fast = fast && run < 1.0;
        out << "daily receipts of office 21, one month: " << listed.rows() - 1 << " rows in " << ms(run) << "\n";
    }
    if (!boxes.calls().isEmpty()) {
        out << "message: " << boxes.texts().join(QStringLiteral(" / ")) << "\n";
        return 1;
    }
    // Best of the repetitions on both sides: the machine is shared, and either side may lose a turn.
    const double ratio = bestRun / bestFloor;
    out << "best run " << ms(bestRun) << ", best floor " << ms(bestFloor) << ", ratio "
        << QString::number(ratio, 'f', 2) << (ratio <= 1.5 ? " (goal met)" : " (goal NOT met)") << "; daily receipts "
        << (fast ? "under 1 s" : "NOT under 1 s") << "\n";
    return same && ratio <= 1.5 && fast ? 0 : 2;
}
