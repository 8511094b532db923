#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "DemoLogin.h"
#include "OpenChild.h"
#include "ReportWindows.h"
#include "ScreenCheck.h"
#include "TextFit.h"
#include "Wait.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Twips.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/tree/TreeNode.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/ReportWindow.h"
#include "reports/collection_rate/BarCaptions.h"
#include "reports/collection_rate/ChartCaption.h"
#include "reports/collection_rate/ChartLine.h"
#include "reports/monthly/frm综合月报表B.h"
#include "reports/units/frm房源一览表.h"
#include "shell/MDIForm1.h"
#include "shell/Permissions.h"
#include "shell/ReportRegistry.h"

#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

// Every report window of the menu on the demo database, opened by a login that may open it, as the
// window opens and after a run that fills it, at its design size and in a 1024 × 768 main window:
// every text it shows reads whole (TextFit). A failing row names the controls and cells that cut
// their text. Every child window the user can open, in the main window of an 800 × 600 and of a
// 1024 × 600 screen, as it opens, with its conditions shown and after a run, each also maximised,
// and a window left behind the About box as the main window shrank: every control the user works
// with can be brought into view, and its texts read whole. CTest runs it in the C locale and under
// zh_CN.UTF-8.
class WindowFitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyWindowHasRows();
    void textsShowWhole_data();
    void textsShowWhole();
    // The same windows on a demo made at scale (run by its own CTest entry, see atScaleAsked()).
    void textsShowWholeAtScale_data();
    void textsShowWholeAtScale();
    void controlsWithinReach_data();
    void controlsWithinReach();

private:
    // The low main window of one size, made at its first row and kept for the others.
    shell::MDIForm1 &lowMain(const QSize &inside);

    DemoDatabase m_demo;
    std::map<std::pair<int, int>, std::unique_ptr<shell::MDIForm1>> m_lowMains;
    DemoDatabase m_large;
    bool m_largeOpen = false;
};

namespace {

const QDate Today(2024, 6, 15);

using namespace demo;

void click(QWidget *w, const char *name) { control<QPushButton>(w, QString::fromUtf8(name))->click(); }
void tick(QWidget *w, const char *name) { control<plat::CheckBox>(w, QString::fromUtf8(name))->setValue(1); }
void choose(QWidget *w, const char *name) { control<plat::OptionButton>(w, QString::fromUtf8(name))->setValue(true); }
void type(QWidget *w, const char *name, const QString &text)
{
    control<QLineEdit>(w, QString::fromUtf8(name))->setText(text);
}
void date(QWidget *w, const char *name, const QDate &d)
{
    control<plat::DatePicker>(w, QString::fromUtf8(name))->setValue(d);
}
void tickAll(QWidget *w, const char *tree)
{
    auto *t = control<plat::CheckTree>(w, QString::fromUtf8(tree));
    for (int i = 1; i <= t->count(); ++i)
        t->node(i).setChecked(true);
}
// The combo item of an office, "code name".
void pickOffice(QWidget *w, const char *combo, const QString &code)
{
    auto *c = control<plat::ComboBox>(w, QString::fromUtf8(combo));
    for (int i = 0; i < c->listCount(); ++i) {
        if (c->list(i).startsWith(code + QLatin1Char(' ')))
            c->setListIndex(i);
    }
}

// The monthly report with office 21 chosen and the office grouping: the conditions the run reads.
void monthlyConditions(QWidget *w)
{
    auto *offices = control<plat::ListBox>(w, "Combo1");
    for (int i = 0; i < offices->listCount(); ++i) {
        if (offices->list(i).startsWith(QStringLiteral("21 ")))
            offices->setSelected(i, true);
    }
    tick(w, "Check6");
    choose(w, "Option1(0)");
}

// The unit card of a unit whose lease has charge standards.
void openUnitCard(QWidget *window)
{
    auto *w = static_cast<frm房源一览表 *>(window);
    pickOffice(w, "Combo1", QStringLiteral("21"));
    QVERIFY(waitfor::idle());
    auto *grid = control<plat::GridWidget>(w, "MSFlexGrid1");
    const int cols = grid->store().cols();
    for (size_t i = 0; i < w->unitCells().size(); ++i) {
        if (w->unitCells()[i].CustomerCode != QLatin1String("KH003"))
            continue;
        const int r = int(i) / cols;
        const int c = int(i) % cols;
        grid->setTopRow(std::max(grid->store().fixedRows(), std::min(r, grid->store().rows() - 1)));
        QVERIFY(waitfor::idle());
        const QRectF cell = plat::Twips::toPixels(grid->cellRectTwips(r, c));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center().toPoint() - grid->viewport()->pos());
        break;
    }
    QVERIFY(waitfor::idle());
    QTest::mouseClick(control<QWidget>(w, "Picture3"), Qt::LeftButton, {}, QPoint(2, 2));
}

// The trend windows' run: the months from–to ("yyyyMM") of one office.
void trendRun(QWidget *w, const QString &office, const QString &from, const QString &to)
{
    pickOffice(w, "Combo1", office);
    choose(w, "Option1(1)");
    type(w, "Text1", from);
    type(w, "Text3", to);
    click(w, "Command2");
}

// How many bars the axis of the window's chart takes: a gap of 200 twips and a bar of a pixel at least
// each.
int mostBars(QWidget *w)
{
    const auto *axis = control<collection_rate::ChartLine>(w, "Line1");
    return int((axis->x2() - axis->x1()) / (200 + plat::Twips::perPixel()));
}

// As many months up to June 2024 as the trend chart's axis takes, of one office.
void trendMostMonths(QWidget *w, const QString &office)
{
    const int n = mostBars(w);
    trendRun(
        w, office, Today.addMonths(1 - n).toString(QStringLiteral("yyyyMM")), Today.toString(QStringLiteral("yyyyMM")));
}

// The same-period windows' run: every office of the tree, the months fromMonth–toMonth of each year
// fromYear–toYear.
std::function<void(QWidget *)> periodRun(int fromYear, int toYear, int fromMonth, int toMonth)
{
    return [=](QWidget *w) {
        tickAll(w, "TreeView1");
        choose(w, "Option1(1)");
        type(w, "Text1", QString::number(fromYear));
        type(w, "Text3", QString::number(toYear));
        type(w, "txtMS", QString::number(fromMonth));
        type(w, "txtME", QString::number(toMonth));
        click(w, "Command2");
    };
}

// The same-period windows' run over every month of four years, 2021 to 2024, that the chart's axis
// takes: up to 48 bars.
void periodMostMonths(QWidget *w) { periodRun(2021, 2024, 1, std::min(12, mostBars(w) / 4))(w); }

// The payroll windows run alike: every department and item over the year so far.
void payrollRun(QWidget *w)
{
    tick(w, "Check1");
    tick(w, "Check2");
    date(w, "DTPicker1", QDate(2024, 1, 1));
    date(w, "DTPicker2", QDate(2024, 6, 1));
    click(w, "Command1");
}

struct Case
{
    Login login;
    std::function<void(QWidget *)> fill; // empty: as the window opens
};

// What each state of a window does after it opens. "opened" is the window as it opens.
const std::map<QString, Case> &cases()
{
    static const std::map<QString, Case> all = {
        { QStringLiteral("Frm小区收缴率/run"),
            { Residential,
                [](QWidget *w) {
                    tick(w, "Check2");
                    tick(w, "Check3");
                    tick(w, "Check4");
                    type(w, "Text1", QStringLiteral("2023"));
                    click(w, "Command2");
                } } },
        { QStringLiteral("Frm小区收缴率比较/run"),
            { Residential,
                [](QWidget *w) {
                    tickAll(w, "TreeView1");
                    choose(w, "Option1(1)");
                    type(w, "Text3", QStringLiteral("202305"));
                    click(w, "Command2");
                } } },
        { QStringLiteral("Frm商用物业收缴率横向比/run"),
            { Commercial,
                [](QWidget *w) {
                    tickAll(w, "TreeView2");
                    tickAll(w, "TreeView1");
                    choose(w, "Option1(0)");
                    type(w, "Text1", QStringLiteral("2023"));
                    click(w, "Command2");
                } } },
        // Offices 01–03, the first half of five years: 30 bars.
        { QStringLiteral("Frm小区收缴率同期比较/run"), { Residential, periodRun(2020, 2024, 1, 6) } },
        // As many months of four years as the run accepts.
        { QStringLiteral("Frm小区收缴率同期比较/most months"), { Residential, periodMostMonths } },
        { QStringLiteral("Frm小区旧欠收缴率比较/run"), { Residential, periodRun(2020, 2024, 1, 6) } },
        // Eighteen months of one office.
        { QStringLiteral("Frm小区纵向收缴率比较/run"),
            { Residential,
                [](QWidget *w) {
                    trendRun(w, QStringLiteral("01"), QStringLiteral("202301"), QStringLiteral("202406"));
                } } },
        { QStringLiteral("Frm小区纵向收缴率比较/most months"),
            { Residential, [](QWidget *w) { trendMostMonths(w, QStringLiteral("01")); } } },
        { QStringLiteral("Frm商用物业收缴率纵向比/most months"),
            { Commercial,
                [](QWidget *w) {
                    tick(w, "Check2");
                    trendMostMonths(w, QStringLiteral("21"));
                } } },
        { QStringLiteral("Frm商用物业收缴率纵向比/run"),
            { Commercial,
                [](QWidget *w) {
                    tick(w, "Check2");
                    trendRun(w, QStringLiteral("21"), QStringLiteral("202301"), QStringLiteral("202406"));
                } } },
        { QStringLiteral("frm房源一览表/run"), { Commercial, openUnitCard } },
        { QStringLiteral("frm合同管理/conditions"), { Contracts, [](QWidget *w) { click(w, "Command2"); } } },
        { QStringLiteral("frm合同管理/run"),
            { Contracts,
                [](QWidget *w) {
                    click(w, "Command2");
                    click(w, "Command1");
                } } },
        { QStringLiteral("Frm客户信息一览表/run"),
            { Commercial,
                [](QWidget *w) {
                    tick(w, "Check2");
                    click(w, "Command1");
                } } },
        { QStringLiteral("frm合同收付款统计/run"),
            { Contracts,
                [](QWidget *w) {
                    date(w, "DTPicker1", QDate(2024, 1, 1));
                    date(w, "DTPicker2", QDate(2024, 12, 31));
                    click(w, "Command1");
                } } },
        { QStringLiteral("frm员工档案/run"),
            { Personnel,
                [](QWidget *w) {
                    auto *tree = control<plat::CheckTree>(w, "TreeView1");
                    const plat::TreeNode node = tree->nodeByKey(QStringLiteral("$0401"));
                    node.setSelected(true);
                    emit tree->nodeClick(node);
                } } },
        { QStringLiteral("frm综合月报表B/conditions"),
            { Commercial,
                [](QWidget *w) {
                    monthlyConditions(w);
                    static_cast<frm综合月报表B *>(w)->Label2_Click();
                } } },
        { QStringLiteral("frm综合月报表B/run"),
            { Commercial,
                [](QWidget *w) {
                    monthlyConditions(w);
                    click(w, "Command1");
                } } },
        { QStringLiteral("frm人事统计信息/conditions"), { Personnel, [](QWidget *w) { click(w, "Command6"); } } },
        { QStringLiteral("frm人事统计信息/run"),
            { Personnel,
                [](QWidget *w) {
                    click(w, "Command2");
                    click(w, "Command1");
                } } },
        { QStringLiteral("frm工资汇总表/run"), { Commercial, payrollRun } },
        { QStringLiteral("frm工资明细统计/run"), { Commercial, payrollRun } },
        { QStringLiteral("frm工资项目按年月统计/run"), { Commercial, payrollRun } },
        { QStringLiteral("frm收款日报表/run"),
            { Commercial,
                [](QWidget *w) {
                    control<plat::ComboBox>(w, "Combo1")->setListIndex(0);
                    date(w, "DTPicker1", Today.addDays(-3));
                    tick(w, "Check2");
                    click(w, "Command1(0)");
                } } },
        { QStringLiteral("frm租金收缴情况/run"),
            { Commercial,
                [](QWidget *w) {
                    tick(w, "Check2");
                    tick(w, "Check3");
                    control<plat::ComboBox>(w, "Combo3")->setListIndex(2);
                    click(w, "Command5");
                } } },
    };
    return all;
}

Case caseOf(const QString &window, const QString &state)
{
    const auto it = cases().find(window + QLatin1Char('/') + state);
    if (it != cases().end())
        return it->second;
    // As it opens: the login of the window's run.
    const auto run = cases().find(window + QStringLiteral("/run"));
    return { run != cases().end() ? run->second.login : Commercial, {} };
}

const QSize DesignSize; // empty: the window's design size

// ---- the demo made at scale ----

// The pass on the large demo is its own CTest entry, which sets this; the plain run skips it.
bool atScaleAsked() { return qEnvironmentVariableIsSet("ORV_FIT_AT_SCALE"); }

// Offices S01 … of about 100 000 lease bills (sums of eight digits and more, some 19 000 receipts of
// S01, nearly a thousand listing lines, an office's month of 400 bills), and more than a thousand
// employees, paid every month.
demodb::DemoOptions largeDemo(const DemoDatabase &demo)
{
    demodb::DemoOptions o = demo.optionsFor(Today);
    o.out = demo.filePath(QStringLiteral("large.sqlite"));
    o.commercial = 1;
    o.staff = 1100;
    return o;
}

// The extra staff all work in one department, so that its roster holds the whole company. The number
// of posts moved.
int oneDepartment(const QString &department)
{
    return db::executeChanging(
        db::SqlText(QStringLiteral("Update 岗位信息new Set 职能部门代号 = ? Where 岗位代号 Like 'S%'"), { department }),
        QStringLiteral("fit"));
}

// The monthly report of one office and every item, by office, by room over every room or by parking
// owner over every garage.
enum class Grouping
{
    Office,
    Room,
    ParkingOwner
};
void largeMonthly(QWidget *w, const QString &office, Grouping grouping)
{
    auto *offices = control<plat::ListBox>(w, "Combo1");
    for (int i = 0; i < offices->listCount(); ++i) {
        if (offices->list(i).startsWith(office + QLatin1Char(' ')))
            offices->setSelected(i, true);
    }
    tick(w, "Check6");
    switch (grouping) {
    case Grouping::Office:
        choose(w, "Option1(0)");
        break;
    case Grouping::Room:
        choose(w, "Option1(3)");
        click(w, "Command5");
        tick(w, "Check8");
        click(w, "Command6(0)");
        break;
    case Grouping::ParkingOwner: {
        choose(w, "Option3(1)");
        choose(w, "Option4(2)");
        auto *garages = control<plat::ListBox>(w, "List3");
        for (int i = 0; i < garages->listCount(); ++i)
            garages->setSelected(i, true);
        break;
    }
    }
    click(w, "Command1");
}

// The bills of the office's 当月应收, listed: hundreds of bills and a sum of seven digits.
void largestFigureListed(QWidget *w)
{
    largeMonthly(w, QStringLiteral("S01"), Grouping::Office);
    auto *report = static_cast<frm综合月报表B *>(w);
    plat::GridStore &g = report->reportGrid();
    QVERIFY(g.rows() > g.fixedRows() + 1);
    g.setRow(g.fixedRows());
    g.setCol(2);
    report->MSFlexGrid1_Click();
    report->Command10_Click();
}

// What differs on the large demo from cases(): the runs that reach its estate, and the states only
// it gives. Every other window runs as cases() runs it.
const std::map<QString, Case> &largeCases()
{
    static const std::map<QString, Case> all = {
        { QStringLiteral("frm收款日报表/run"),
            { Commercial,
                [](QWidget *w) {
                    pickOffice(w, "Combo1", QStringLiteral("S01"));
                    date(w, "DTPicker1", QDate(2019, 1, 1));
                    date(w, "DTPicker2", Today);
                    tick(w, "Check2");
                    click(w, "Command1(0)");
                } } },
        { QStringLiteral("frm综合月报表B/run"),
            { Commercial, [](QWidget *w) { largeMonthly(w, QStringLiteral("S01"), Grouping::Room); } } },
        // The demo's own office: addresses and names of its rooms and parking owners.
        { QStringLiteral("frm综合月报表B/rooms"),
            { Commercial, [](QWidget *w) { largeMonthly(w, QStringLiteral("21"), Grouping::Room); } } },
        { QStringLiteral("frm综合月报表B/parking owners"),
            { Commercial, [](QWidget *w) { largeMonthly(w, QStringLiteral("21"), Grouping::ParkingOwner); } } },
        { QStringLiteral("frm综合月报表B/detail"), { Commercial, largestFigureListed } },
    };
    return all;
}

// Every grid of the window shows its last rows, then also its last columns.
void scrollToEnd(QWidget *w, bool lastColumn)
{
    for (plat::GridWidget *g : w->findChildren<plat::GridWidget *>()) {
        const plat::GridStore &s = g->store();
        if (s.rows() > s.fixedRows())
            g->setTopRow(s.rows() - 1);
        if (lastColumn && s.cols() > s.fixedCols())
            g->setLeftCol(s.cols() - 1);
    }
    QVERIFY(waitfor::idle());
}

} // namespace

// A chart caption painted on two lines or turned is measured as it is painted.
static std::optional<textfit::OwnPaint> chartCaptionPaint(const QWidget *w)
{
    using collection_rate::CaptionPaint;
    const auto *c = dynamic_cast<const collection_rate::ChartCaption *>(w);
    if (!c || c->paint() == CaptionPaint::Level)
        return std::nullopt;
    if (c->paint() == CaptionPaint::TwoLines)
        return textfit::OwnPaint { collection_rate::CaptionLines(c->text(), c->paint()),
            Qt::AlignHCenter | Qt::AlignTop, false };
    return textfit::OwnPaint { { c->text() }, Qt::AlignCenter, true };
}

void WindowFitTest::initTestCase()
{
    textfit::setOwnPaintReader(chartCaptionPaint);
    plat::Fonts::useFormFontThroughout();
    QVERIFY(m_demo.isValid());
    QVERIFY(m_demo.openForDay(Today));
    registerReportWindows();
}

void WindowFitTest::cleanupTestCase()
{
    m_lowMains.clear();
    DemoDatabase::close();
    shell::ReportRegistry::clear();
}

void WindowFitTest::everyWindowHasRows()
{
    // A window added to the menu gets its run here too.
    for (const shell::ReportEntry &e : shell::ReportRegistry::entries())
        QVERIFY2(cases().count(e.name + QStringLiteral("/run")), qPrintable(e.name));
}

void WindowFitTest::textsShowWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QSize>("size");
    for (const shell::ReportEntry &e : shell::ReportRegistry::entries()) {
        const QString &name = e.name;
        // As it opens, then every state the table gives the window (conditions shown, a run, the
        // largest run).
        QStringList states { QStringLiteral("opened") };
        const QString prefix = name + QLatin1Char('/');
        for (const auto &[key, c] : cases()) {
            if (key.startsWith(prefix))
                states << key.mid(prefix.size());
        }
        for (const QString &state : states) {
            QTest::addRow("%s %s design", qPrintable(name), qPrintable(state)) << name << state << DesignSize;
            QTest::addRow("%s %s 1024x768", qPrintable(name), qPrintable(state)) << name << state << QSize(1024, 768);
        }
    }
    // The roster's top row in a narrow main window.
    QTest::addRow("frm员工档案 run 800x600")
        << QStringLiteral("frm员工档案") << QStringLiteral("run") << QSize(800, 600);
    // The payroll windows stretch over a large main window: their buttons stay whole at the foot.
    for (const char *payroll : { "frm工资汇总表", "frm工资明细统计", "frm工资项目按年月统计" }) {
        for (const char *state : { "opened", "run" })
            QTest::addRow("%s %s 1920x1080", payroll, state)
                << QString::fromUtf8(payroll) << QString::fromUtf8(state) << QSize(1920, 1080);
    }
}

void WindowFitTest::textsShowWhole()
{
    QFETCH(QString, window);
    QFETCH(QString, state);
    QFETCH(QSize, size);
    const shell::ReportEntry *entry = shell::ReportRegistry::find(window);
    QVERIFY(entry);
    const Case c = caseOf(window, state);
    logIn(c.login);
    // The login's post is granted the window, as the menu grants it.
    bool granted = false;
    for (const shell::PermissionRow &row :
        shell::readPermissionRows(db::CurrentLogin().PostCode, plat::AppInfo::exeName()))
        granted = granted || (row.formName == window && row.allowed);
    QVERIFY2(granted, qPrintable(db::CurrentLogin().UserId + QStringLiteral(" may not open ") + window));
    plat::MsgBoxRecorder boxes;

    plat::MdiMainWindow main;
    std::unique_ptr<plat::ReportWindow> made = entry->factory();
    plat::ReportWindow *w = made.release();
    const QSize design = w->size();
    main.resize(size.isEmpty() ? main.sizeHolding(design) : size);
    main.show();
    main.addChild(w);
    QVERIFY(waitfor::idle());
    if (c.fill)
        c.fill(w);
    QVERIFY(waitfor::idle());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));

    const QString shots = qEnvironmentVariable("ORV_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        main.grab().save(QDir(shots).filePath(
            QStringLiteral("fit-%1-%2-%3.png")
                .arg(window, state, size.isEmpty() ? QStringLiteral("design") : QString::number(size.width()))));

    const QWidget *port = main.mdiArea()->viewport();
    const QRect view(w->mapFrom(port, QPoint(0, 0)), port->size());
    const QStringList cut = textfit::cutTexts(w, view);
    for (const QString &line : cut)
        qInfo().noquote() << line;
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 texts cut, first: %2").arg(cut.size()).arg(cut.value(0))));
    main.closeAllChildren();
}

void WindowFitTest::textsShowWholeAtScale_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QSize>("size");
    if (!atScaleAsked()) {
        QTest::newRow("skipped") << QString() << QString() << QSize();
        return;
    }
    for (const shell::ReportEntry &e : shell::ReportRegistry::entries()) {
        QStringList states { QStringLiteral("run") };
        const QString prefix = e.name + QLatin1Char('/');
        for (const auto &[key, c] : largeCases()) {
            if (key.startsWith(prefix) && !states.contains(key.mid(prefix.size())))
                states << key.mid(prefix.size());
        }
        for (const QString &state : states) {
            QTest::addRow("%s %s design", qPrintable(e.name), qPrintable(state)) << e.name << state << DesignSize;
            QTest::addRow("%s %s 1024x768", qPrintable(e.name), qPrintable(state))
                << e.name << state << QSize(1024, 768);
        }
    }
}

// Every window after its run on the large demo, as filled, scrolled to its last row and then to its last
// column: the long lists, their row numbers and sums, and the long names read whole.
void WindowFitTest::textsShowWholeAtScale()
{
    if (!atScaleAsked())
        QSKIP("the demo made at scale is the tst_window_fit_at_scale entry's (ORV_FIT_AT_SCALE)");
    QFETCH(QString, window);
    QFETCH(QString, state);
    QFETCH(QSize, size);
    if (!m_largeOpen) {
        DemoDatabase::close();
        QVERIFY(m_large.isValid());
        QVERIFY(m_large.openDated(largeDemo(m_large)));
        QVERIFY(oneDepartment(QStringLiteral("0401")) > 1000);
        m_largeOpen = true;
    }
    const shell::ReportEntry *entry = shell::ReportRegistry::find(window);
    QVERIFY(entry);
    const auto large = largeCases().find(window + QLatin1Char('/') + state);
    const Case c = large != largeCases().end() ? large->second : caseOf(window, state);
    QVERIFY(c.fill);
    logIn(c.login);
    plat::MsgBoxRecorder boxes;

    plat::MdiMainWindow main;
    plat::ReportWindow *w = entry->factory().release();
    main.resize(size.isEmpty() ? main.sizeHolding(w->size()) : size);
    main.show();
    main.addChild(w);
    QVERIFY(waitfor::idle());
    c.fill(w);
    QVERIFY(waitfor::idle());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));

    const QWidget *port = main.mdiArea()->viewport();
    const QRect view(w->mapFrom(port, QPoint(0, 0)), port->size());
    QStringList cut = textfit::cutTexts(w, view);
    const QString shots = qEnvironmentVariable("ORV_SCREENSHOT_DIR");
    for (const bool lastColumn : { false, true }) {
        scrollToEnd(w, lastColumn);
        if (!shots.isEmpty())
            main.grab().save(QDir(shots).filePath(QStringLiteral("fit-large-%1-%2-%3-%4.png")
                    .arg(window, state, size.isEmpty() ? QStringLiteral("design") : QString::number(size.width()),
                        lastColumn ? QStringLiteral("corner") : QStringLiteral("end"))));
        for (const QString &line : textfit::cutTexts(w, view)) {
            if (!cut.contains(line))
                cut << line;
        }
    }
    for (const QString &line : cut)
        qInfo().noquote() << line;
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 texts cut, first: %2").arg(cut.size()).arg(cut.value(0))));
    main.closeAllChildren();
}

// The inside of a maximised main window on an 800 × 600 and on a 1024 × 600 screen under a window
// manager: the banner and the menu bar take its top.
static const QSize LowNarrow(800, 575);
static const QSize LowWide(1024, 575);

void WindowFitTest::controlsWithinReach_data()
{
    QTest::addColumn<QString>("window"); // "about": the About box
    QTest::addColumn<QString>("state");
    QTest::addColumn<QSize>("size");
    QStringList windows;
    for (const shell::ReportEntry &e : shell::ReportRegistry::entries())
        windows << e.name;
    windows << QStringLiteral("about");
    for (const QSize &size : { LowNarrow, LowWide }) {
        for (const QString &window : std::as_const(windows)) {
            // As it opens and in each state the table gives it (conditions shown, a run; not the
            // largest runs), each also maximised.
            QStringList states { QStringLiteral("opened") };
            for (const auto &[key, c] : cases()) {
                if (key.startsWith(window + QLatin1Char('/')) && !key.contains(QLatin1Char(' ')))
                    states << key.section(QLatin1Char('/'), 1);
            }
            for (const QString &state : std::as_const(states)) {
                for (const QString &shown : { state, state + QStringLiteral(" maximised") })
                    QTest::addRow("%s %s %dx%d", qPrintable(window), qPrintable(shown), size.width(), size.height())
                        << window << shown << size;
            }
        }
        // Opened in a larger main window, the About box opened over it, then the main window made low
        // and the front window restored: the window behind, not active.
        for (const char *behind : { "frm综合月报表B", "frm工资项目按年月统计" })
            QTest::addRow("%s behind about %dx%d", behind, size.width(), size.height())
                << QString::fromUtf8(behind) << QStringLiteral("behind about") << size;
    }
}

shell::MDIForm1 &WindowFitTest::lowMain(const QSize &inside)
{
    std::unique_ptr<shell::MDIForm1> &main = m_lowMains[{ inside.width(), inside.height() }];
    if (!main) {
        main = std::make_unique<shell::MDIForm1>();
        main->show();
    }
    main->setGeometry(QRect(QPoint(0, 0), inside));
    return *main;
}

void WindowFitTest::controlsWithinReach()
{
    QFETCH(QString, window);
    QFETCH(QString, state);
    QFETCH(QSize, size);
    const bool about = window == QLatin1String("about");
    const bool behind = state == QLatin1String("behind about");
    const Case c = about ? Case { Commercial, {} } : caseOf(window, state.section(QLatin1Char(' '), 0, 0));
    logIn(c.login);
    plat::MsgBoxRecorder boxes;

    shell::MDIForm1 &main = lowMain(size);
    QVERIFY(waitfor::idle());
    if (behind) {
        main.resize(1024, 768);
        QVERIFY(waitfor::idle());
    }
    // The next row starts with no child open, also after a failing one.
    const std::unique_ptr<shell::MDIForm1, void (*)(shell::MDIForm1 *)> closing(
        &main, [](shell::MDIForm1 *m) { m->closeAllChildren(); });
    QMdiArea *area = main.mdiArea();
    plat::ReportWindow *w = openChild(main, window);
    QVERIFY(w);
    QVERIFY(waitfor::idle());
    QList<const QWidget *> hidden;
    for (const QWidget *panel : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (panel->isHidden())
            hidden << panel;
    }
    if (c.fill)
        c.fill(w);
    QVERIFY(waitfor::idle());
    // A panel the conditions state shows over the window covers what lies under it while it shows, as
    // a box would: the texts it covers are not cut.
    QStringList shownOver;
    for (const QWidget *panel : std::as_const(hidden)) {
        if (panel->isVisible())
            shownOver << QStringLiteral(": covered by ") + panel->objectName();
    }
    QMdiSubWindow *sub = w->subWindow();
    if (state.endsWith(QLatin1String("maximised")))
        sub->showMaximized();
    if (behind) {
        main.关于软件_Click();
        QVERIFY(waitfor::idle());
        main.resize(size);
        QVERIFY(waitfor::idle());
        if (main.activeChild()->subWindow()->isMaximized())
            main.activeChild()->subWindow()->showNormal();
    }
    QVERIFY(waitfor::idle());
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));

    const QString shots = qEnvironmentVariable("ORV_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        main.grab().save(QDir(shots).filePath(
            QStringLiteral("reach-%1-%2-%3.png").arg(window, state).arg(size.width())));

    const QWidget *port = area->viewport();
    QStringList wrong;
    // Behind another window it shows whole: scrolling the client area to it is no way to work it.
    if (behind && !port->rect().contains(sub->geometry()))
        wrong << QStringLiteral("the window behind reaches past the client area: %1 in %2 x %3")
                     .arg(rectText(sub->geometry()))
                     .arg(port->width())
                     .arg(port->height());
    wrong += textfit::outOfReach(w);
    for (const QString &cut : textfit::cutTexts(w, QRect(w->mapFrom(port, QPoint(0, 0)), port->size()))) {
        if (std::none_of(shownOver.begin(), shownOver.end(), [&](const QString &end) { return cut.endsWith(end); }))
            wrong << cut;
    }
    for (const QString &line : std::as_const(wrong))
        qInfo().noquote() << line;
    const QString where = QStringLiteral("%1 x %2, client area %3 x %4%5")
                              .arg(main.width())
                              .arg(main.height())
                              .arg(port->width())
                              .arg(port->height())
                              .arg(sub->isMaximized() ? QStringLiteral(", maximised") : QString());
    QVERIFY2(wrong.isEmpty(),
        qPrintable(QStringLiteral("%1: %2 wrong, first: %3").arg(where).arg(wrong.size()).arg(wrong.value(0))));
}

QTEST_MAIN(WindowFitTest)
#include "tst_window_fit.moc"
