// Times the contract register on a large company: the whole-company listing of every contract
// (全部(合同较多), 18 cells measured per row) through the window, and the department tree build.
//
//   bench_contract_register [--db FILE] [--contracts N] [--today YYYY-MM-DD] [--repeat N]
//
// Without --db it writes the demo database with N extra register contracts (default 10 000) into a
// temporary folder first.

#include "BenchSupport.h"
#include "DemoGenerator.h"
#include "DemoOptions.h"
#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "reports/contracts/ContractListing.h"
#include "reports/contracts/frm合同管理.h"
#include "services/DepartmentTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

QTextStream out(stdout);

using bench::seconds;

QString ms(double s) { return QString::number(s * 1000, 'f', 0) + QStringLiteral(" ms"); }

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Options opts(app.arguments());
    const QDate today = opts.today();
    const int extra = opts.number(QStringLiteral("--contracts"), 10000);
    const int repeat = opts.repeat(3);

    QTemporaryDir dir;
    demodb::DemoOptions demo;
    demo.contracts = extra;
    out << "demo database with " << extra << " extra contracts\n";
    const QString file = bench::demoDatabase(opts, demo, dir, out);
    plat::Clock::setToday(today);
    if (!bench::openDatabase(file, out))
        return 1;
    // 刘洋 of the contract department, who may list the whole company.
    db::CurrentLogin().DepartmentCode = QStringLiteral("0104");
    db::CurrentLogin().PostCode = QStringLiteral("G05");
    plat::MsgBoxRecorder boxes;

    const qint64 contracts
        = db::scalarInt(db::SqlText("SELECT count(*) FROM 合同信息 c JOIN 合同类型 t ON t.合同类型编号 = c.合同类型"
                                    " WHERE t.合同类型 <> '租赁合同'"),
            QStringLiteral("count"));
    out << file << ": " << contracts << " contracts outside the leases, today " << today.toString(Qt::ISODate) << "\n";

    // The department tree as the window builds it, and the same placement over a wide synthetic tree.
    for (int i = 0; i < repeat; ++i) {
        plat::CheckTree tree;
        DepartmentTree builder;
        const double built = seconds([&] { builder.BuildDepartmentTree(tree); });
        std::vector<DepartmentRow> rows;
        for (int d = 0; d < 20000; ++d)
            rows.push_back({ QStringLiteral("D%1").arg(d, 5, 10, QLatin1Char('0')), QStringLiteral("部门"),
                d < 20 ? QString() : QStringLiteral("D%1").arg(d / 20 - 1, 5, 10, QLatin1Char('0')) });
        plat::CheckTree wide;
        DepartmentTree wideBuilder;
        const double wideBuilt = seconds([&] { wideBuilder.BuildDepartmentTree(wide, rows); });
        out << "tree: demo " << tree.count() << " departments " << ms(built) << "; 20 000 departments, " << wide.count()
            << " placed " << ms(wideBuilt) << "\n";
    }

    // The window's own listing: whole company, 全部(合同较多), the window maximised at 1280 × 800.
    frm合同管理 window;
    window.resize(1280, 800);
    window.show();
    window.activated();
    window.findChild<plat::CheckBox *>(QStringLiteral("Check1"))->setValue(1);
    window.findChild<plat::OptionButton *>(QStringLiteral("Option2"))->setValue(true);
    const plat::GridStore &grid = window.findChild<plat::GridWidget *>(QStringLiteral("MSFlexGrid1"))->store();
    bool fast = true;
    for (int i = 0; i < repeat; ++i) {
        const double listed = seconds([&] { window.合同列表(); });
        const double statement = seconds([&] {
            db::Query q(contracts::contractListingStatement(window.readFilter(), db::DbConnection().dialect()),
                QStringLiteral("bench"));
            while (q.next()) { }
        });
        out << "listing: " << grid.rows() - 1 << " rows in " << ms(listed) << " (statement and reading alone "
            << ms(statement) << "); " << window.findChild<QLabel *>(QStringLiteral("Label1(2)"))->text() << "\n";
        fast = fast && listed < 1.0;
    }
    if (!boxes.calls().isEmpty()) {
        out << "message: " << boxes.texts().join(QStringLiteral(" / ")) << "\n";
        return 1;
    }
    out << (fast ? "listing under 1 s\n" : "listing NOT under 1 s\n");
    return fast ? 0 : 2;
}
