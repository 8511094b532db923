/*
 * Counts the receipt or payment plan instalments of one department's contracts for a date range,
 * with one grid per plan kind on two tabs. `Form_Load` sets both dates to today. The first
 * `Form_Activate` builds the department tree once and selects the login's own department; every
 * activation maximizes the window. 统计 runs the current tab's kind. The department comes from the
 * login unless the login holds the special permission row, in which case it comes from the
 * selected tree node. The grid is filled, merged and fitted, and the date range of that run is
 * recorded per kind. `Form_Resize` lays the controls out to the window, and the Excel export
 * titles the current grid with its recorded range.
 */
#include "reports/contracts/frm合同收付款统计.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/tree/ImageList.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/core/PlatformError.h"
#include "platform/ui/StatusPanels.h"
#include "platform/core/Twips.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/core/VbFormat.h"
#include "platform/ui/WindowBuilding.h"
#include "services/GridServices.h"
#include "services/OfferColumnsToExcel.h"
#include "services/SpecialPermission.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using contracts::PlanKind;
using plat::TwipsPlacer;
using plat::named;
using plat::place;

namespace {

// All sizes are in twips: the left column is 3615 wide, the bottom-left panel 1620 high, and the
// status bar takes the last 300.
constexpr double DesignWidth = 15360;
constexpr double DesignHeight = 9600;
constexpr double LeftWidth = 3615;
constexpr double TextHeight = 360;
constexpr double PanelHeight = 1620;
constexpr double GridLeft = 30;
constexpr double GridTop = 360;

} // namespace

frm合同收付款统计::frm合同收付款统计(QWidget *parent)
    : plat::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frm合同收付款统计"));
    setWindowTitle(QStringLiteral("合同收付款统计"));
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));

    departmentLabel = new QLabel(QStringLiteral("部门"), this);
    place(departmentLabel, 60, 60, 480, 270);
    Text1 = named(new QLineEdit(this), QStringLiteral("Text1"));
    // The box fills the left column after its caption: 3615 − 540 = 3075 twips.
    place(Text1, 540, 0, LeftWidth - 540, TextHeight);
    TreeView1 = named(new plat::CheckTree(this), QStringLiteral("TreeView1"));
    plat::ImageList ImageList1;
    ImageList1.add(style()->standardIcon(QStyle::SP_DirIcon));
    TreeView1->setImageList(ImageList1);
    // The tree height is 9600 − 360 − 1620 − 300 = 7320 twips, ending where the panel begins.
    place(TreeView1, 0, TextHeight, LeftWidth, DesignHeight - TextHeight - PanelHeight - 300);

    Picture1 = named(new QFrame(this), QStringLiteral("Picture1"));
    // The panel top is 9600 − 1620 − 300 = 7680 twips, just above the status bar.
    place(Picture1, 0, DesignHeight - PanelHeight - 300, LeftWidth, PanelHeight);
    place(new QLabel(QStringLiteral("统计日期"), Picture1), 60, 150, 900, 270);
    DTPicker1 = named(new plat::DatePicker(Picture1), QStringLiteral("DTPicker1"));
    place(DTPicker1, 960, 90, 2520, 330);
    place(new QLabel(QStringLiteral("至"), Picture1), 660, 570, 300, 270);
    DTPicker2 = named(new plat::DatePicker(Picture1), QStringLiteral("DTPicker2"));
    place(DTPicker2, 960, 510, 2520, 330);
    Command1 = named(new QPushButton(QStringLiteral("统计"), Picture1), QStringLiteral("Command1"));
    place(Command1, 60, 1020, 1080, 420);
    Command2 = named(new QPushButton(QStringLiteral("输出EXCEL"), Picture1), QStringLiteral("Command2"));
    place(Command2, 1200, 1020, 1200, 420);
    Command3 = named(new QPushButton(QStringLiteral("退出"), Picture1), QStringLiteral("Command3"));
    place(Command3, 2460, 1020, 1080, 420);

    SSTab1 = named(new plat::TabStrip(this), QStringLiteral("SSTab1"));
    place(SSTab1, LeftWidth, 0, DesignWidth - LeftWidth, DesignHeight - 300);
    // Adds one tab with its grid and sets up that grid for the given plan kind. The grid gets no
    // position here; `Form_Resize` places it.
    auto addTab = [this](PlanKind kind, const QString &name, const QString &caption) {
        auto *page = new QWidget;
        SSTab1->addTab(page, caption);
        auto *grid = named(new plat::GridWidget(page), name);
        plat::GridStore &g = grid->store();
        g.setFont(font());
        contracts::setUpPlanStatisticsGrid(g, kind, plat::FontMeasurer(font()));
        return grid;
    };
    // Receipts is tab 0 and payments tab 1; `currentKind` relies on this order.
    MSFlexGrid1 = addTab(PlanKind::Receipts, QStringLiteral("MSFlexGrid1"), QStringLiteral("  合同收款统计  "));
    MSFlexGrid2 = addTab(PlanKind::Payments, QStringLiteral("MSFlexGrid2"), QStringLiteral("  合同付款统计  "));

    StatusBar1 = named(new plat::StatusPanels(this), QStringLiteral("StatusBar1"));
    // A single text panel.
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 0, true);
    place(StatusBar1, 0, DesignHeight - 300, DesignWidth, 300);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { CloseForm(); });
    // The tab control's pages are laid out when it is resized: the grids follow.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { Form_Resize(); });

    setClientSizeTwips(DesignWidth, DesignHeight);
}

frm合同收付款统计::~frm合同收付款统计() = default;

void frm合同收付款统计::Form_Load()
{
    // Both pickers start at today, so the first run covers one day unless the user changes them.
    DTPicker1->setValue(plat::Clock::today());
    DTPicker2->setValue(plat::Clock::today());
    TreeLoaded = false;
}

void frm合同收付款统计::Form_Activate()
{
    // The window is maximized on every activation; the tree is built only on the first.
    maximize();
    if (TreeLoaded)
        return;
    // Set before the build, so a failing build is not retried; the search below still walks
    // whatever nodes exist.
    TreeLoaded = true;
    try {
        m_departments.BuildDepartmentTree(*TreeView1);
    } catch (const plat::PlatformError &e) {
        plat::MsgBox::show(QString::number(e.number()) + QLatin1Char(' ') + e.description(), plat::mb::Information,
            plat::AppInfo::exeName());
    }
    // Tree keys are '$' followed by the department code, so code 0102 is looked for as "$0102".
    // Nodes are walked from index 1 through `count()`.
    const QString ownKey = QLatin1Char('$') + db::CurrentLogin().DepartmentCode;
    for (int i = 1; i <= TreeView1->count(); ++i) {
        const plat::TreeNode node = TreeView1->node(i);
        if (node.key() == ownKey) {
            node.setSelected(true);
            Text1->setText(node.text());
            break;
        }
    }
}

void frm合同收付款统计::Form_Resize()
{
    // `scaleWidth` and `scaleHeight` give the client area in twips.
    const double inner = scaleWidth();
    const double height = scaleHeight();
    const double status = TwipsPlacer::height(StatusBar1);
    TwipsPlacer::setWidth(StatusBar1, inner);
    TwipsPlacer::setTop(StatusBar1, height - status);

    // Each assignment on its own: one a window too small refuses leaves the others.
    TwipsPlacer::setHeight(TreeView1, height - TwipsPlacer::height(Text1) - TwipsPlacer::height(Picture1) - status);
    // The panel sits directly under the tree at its new height.
    TwipsPlacer::setTop(Picture1, TwipsPlacer::top(TreeView1) + TwipsPlacer::height(TreeView1));
    TwipsPlacer::setHeight(SSTab1, height - status);
    // The tab control takes the whole width to the right of the tree.
    TwipsPlacer::setWidth(SSTab1, inner - TwipsPlacer::width(TreeView1));

    // The grids lie 30 twips from the tab control's left and 360 from its top, inside their pages.
    const double tab = TwipsPlacer::height(SSTab1);
    const double tabWidth = TwipsPlacer::width(SSTab1);
    for (plat::GridWidget *grid : { MSFlexGrid1, MSFlexGrid2 }) {
        QWidget *page = grid->parentWidget();
        // Each page's offset inside the tab control is subtracted, so the grid lands 30 and 360
        // twips from the tab control's edge. If a page starts 330 twips below the tab control's
        // top, the grid's top inside that page is 360 − 330 = 30.
        const QPoint pageAt = page->mapTo(SSTab1, QPoint(0, 0));
        TwipsPlacer::setLeft(grid, GridLeft - plat::Twips::fromPixels(pageAt.x()));
        TwipsPlacer::setTop(grid, GridTop - plat::Twips::fromPixels(pageAt.y()));
        // The grids keep margins of 400 twips in height and 50 in width inside the tab control.
        TwipsPlacer::setHeight(grid, tab - 400);
        TwipsPlacer::setWidth(grid, tabWidth - 50);
    }
}

PlanKind frm合同收付款统计::currentKind() const
{
    // Any tab other than index 1 counts as receipts.
    return SSTab1->currentIndex() == 1 ? PlanKind::Payments : PlanKind::Receipts;
}

plat::GridWidget *frm合同收付款统计::gridOf(PlanKind kind) const
{
    return kind == PlanKind::Payments ? MSFlexGrid2 : MSFlexGrid1;
}

void frm合同收付款统计::Command1_Click() { runStatistics(currentKind()); }

void frm合同收付款统计::runStatistics(PlanKind kind)
{
    plat::GridStore &grid = gridOf(kind)->store();
    try {
        const db::LoginRecord &login = db::CurrentLogin();
        // The login's own department is used unless the permission check below overrides it.
        QString department = login.DepartmentCode;
        {
            db::Query permission(
                specialPermissionQuery(QStringLiteral("合同管理"), login.DepartmentCode, &login.PostCode),
                QStringLiteral("读取专项权限"));
            // A row from the permission query lets the login choose the department; then a node
            // must be selected, or the run stops with a prompt.
            if (permission.next()) {
                const plat::TreeNode node = TreeView1->selectedNode();
                if (!node) {
                    plat::MsgBox::show(QStringLiteral("请选择部门"), plat::mb::OkOnly, QStringLiteral("提示"));
                    return;
                }
                // The code is cut from the node's text.
                department = plat::vb::codeOf(node.text());
            }
        }
        // The dates are read once, so the statement and the recorded range describe the same run.
        const DateRange started { DTPicker1->value(), DTPicker2->value() };
        const db::SqlText statement = contracts::planStatisticsStatement(
            kind, department, started.from, started.to, db::DbConnection().dialect());
        {
            plat::FillGuard held(grid);
            contracts::FillPlanStatistics(grid, kind, statement);
        }
        // Recorded only after a fill that did not throw, so a failed run keeps the earlier range
        // for the export.
        m_runDates[size_t(kind)].record(started);
        // Merging is switched on for columns 1 and 2 only after the fill, and the columns are then
        // fitted to the filled text.
        grid.setMergeCells(3);
        grid.setMergeCol(1, true);
        grid.setMergeCol(2, true);
        AutoFitGridColumns(grid, *this);
    } catch (const plat::PlatformError &e) {
        // Errors only show a message; the grid keeps whatever the fill left in it.
        plat::MsgBox::show(QString::number(e.number()) + QLatin1Char(' ') + e.description(), plat::mb::OkOnly);
    } catch (const std::exception &e) {
        plat::MsgBox::show(QString::fromLocal8Bit(e.what()), plat::mb::OkOnly);
    }
}

void frm合同收付款统计::Command2_Click()
{
    const PlanKind kind = currentKind();
    const QString title = contracts::planStatisticsTitle(kind);
    // The subtitle dates come from the range recorded for this kind; the pickers' present values
    // are passed along with it.
    const DateRange dates = m_runDates[size_t(kind)].named({ DTPicker1->value(), DTPicker2->value() });
    OfferColumnsToExcel(gridOf(kind)->store(), title, title, contracts::planStatisticsSubtitle(dates.from, dates.to));
}
