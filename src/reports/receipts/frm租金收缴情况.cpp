/*
 * Builds and runs the receivables write-off window. The constructor lays out the building tree,
 * the charge item tree, the year and period fields and three buttons in a panel that scrolls when
 * the window is too low, beside the title, the grid and a progress bar. Form_Resize docks the
 * panel column and then fits the report area to it. Command5 reads every condition once, then
 * calls runWriteOff inside a RunGuard. The run's hooks record the conditions, collapse the grid
 * during the contract pass, pace the progress bar and message loop, and restore the grid. Closing
 * during a run is held back until the run has returned.
 */
#include "reports/receipts/frm租金收缴情况.h"

#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/CheckBox.h"
#include "platform/core/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/PacedProgress.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/core/PlatformError.h"
#include "platform/ui/PointerGuard.h"
#include "platform/ui/RunGuard.h"
#include "platform/ui/ScrollingPanel.h"
#include "platform/ui/StatusPanels.h"
#include "platform/core/Twips.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/core/VbFormat.h"
#include "reports/receipts/ClickLabel.h"
#include "reports/receipts/WindowParts.h"
#include "reports/receipts/WriteOff.h"
#include "services/ChargeItemTree.h"
#include "services/OfferColumnsToExcel.h"
#include "services/OfficeBuildingTree.h"
#include "services/ToggleConditionPanel.h"
#include "services/TreeSelection.h"
#include "services/YearBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

using plat::TwipsPlacer;
using namespace receipts::parts;

namespace {

constexpr double DesignWidth = 12000;
constexpr double DesignHeight = 9000;
constexpr double StripWidth = 285; // Picture4
// The panel width sets Picture1's width and the title's first left edge: 285 + 3375 = 3660.
constexpr double PanelWidth = 3375; // Picture1
constexpr double TreeLeft = 45;
constexpr double AreaTreeTop = 330;
constexpr double AreaTreeHeight = 4755;
// The charge tree starts at 330 + 4755 + 330 = 5415 twips, under the building tree and its caption
// row.
constexpr double ChargeTreeTop = AreaTreeTop + AreaTreeHeight + 330;
constexpr double TitleHeight = 420;
constexpr double ProgressHeight = 255;
// The charge tree gives up height to the year, period and buttons down to this many rows.
constexpr int LeastItemRows = 3;

// Every button is 900 by 375 twips. At lefts 60, 1110 and 2160, this leaves 150 twips between
// buttons.
QPushButton *button(QWidget *parent, const QString &name, const QString &text, double left, double top)
{
    auto *b = named(new QPushButton(text, parent), name);
    TwipsPlacer::setGeometryTwips(b, left, top, 900, 375);
    return b;
}

} // namespace

frm租金收缴情况::frm租金收缴情况(QWidget *parent)
    : plat::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frm租金收缴情况"));
    setWindowTitle(QStringLiteral("应收帐销帐情况"));
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));

    const HideStrip strip = buildHideStrip(this, StripWidth);
    Picture4 = strip.Picture4;
    Shape1 = strip.Shape1;
    Label6 = strip.Label6;

    Picture1 = named(new QWidget(this), QStringLiteral("Picture1"));
    // One image list serves both trees, which is why each image's comment lists two node kinds.
    plat::ImageList ImageList1;
    ImageList1.add(QApplication::style()->standardIcon(QStyle::SP_FileIcon)); // 1: building, charge item
    ImageList1.add(QApplication::style()->standardIcon(QStyle::SP_DirIcon)); // 2: office, charge category
    Label3 = caption(Picture1, QStringLiteral("Label3"), QStringLiteral("区域"), TreeLeft + 60, 60, 900);
    Check2 = named(new plat::CheckBox(QStringLiteral("全选"), Picture1), QStringLiteral("Check2"));
    TwipsPlacer::setGeometryTwips(Check2, 2430, 30, 855, 270);
    TreeView2 = named(new plat::CheckTree(Picture1), QStringLiteral("TreeView2"));
    TreeView2->setCheckBoxes(true);
    TreeView2->setImageList(ImageList1);
    TwipsPlacer::setGeometryTwips(TreeView2, TreeLeft, AreaTreeTop, 3285, AreaTreeHeight);
    Label5 = caption(Picture1, QStringLiteral("Label5"), QStringLiteral("收费项目"), TreeLeft + 60,
        AreaTreeTop + AreaTreeHeight + 45, 900);
    Check3 = named(new plat::CheckBox(QStringLiteral("全选"), Picture1), QStringLiteral("Check3"));
    TwipsPlacer::setGeometryTwips(Check3, 2430, AreaTreeTop + AreaTreeHeight + 15, 855, 270);
    TreeView1 = named(new plat::CheckTree(Picture1), QStringLiteral("TreeView1"));
    TreeView1->setCheckBoxes(true);
    TreeView1->setImageList(ImageList1);
    TwipsPlacer::setGeometryTwips(TreeView1, TreeLeft, ChargeTreeTop, 3285, 1500);

    Picture3 = named(new QWidget(Picture1), QStringLiteral("Picture3"));
    TwipsPlacer::setGeometryTwips(Picture3, TreeLeft, ChargeTreeTop + 1500, 3225, 1575);
    Label1_0 = caption(Picture3, QStringLiteral("Label1(0)"), QStringLiteral("年 份"), 60, 165, 600);
    Text1 = named(new QLineEdit(Picture3), QStringLiteral("Text1"));
    // The year field takes at most six characters. CheckYearBox judges the text before any run.
    Text1->setMaxLength(6);
    TwipsPlacer::setGeometryTwips(Text1, 720, 105, 2400, 330);
    Label1_1 = caption(Picture3, QStringLiteral("Label1(1)"), QStringLiteral("条 件"), 60, 585, 600);
    Combo3 = named(new plat::ComboBox(Picture3), QStringLiteral("Combo3"));
    // The period names come from writeOffPeriodNames, so a box position is the period index that
    // WriteOffConditions.period carries.
    Combo3->addItems(receipts::writeOffPeriodNames());
    TwipsPlacer::setGeometryTwips(Combo3, 720, 525, 2400, 300);
    Command5 = button(Picture3, QStringLiteral("Command5"), QStringLiteral("统计"), 60, 1050);
    Command1 = button(Picture3, QStringLiteral("Command1"), QStringLiteral("输出"), 1110, 1050);
    Command4 = button(Picture3, QStringLiteral("Command4"), QStringLiteral("退出"), 2160, 1050);
    // A window too low for the panel scrolls it rather than losing the year, period and buttons.
    m_panelView = new plat::ScrollingPanel(Picture1);

    Label2 = titleLabel(this, QStringLiteral("Label2"), QStringLiteral("应收帐款销帐情况表"));
    TwipsPlacer::setGeometryTwips(
        Label2, StripWidth + PanelWidth, 10, DesignWidth - StripWidth - PanelWidth, TitleHeight);
    Grid1 = named(new plat::GridWidget(this), QStringLiteral("Grid1"));
    // Only the three leading columns are set here. runWriteOff writes the period's header when it
    // runs.
    setUpReportGrid(*Grid1, font(), QStringLiteral("<序  |<合同编号                 |<客户名称/座落            |"), 0);
    ProgressBar1 = named(new QProgressBar(this), QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // This is only a starting place; placeReportArea moves the bar under the grid.
    TwipsPlacer::setGeometryTwips(ProgressBar1, StripWidth + PanelWidth, 8000, 8000, ProgressHeight);

    StatusBar1 = named(new plat::StatusPanels(this), QStringLiteral("StatusBar1"));
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QStringLiteral("统计："), 900);
    for (int i = 0; i < 4; ++i)
        StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 900);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 0, true);
    StatusBar1->addPanel(plat::StatusPanels::Kind::CapsLock, QString(), 700);
    StatusBar1->addPanel(plat::StatusPanels::Kind::NumLock, QString(), 700);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Insert, QString(), 700);

    connect(Label6, &receipts::ClickLabel::clicked, this, [this] { guarded([this] { Label6_Click(); }); });
    connect(Check2, &plat::CheckBox::vbClick, this, [this] { guarded([this] { Check2_Click(); }); });
    connect(Check3, &plat::CheckBox::vbClick, this, [this] { guarded([this] { Check3_Click(); }); });
    connect(TreeView2, &plat::CheckTree::nodeCheck, this,
        [this](const plat::TreeNode &node) { guarded([this, node] { TreeView2_NodeCheck(node); }); });
    connect(TreeView1, &plat::CheckTree::nodeCheck, this,
        [this](const plat::TreeNode &node) { guarded([this, node] { TreeView1_NodeCheck(node); }); });
    connect(Command5, &QPushButton::clicked, this, [this] { guarded([this] { Command5_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { guarded([this] { Command1_Click(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { guarded([this] { Command4_Click(); }); });

    setClientSizeTwips(DesignWidth, DesignHeight);
}

frm租金收缴情况::~frm租金收缴情况() = default;

void frm租金收缴情况::Form_Load()
{
    // The year starts as today's year, formatted with the VB pattern "YYYY".
    Text1->setText(plat::vb::formatDate(plat::Clock::today(), QStringLiteral("YYYY")));
    // Position 0 is 上半年.
    Combo3->setListIndex(0);
    // One trap for the trees: a failing step skips the rest and keeps what was filled.
    try {
        LoadOfficeBuildingTree(*TreeView2);
        LoadChargeItemTree(*TreeView1);
    } catch (const plat::PlatformError &e) {
        plat::MsgBox::show(
            QStringLiteral("出现一个错误：(") + QString::number(e.number()) + QStringLiteral(")") + e.description(),
            plat::mb::OkOnly, plat::AppInfo::exeName());
        // The status bar is left noting that the trees may be incomplete.
        StatusBar1->setPanelText(1, QStringLiteral("存在错误！"));
    }
}

void frm租金收缴情况::Form_Activate() { maximize(); }

// When no run is going on, nothing is set and the close goes ahead.
void frm租金收缴情况::Form_Unload(bool &Cancel)
{
    if (m_running) {
        // The run stops after its current contract and then closes the window.
        closeAfterRun(Cancel);
    }
}

double frm租金收缴情况::statusHeight() const { return plat::Twips::fromPixels(StatusBar1->sizeHint().height()); }

// The column is read from the scrolling view that wraps Picture1, not from Picture1 itself.
double frm租金收缴情况::panelColumn() const { return TwipsPlacer::width(m_panelView); }

void frm租金收缴情况::placeConditionPanel()
{
    step([&] {
        // The charge tree keeps a few whole rows; a window too low for them scrolls the panel.
        const double column = scaleHeight() - statusHeight() - 200;
        const double below = TwipsPlacer::height(Picture3) + 200;
        const double items = std::max(column - TwipsPlacer::top(TreeView1) - below,
            plat::ScrollingPanel::rowsHeight(*TreeView1, LeastItemRows));
        TwipsPlacer::setWidth(Picture1, PanelWidth);
        // The view is docked right of the strip, from the top down the column's height, with the
        // content height worked out above.
        m_panelView->dockColumn(TwipsPlacer::left(Picture4) + TwipsPlacer::width(Picture4), 0, column,
            TwipsPlacer::top(TreeView1) + items + below);
    });
    // This runs after docking, so the tree and Picture3 follow Picture1's new height.
    Picture1_Resize();
}

void frm租金收缴情况::placeReportArea()
{
    const double sb = statusHeight();
    const double strip = TwipsPlacer::width(Picture4);
    const double panel = panelColumn();
    const bool shown = !Picture1->isHidden();
    // With the panel shown and the view at 285 with a width of 3375, the report starts at 3660 and
    // is scaleWidth - 3660 wide. With it hidden, the report starts at the strip's right edge.
    const double x = shown ? TwipsPlacer::left(m_panelView) + panel : TwipsPlacer::left(Picture4) + strip;
    const double w = shown ? scaleWidth() - panel - strip : scaleWidth() - strip;
    step([&] {
        TwipsPlacer::setLeft(Grid1, x);
        TwipsPlacer::setTop(Grid1, TwipsPlacer::top(Label2) + TwipsPlacer::height(Label2));
        TwipsPlacer::setWidth(Grid1, w);
        double h = scaleHeight() - TwipsPlacer::height(Label2) - sb;
        if (shown)
            h -= TwipsPlacer::height(ProgressBar1);
        // While m_gridCollapsed is set by the run's listed hook, the grid has no height, and
        // passEnded gives it back.
        TwipsPlacer::setHeight(Grid1, m_gridCollapsed ? 0 : h);
    });
    step([&] {
        // Under the grid's full height, also while the rows are written.
        double h = scaleHeight() - TwipsPlacer::height(Label2) - sb;
        if (shown)
            h -= TwipsPlacer::height(ProgressBar1);
        // The bar's top is worked out from the full height rather than the grid's current height,
        // so collapsing the grid does not move the bar.
        TwipsPlacer::setGeometryTwips(
            ProgressBar1, x, TwipsPlacer::top(Grid1) + h, TwipsPlacer::width(Grid1), TwipsPlacer::height(ProgressBar1));
    });
    // The title's top is fixed at 10, so the grid's top read from it above does not change here.
    step([&] {
        TwipsPlacer::setLeft(Label2, x);
        TwipsPlacer::setTop(Label2, 10);
        TwipsPlacer::setWidth(Label2, w);
    });
}

void frm租金收缴情况::Form_Resize()
{
    const int statusPx = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - statusPx, width(), statusPx);
    // The strip is placed first, because the panel docks at its right edge and the report area
    // reads the panel's position.
    step([&] { TwipsPlacer::setGeometryTwips(Picture4, 0, 0, StripWidth, scaleHeight() - statusHeight()); });
    placeConditionPanel();
    placeReportArea();
}

void frm租金收缴情况::Picture1_Resize()
{
    step([&] {
        // For example, a Picture1 of 7940 gives 7940 - 5415 - 1575 - 200 = 750. This matches the
        // items height placeConditionPanel worked out, since its below is Picture3's height plus
        // the same 200.
        TwipsPlacer::setHeight(TreeView1,
            TwipsPlacer::height(Picture1) - TwipsPlacer::top(TreeView1) - TwipsPlacer::height(Picture3) - 200);
    });
    step([&] {
        // Picture3 is moved after the tree's height is set, so it lands on the tree's new bottom.
        TwipsPlacer::setLeft(Picture3, TwipsPlacer::left(TreeView1));
        TwipsPlacer::setTop(Picture3, TwipsPlacer::top(TreeView1) + TwipsPlacer::height(TreeView1));
    });
}

void frm租金收缴情况::Label6_Click()
{
    // Showing the panel docks it again before the report area reads the view's left and width.
    // Hiding it only widens the report area.
    ToggleConditionPanel(*Label6, *Picture1, [this](bool shown) {
        if (shown)
            placeConditionPanel();
        placeReportArea();
        Picture1_Resize();
    });
}

// Each 全选 box ticks or clears its own tree: Check2 the buildings, Check3 the charge items.
void frm租金收缴情况::Check2_Click() { SelectAllNodes(*TreeView2, Check2->value()); }

void frm租金收缴情况::Check3_Click() { SelectAllNodes(*TreeView1, Check3->value()); }

void frm租金收缴情况::TreeView2_NodeCheck(const plat::TreeNode &Node) { CheckChildNodes(*TreeView2, Node); }

void frm租金收缴情况::TreeView1_NodeCheck(const plat::TreeNode &Node) { CheckChildNodes(*TreeView1, Node); }

void frm租金收缴情况::Command5_Click()
{
    // The year goes into every month key: a text that is no year is refused before anything changes.
    if (m_running || !CheckYearBox(*Text1))
        return;
    QElapsedTimer started;
    started.start();
    plat::GridStore &grid = Grid1->store();
    // The fixed columns are cleared before the checks below, so even a refused run leaves the grid
    // with none. runWriteOff sets three again.
    grid.setFixedCols(0);
    // Everything the run needs is read here, once.
    receipts::WriteOffConditions c;
    // The ticked building nodes, by the code tickedNodeCodes reads with 'L'. These become the
    // buildings that the contract query filters on.
    c.buildings = tickedNodeCodes(*TreeView2, QLatin1Char('L'));
    if (c.buildings.isEmpty()) {
        plat::MsgBox::show(QStringLiteral("请选择统计区域！"), plat::mb::Information, QStringLiteral("提示"));
        return;
    }
    c.items = tickedChargeItems(*TreeView1);
    if (c.items.isEmpty()) {
        plat::MsgBox::show(QStringLiteral("请选择收费项目!"), plat::mb::Information, QStringLiteral("提示"));
        return;
    }
    c.year = Text1->text();
    // No selection (-1) is read as position 0.
    c.period = qMax(0, Combo3->listIndex());
    // This is the snapshot that the listed hook records, taken before anything can change the
    // boxes.
    const OutputConditions startedWith = standingConditions();

    // The message loop inside the run can close and destroy the window. self tells the code after
    // each call whether this is still alive.
    const QPointer<frm租金收缴情况> self(this);
    {
        // The guard is given m_running and the controls a run must not touch. Its scope ends
        // before closeIfAsked.
        const plat::RunGuard guard(
            this, m_running, { Command5, Command1, Text1, Combo3, TreeView2, TreeView1, Check2, Check3 });
        plat::PointerGuard pointer;
        receipts::WriteOffHooks hooks;
        hooks.listed = [this, &startedWith](int count) {
            // The conditions are recorded only once the contract list is read. A database error
            // before that leaves the earlier record for the export.
            m_runConditions.record(startedWith);
            // A count of 0 leaves the bar's range as it was.
            if (count > 0) {
                ProgressBar1->setRange(0, count);
                ProgressBar1->setValue(0);
            }
            m_gridCollapsed = true;
            placeReportArea();
        };
        // The bar and the message loop follow the run after its first contract and then about every
        // 20 ms: often enough for a click or a close, while thousands of contracts do not wait on
        // thousands of repaints.
        int done = 0;
        plat::PacedProgress paced(ProgressBar1);
        hooks.contractDone = [this, self, &done, &paced] {
            // Between paced reports the run goes on without pumping messages. The loop is pumped
            // only when the bar is due to be redrawn.
            if (!paced.report(ProgressBar1->minimum(), ProgressBar1->maximum(), ++done))
                return true;
            plat::DoEvents();
            // Returning false stops the run after this contract: either the window is gone or a
            // close is waiting.
            return !self.isNull() && !isClosingAfterRun();
        };
        hooks.passEnded = [this] {
            m_gridCollapsed = false;
            placeReportArea();
        };
        try {
            const receipts::WriteOffOutcome outcome = receipts::runWriteOff(grid, c, plat::FontMeasurer(font()), hooks);
            // If the window is gone, nothing of it may be touched.
            if (!self)
                return;
            if (outcome == receipts::WriteOffOutcome::Completed) {
                // For example, 1234 ms gives 1.234 seconds, which vb::strSingle turns into the
                // text.
                const float seconds = float(started.elapsed()) / 1000.0f;
                StatusBar1->setPanelText(
                    6, QStringLiteral("统计完成!耗时") + plat::vb::strSingle(seconds) + QStringLiteral("秒"));
            } else {
                // The grid's height is also given back here for a stopped run.
                hooks.passEnded();
            }
        } catch (const plat::PlatformError &e) {
            if (!self)
                return;
            // The busy pointer is released before the message box so the box gets a normal
            // pointer.
            pointer.release();
            hooks.passEnded();
            plat::MsgBox::show(
                QStringLiteral("发生") + QString::number(e.number()) + QStringLiteral("号错误:\n") + e.description(),
                plat::mb::Information, QStringLiteral("错误"));
        }
    }
    // Closing waited for the run; it goes on once the guard has let the window go.
    if (self)
        closeIfAsked();
}

frm租金收缴情况::OutputConditions frm租金收缴情况::standingConditions() const
{
    // The year as typed, and the period's name as its box shows it.
    return { Text1->text(), Combo3->text() };
}

void frm租金收缴情况::Command1_Click()
{
    // As in the run, the export names the conditions that m_runConditions gives back for the
    // current boxes.
    const OutputConditions named = m_runConditions.named(standingConditions());
    // The subtitle puts the year text, then 年, then the period name. For example, a year text Y
    // with 全年 gives "统计时段：Y年全年".
    OfferColumnsToExcel(Grid1->store(), QStringLiteral("年收缴情况统计表"), QStringLiteral("年收缴情况统计表"),
        QStringLiteral("统计时段：") + named.year + QStringLiteral("年") + named.period);
}

// While a run is going on, closing goes through Form_Unload, which defers it.
void frm租金收缴情况::Command4_Click() { CloseForm(); }
