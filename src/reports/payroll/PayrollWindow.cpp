/*
 * A payroll report window: its variant chooses the view, the caption and the export title. A
 * narrow strip holds a clickable label that hides or shows the condition panel. The panel holds a
 * department tree, a pay-item tree, two month boxes and three buttons, and the title and result
 * grid sit to the right above a status bar. The constructor builds the panel, then the result
 * side, then the signal links, and sizes the client area last. Form_Load fills the trees and
 * dates, Form_Resize lays the window out, and Command1 runs the report while m_running blocks a
 * second run. Command2 exports the grid.
 */
#include "reports/payroll/PayrollWindow.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/PlatformError.h"
#include "platform/core/VbFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/tree/ImageList.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PointerGuard.h"
#include "platform/ui/RunGuard.h"
#include "platform/ui/ScrollingPanel.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/ui/WindowBuilding.h"
#include "reports/payroll/PayItemTree.h"
#include "services/ToggleConditionPanel.h"
#include "services/TreeSelection.h"
#include "services/frmToExcel.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

using plat::TwipsPlacer;
using plat::named;
using plat::place;

namespace {

// Design sizes are in twips. place() and TwipsPlacer use twips relative to the parent.
constexpr double DesignWidth = 15240;
constexpr double DesignHeight = 11640;
constexpr double StripWidth = 285;
constexpr double PanelWidth = 4005;
constexpr double StatusHeight = 330;
constexpr int MessagePanel = 5;
// The pay-item tree gives up height to the month range and the buttons down to this many rows.
constexpr int LeastItemRows = 3;

// The status texts shown while a run is reading and after it finishes.
const QString Working = QStringLiteral("请稍候，正在统计...");
const QString Done = QStringLiteral("统计完成！");

void showError(const plat::PlatformError &e, int style, const QString &title)
{
    // The message is the error number, a blank and the description, such as "3 …".
    plat::MsgBox::show(QString::number(e.number()) + QLatin1Char(' ') + e.description(), style, title);
}

// The design places the select-all boxes a little past the panel's right edge; with this font the
// caption would be cut there, so the box takes the room its caption needs and ends inside the panel.
void keepInsidePanel(QWidget *box)
{
    // For example, suppose the box is 45 px wide, its hint is 60 and the panel content ends at
    // 266, so right is 267. If x is 224, the box moves to min(224, 267 - 60) = 207 and ends at
    // 267.
    const int width = std::max(box->width(), box->sizeHint().width());
    const int right = box->parentWidget()->contentsRect().right() + 1;
    box->setGeometry(std::min(box->x(), right - width), box->y(), width, box->height());
}

} // namespace

PayrollWindow::PayrollWindow(const Variant &variant, QWidget *parent)
    : plat::ReportWindow(parent)
    , m_variant(variant)
{
    setObjectName(QStringLiteral("PayrollWindow"));
    // The variant gives both the title and, later, the view that picks the header and the
    // statements.
    setWindowTitle(variant.caption);
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));
    // wireEvents comes after both build steps because it connects widgets they create.
    buildConditionPanel();
    buildResultSide();
    wireEvents();
    setClientSizeTwips(DesignWidth, DesignHeight);
}

PayrollWindow::~PayrollWindow() = default;

void PayrollWindow::buildConditionPanel()
{
    Picture4 = named(new QFrame(this), QStringLiteral("Picture4"));
    Picture4->setFrameShape(QFrame::Panel);
    Picture4->setFrameShadow(QFrame::Raised);
    // The strip runs the full height above the status bar.
    place(Picture4, 0, 0, StripWidth, DesignHeight - StatusHeight);
    Shape1 = named(new QFrame(Picture4), QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    place(Shape1, 15, 60, StripWidth - 30, 975);
    Label6 = named(new QLabel(QStringLiteral("隐藏条件"), Picture4), QStringLiteral("Label6"));
    // One character a line: the strip is only a character wide.
    Label6->setWordWrap(true);
    Label6->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label6->setCursor(Qt::PointingHandCursor);
    // Four lines of the window's font need 915 twips.
    place(Label6, 30, 90, 195, 915);

    Picture1 = named(new QFrame(this), QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Raised);
    place(Picture1, StripWidth, 0, PanelWidth, DesignHeight - StatusHeight);
    Label1 = named(new QLabel(QStringLiteral("选择部门"), Picture1), QStringLiteral("Label1"));
    place(Label1, 30, 90, 795, 225);
    Check1 = named(new plat::CheckBox(QStringLiteral("全选"), Picture1), QStringLiteral("Check1"));
    place(Check1, 3360, 90, 675, 225);
    // This needs the placed position and the parent's contents rectangle, so it follows place().
    keepInsidePanel(Check1);
    TreeView1 = named(new plat::CheckTree(Picture1), QStringLiteral("TreeView1"));
    TreeView1->setCheckBoxes(true);
    // Department nodes use image 1, the only image here, as loadOwnDepartment does.
    plat::ImageList ImageList1;
    ImageList1.add(style()->standardIcon(QStyle::SP_DirIcon));
    TreeView1->setImageList(ImageList1);
    place(TreeView1, 0, 360, 3975, 5445);
    Label2 = named(new QLabel(QStringLiteral("工资项目"), Picture1), QStringLiteral("Label2"));
    place(Label2, 60, 5850, 1185, 225);
    Check2 = named(new plat::CheckBox(QStringLiteral("全选"), Picture1), QStringLiteral("Check2"));
    place(Check2, 3360, 5850, 675, 225);
    keepInsidePanel(Check2);
    TreeView2 = named(new plat::CheckTree(Picture1), QStringLiteral("TreeView2"));
    TreeView2->setCheckBoxes(true);
    plat::ImageList ImageList2;
    // The first image serves class nodes (image 1) and the second serves item nodes (image 2).
    ImageList2.add(style()->standardIcon(QStyle::SP_DirIcon));
    ImageList2.add(style()->standardIcon(QStyle::SP_FileIcon));
    TreeView2->setImageList(ImageList2);
    place(TreeView2, 30, 6120, 3975, 3645);

    Picture2 = named(new QFrame(Picture1), QStringLiteral("Picture2"));
    place(Picture2, 30, 9810, 3945, 1455);
    Label4 = named(new QLabel(QStringLiteral("年月范围"), Picture2), QStringLiteral("Label4"));
    place(Label4, 210, 60, 795, 195);
    DTPicker1 = named(new plat::DatePicker(Picture2), QStringLiteral("DTPicker1"));
    // The box shows only year and month. The day is still part of the value, but monthCount
    // ignores it.
    DTPicker1->setCustomFormat(QStringLiteral("yyyyMM"));
    place(DTPicker1, 630, 360, 1275, 315);
    Label3 = named(new QLabel(QStringLiteral("至"), Picture2), QStringLiteral("Label3"));
    place(Label3, 1980, 420, 225, 255);
    DTPicker2 = named(new plat::DatePicker(Picture2), QStringLiteral("DTPicker2"));
    DTPicker2->setCustomFormat(QStringLiteral("yyyyMM"));
    place(DTPicker2, 2220, 360, 1305, 315);
    Command1 = named(new QPushButton(QStringLiteral("统计"), Picture2), QStringLiteral("Command1"));
    place(Command1, 570, 840, 1005, 375);
    Command2 = named(new QPushButton(QStringLiteral("输出EXCEL"), Picture2), QStringLiteral("Command2"));
    place(Command2, 1560, 840, 1005, 375);
    Command3 = named(new QPushButton(QStringLiteral("退出"), Picture2), QStringLiteral("Command3"));
    place(Command3, 2580, 840, 1005, 375);
    // A window too low for the panel scrolls it rather than losing the month range and the buttons.
    m_panelView = new plat::ScrollingPanel(Picture1);
}

void PayrollWindow::buildResultSide()
{
    Label5 = named(new QLabel(m_variant.caption, this), QStringLiteral("Label5"));
    Label5->setFont(plat::Fonts::font(QStringLiteral("黑体"), 10.5));
    Label5->setAlignment(Qt::AlignCenter);
    place(Label5, 4290, 30, 10845, 255);

    MSFlexGrid1 = named(new plat::GridWidget(this), QStringLiteral("MSFlexGrid1"));
    plat::GridStore &g = MSFlexGrid1->store();
    g.setFont(font());
    g.setRows(2);
    // This header shows until the first run replaces it with runFormatString.
    g.setFormatString(payroll::initialFormatString(m_variant.view), plat::FontMeasurer(font()));
    g.setFixedRows(1);
    g.setFixedCols(1);
    // The grid height is the design height minus the title, the status bar and a 40 twip gap, the
    // same sum Form_Resize uses.
    place(MSFlexGrid1, 4320, 330, 10815, DesignHeight - 330 - StatusHeight - 40);

    StatusBar1 = named(new plat::StatusPanels(this), QStringLiteral("StatusBar1"));
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QStringLiteral("部门"));
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 1500);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QStringLiteral("岗位"));
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 1500);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 0, true);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Date);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Time);
    place(StatusBar1, 0, DesignHeight - StatusHeight, DesignWidth, StatusHeight);
}

void PayrollWindow::wireEvents()
{
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Check1, &plat::CheckBox::vbClick, this, [this] { Check1_Click(); });
    connect(Check2, &plat::CheckBox::vbClick, this, [this] { Check2_Click(); });
    connect(TreeView1, &plat::CheckTree::nodeCheck, this,
        [this](const plat::TreeNode &node) { CheckDescendantNodes(*TreeView1, node); });
    connect(TreeView2, &plat::CheckTree::nodeCheck, this,
        [this](const plat::TreeNode &node) { CheckDescendantNodes(*TreeView2, node); });
    // A label sends no click signal, so the filter turns a left button release into Label6_Click.
    Label6->installEventFilter(this);
}

bool PayrollWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label6 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label6_Click();
        // Returning true takes the release off the label. All other events go on to the base
        // filter.
        return true;
    }
    return plat::ReportWindow::eventFilter(watched, event);
}

// ---- load, activation, layout ----

void PayrollWindow::Form_Load()
{
    // A failure in the department tree skips the rest: the pay items and the month boxes.
    try {
        // Only with this right is the whole department tree built. Otherwise the login's own
        // department is the single node.
        if (db::CommercialSpecialRight())
            ReloadDepartmentTree();
        else
            loadOwnDepartment();
        payroll::LoadPayItemTree(*TreeView2);
        DTPicker1->setValue(plat::Clock::today());
        DTPicker2->setValue(plat::Clock::today());
    } catch (const plat::PlatformError &e) {
        // The title is the program's name.
        showError(e, plat::mb::Information, plat::AppInfo::exeName());
    }
    // The window was sized before it loaded: lay it out once now.
    Form_Resize();
}

void PayrollWindow::ReloadDepartmentTree()
{
    // The tree is emptied before a new ByCode DepartmentTree replaces m_departments and builds
    // into it.
    TreeView1->clear();
    plat::PointerGuard pointer;
    m_departments = DepartmentTree(DepartmentTree::ByCode);
    m_departments.BuildDepartmentTree(*TreeView1);
}

void PayrollWindow::loadOwnDepartment()
{
    // The login's own department alone, without its sub-departments, whether current or not.
    db::Query q(payroll::ownDepartmentQuery(db::CurrentLogin().DepartmentCode), QStringLiteral("读取部门"));
    TreeView1->clear();
    // With no row the tree stays empty. A month run then refuses with "请选择部门！", and the other
    // views give an empty grid.
    if (!q.next())
        return;
    const QString code = q.text(QStringLiteral("职能部门编号"));
    // The "$" prefix is the one readConditions strips from the key.
    TreeView1->addRoot(QLatin1Char('$') + code, code + QLatin1Char(' ') + q.text(QStringLiteral("职能部门名称")), 1);
}

void PayrollWindow::Form_Activate() { maximize(); }

void PayrollWindow::dock()
{
    const double inner = scaleWidth();
    const double height = scaleHeight();
    // The status bar is laid full width along the bottom, and the strip ends at its top edge.
    TwipsPlacer::setLeft(StatusBar1, 0);
    TwipsPlacer::setWidth(StatusBar1, inner);
    TwipsPlacer::setTop(StatusBar1, height - TwipsPlacer::height(StatusBar1));
    TwipsPlacer::setHeight(Picture4, height - TwipsPlacer::height(StatusBar1));
}

// This is the width the panel takes on the left, or 0 while it is hidden.
double PayrollWindow::panelColumn() const { return Picture1->isHidden() ? 0 : TwipsPlacer::width(m_panelView); }

void PayrollWindow::Form_Resize()
{
    dock();
    const double inner = scaleWidth();
    const double height = scaleHeight();
    const double status = TwipsPlacer::height(StatusBar1);
    // The pay-item tree takes the height left under the department tree, but keeps a few whole rows: a
    // window lower than that scrolls the panel, the month range and the buttons still right under it.
    const double items = height - TwipsPlacer::top(TreeView2) - TwipsPlacer::height(Picture2) - status;
    TwipsPlacer::setHeight(TreeView2, std::max(items, plat::ScrollingPanel::rowsHeight(*TreeView2, LeastItemRows)));
    // The month range and the buttons follow straight under the tree.
    TwipsPlacer::setTop(Picture2, TwipsPlacer::top(TreeView2) + TwipsPlacer::height(TreeView2));
    const double strip = TwipsPlacer::width(Picture4);
    const double before = TwipsPlacer::width(m_panelView);
    // dockColumn gives the panel's new width. It differs from before when a scroll bar appears or
    // goes.
    const double column
        = m_panelView->dockColumn(strip, 0, height - status, TwipsPlacer::top(Picture2) + TwipsPlacer::height(Picture2));
    // The title and the grid make way for the scroll bar while it shows.
    if (!Picture1->isHidden() && column != before) {
        TwipsPlacer::setLeft(Label5, TwipsPlacer::left(Label5) + column - before);
        TwipsPlacer::setLeft(MSFlexGrid1, TwipsPlacer::left(MSFlexGrid1) + column - before);
    }
    // Each step on its own: a size refused while the window is small leaves the others.
    TwipsPlacer::setWidth(Label5, inner - panelColumn() - strip - 20);
    TwipsPlacer::setWidth(MSFlexGrid1, TwipsPlacer::width(Label5));
    // The grid height uses the same sum as the design size: window height minus the title, the
    // status bar and 40.
    TwipsPlacer::setHeight(MSFlexGrid1, height - TwipsPlacer::height(Label5) - status - 40);
}

// ---- handlers ----

void PayrollWindow::Label6_Click()
{
    // After the toggle, the title and the grid start at the strip plus the panel's column, which
    // is 0 when hidden. They fill the rest of the width, and the grid fills the height above the
    // status bar with a 50 twip gap.
    ToggleConditionPanel(*Label6, *Picture1, [this](bool) {
        const double strip = TwipsPlacer::width(Picture4);
        const double panel = panelColumn();
        TwipsPlacer::setLeft(Label5, strip + panel);
        TwipsPlacer::setWidth(Label5, scaleWidth() - panel - strip - 20);
        TwipsPlacer::setLeft(MSFlexGrid1, TwipsPlacer::left(Label5));
        TwipsPlacer::setTop(MSFlexGrid1, TwipsPlacer::top(Label5) + TwipsPlacer::height(Label5));
        TwipsPlacer::setWidth(MSFlexGrid1, TwipsPlacer::width(Label5));
        TwipsPlacer::setHeight(
            MSFlexGrid1, scaleHeight() - TwipsPlacer::height(Label5) - TwipsPlacer::height(StatusBar1) - 50);
    });
}

// Only the value 1 ticks every node. Any other value, such as 0 or 2, clears them all.
void PayrollWindow::Check1_Click() { SelectAllNodes(*TreeView1, Check1->value() == 1 ? 1 : 0); }

void PayrollWindow::Check2_Click() { SelectAllNodes(*TreeView2, Check2->value() == 1 ? 1 : 0); }

void PayrollWindow::Command1_Click()
{
    // A click that comes while a run is in progress is ignored.
    if (m_running)
        return;
    // RunGuard is given m_running and Command1 for the whole handler.
    plat::RunGuard running(this, m_running, { Command1 });
    // The text kept here is put back if the run is refused or fails.
    const QString before = StatusBar1->panelText(MessagePanel);
    plat::PointerGuard pointer(this);
    StatusBar1->setPanelText(MessagePanel, Working);
    // A refusal or a failure leaves the grid, the pointer and the status text as they were.
    auto giveBack = [&] {
        pointer.release();
        StatusBar1->setPanelText(MessagePanel, before);
    };
    const payroll::PayrollConditions conditions
        = payroll::readConditions(*TreeView1, *TreeView2, DTPicker1->value(), DTPicker2->value());
    if (const auto refused = payroll::refusal(m_variant.view, conditions)) {
        giveBack();
        plat::MsgBox::show(refused->text, refused->style, refused->title);
        return;
    }
    payroll::PayrollResult result;
    try {
        // The grid is not touched until every statement has been read.
        result = payroll::runPayroll(m_variant.view, conditions, db::DbConnection());
    } catch (const plat::PlatformError &e) {
        giveBack();
        showError(e, plat::mb::OkOnly, QString());
        return;
    }
    // The range is recorded only after a successful run. Command2 passes it to m_runMonths.named
    // together with the boxes' current values.
    m_runMonths.record({ conditions.from, conditions.to });
    payroll::showPayrollResult(MSFlexGrid1->store(), result, plat::FontMeasurer(MSFlexGrid1->store().font()));
    // The pointer is released before the status shows that the run is done.
    pointer.release();
    StatusBar1->setPanelText(MessagePanel, Done);
}

void PayrollWindow::Command2_Click()
{
    frmToExcel &excel = frmToExcel::instance();
    const QString yearMonth = QStringLiteral("YYYY年MM月");
    const DateRange months = m_runMonths.named({ DTPicker1->value(), DTPicker2->value() });
    // The tag reads, for example, "年月范围：2024年01月-2024年03月", using the range that m_runMonths.named
    // returns.
    excel.setTag(QStringLiteral("年月范围：") + plat::vb::formatDate(months.from, yearMonth) + QLatin1Char('-')
        + plat::vb::formatDate(months.to, yearMonth));
    excel.Text1[1]->setText(m_variant.exportTitle);
    excel.Text1[2]->setText(m_variant.exportTitle);
    // Both text boxes and both titles given to Config take the variant's export title.
    excel.Config(MSFlexGrid1->store(), m_variant.exportTitle, m_variant.exportTitle);
    excel.Show(false);
}

// Closes the window through CloseForm.
void PayrollWindow::Command3_Click() { CloseForm(); }
