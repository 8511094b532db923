// Times 综合月报表's run and its busiest drill-down through the window, maximised in a maximised main
// window on a 1024 x 768 and on a 1920 x 1080 screen, against the same run without the window (the row
// list, the window's bill statements, the passes and the total row). The window's time must not depend
// on its size: each size runs in a process of its own, since a screen's size is fixed when the
// application starts.
//
//   bench_monthly_window [--db FILE] [--today YYYY-MM-DD] [--repeat N] [--displays SMALL,LARGE]
//
// Without --db it writes the demo database with --commercial 3 into a temporary folder first, and runs
// every office of the commercial department (03) with every charge item by office, for the month of
// --today. Offscreen unless --displays names two X displays, whose screens are 1024 x 768 and
// 1920 x 1080. Exits non-zero when the large screen's run takes more than 1.1 times the small one's, or
// the window's run more than 1.2 times the run without it (best of the repetitions each), or when the
// window's grid differs from the run without it.

#include "BenchSupport.h"
#include "MonthlyRunAlone.h"
#include "OffscreenDesktop.h"
#include "Wait.h"

#include "platform/core/Clock.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StatusPanels.h"
#include "reports/monthly/DrillDownStatements.h"
#include "reports/monthly/MonthlyFigureEngine.h"
#include "reports/monthly/frm综合月报表B.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

QTextStream out(stdout);

using bench::seconds;

constexpr double SizeGoal = 1.1;
constexpr double WindowGoal = 1.2;

QString ms(double s) { return QString::number(s * 1000, 'f', 0); }

QString listOfMs(const QList<double> &times)
{
    QStringList texts;
    for (double t : times)
        texts << ms(t);
    return texts.join(QLatin1Char(' ')) + QStringLiteral(" ms");
}

double best(const QList<double> &times) { return *std::min_element(times.begin(), times.end()); }

QStringList gridCells(const plat::GridStore &g)
{
    QStringList cells;
    for (int r = 3; r < g.rows(); ++r) {
        QStringList row;
        for (int c = 0; c <= 27; ++c)
            row << g.textMatrix(r, c);
        cells << row.join(QLatin1Char('|'));
    }
    return cells;
}

// The report row with the largest collections of the year (column 24): the longest list of bills.
int busiestRow(const plat::GridStore &g)
{
    int row = -1;
    double most = -1;
    for (int r = 3; r < g.rows() - 1; ++r) {
        const double amount = g.textMatrix(r, 24).toDouble();
        if (amount > most) {
            most = amount;
            row = r;
        }
    }
    return row;
}

// What one size's process prints last, read by the first process.
struct SizeResult
{
    double window = 0;
    double alone = 0;
    double drillDown = 0;
    double drillDownAlone = 0;
    bool identical = false;
};

// One size: the window in a maximised main window, then the run without it, in turns.
int runSize(QApplication &app, const bench::Options &opts)
{
    const int repeat = opts.repeat(3);
    if (!bench::openDatabase(opts.text(QStringLiteral("--db")), out))
        return 1;
    plat::Clock::setNow(QDateTime(opts.today(), QTime(10, 0)));
    db::CurrentLogin().DepartmentCode = QStringLiteral("03");
    plat::Fonts::useFormFontThroughout();
    plat::MsgBoxRecorder boxes;

    plat::MdiMainWindow main;
    main.showMaximized();
    auto *w = new frm综合月报表B;
    main.addChild(w);
    w->subWindow()->showMaximized();
    if (!waitfor::idle())
        return 1;
    w->findChild<plat::CheckBox *>(QStringLiteral("Check3"))->setValue(1);
    w->findChild<plat::CheckBox *>(QStringLiteral("Check6"))->setValue(1);
    auto *bar = w->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    out << "screen " << app.primaryScreen()->size().width() << " x " << app.primaryScreen()->size().height()
        << ", main window " << main.width() << " x " << main.height() << ", report window " << w->width() << " x "
        << w->height() << ", progress bar " << bar->width() << " px wide\n";

    QList<double> windowTimes, aloneTimes, drillTimes, drillAloneTimes;
    bool identical = true;
    for (int run = 0; run < repeat; ++run) {
        if (!waitfor::idle())
            return 1;
        windowTimes << seconds([&] { w->findChild<QPushButton *>(QStringLiteral("Command1"))->click(); });
        const plat::GridStore &report = w->reportGrid();
        const QString status = w->findChild<plat::StatusPanels *>(QStringLiteral("StatusBar1"))->panelText(2);

        plat::GridStore grid;
        bench::QuietFeedback quiet;
        bench::MonthlyRun alone;
        aloneTimes << seconds([&] { alone = bench::runMonthlyAlone(grid, w->reportLists(), quiet); });
        if (gridCells(report) != gridCells(grid) || status != QStringLiteral("统计完成") || !boxes.calls().isEmpty()) {
            identical = false;
            out << "  the window's report differs from the run without it (" << report.rows() << " and " << grid.rows()
                << " rows, status " << status << ", " << boxes.calls().size() << " boxes)\n";
        }

        // The busiest figure listed, as a click on its cell and the button list it.
        const int row = busiestRow(report);
        if (row < 0)
            continue;
        if (!waitfor::idle())
            return 1;
        w->reportGrid().setRow(row);
        w->reportGrid().setCol(24);
        w->MSFlexGrid1_Click();
        drillTimes << seconds([&] { w->Command10_Click(); });
        const plat::GridStore &detail = w->findChild<plat::GridWidget *>(QStringLiteral("MSFlexGrid2"))->store();
        const monthly::DrillDownTarget target { report.textMatrix(row, monthly::MonthlyFigureEngine::KeyColumn),
            report.textMatrix(row, 1), 24, false };
        plat::GridStore list;
        int listed = 0;
        drillAloneTimes << seconds([&] {
            listed = bench::listDrillDownAlone(*alone.engine, target, row, list, plat::FontMeasurer(detail.font()));
        });
        if (run == 0)
            out << report.rows() - 4 << " report rows; drill-down of row " << row << " ("
                << report.textMatrix(row, 1).trimmed() << "), column 24: " << listed << " bills, " << detail.rows() - 2
                << " rows listed\n";
        if (detail.textMatrix(detail.rows() - 1, 5) != list.textMatrix(list.rows() - 1, 5)) {
            identical = false;
            out << "  the window's list differs from the list without it\n";
        }
        w->findChild<QPushButton *>(QStringLiteral("Command12"))->click();
    }
    out << "window run " << listOfMs(windowTimes) << "; without the window " << listOfMs(aloneTimes) << "\n";
    out << "drill-down " << listOfMs(drillTimes) << "; without the window " << listOfMs(drillAloneTimes) << "\n";
    out << "result " << best(windowTimes) << ' ' << best(aloneTimes) << ' '
        << (drillTimes.isEmpty() ? 0.0 : best(drillTimes)) << ' '
        << (drillAloneTimes.isEmpty() ? 0.0 : best(drillAloneTimes)) << ' ' << (identical ? 1 : 0) << "\n";
    return 0;
}

// Runs this program for one size and reads its result line; nothing when it failed.
std::optional<SizeResult> measureSize(const QStringList &args, const QSize &size, const QString &display)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
    }
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList childArgs = args;
    childArgs << QStringLiteral("--size") << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    if (!display.isEmpty())
        childArgs << QStringLiteral("--x11");
    child.start(QCoreApplication::applicationFilePath(), childArgs);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        out << QString::fromUtf8(child.readAllStandardOutput());
        return std::nullopt;
    }
    std::optional<SizeResult> result;
    for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("result "))) {
            if (!line.isEmpty())
                out << "  " << line << "\n";
            continue;
        }
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() == 6)
            result = SizeResult { f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(), f[5] == "1" };
    }
    return result;
}

QString ratio(double a, double b) { return QString::number(b > 0 ? a / b : 0, 'f', 2); }

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const bench::Options opts(args);
    const QString size = opts.text(QStringLiteral("--size"));
    if (!size.isEmpty()) {
        QTemporaryDir desktop;
        const QStringList wh = size.split(QLatin1Char('x'));
        if (!args.contains(QStringLiteral("--x11"))
            && !offscreen::useDesktop(desktop, QSize(wh.value(0).toInt(), wh.value(1).toInt())))
            return 1;
        QApplication app(argc, argv);
        return runSize(app, opts);
    }

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    demodb::DemoOptions demo;
    demo.commercial = 3;
    const QString file = bench::demoDatabase(opts, demo, dir, out);
    QStringList childArgs { QStringLiteral("--db"), file, QStringLiteral("--today"), opts.today().toString(Qt::ISODate),
        QStringLiteral("--repeat"), QString::number(opts.repeat(3)) };
    const QStringList displays = opts.text(QStringLiteral("--displays")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QList<QSize> sizes { QSize(1024, 768), QSize(1920, 1080) };
    QList<SizeResult> results;
    for (int i = 0; i < sizes.size(); ++i) {
        out << sizes[i].width() << " x " << sizes[i].height()
            << (displays.size() == 2 ? QStringLiteral(" on X display ") + displays[i] : QStringLiteral(" offscreen"))
            << ":\n";
        out.flush();
        const std::optional<SizeResult> r = measureSize(childArgs, sizes[i], displays.value(i));
        if (!r) {
            out << "  the run at this size failed\n";
            return 1;
        }
        results << *r;
    }

    const SizeResult &small = results[0];
    const SizeResult &large = results[1];
    const double sizeRatio = large.window / small.window;
    const double worst = std::max(small.window / small.alone, large.window / large.alone);
    out << "best run: 1024 x 768 " << ms(small.window) << " ms, 1920 x 1080 " << ms(large.window) << " ms, ratio "
        << ratio(large.window, small.window) << " (goal <= " << SizeGoal << ")\n";
    out << "without the window " << ms(small.alone) << " / " << ms(large.alone) << " ms; window / without "
        << ratio(small.window, small.alone) << " and " << ratio(large.window, large.alone) << " (goal <= " << WindowGoal
        << ")\n";
    out << "best drill-down: 1024 x 768 " << ms(small.drillDown) << " ms, 1920 x 1080 " << ms(large.drillDown)
        << " ms, ratio " << ratio(large.drillDown, small.drillDown) << "; without the window "
        << ms(small.drillDownAlone) << " / " << ms(large.drillDownAlone) << " ms\n";
    const bool identical = small.identical && large.identical;
    out << (identical ? "the window's report and list equal the run without it\n" : "REPORTS DIFFER\n");
    const bool met = sizeRatio <= SizeGoal && worst <= WindowGoal;
    out << (met ? "goals met\n" : "GOALS MISSED\n");
    return identical && met ? 0 : 2;
}
