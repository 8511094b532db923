// Times the units board of office 21 at 20 columns: the board build from the database, the
// owner-attribute repaint, and opening the statistics strip with every panel painted offscreen.
//
//   bench_units_board [--db FILE] [--today YYYY-MM-DD] [--repeat N]
//
// Without --db it writes a demo database of about one million bills (demodb --scale 10) into a
// temporary folder first.

#include "BenchSupport.h"
#include "DemoGenerator.h"
#include "DemoOptions.h"
#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Session.h"
#include "platform/db/basDBUtility.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/OptionButton.h"
#include "reports/units/PiePanel.h"
#include "reports/units/frm房源一览表.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using bench::seconds;

QString spread(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    auto ms = [](double s) { return QString::number(s * 1000, 'f', 1); };
    return QStringLiteral("median %1 ms (min %2, max %3)").arg(ms(times[times.size() / 2]), ms(times.front()), ms(times.back()));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const bench::Options opts(app.arguments());
    const QDate today = opts.today();
    const int repeat = opts.repeat(10);

    QTemporaryDir dir;
    const QString file = bench::demoDatabase(opts, demodb::DemoOptions::scaled(10), dir, out);
    plat::Clock::setNow(QDateTime(today, QTime(10, 0)));
    if (!bench::openDatabase(file, out))
        return 1;
    db::CurrentLogin().DepartmentCode = QStringLiteral("03");

    // A plain host keeps the window out of the offscreen screen's size limit.
    QWidget host;
    host.resize(1100, 800);
    frm房源一览表 window;
    window.setParent(&host);
    host.show();
    window.show();
    // 14 460 twips inside: a grid of 14 400 twips, (14 400 − 200) \ 700 = 20 columns.
    window.setClientSizeTwips(14460, 10500);
    QApplication::processEvents();
    auto *combo = window.findChild<plat::ComboBox *>(QStringLiteral("Combo1"));
    int office = -1;
    for (int i = 0; i < combo->listCount(); ++i) {
        if (combo->list(i).startsWith(QStringLiteral("21 ")))
            office = i;
    }
    if (office < 0) {
        out << "office 21 is not listed\n";
        return 1;
    }
    combo->setListIndex(office);
    const plat::GridStore &grid = window.findChild<plat::GridWidget *>(QStringLiteral("MSFlexGrid1"))->store();
    out << "office 21: " << window.boardCols() << " columns, " << grid.rows() << " rows, "
        << window.buildingSummaries().size() << " buildings\n";

    auto *owners = window.findChild<plat::OptionButton *>(QStringLiteral("Option1(1)"));
    auto *statistics = window.findChild<QPushButton *>(QStringLiteral("Command9"));
    std::vector<double> builds;
    std::vector<double> repaints;
    std::vector<double> strips;
    for (int i = 0; i < repeat; ++i) {
        builds.push_back(seconds([&] {
            window.Combo1_Click();
            window.repaint();
        }));
        repaints.push_back(seconds([&] {
            owners->setValue(true);
            window.repaint();
        }));
        strips.push_back(seconds([&] {
            statistics->click();
            for (units::PiePanel *panel : window.findChildren<units::PiePanel *>())
                panel->grab();
        }));
        statistics->click(); // closes the strip
    }
    out << "board build:      " << spread(builds) << "\n";
    out << "owner repaint:    " << spread(repaints) << "\n";
    out << "statistics strip: " << spread(strips) << "\n";
    return 0;
}
