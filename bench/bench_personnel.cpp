// Times the employee roster on a large staff: the first activation (permission and tree), the
// largest department's list, a whole-company search by name matching about a third of the
// employees, and the company's head counts, all through the window.
//
//   bench_personnel [--db FILE] [--staff N] [--today YYYY-MM-DD] [--repeat N] [--shot FILE.png]
//
// --shot saves a picture of the window after the list of 0102 and a click on its second row.
// Without --db it writes the demo database into a temporary folder and adds N employees (default
// 3 000) on posts spread over the current departments, with contracts.

#include "BenchSupport.h"
#include "DemoOptions.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MsgBox.h"
#include "reports/personnel/frm员工档案.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

using bench::seconds;

QString ms(double s) { return QString::number(s * 1000, 'f', 0) + QStringLiteral(" ms"); }

// Employees 5000000 + i: every third named 张…, on a post of one of the current departments (the
// largest, 0401, takes a quarter), each with a current contract.
bool addStaff(int count)
{
    QSqlDatabase database = db::DbConnection().database();
    QSqlQuery q(database);
    const QStringList statements = {
        QStringLiteral("CREATE TEMP TABLE n(i INTEGER PRIMARY KEY)"),
        QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1)"
                       " INSERT INTO n SELECT i FROM c")
            .arg(count),
        QStringLiteral(
            "CREATE TEMP TABLE d AS SELECT 职能部门编号 AS code, row_number() OVER (ORDER BY 职能部门编号) - 1"
            " AS k FROM 职能部门new WHERE 终止日期 IS NULL AND 职能部门编号 <> '0501'"),
        QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号)"
                       " SELECT 'S' || i, '岗位' || i, CASE WHEN i % 4 = 0 THEN '0401' ELSE"
                       " (SELECT code FROM d WHERE k = i % (SELECT count(*) FROM d)) END,"
                       " '0' || (1 + i % 4), 5000000 + i FROM n"),
        QStringLiteral(
            "INSERT INTO 员工档案 (工号, 姓名, 岗位编号, 正式工号, 员工类别, 身份证号码, 性别, 出生日期, 家庭地址,"
            " 手机号码, 紧急联系人, 紧急联系电话, 入职日期, 工种, 合同类型)"
            " SELECT 5000000 + i, CASE WHEN i % 3 = 0 THEN '张' ELSE '李' END || '员工' || i, 'S' || i,"
            " 700000 + i, '正式员工', '31010519800101' || (1000 + i % 9000), CASE WHEN i % 2 THEN '男' ELSE '女' END,"
            " date('1960-01-01', '+' || (i % 15000) || ' day'), '上海市某路' || i || '号', '1390000' || i,"
            " '家属' || i, '1380000' || i, date('2000-01-01', '+' || (i % 8000) || ' day'), '无', '固定期限' FROM n"),
        QStringLiteral("INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 离岗日期)"
                       " SELECT 5000000 + i, 'S' || i, 1, NULL FROM n"),
        QStringLiteral(
            "INSERT INTO 员工合同信息 (合同编号, 员工编号, 合同起始日期, 合同终止日期, 提交日期, 通过, 流转结束日期)"
            " SELECT 'B' || i, 5000000 + i, '2023-01-01', date('2024-01-01', '+' || (i % 900) || ' day'),"
            " '2022-12-20', i % 3 <> 0, CASE WHEN i % 5 = 0 THEN NULL ELSE '2022-12-25' END FROM n"),
        QStringLiteral("DROP TABLE n"),
        QStringLiteral("DROP TABLE d"),
    };
    for (const QString &sql : statements) {
        if (!q.exec(sql)) {
            out << "cannot add the staff: " << sql << "\n";
            return false;
        }
    }
    return true;
}

template <class T> T *control(QWidget *w, const char *name) { return w->findChild<T *>(QString::fromUtf8(name)); }

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Options opts(app.arguments());
    const QDate today = opts.today();
    const int staff = opts.number(QStringLiteral("--staff"), 3000);
    const int repeat = opts.repeat(3);

    QTemporaryDir dir;
    const QString file = bench::demoDatabase(opts, demodb::DemoOptions(), dir, out);
    plat::Clock::setToday(today);
    if (!bench::openDatabase(file, out))
        return 1;
    if (opts.text(QStringLiteral("--db")).isEmpty() && !addStaff(staff))
        return 1;
    // 王芳 of the personnel department: level 2.
    db::CurrentLogin().DepartmentCode = QStringLiteral("0102");
    db::CurrentLogin().PostCode = QStringLiteral("G02");
    plat::MsgBoxRecorder boxes;
    const qint64 employees = db::scalarInt(db::SqlText("SELECT count(*) FROM 员工档案"), QStringLiteral("count"));
    out << file << ": " << employees << " employees, today " << today.toString(Qt::ISODate) << "\n";

    bool slow = false;
    auto report = [&](const QString &what, double s, const QString &detail) {
        out << "  " << what << ": " << ms(s) << "  (" << detail << ")\n";
        slow = slow || s >= 1.0;
    };
    for (int i = 0; i < repeat; ++i) {
        frm员工档案 window;
        window.resize(1280, 800);
        window.show();
        auto *tree = control<plat::CheckTree>(&window, "TreeView1");
        auto &grid = control<plat::GridWidget>(&window, "MSFlexGrid1")->store();
        out << "run " << i + 1 << "\n";
        // Each time is taken before its detail is read.
        double s = seconds([&] { window.activated(); });
        report(QStringLiteral("first activation"), s,
            QString::number(tree->count()) + QStringLiteral(" nodes, level ") + window.permissionLevel());

        const plat::TreeNode largest = tree->nodeByKey(QStringLiteral("$0401"));
        largest.setSelected(true);
        s = seconds([&] { emit tree->nodeClick(largest); });
        report(
            QStringLiteral("largest department 0401"), s, QString::number(grid.rows() - 1) + QStringLiteral(" rows"));

        control<plat::ComboBox>(&window, "Combo6")->setListIndex(0);
        control<QLineEdit>(&window, "Text1")->setText(QStringLiteral("张"));
        s = seconds([&] { control<QPushButton>(&window, "Command3")->click(); });
        report(QStringLiteral("search 姓名 张"), s, QString::number(grid.rows() - 1) + QStringLiteral(" rows"));

        control<plat::CheckBox>(&window, "Check1")->setValue(1);
        s = seconds([&] { control<QPushButton>(&window, "Command9")->click(); });
        auto *panel = control<QWidget>(&window, "Picture4");
        report(QStringLiteral("company head counts"), s,
            panel->isVisible() ? QStringLiteral("panel shown") : QStringLiteral("panel hidden"));
    }
    if (const QString shot = opts.text(QStringLiteral("--shot")); !shot.isEmpty()) {
        frm员工档案 window;
        window.resize(1280, 800);
        window.show();
        window.activated();
        window.resize(1600, 1000);
        QApplication::processEvents();
        auto *tree = control<plat::CheckTree>(&window, "TreeView1");
        auto *grid = control<plat::GridWidget>(&window, "MSFlexGrid1");
        const plat::TreeNode node = tree->nodeByKey(QStringLiteral("$0102"));
        node.setSelected(true);
        emit tree->nodeClick(node);
        grid->store().setRow(2);
        grid->store().setCol(5);
        emit grid->clicked(2, 5);
        QApplication::processEvents();
        window.grab().save(shot);
        out << "picture: " << shot << "\n";
    }
    if (!boxes.calls().isEmpty())
        out << "boxes: " << boxes.texts().join(QStringLiteral(" / ")) << "\n";
    return slow || !boxes.calls().isEmpty() ? 2 : 0;
}
