// Times the employee roster on a large staff: the first activation (permission and tree), the
// largest department's list, a whole-company search by number matching about a third of the
// employees, and the company's head counts, all through the window. Then the personnel statistics:
// its load, the in-post run over every department without conditions and with gender, education,
// age and seniority, and the runs without a post and of the departed.
//
//   bench_personnel [--db FILE] [--staff N] [--today YYYY-MM-DD] [--repeat N] [--shot FILE.png]
//
// --shot saves a picture of the window after the list of 0102 and a click on its second row.
// Without --db it writes the demo database with N extra staff (default 3 000) into a temporary
// folder first.

#include "BenchSupport.h"
#include "DemoOptions.h"
#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "reports/personnel/frm人事统计信息.h"
#include "reports/personnel/frm员工档案.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

using bench::seconds;

QString ms(double s) { return QString::number(s * 1000, 'f', 0) + QStringLiteral(" ms"); }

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
    demodb::DemoOptions demo;
    demo.staff = staff;
    out << "demo database with " << staff << " extra staff\n";
    const QString file = bench::demoDatabase(opts, demo, dir, out);
    plat::Clock::setToday(today);
    if (!bench::openDatabase(file, out))
        return 1;
    // 王芳 of the personnel department: level 2.
    db::CurrentLogin().DepartmentCode = QStringLiteral("0102");
    db::CurrentLogin().PostCode = QStringLiteral("G02");
    plat::MsgBoxRecorder boxes;
    const qint64 employees = db::scalarInt(db::SqlText("SELECT count(*) FROM 员工档案"), QStringLiteral("count"));
    QString largestKey;
    {
        db::Query q(db::SqlText("SELECT 职能部门代号 FROM 岗位信息new WHERE 工号 IS NOT NULL GROUP BY 职能部门代号"
                                " ORDER BY count(*) DESC, 职能部门代号"),
            QStringLiteral("largest"));
        if (q.next())
            largestKey = QLatin1Char('$') + q.text(0);
    }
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

        const plat::TreeNode largest = tree->nodeByKey(largestKey);
        largest.setSelected(true);
        s = seconds([&] { emit tree->nodeClick(largest); });
        report(QStringLiteral("largest department ") + largestKey.mid(1), s,
            QString::number(grid.rows() - 1) + QStringLiteral(" rows"));

        control<plat::ComboBox>(&window, "Combo6")->setListIndex(2);
        control<QLineEdit>(&window, "Text1")->setText(QStringLiteral("3"));
        s = seconds([&] { control<QPushButton>(&window, "Command3")->click(); });
        report(QStringLiteral("search 工号 3"), s, QString::number(grid.rows() - 1) + QStringLiteral(" rows"));

        control<plat::CheckBox>(&window, "Check1")->setValue(1);
        s = seconds([&] { control<QPushButton>(&window, "Command9")->click(); });
        auto *panel = control<QWidget>(&window, "Picture4");
        report(QStringLiteral("company head counts"), s,
            panel->isVisible() ? QStringLiteral("panel shown") : QStringLiteral("panel hidden"));
    }
    for (int i = 0; i < repeat; ++i) {
        out << "statistics run " << i + 1 << "\n";
        frm人事统计信息 window;
        window.resize(1280, 800);
        double s = seconds([&] {
            window.show();
            window.activated();
        });
        auto *tree = control<plat::CheckTree>(&window, "TreeView1");
        report(QStringLiteral("statistics load"), s, QString::number(tree->count()) + QStringLiteral(" nodes"));
        auto &roster = control<plat::GridWidget>(&window, "MSFlexGrid1")->store();
        auto &summary = control<plat::GridWidget>(&window, "MSFlexGrid2")->store();
        auto run = [&](const QString &what) {
            const double t = seconds([&] { control<QPushButton>(&window, "Command1")->click(); });
            report(what, t,
                QString::number(roster.rows() - 1) + QStringLiteral(" rows, ") + QString::number(summary.rows() - 2)
                    + QStringLiteral(" summary rows"));
        };
        control<QPushButton>(&window, "Command2")->click();
        run(QStringLiteral("in post, every department"));
        auto on = [&](const char *name) { control<plat::CheckBox>(&window, name)->setValue(1); };
        // Men aged 20 to 50 (the custom range's boxes as the window opens).
        on("Check1(0)");
        control<plat::OptionButton>(&window, "Option1")->setValue(true);
        on("Check1(6)");
        control<plat::ListBox>(&window, "List6")->setListIndex(6);
        run(QStringLiteral("in post, gender and age"));
        // Every education and 0 to 45 years of work: only employees with both recorded.
        on("Check1(1)");
        auto *education = control<plat::ListBox>(&window, "List1");
        for (int k = 0; k < education->listCount(); ++k)
            education->setSelected(k, true);
        on("Check1(8)");
        auto *seniority = control<plat::ListBox>(&window, "List9");
        seniority->setListIndex(seniority->listCount() - 1);
        control<plat::ComboBox>(&window, "Combo2(0)")->setEditText(QStringLiteral("0"));
        control<plat::ComboBox>(&window, "Combo2(1)")->setEditText(QStringLiteral("45"));
        run(QStringLiteral("in post, gender, education, age and seniority"));
        for (const char *name : { "Check1(0)", "Check1(1)", "Check1(6)", "Check1(8)" })
            control<plat::CheckBox>(&window, name)->setValue(0);
        control<plat::OptionButton>(&window, "Option3(1)")->setValue(true);
        run(QStringLiteral("without a post"));
        control<plat::OptionButton>(&window, "Option3(2)")->setValue(true);
        run(QStringLiteral("departed"));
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
