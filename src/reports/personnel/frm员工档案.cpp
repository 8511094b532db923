/*
 * Builds and drives the employee roster window. Controls are placed in twips, and each button runs
 * through trapped. The first activation reads the login's permission level into the window tag,
 * which levelPermits and every later step consult. Picking a tree node queries that department, or
 * the no-post or departed list, and fills the grid. Clicking a grid row marks it and selects the
 * matching tree node, with SyncingFromGrid keeping that selection from refilling the grid. The
 * search, the head-count popup and the Excel export all read the same grid, tree and level.
 */
#include "reports/personnel/frm员工档案.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/tree/ImageList.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/CheckBox.h"
#include "platform/core/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/OptionGroup.h"
#include "platform/core/PlatformError.h"
#include "platform/ui/PointerGuard.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/personnel/PersonnelPermission.h"
#include "reports/personnel/RosterGrid.h"
#include "reports/personnel/RosterQueries.h"
#include "services/GridWheel.h"
#include "services/TreePlaceholders.h"
#include "services/frmToExcel.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <set>

using plat::TwipsPlacer;

namespace {

// The client area as designed, in twips. The constructor sets the window to it, and the bottom
// bar's first top derives from it: 8715 - 315 - 405 = 7995.
constexpr double DesignWidth = 15240;
constexpr double DesignHeight = 8715;
constexpr double StatusHeight = 315;
constexpr double BarHeight = 405;
constexpr int NodeImage = 1;
// The count's place in the frame's top row, and how far the second row lies below it.
constexpr double CountLeft = 6930;
constexpr double CountTop = 240;
constexpr double CountWidth = 1080; // Label2 as designed; a larger count widens it
constexpr double SecondRow = 360;
constexpr double GridTop = 510;

const QString SystemTitle = QStringLiteral("系统提示");

// Gives design coordinates in twips relative to the parent widget, as every control below uses.
void place(QWidget *w, double left, double top, double width, double height)
{
    TwipsPlacer::setGeometryTwips(w, left, top, width, height);
}

// Sets the object name and hands the same pointer back, so creating, naming and storing a control
// fit in one expression.
template <class T> T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// The department name of a node: the text after its first blank, the whole text without one.
QString departmentNameOf(const QString &nodeText)
{
    // Only the first blank splits: "12 Sales" gives "Sales", "a b c" gives "b c", and "abc" stays
    // "abc".
    const qsizetype blank = nodeText.indexOf(QLatin1Char(' '));
    return blank < 0 ? nodeText : nodeText.mid(blank + 1);
}

// Each layout step on its own: a step that cannot be made (a window too small) is left out.
void step(const std::function<bool()> &assignment) { assignment(); }

} // namespace

frm员工档案::frm员工档案(QWidget *parent)
    : plat::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frm员工档案"));
    setWindowTitle(QStringLiteral("员工档案"));
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));
    // Controls must exist before wireEvents connects to their pointers; the client size comes
    // last, once everything has a parent.
    buildControls();
    wireEvents();
    setClientSizeTwips(DesignWidth, DesignHeight);
}

frm员工档案::~frm员工档案() = default;

void frm员工档案::buildControls()
{
    TreeView1 = named(new plat::CheckTree(this), QStringLiteral("TreeView1"));
    // One folder icon, used by the nodes that pass NodeImage.
    plat::ImageList ImageList1;
    ImageList1.add(style()->standardIcon(QStyle::SP_DirIcon));
    TreeView1->setImageList(ImageList1);
    place(TreeView1, 15, 90, 3990, 7890);

    Frame1 = named(new QGroupBox(QStringLiteral("员工信息列表"), this), QStringLiteral("Frame1"));
    place(Frame1, 4050, 90, 11775, 7830);
    auto *sortLabel = new QLabel(QStringLiteral("排序选择"), Frame1);
    // The label array keeps the sparse indexes 57, 58 and 59 for its three captions.
    Label1.setElement(57, sortLabel);
    place(sortLabel, 120, 240, 800, 255);
    m_sortOptions = new plat::OptionGroup(this);
    const QStringList sortCaptions = { QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("身份证"),
        QStringLiteral("出生日期"), QStringLiteral("离职日期") };
    const double sortLefts[] = { 930, 1680, 2430, 3390, 4470 };
    const double sortWidths[] = { 700, 700, 900, 1050, 1050 };
    // The index i of each button is the number chosenSortOption returns and rosterSortClause
    // receives, so captions and sort columns must stay in this order.
    for (int i = 0; i < 5; ++i) {
        auto *b = new plat::OptionButton(sortCaptions[i], Frame1);
        place(b, sortLefts[i], 240, sortWidths[i], 255);
        m_sortOptions->add(b);
        Option1.setElement(i, b);
    }
    // With the first option set, chosenSortOption returns 0 from the start instead of -1.
    Option1[0]->setValue(true);
    Command2 = named(new QPushButton(QStringLiteral("排序"), Frame1), QStringLiteral("Command2"));
    place(Command2, 5580, 180, 1005, 315);
    Label2 = named(new QLabel(QStringLiteral("总人数："), Frame1), QStringLiteral("Label2"));
    place(Label2, CountLeft, CountTop, CountWidth, 255);
    Check1 = named(new plat::CheckBox(QStringLiteral("全公司"), Frame1), QStringLiteral("Check1"));
    // As tall as the other controls of the row: a 180-twip box cuts its own tick box.
    place(Check1, 8040, CountTop, 885, 255);
    Command9 = named(new QPushButton(QStringLiteral("详细信息"), Frame1), QStringLiteral("Command9"));
    place(Command9, 8925, 180, 930, 315);

    MSFlexGrid1 = named(new plat::GridWidget(Frame1), QStringLiteral("MSFlexGrid1"));
    // The grid and the popup Picture4 share GridTop, so the popup lies over the grid's top-left
    // corner and both move down together in the second-row layout.
    place(MSFlexGrid1, 30, GridTop, 11700, 7290);
    MSFlexGrid1->store().setFont(font());
    // The roster layout is measured with the same font the store was just given.
    personnel::setUpRosterGrid(MSFlexGrid1->store(), plat::FontMeasurer(font()));

    Picture4 = named(new QFrame(Frame1), QStringLiteral("Picture4"));
    Picture4->setFrameShape(QFrame::Panel);
    Picture4->setAutoFillBackground(true);
    place(Picture4, 90, GridTop, 4155, 5415);
    List1 = named(new plat::ListBox(Picture4), QStringLiteral("List1"));
    place(List1, -15, 30, 4125, 4920);
    Command10 = named(new QPushButton(QStringLiteral("确定"), Picture4), QStringLiteral("Command10"));
    place(Command10, 2970, 5010, 1095, 315);
    // The popup starts hidden; Command9 shows it once it has lines, and Command10 hides it again.
    Picture4->hide();

    Picture2 = named(new QFrame(this), QStringLiteral("Picture2"));
    place(Picture2, 0, DesignHeight - StatusHeight - BarHeight, DesignWidth, BarHeight);
    auto *kindLabel = new QLabel(QStringLiteral("查询方式"), Picture2);
    Label1.setElement(58, kindLabel);
    place(kindLabel, 60, 120, 780, 255);
    Combo6 = named(new plat::ComboBox(Picture2), QStringLiteral("Combo6"));
    Combo6->addItems({ QStringLiteral("按姓名"), QStringLiteral("按身份证"), QStringLiteral("按工号"),
        QStringLiteral("按正式工号") });
    place(Combo6, 840, 60, 1275, 300);
    auto *valueLabel = new QLabel(QStringLiteral("值"), Picture2);
    Label1.setElement(59, valueLabel);
    place(valueLabel, 2220, 120, 195, 255);
    Text1 = named(new QLineEdit(Picture2), QStringLiteral("Text1"));
    place(Text1, 2415, 60, 1605, 300);
    Command3 = named(new QPushButton(QStringLiteral("查询"), Picture2), QStringLiteral("Command3"));
    place(Command3, 4095, 38, 795, 345);
    Picture6 = named(new QFrame(Picture2), QStringLiteral("Picture6"));
    place(Picture6, 4980, 30, 615, 375);
    Command29 = named(new QToolButton(Picture6), QStringLiteral("Command29"));
    Command29->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Command29 and Command28 share one spot in Picture6; only Command29 is shown.
    place(Command29, 0, 0, 405, 345);
    Command28 = named(new QToolButton(Picture6), QStringLiteral("Command28"));
    Command28->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    place(Command28, 0, 0, 405, 345);
    Command28->hide();
    Command8 = named(new QPushButton(QStringLiteral("导出EXCEL"), Picture2), QStringLiteral("Command8"));
    place(Command8, 12270, 60, 1215, 330);
    comClose = named(new QPushButton(QStringLiteral("退出"), Picture2), QStringLiteral("comClose"));
    place(comClose, 13320, 60, 1215, 330);

    StatusBar1 = named(new plat::StatusPanels(this), QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Captions alternate with blank panels; Form_Load writes the login's department and post into
    // panels 2 and 4.
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QStringLiteral("部门"));
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString());
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QStringLiteral("岗位"));
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString());
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 0, true);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Date);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Time);
    place(StatusBar1, 0, DesignHeight - StatusHeight, DesignWidth, StatusHeight);
}

void frm员工档案::wireEvents()
{
    // Title and handler are captured by value, so they outlive wireEvents. 排序 reports under 系统提示,
    // and the other buttons report under the executable's name.
    auto click = [this](QPushButton *b, const QString &title, std::function<void()> handler) {
        connect(b, &QPushButton::clicked, this, [this, title, handler] { trapped(title, handler); });
    };
    const QString exe = plat::AppInfo::exeName();
    click(Command2, SystemTitle, [this] { Command2_Click(); });
    click(Command3, exe, [this] { Command3_Click(); });
    click(Command8, exe, [this] { Command8_Click(); });
    click(Command9, exe, [this] { Command9_Click(); });
    click(Command10, exe, [this] { Picture4->hide(); });
    click(comClose, exe, [this] { CloseForm(); });
    // One handler serves both click and select, so a node reached either way fills the grid the
    // same way.
    auto listNode
        = [this](const plat::TreeNode &node) { trapped(SystemTitle, [this, node] { TreeView1_NodeClick(node); }); };
    connect(TreeView1, &plat::CheckTree::nodeClick, this, listNode);
    // A department reached by the keys, or by a press let go off it, is listed as a clicked one, so the list,
    // the export's title, 排序 and the head counts, which read the tree's selected node, speak of the
    // department the tree shows.
    connect(TreeView1, &plat::CheckTree::nodeSelect, this, listNode);
    // The grid handlers are not wrapped: MSFlexGrid1_Click catches its own errors so it can clear
    // SyncingFromGrid.
    connect(MSFlexGrid1, &plat::GridWidget::clicked, this, [this] { MSFlexGrid1_Click(); });
    connect(MSFlexGrid1, &plat::GridWidget::focusLost, this, [this] { MSFlexGrid1_LostFocus(); });
    // Enter in the value box runs the search, as 查询 does.
    connect(Text1, &QLineEdit::returnPressed, this, [this, exe] { trapped(exe, [this] { Command3_Click(); }); });
}

// A PlatformError shows its description, and any other std::exception shows what() decoded as
// local 8-bit text. Anything else is not caught here.
void frm员工档案::trapped(const QString &title, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const plat::PlatformError &e) {
        plat::MsgBox::show(e.description(), plat::mb::Information, title);
    } catch (const std::exception &e) {
        plat::MsgBox::show(QString::fromLocal8Bit(e.what()), plat::mb::Information, title);
    }
}

// ---- load, activation, layout ----

void frm员工档案::Form_Load()
{
    const db::LoginRecord &login = db::CurrentLogin();
    // The leading blank keeps the text off the panel's edge.
    StatusBar1->setPanelText(2, QLatin1Char(' ') + login.DepartmentName);
    StatusBar1->setPanelText(4, QLatin1Char(' ') + login.PostName);
    plat::GridStore &g = MSFlexGrid1->store();
    // The last four roster columns get width 0 and stay hidden: with 20 columns, columns 16 to 19.
    for (int c = g.cols() - 4; c < g.cols(); ++c)
        g.setColWidth(c, 0);
    // Only the header row remains; row 0 is never data, which is why the rest of the code treats
    // rows() <= 1 as empty.
    g.setRows(1);
}

void frm员工档案::Form_Activate()
{
    maximize();
    // The window maximizes on every activation, but the level is read only while the tag is still
    // empty. After the first successful read, later activations do nothing more.
    if (!tag().isEmpty())
        return;
    trapped(SystemTitle, [this] {
        const db::LoginRecord &login = db::CurrentLogin();
        // Read first: a failing query leaves the level unset, so the next activation asks again.
        const QString level = personnel::readPersonnelPermissionLevel(login.DepartmentCode, login.PostCode);
        setTag(level);
        // 全公司 is offered only with a level above 0; Command9 ignores it for any other login.
        Check1->setVisible(levelPermits());
        BuildRosterTree();
    });
}

void frm员工档案::BuildRosterTree()
{
    // The rows are read before the tree is cleared, so a failing read leaves the old tree in
    // place.
    std::vector<DepartmentRow> rows = DepartmentTree::readRows(m_departments.orderBy());
    TreeView1->clear();
    m_departments.BuildDepartmentTree(*TreeView1, std::move(rows));
    if (levelPermits()) {
        // The two extra roots use their key as their text; TreeView1_NodeClick recognises them by
        // text, and the grid click by key.
        TreeView1->addRoot(personnel::WithoutPostKey, personnel::WithoutPostKey, NodeImage);
        TreeView1->addRoot(personnel::DepartedKey, personnel::DepartedKey, NodeImage);
    }
    // After a rebuild no node is current or selected, so 排序 and the head counts have nothing to
    // act on until the user picks one.
    TreeView1->setCurrentItem(nullptr);
    TreeView1->clearSelection();
}

void frm员工档案::Form_Resize()
{
    // Every step below depends on the one before it. The tree height fixes the frame, the frame
    // fixes the grid, and Command9's left fixes Check1's left, which decides the second row.
    const double innerWidth = scaleWidth();
    const double innerHeight = scaleHeight();
    // The docked status bar and bottom bar follow the window.
    TwipsPlacer::setGeometryTwips(StatusBar1, 0, innerHeight - StatusHeight, innerWidth, StatusHeight);
    TwipsPlacer::setGeometryTwips(Picture2, 0, innerHeight - StatusHeight - BarHeight, innerWidth, BarHeight);
    Picture2_Resize();

    step([&] {
        // At the design height: 8715 - 90 - 315 - 405 - 30 = 7875 twips.
        return TwipsPlacer::setHeight(TreeView1,
            innerHeight - TwipsPlacer::top(TreeView1) - TwipsPlacer::height(StatusBar1) - TwipsPlacer::height(Picture2)
                - 30);
    });
    step([&] { return TwipsPlacer::setHeight(Frame1, TwipsPlacer::height(TreeView1)); });
    // The frame keeps 45 twips clear of the right edge: 15240 - 4050 - 45 = 11145 at design width.
    step([&] { return TwipsPlacer::setWidth(Frame1, innerWidth - TwipsPlacer::left(Frame1) - 45); });
    step([&] {
        return TwipsPlacer::setHeight(MSFlexGrid1, TwipsPlacer::height(Frame1) - TwipsPlacer::top(MSFlexGrid1) - 30);
    });
    step([&] {
        return TwipsPlacer::setWidth(MSFlexGrid1, TwipsPlacer::width(Frame1) - TwipsPlacer::left(MSFlexGrid1) - 45);
    });
    step([&] {
        TwipsPlacer::setLeft(Command9,
            TwipsPlacer::left(MSFlexGrid1) + TwipsPlacer::width(MSFlexGrid1) - TwipsPlacer::width(Command9) - 20);
        return true;
    });
    step([&] {
        TwipsPlacer::setLeft(Check1, TwipsPlacer::left(Command9) - TwipsPlacer::width(Check1) - 80);
        return true;
    });
    step([&] {
        // A frame too narrow for its top row: the count, 全公司 and 详细信息 take a second row above the
        // grid rather than lie over 排序 and the count.
        const bool second = TwipsPlacer::left(Check1) < CountLeft + TwipsPlacer::width(Label2) + 30;
        const double down = second ? SecondRow : 0;
        TwipsPlacer::setLeft(Label2, second ? 120 : CountLeft);
        TwipsPlacer::setTop(Label2, CountTop + down);
        TwipsPlacer::setTop(Check1, CountTop + down);
        TwipsPlacer::setTop(Command9, 180 + down);
        TwipsPlacer::setTop(MSFlexGrid1, GridTop + down);
        TwipsPlacer::setTop(Picture4, GridTop + down);
        // The grid's height is set again because its top may just have moved down.
        return TwipsPlacer::setHeight(MSFlexGrid1, TwipsPlacer::height(Frame1) - TwipsPlacer::top(MSFlexGrid1) - 30);
    });
}

void frm员工档案::Picture2_Resize()
{
    // At 15240 twips wide, comClose sits at 15240 - 1215 - 120 = 13905, and Command8 at 13905 -
    // 1215 - 10 = 12680.
    TwipsPlacer::setLeft(comClose, TwipsPlacer::width(Picture2) - TwipsPlacer::width(comClose) - 120);
    TwipsPlacer::setLeft(Command8, TwipsPlacer::left(comClose) - TwipsPlacer::width(Command8) - 10);
}

// ---- the tree and the list ----

bool frm员工档案::levelPermits() const { return tag().toInt() > 0; }

bool frm员工档案::insideOwnDepartment(const plat::TreeNode &node) const
{
    // The walk compares each key on the path from the node up to its root with '$' followed by the
    // login's department code. It is true for that department and anything beneath it.
    const QString ownKey = QLatin1Char('$') + db::CurrentLogin().DepartmentCode;
    for (plat::TreeNode n = node; n; n = n.parent()) {
        if (n.key() == ownKey)
            return true;
    }
    return false;
}

int frm员工档案::chosenSortOption() const
{
    // Returns the first checked button (0 to 4), or -1 when none is checked.
    for (int i = 0; i < 5; ++i) {
        if (Option1[i]->value())
            return i;
    }
    return -1;
}

void frm员工档案::TreeView1_NodeClick(const plat::TreeNode &node)
{
    // A node selected by the grid click must not refill the grid the user just clicked.
    if (SyncingFromGrid)
        return;
    Frame1->raise();
    // The grid is about to be refilled, so no row stays marked.
    HighlightedRow = 0;
    if (!TreeView1->selectedNode() || !node)
        return;
    // Without the right, a node outside the login's department empties the grid to its header and
    // shows a message.
    if (!levelPermits() && !insideOwnDepartment(node)) {
        plat::MsgBox::show(QStringLiteral("不属于您的部门，无法显示相关人员信息"), plat::mb::OkOnly);
        MSFlexGrid1->store().setRows(1);
        return;
    }
    const db::SqlDialect dialect = db::DbConnection().dialect();
    const QString text = node.text();
    db::SqlText sql;
    std::optional<QString> departmentName;
    if (text == personnel::WithoutPostKey || text == personnel::DepartedKey) {
        // The two lists belong to users with the right; a level-0 tree never holds them.
        if (!levelPermits())
            return;
        sql = personnel::withoutPostListing(text == personnel::DepartedKey, dialect);
    } else {
        // The key minus its first character is the department code; the display name after the
        // first blank becomes the rows' department text.
        sql = personnel::departmentListing(node.key().mid(1), dialect);
        departmentName = departmentNameOf(text);
    }
    // The same chosen sort is appended to the department query and to both special lists.
    sql += personnel::rosterSortClause(chosenSortOption(), dialect);
    db::Query records(sql, QStringLiteral("读取员工列表"));
    FillRosterGrid(records, departmentName);
}

void frm员工档案::FillRosterGrid(db::Query &records, const std::optional<QString> &departmentName)
{
    plat::GridStore &g = MSFlexGrid1->store();
    bool failed = false;
    QString failure;
    {
        plat::PointerGuard hourglass;
        plat::FillGuard hidden(*MSFlexGrid1);
        g.setRows(1);
        try {
            personnel::writeRosterRows(g, records, plat::FontMeasurer(font()), plat::Clock::today(), departmentName);
        } catch (const plat::PlatformError &e) {
            failed = true;
            failure = e.description();
        }
    }
    // After a failure the rows written stay, counted, with the grid shown and the pointer back.
    Label2->setText(personnel::headCountText(g));
    // Every digit of the count shows; the layout then decides whether the row still holds it.
    TwipsPlacer::setWidth(
        Label2, std::max(CountWidth, plat::FontMeasurer(Label2->font()).textWidth(Label2->text()) + 15));
    Form_Resize();
    if (failed)
        plat::MsgBox::show(failure, plat::mb::Information, SystemTitle);
}

void frm员工档案::Command2_Click()
{
    // Re-running the selected node's listing applies a newly chosen sort option; without a
    // selected node nothing happens.
    const plat::TreeNode node = TreeView1->selectedNode();
    if (node)
        TreeView1_NodeClick(node);
}

// ---- the grid ----

void frm员工档案::MSFlexGrid1_Click()
{
    // The flag is set before anything can select a tree node, and cleared by hand on every way
    // out, including both catches.
    SyncingFromGrid = true;
    try {
        plat::GridStore &g = MSFlexGrid1->store();
        // A header-only grid or a click on the header leaves the highlight and the tree as they
        // are.
        if (g.rows() <= 1) {
            SyncingFromGrid = false;
            return;
        }
        const int clicked = g.row();
        if (clicked < 1) {
            SyncingFromGrid = false;
            return;
        }
        {
            // The two rows change in one repaint; no other event runs in between.
            plat::FillGuard held(g);
            personnel::markRosterRow(g, HighlightedRow, clicked);
        }
        HighlightedRow = clicked;
        MSFlexGrid1->setFocus();

        // A post code finds its department through the database; if no row comes back, the tree
        // stays as it is. With no post, a leave date selects the departed node, otherwise the
        // no-post node.
        const QString post = g.textMatrix(clicked, personnel::PostCodeCol);
        if (!post.isEmpty()) {
            db::Query q(personnel::postDepartmentQuery(post), QStringLiteral("读取岗位部门"));
            if (q.next())
                selectTreeNode(QLatin1Char('$') + q.text(QStringLiteral("职能部门代号")));
        } else if (!g.textMatrix(clicked, personnel::LeftDateCol).isEmpty()) {
            selectTreeNode(personnel::DepartedKey);
        } else {
            selectTreeNode(personnel::WithoutPostKey);
        }
        // Selection is reset to the clicked row, from column 0 through NumberCol.
        g.setRow(clicked);
        g.setCol(0);
        g.setColSel(personnel::NumberCol);
        SyncingFromGrid = false;
        // The wheel is hooked at most once until the grid loses focus, which unhooks it.
        if (!WheelHooked) {
            HookGridWheel(*MSFlexGrid1);
            WheelHooked = true;
        }
    } catch (const plat::PlatformError &e) {
        // A key missing from the tree, such as the departed node in a tree built without it, ends
        // here as a message.
        SyncingFromGrid = false;
        plat::MsgBox::show(e.description(), plat::mb::Information, SystemTitle);
    } catch (const std::exception &e) {
        SyncingFromGrid = false;
        plat::MsgBox::show(QString::fromLocal8Bit(e.what()), plat::mb::Information, SystemTitle);
    }
}

void frm员工档案::selectTreeNode(const QString &key)
{
    // A missing key throws ElementNotFound for the caller to report; otherwise the node is
    // selected and scrolled into view.
    const plat::TreeNode node = TreeView1->nodeByKey(key);
    if (!node)
        throw plat::PlatformError(plat::err::ElementNotFound, QStringLiteral("找不到元素"));
    node.setSelected(true);
    node.ensureVisible();
}

void frm员工档案::MSFlexGrid1_LostFocus()
{
    // Pairs with the hook made in MSFlexGrid1_Click, so a later click can hook it again.
    if (WheelHooked) {
        UnhookGridWheel(*MSFlexGrid1);
        WheelHooked = false;
    }
}

// ---- search, head counts, export ----

void frm员工档案::Command3_Click()
{
    if (Combo6->text().isEmpty()) {
        plat::MsgBox::show(QStringLiteral("请选择查询方式！"), plat::mb::Information, plat::AppInfo::exeName());
        Combo6->setFocus();
        return;
    }
    if (Text1->text().trimmed().isEmpty()) {
        plat::MsgBox::show(QStringLiteral("请输入值！"), plat::mb::Information, plat::AppInfo::exeName());
        Text1->setFocus();
        return;
    }
    // The clamp maps the list index to the four kinds in Combo6's order; a listIndex of -1 becomes
    // 0, 按姓名.
    const auto kind = personnel::SearchKind(qBound(0, Combo6->listIndex(), 3));
    // The search receives the level and the login's department, and the rows get no department
    // text.
    db::Query records(personnel::rosterSearch(levelPermits(), kind, Text1->text(), db::CurrentLogin().DepartmentCode),
        QStringLiteral("查询员工"));
    HighlightedRow = 0;
    FillRosterGrid(records, std::nullopt);
}

void frm员工档案::Command9_Click()
{
    List1->clear();
    // The outer optional empty means nothing is counted. An empty inner value means the whole
    // company, and a filled one is a department code.
    std::optional<std::optional<QString>> scope; // none / the company (nullopt) / a department
    if (!levelPermits()) {
        // Without the right, counts always cover the login's own department, whatever the tree or
        // 全公司 show.
        scope = std::optional<QString>(db::CurrentLogin().DepartmentCode);
    } else if (Check1->value() != 0) {
        scope = std::optional<QString>();
    } else {
        const plat::TreeNode node = TreeView1->selectedNode();
        // A special node or no selected node leaves the scope empty. List1 stays empty, and the
        // popup stays hidden.
        if (node && node.text() != personnel::DepartedKey && node.text() != personnel::WithoutPostKey)
            scope = std::optional<QString>(node.key().mid(1));
    }
    if (scope) {
        qint64 total = 0;
        {
            db::Query q(personnel::genderCounts(*scope), QStringLiteral("统计性别人数"));
            while (q.next()) {
                const qint64 count = q.integer(QStringLiteral("数量"));
                List1->addItem(q.text(QStringLiteral("性别")) + QStringLiteral("：") + QString::number(count));
                total += count;
            }
        }
        // The total is the sum of the gender counts, not a separate query: 男：12 and 女：9 give
        // 总人数：21. A blank line follows before the categories.
        List1->addItem(QStringLiteral("总人数：") + QString::number(total));
        List1->addItem(QString());
        db::Query q(personnel::postCategoryCounts(*scope), QStringLiteral("统计岗位类别人数"));
        while (q.next()) {
            List1->addItem(q.text(QStringLiteral("岗位类别名称")) + QStringLiteral("：")
                + QString::number(q.integer(QStringLiteral("数量"))));
        }
    }
    if (List1->listCount() > 0) {
        Picture4->show();
        Picture4->raise();
    }
}

void frm员工档案::Command8_Click()
{
    const plat::TreeNode node = TreeView1->selectedNode();
    // The date comes as yyyy-MM-dd; with no node selected, the title starts directly with 员工名册.
    const QString title = (node ? node.text() : QString()) + QStringLiteral("员工名册 统计时间：")
        + plat::Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    frmToExcel &excel = frmToExcel::instance();
    // No subtitle, whatever an earlier caller of the open export window left there.
    excel.setTag(QString());
    excel.Config(MSFlexGrid1->store(), QStringLiteral("员工名册"), title);
    excel.Show(false);
}

// ---- the two builders no event calls ----

void frm员工档案::部门列表()
{
    db::Query q(personnel::departmentsOnDay(plat::Clock::today(), db::DbConnection().dialect()),
        QStringLiteral("读取部门列表"));
    struct Entry
    {
        QString code, name, parent;
    };
    std::vector<Entry> entries;
    // Every row is read before any check, and every check runs before any node is added, so a bad
    // row leaves the tree as it was.
    while (q.next())
        entries.push_back({ q.text(QStringLiteral("职能部门编号")), q.text(QStringLiteral("职能部门名称")),
            q.text(QStringLiteral("上级部门编号")) });

    // Every parent must be listed and no chain may loop; otherwise nothing is added.
    QHash<QString, QString> parentOf;
    for (const Entry &e : entries) {
        // A code repeated in the rows, or already present in the tree as a '$' key, stops the
        // build.
        if (parentOf.contains(e.code) || TreeView1->containsKey(QLatin1Char('$') + e.code))
            throw plat::PlatformError(plat::err::DuplicateKey, QStringLiteral("关键字在该集合中不唯一"));
        parentOf.insert(e.code, e.parent);
    }
    for (const Entry &e : entries) {
        std::set<QString> seen { e.code };
        // Each chain is walked to an empty parent. If A's parent is B and B's parent is A, then
        // seen holds A, then B, and inserting A again fails as a loop.
        for (QString p = e.parent; !p.isEmpty(); p = parentOf.value(p)) {
            if (!parentOf.contains(p))
                throw plat::PlatformError(plat::err::ElementNotFound, QStringLiteral("找不到元素"));
            if (!seen.insert(p).second)
                throw plat::PlatformError(plat::err::InvalidProperty, QStringLiteral("无效的对象"));
        }
    }

    // Out of sight while the nodes go in; the height comes back on every way out.
    struct HeightHeld
    {
        QWidget *tree;
        int height;
        ~HeightHeld() { tree->resize(tree->width(), height); }
    } held { TreeView1, TreeView1->height() };
    TreeView1->resize(TreeView1->width(), 0);
    // Depth first: each child is added under '$' plus its parent code, in query order, and its own
    // children follow before its next sibling. Each node's tag keeps its parent code.
    std::function<void(const QString &)> addUnder = [&](const QString &parent) {
        for (const Entry &e : entries) {
            if (e.parent != parent)
                continue;
            const plat::TreeNode node = parent.isEmpty()
                ? TreeView1->addRoot(QLatin1Char('$') + e.code, e.code + QLatin1Char(' ') + e.name, NodeImage)
                : TreeView1->addChild(QLatin1Char('$') + parent, QLatin1Char('$') + e.code,
                    e.code + QLatin1Char(' ') + e.name, NodeImage);
            node.setTag(e.parent);
            addUnder(e.code);
        }
    };
    addUnder(QString());
    if (levelPermits()) {
        TreeView1->addRoot(personnel::WithoutPostKey, personnel::WithoutPostKey, NodeImage);
        TreeView1->addRoot(personnel::DepartedKey, personnel::DepartedKey, NodeImage);
    }
}

void frm员工档案::LoadDepartmentLevel(const plat::TreeNode *node)
{
    trapped(SystemTitle, [this, node] {
        // Each row's key is its ID plus a suffix, its tag keeps the department number that later
        // child queries use, and a loading placeholder lets it expand.
        auto addRows = [this](db::Query &q, const plat::TreeNode *under, const QString &keySuffix) {
            while (q.next()) {
                const QString key = q.text(QStringLiteral("职能部门ID")) + keySuffix;
                const QString name = q.text(QStringLiteral("职能部门名称"));
                const plat::TreeNode added
                    = under ? TreeView1->addChild(*under, key, name) : TreeView1->addRoot(key, name);
                added.setTag(q.text(QStringLiteral("职能部门编号")));
                AddLoadingPlaceholder(*TreeView1, added);
            }
        };
        // No node means the top level. Its keys end in " K", and the two special roots follow only
        // with the right.
        if (!node) {
            db::Query q(personnel::topDepartments(), QStringLiteral("读取部门"));
            addRows(q, nullptr, QStringLiteral(" K"));
            if (levelPermits()) {
                TreeView1->addRoot(personnel::WithoutPostKey, personnel::WithoutPostKey, NodeImage);
                TreeView1->addRoot(personnel::DepartedKey, personnel::DepartedKey, NodeImage);
            }
            return;
        }
        if (node->key() == personnel::WithoutPostKey || node->key() == personnel::DepartedKey)
            return;
        // Only a node that still has its placeholder is loaded, so an expanded node is not filled
        // twice.
        if (!FindLoadingPlaceholder(*TreeView1, *node, 1))
            return;
        const QString key = node->key();
        const qsizetype blank = key.indexOf(QLatin1Char(' '));
        // "17 K" splits at the blank into "K" and counts as top level; "17 CK" does not.
        const bool topLevel = blank >= 0 && key.mid(blank + 1) == QLatin1String("K");
        std::optional<QString> only;
        // Without the right, the top level opens only the login's department beneath it; deeper
        // levels are not limited.
        if (topLevel && !levelPermits())
            only = db::CurrentLogin().DepartmentCode;
        db::Query q(personnel::childDepartments(node->tag(), only), QStringLiteral("读取下级部门"));
        addRows(q, node, QStringLiteral(" CK"));
    });
}
