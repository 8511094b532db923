/*
 * Builds and runs a personnel statistics window: a roster grid and a summary grid side by side, a
 * button bar and status bar docked at the bottom, and a condition panel that stays hidden until
 * 统计条件 shows it. The constructor builds every widget in twips and wires each event through
 * trapped; Form_Load then fills the condition lists, reads the login's permission into
 * m_permission and loads the department tree. A run reads the panel's conditions and turns them
 * into predicates. It reads the whole result through the StatisticsRuns functions before either
 * grid is written, so a failed query leaves the grids as they were. Both grids share the single
 * WheelHooked flag for wheel scrolling.
 */
#include "reports/personnel/frm人事统计信息.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/print/PrinterSurface.h"
#include "platform/tree/CheckTree.h"
#include "platform/tree/ImageList.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/CheckBox.h"
#include "platform/core/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FloatingCover.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/OptionGroup.h"
#include "platform/core/PlatformError.h"
#include "platform/ui/PointerGuard.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/ScrollingPanel.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/personnel/PersonnelPermission.h"
#include "reports/personnel/StatisticsRuns.h"
#include "services/GridWheel.h"
#include "services/PrintGrid.h"
#include "services/TreeSelection.h"
#include "services/frmToExcel.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

using plat::TwipsPlacer;

namespace {

// Design sizes in twips. Grid height is derived from them: 8715 - 360 - 585 - 315 - 45 = 7410.
constexpr double DesignWidth = 15240;
constexpr double DesignHeight = 8715;
constexpr double StatusHeight = 315;
constexpr double BarHeight = 585;
constexpr double GridTop = 360;
// The summary grid keeps this width when the window resizes, and the roster takes what is left. At
// design size the summary's left edge is 15240 - 5565 - 45 = 9630.
constexpr double SummaryWidth = 5565;
// The condition panel fits inside the design width: a panel wider than the window loses its left edge
// when centred. The department column gives up what the panel had too much.
constexpr double PanelWidth = 15225;
// Shared by the tree, the scope frame below it and the condition frame, whose left edge is
// TreeWidth + 150.
constexpr double TreeWidth = 3990;
// Centred, the panel's top is (8715 - 5265) / 2 = 1725 and its left edge is (15240 - 15225) / 2 =
// 7.5.
constexpr double PanelHeight = 5265;
constexpr int NodeImage = 1;
// The window's scale mode: twips.
constexpr int ScaleTwips = 1;

// Command2's caption doubles as its state. Command2_Click compares the caption against SelectAll,
// so the text set and the text compared must stay identical.
const QString SelectAll = QStringLiteral("选择全部");
const QString SelectNone = QStringLiteral("全部不选");
const QString ExportTitle = QStringLiteral("人事统计信息列表");
const QString PrintTitle = QStringLiteral("人事信息统计");

// Every position and size in this window is given in twips and converted by TwipsPlacer.
void place(QWidget *w, double left, double top, double width, double height)
{
    TwipsPlacer::setGeometryTwips(w, left, top, width, height);
}

// Returns the same pointer, so creating and naming a widget fit in one expression.
template <class T> T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// A function-local static, so one chooser serves every window of this class. setPrinterChooser
// replaces it for all of them. While the chooser is empty, Command3 prints through the window
// itself.
frm人事统计信息::PrinterChooser &printerChooser()
{
    static frm人事统计信息::PrinterChooser chooser;
    return chooser;
}

// Selected entries in list order; an empty list when nothing is selected.
QStringList chosenItems(const plat::ListBox &list)
{
    QStringList items;
    for (int i = 0; i < list.listCount(); ++i) {
        if (list.selected(i))
            items << list.list(i);
    }
    return items;
}

} // namespace

// Order matters: wireEvents connects widgets both builders created. The panel is created after the
// grids, so among Qt siblings it stacks above them.
frm人事统计信息::frm人事统计信息(QWidget *parent)
    : plat::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frm人事统计信息"));
    setWindowTitle(QStringLiteral("人事统计信息"));
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));
    buildGridsAndBar();
    buildConditionPanel();
    wireEvents();
    setClientSizeTwips(DesignWidth, DesignHeight);
}

frm人事统计信息::~frm人事统计信息() = default;

void frm人事统计信息::setPrinterChooser(PrinterChooser chooser) { printerChooser() = std::move(chooser); }

void frm人事统计信息::buildGridsAndBar()
{
    // Height between GridTop and the bar, with a 45-twip gap above the bar.
    const double gridHeight = DesignHeight - GridTop - BarHeight - StatusHeight - 45;
    // Summary keeps a 45-twip margin at the right edge.
    const double summaryLeft = DesignWidth - SummaryWidth - 45;
    auto *rosterLabel = new QLabel(QStringLiteral("名   册"), this);
    // Label1 indices: 0 is the tree label, 1 the roster label, 2 the summary label (Form_Resize
    // moves it with the summary grid), 3 the scope label.
    Label1.setElement(1, rosterLabel);
    place(rosterLabel, 60, 90, 1500, 255);
    auto *summaryLabel = new QLabel(QStringLiteral("统计数据"), this);
    Label1.setElement(2, summaryLabel);
    place(summaryLabel, summaryLeft, 90, 1500, 255);

    MSFlexGrid1 = named(new plat::GridWidget(this), QStringLiteral("MSFlexGrid1"));
    // The store gets the window font, and the measurer passed next uses the same font, so measured
    // widths match what the grid draws.
    MSFlexGrid1->store().setFont(font());
    personnel::setUpStatisticsRoster(MSFlexGrid1->store(), plat::FontMeasurer(font()));
    // The roster spans from 45 to summaryLeft - 45. At design size its width is 9630 - 90 = 9540.
    place(MSFlexGrid1, 45, GridTop, summaryLeft - 45 - 45, gridHeight);
    MSFlexGrid2 = named(new plat::GridWidget(this), QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->store().setFont(font());
    personnel::setUpStatisticsSummary(MSFlexGrid2->store(), plat::FontMeasurer(font()));
    place(MSFlexGrid2, summaryLeft, GridTop, SummaryWidth, gridHeight);

    Picture4 = named(new QFrame(this), QStringLiteral("Picture4"));
    place(Picture4, 0, DesignHeight - StatusHeight - BarHeight, DesignWidth, BarHeight);
    // All bar buttons are 1095 x 375 at top 105; the left four sit 1200 twips apart.
    auto button = [this](const QString &name, const QString &caption, double left) {
        auto *b = named(new QPushButton(caption, Picture4), name);
        place(b, left, 105, 1095, 375);
        return b;
    };
    Command6 = button(QStringLiteral("Command6"), QStringLiteral("统计条件"), 120);
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("统计"), 1320);
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("打印名册"), 2520);
    Command5 = button(QStringLiteral("Command5"), QStringLiteral("输出至Excel"), 3720);
    // Anchored 120 twips from the right; Picture4_Resize keeps it there as the bar widens.
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("退出"), DesignWidth - 1095 - 120);

    // Captions alternate with empty value panels. Form_Load writes the login's department and post
    // by panel index 2 and 4.
    StatusBar1 = named(new plat::StatusPanels(this), QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QStringLiteral("部门"));
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString());
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QStringLiteral("岗位"));
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString());
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 0, true);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Date);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Time);
    place(StatusBar1, 0, DesignHeight - StatusHeight, DesignWidth, StatusHeight);
}

void frm人事统计信息::buildConditionPanel()
{
    Picture2 = named(new QFrame(this), QStringLiteral("Picture2"));
    Picture2->setFrameShape(QFrame::Panel);
    Picture2->setFrameShadow(QFrame::Raised);
    Picture2->setAutoFillBackground(true);
    // Centred in the design area; Form_Resize re-centres it through m_panelView.
    place(Picture2, (DesignWidth - PanelWidth) / 2, (DesignHeight - PanelHeight) / 2, PanelWidth, PanelHeight);

    auto *treeLabel = new QLabel(QStringLiteral("部门选择"), Picture2);
    Label1.setElement(0, treeLabel);
    place(treeLabel, 120, 90, 1200, 255);
    TreeView1 = named(new plat::CheckTree(Picture2), QStringLiteral("TreeView1"));
    TreeView1->setCheckBoxes(true);
    plat::ImageList ImageList1;
    // A single folder icon for the tree's nodes.
    ImageList1.add(style()->standardIcon(QStyle::SP_DirIcon));
    TreeView1->setImageList(ImageList1);
    place(TreeView1, 60, 360, TreeWidth, 3240);

    Picture3 = named(new QFrame(Picture2), QStringLiteral("Picture3"));
    place(Picture3, 60, 3660, TreeWidth, 1530);
    auto *scopeLabel = new QLabel(QStringLiteral("统计范围"), Picture3);
    Label1.setElement(3, scopeLabel);
    place(scopeLabel, 60, 30, 1200, 255);
    auto line = [this](const QString &name, double top) {
        auto *l = named(new QFrame(Picture3), name);
        l->setFrameShape(QFrame::HLine);
        l->setFrameShadow(QFrame::Sunken);
        place(l, 60, top, TreeWidth - 120, 30);
        return l;
    };
    Line1 = line(QStringLiteral("Line1"), 300);
    Line2 = line(QStringLiteral("Line2"), 1110);
    // The group keeps exactly one scope chosen. Command1_Click dispatches on which one is set, and
    // Option3[0] (in post) starts on.
    m_scopes = new plat::OptionGroup(this);
    const QStringList scopeCaptions = { QStringLiteral("在在岗员工中统计"), QStringLiteral("在未入岗员工中统计"),
        QStringLiteral("在已离开公司人员中统计") };
    for (int i = 0; i < 3; ++i) {
        auto *o = new plat::OptionButton(scopeCaptions[i], Picture3);
        place(o, 120, 360 + 240 * i, 3000, 240);
        m_scopes->add(o);
        Option3.setElement(i, o);
    }
    Option3[0]->setValue(true);
    Check2 = named(new plat::CheckBox(QStringLiteral("父节点联动子节点"), Picture3), QStringLiteral("Check2"));
    place(Check2, 120, 1170, 2300, 255);
    // Starts at 1, so ticking a parent ticks its descendants (see TreeView1_NodeCheck) until the
    // user clears it.
    Check2->setValue(1);
    Command2 = named(new QPushButton(SelectAll, Picture3), QStringLiteral("Command2"));
    place(Command2, TreeWidth - 1095 - 105, 1140, 1095, 330);

    Frame1 = named(new QGroupBox(QStringLiteral("统计条件"), Picture2), QStringLiteral("Frame1"));
    place(Frame1, TreeWidth + 150, 60, 10995, 5130);
    // Caption index equals the Check1 index and the switch index that readConditions fills.
    // captions and at must hold at least SwitchCount entries.
    const QStringList captions
        = { QStringLiteral("性别"), QStringLiteral("学历"), QStringLiteral("职称"), QStringLiteral("技术等级"),
              QStringLiteral("工种"), QStringLiteral("政治面貌"), QStringLiteral("年龄"), QStringLiteral("员工类别"),
              QStringLiteral("工龄"), QStringLiteral("岗位类别"), QStringLiteral("入司日期范围") };
    // Where each switch sits: the lists in two rows of columns, the gender box at the right.
    const double columns[] = { 120, 1920, 3720, 5520, 7320, 9120 };
    // Index 0 (gender) sits at column 5 of the upper row, indices 1-5 at columns 0-4 above their
    // lists. In the lower row: age at column 0, seniority at 1, staff category at 2, post category
    // at 3, date range at 4.
    const struct
    {
        double left, top;
    } at[] = { { columns[5], 300 }, { columns[0], 300 }, { columns[1], 300 }, { columns[2], 300 }, { columns[3], 300 },
        { columns[4], 300 }, { columns[0], 2580 }, { columns[2], 2580 }, { columns[1], 2580 }, { columns[3], 2580 },
        { columns[4], 2580 } };
    for (int i = 0; i < personnel::SwitchCount; ++i) {
        auto *c = new plat::CheckBox(captions[i], Frame1);
        place(c, at[i].left, at[i].top, 1700, 255);
        Check1.setElement(i, c);
    }

    // Built disabled; Form_Load enables it as its first step.
    auto *genderBox = new QFrame(Frame1);
    Picture1.setElement(0, genderBox);
    place(genderBox, columns[5], 600, 1700, 600);
    genderBox->setEnabled(false);
    m_genders = new plat::OptionGroup(this);
    Option1 = named(new plat::OptionButton(QStringLiteral("男性"), genderBox), QStringLiteral("Option1"));
    place(Option1, 60, 30, 1200, 255);
    Option2 = named(new plat::OptionButton(QStringLiteral("女性"), genderBox), QStringLiteral("Option2"));
    place(Option2, 60, 300, 1200, 255);
    m_genders->add(Option1);
    m_genders->add(Option2);

    auto list = [this](const QString &name, double left, double top, double height, bool multi) {
        auto *l = named(new plat::ListBox(Frame1), name);
        l->setMultiSelect(multi);
        place(l, left, top, 1700, height);
        return l;
    };
    List1 = list(QStringLiteral("List1"), columns[0], 570, 1920, true);
    List2 = list(QStringLiteral("List2"), columns[1], 570, 1920, true);
    List3 = list(QStringLiteral("List3"), columns[2], 570, 1920, true);
    List4 = list(QStringLiteral("List4"), columns[3], 570, 1920, true);
    List5 = list(QStringLiteral("List5"), columns[4], 570, 1920, true);
    // The age and seniority lists are single-select. readConditions reads their position
    // (listIndex), not their text.
    List6 = list(QStringLiteral("List6"), columns[0], 2850, 1620, false);
    List9 = list(QStringLiteral("List9"), columns[1], 2850, 1620, false);
    List8 = list(QStringLiteral("List8"), columns[2], 2850, 2130, true);
    List7 = list(QStringLiteral("List7"), columns[3], 2850, 2130, true);
    // The bracket lists come from fixed personnel constants. The other lists are filled from the
    // database in Form_Load.
    for (const QString &item : personnel::AgeBrackets)
        List6->addItem(item);
    for (const QString &item : personnel::SeniorityBrackets)
        List9->addItem(item);

    // Editable, so a value outside the filled 16-100 or 1-45 items can be typed; readConditions
    // takes the text as it stands.
    auto rangeBox = [this](plat::ControlArray<plat::ComboBox> &array, int index, double left, const QString &text) {
        auto *b = new plat::ComboBox(Frame1);
        b->setEditable(true);
        b->setEditText(text);
        place(b, left, 4530, 800, 300);
        array.setElement(index, b);
    };
    // Defaults: ages 20 to 50 and seniority 2 to 5.
    rangeBox(Combo1, 0, columns[0], QStringLiteral("20"));
    rangeBox(Combo1, 1, columns[0] + 900, QStringLiteral("50"));
    rangeBox(Combo2, 0, columns[1], QStringLiteral("2"));
    rangeBox(Combo2, 1, columns[1] + 900, QStringLiteral("5"));

    // Both range pickers start on the same fixed day, stacked 420 twips apart.
    for (int i = 0; i < 2; ++i) {
        auto *d = new plat::DatePicker(Frame1);
        d->setValue(QDate(2009, 5, 27));
        place(d, columns[4], 2880 + 420 * i, 1700, 315);
        DTPicker1.setElement(i, d);
    }
    // Its value is passed as mainOnly to the in-post run; any nonzero value counts as set.
    Check3 = named(new plat::CheckBox(QStringLiteral("不计算兼职岗位"), Frame1), QStringLiteral("Check3"));
    QPalette red = Check3->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    red.setColor(QPalette::ButtonText, Qt::red);
    Check3->setPalette(red);
    place(Check3, columns[5], 1350, 1800, 255);
    Command7 = named(new QPushButton(QStringLiteral("确定"), Frame1), QStringLiteral("Command7"));
    place(Command7, 9600, 4530, 1095, 375);

    // Tab reads the conditions as they stand: each switch, then its own values, then the next switch,
    // along the upper row (gender at its right end, the part-time switch below it), then the lower row.
    const QList<QWidget *> order = { Check1[1], List1, Check1[2], List2, Check1[3], List3, Check1[4], List4,
        Check1[5], List5, Check1[0], Option1, Option2, Check3, Check1[6], List6, Combo1[0], Combo1[1], Check1[8],
        List9, Combo2[0], Combo2[1], Check1[7], List8, Check1[9], List7, Check1[10], DTPicker1[0], DTPicker1[1],
        Command7 };
    // Chains each widget to the next, pair by pair, so focus moves in exactly the listed order.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // A window narrower or lower than the panel scrolls it rather than cutting its conditions off.
    m_panelView = new plat::ScrollingPanel(Picture2);
    // Hidden until 统计条件 is clicked; 确定 hides it again.
    Picture2->hide();
    // While it shows, the grids under it take no focus: no Tab stops in a grid the user cannot see.
    // Hidden, it gives the focus back to 统计条件.
    plat::FloatingCover::install(m_panelView, Command6);
}

void frm人事统计信息::wireEvents()
{
    // Each handler runs inside trapped, so a platform error or std::exception becomes a message
    // box instead of escaping the Qt slot.
    auto click = [this](QPushButton *b, std::function<void()> handler) {
        connect(b, &QPushButton::clicked, this, [this, handler] { trapped(handler); });
    };
    click(Command1, [this] { Command1_Click(); });
    click(Command2, [this] { Command2_Click(); });
    click(Command3, [this] { Command3_Click(); });
    click(Command4, [this] { CloseForm(); });
    click(Command5, [this] { Command5_Click(); });
    // raise() puts the panel over the grids even though they are siblings drawn in the same area.
    click(Command6, [this] {
        Picture2->show();
        Picture2->raise();
    });
    // Hiding saves nothing; the conditions are read from the widgets only when a run starts.
    click(Command7, [this] { Picture2->hide(); });
    // The index is captured by value, so each button reports its own scope to Option3_Click.
    for (int i = 0; i < 3; ++i) {
        connect(
            Option3[i], &plat::OptionButton::vbClick, this, [this, i] { trapped([this, i] { Option3_Click(i); }); });
    }
    connect(TreeView1, &plat::CheckTree::nodeCheck, this,
        [this](const plat::TreeNode &node) { trapped([this, node] { TreeView1_NodeCheck(node); }); });
    // Both grids share gridClick, gridLostFocus and the single WheelHooked flag.
    for (plat::GridWidget *g : { MSFlexGrid1, MSFlexGrid2 }) {
        connect(g, &plat::GridWidget::clicked, this, [this, g] { trapped([this, g] { gridClick(*g); }); });
        // The click takes the wheel for the grid, wherever on it the click lands.
        connect(g, &plat::GridWidget::clickedNoCell, this, [this, g] { trapped([this, g] { gridClick(*g); }); });
        connect(g, &plat::GridWidget::focusLost, this, [this, g] { trapped([this, g] { gridLostFocus(*g); }); });
    }
}

// PlatformError shows its description, and other std::exception types show what() decoded as local
// 8-bit. Exceptions of any other type are not caught here.
void frm人事统计信息::trapped(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const plat::PlatformError &e) {
        plat::MsgBox::show(e.description(), plat::mb::Information, plat::AppInfo::exeName());
    } catch (const std::exception &e) {
        plat::MsgBox::show(QString::fromLocal8Bit(e.what()), plat::mb::Information, plat::AppInfo::exeName());
    }
}

// ---- load, activation, layout ----

void frm人事统计信息::Form_Load()
{
    // A failing step ends the load under the default pointer; the steps after it are not done.
    try {
        // Re-enables the gender box that buildConditionPanel created disabled.
        Picture1[0]->setEnabled(true);
        const db::LoginRecord &login = db::CurrentLogin();
        StatusBar1->setPanelText(2, QLatin1Char(' ') + login.DepartmentName);
        StatusBar1->setPanelText(4, QLatin1Char(' ') + login.PostName);
        plat::GridStore &roster = MSFlexGrid1->store();
        // Hides the roster's last, untitled column and leaves only the header row.
        roster.setColWidth(roster.cols() - 1, 0);
        roster.setRows(1);

        // Busy pointer for the rest of the try block. Its destructor restores the pointer on a
        // throw too, before the message box in the catch.
        plat::PointerGuard busy;
        // The post plays no part: any personnel row of the department grants it.
        m_permission
            = personnel::readPersonnelPermissionLevel(login.DepartmentCode, login.PostCode) != QLatin1String("0");
        // Without permission only the in-post scope can be chosen, and countedDepartments also
        // narrows that scope to the login's own branch.
        Option3[1]->setEnabled(m_permission);
        Option3[2]->setEnabled(m_permission);
        // Age items 16 to 100 and seniority items 1 to 45, added to both ends of each range.
        for (int n = 16; n <= 100; ++n) {
            Combo1[0]->addItem(QString::number(n));
            Combo1[1]->addItem(QString::number(n));
        }
        for (int n = 1; n <= 45; ++n) {
            Combo2[0]->addItem(QString::number(n));
            Combo2[1]->addItem(QString::number(n));
        }
        // DataToList clears each list before filling it; fillList below only appends.
        DataToList(QStringLiteral("学历"), *List1);
        DataToList(QStringLiteral("职称"), *List2);
        DataToList(QStringLiteral("技术能级"), *List3);
        DataToList(QStringLiteral("工种"), *List4);
        DataToList(QStringLiteral("政治面貌"), *List5);
        fillList(personnel::postCategoryNamesQuery(), QStringLiteral("岗位类别名称"), *List7);
        fillList(personnel::staffCategoryNamesQuery(), QStringLiteral("类别名称"), *List8);
        ReloadDepartmentTree();
        // Written last, from the grid's current width in twips. The 部门 column takes whatever the
        // other columns leave.
        personnel::writeSummaryHeader(
            MSFlexGrid2->store(), plat::FontMeasurer(font()), TwipsPlacer::width(MSFlexGrid2));
    } catch (const plat::PlatformError &e) {
        plat::MsgBox::show(e.description(), plat::mb::Information, plat::AppInfo::exeName());
    }
}

// Fills the list from column 0 of every row, in the order the query returns them. The query is
// labelled 读取<name>列表.
void frm人事统计信息::DataToList(const QString &SourceName, plat::ListBox &SourceList)
{
    db::Query q(
        personnel::conditionValuesQuery(SourceName), QStringLiteral("读取") + SourceName + QStringLiteral("列表"));
    SourceList.clear();
    while (q.next())
        SourceList.addItem(q.text(0));
}

// Appends the named column of every row without clearing the list first, so a second call would
// duplicate entries.
void frm人事统计信息::fillList(const db::SqlText &sql, const QString &column, plat::ListBox &list)
{
    db::Query q(sql, QStringLiteral("读取") + column);
    while (q.next())
        list.addItem(q.text(column));
}

void frm人事统计信息::ReloadDepartmentTree()
{
    // Cleared before the busy pointer goes up, then rebuilt from the department data.
    TreeView1->clear();
    plat::PointerGuard busy;
    m_departments.BuildDepartmentTree(*TreeView1);
}

// Maximizes on every activation, not only the first.
void frm人事统计信息::Form_Activate() { maximize(); }

// Bars first, because the grid heights depend on Picture4's height. The summary's left edge comes
// before the roster width, which is derived from it. At width 15240 the summary's left edge is
// 9630 and the roster is 9630 - 45 - 45 = 9540 wide.
void frm人事统计信息::Form_Resize()
{
    const double innerWidth = scaleWidth();
    const double innerHeight = scaleHeight();
    // The status bar and the button bar are docked at the bottom.
    TwipsPlacer::setGeometryTwips(StatusBar1, 0, innerHeight - StatusHeight, innerWidth, StatusHeight);
    TwipsPlacer::setGeometryTwips(Picture4, 0, innerHeight - StatusHeight - TwipsPlacer::height(Picture4), innerWidth,
        TwipsPlacer::height(Picture4));
    Picture4_Resize();

    // Each step on its own: a size refused while the window is small leaves the others.
    TwipsPlacer::setHeight(MSFlexGrid1,
        innerHeight - TwipsPlacer::top(MSFlexGrid1) - TwipsPlacer::height(Picture4) - TwipsPlacer::height(StatusBar1)
            - 45);
    // The summary always matches the roster's height.
    TwipsPlacer::setHeight(MSFlexGrid2, TwipsPlacer::height(MSFlexGrid1));
    TwipsPlacer::setLeft(MSFlexGrid2, innerWidth - TwipsPlacer::width(MSFlexGrid2) - 45);
    TwipsPlacer::setWidth(MSFlexGrid1, TwipsPlacer::left(MSFlexGrid2) - TwipsPlacer::left(MSFlexGrid1) - 45);
    TwipsPlacer::setLeft(Label1[2], TwipsPlacer::left(MSFlexGrid2));
    // Centred; a window too small for it has it at its left (top) edge, scrolling.
    m_panelView->centreIn(QRectF(0, 0, innerWidth, innerHeight));
}

void frm人事统计信息::Picture4_Resize()
{
    // Keeps the exit button 120 twips from the bar's right edge.
    TwipsPlacer::setLeft(Command4, TwipsPlacer::width(Picture4) - TwipsPlacer::width(Command4) - 120);
}

// ---- the panel ----

void frm人事统计信息::Option3_Click(int Index)
{
    // Only the in-post scope counts by department and post, so the tree, the post-category switch
    // and its list are disabled for the other two scopes.
    const bool inPost = Index == 0;
    TreeView1->setEnabled(inPost);
    Check1[personnel::PostCategorySwitch]->setEnabled(inPost);
    List7->setEnabled(inPost);
    // The run without a post narrows by 入职日期 too, so its range stays usable there.
    plat::CheckBox *range = Check1[personnel::DateRangeSwitch];
    range->setEnabled(true);
    DTPicker1[0]->setEnabled(true);
    DTPicker1[1]->setEnabled(true);
    // The departed scope narrows by leaving date, so the same switch is relabelled for it.
    if (Index == 2)
        range->setText(QStringLiteral("离职日期范围"));
    else
        range->setText(QStringLiteral("入司日期范围"));
}

void frm人事统计信息::TreeView1_NodeCheck(const plat::TreeNode &Node)
{
    // Cascades only while 父节点联动子节点 is ticked and the node has children.
    if (Check2->value() == 1 && Node.childCount() > 0)
        子节点联动(Node);
}

void frm人事统计信息::子节点联动(const plat::TreeNode &Node) { CheckDescendantNodes(*TreeView1, Node); }

void frm人事统计信息::Command2_Click()
{
    // The caption decides the action: SelectAll ticks every node and flips the caption to
    // SelectNone, and the next click clears them all.
    if (Command2->text() == SelectAll) {
        SelectAllNodes(*TreeView1, 1);
        Command2->setText(SelectNone);
    } else {
        SelectAllNodes(*TreeView1, 0);
        Command2->setText(SelectAll);
    }
}

// Snapshots the panel as it stands. A switch counts as on only when its value is exactly 1. Lists
// give their selected texts (empty when none), the bracket lists give positions, the combos give
// typed text and the pickers give their values.
personnel::StatisticsConditions frm人事统计信息::readConditions() const
{
    personnel::StatisticsConditions c;
    for (int i = 0; i < personnel::SwitchCount; ++i)
        c.on[size_t(i)] = Check1[i]->value() == 1;
    c.male = Option1->value();
    c.female = Option2->value();
    c.education = chosenItems(*List1);
    c.title = chosenItems(*List2);
    c.skillGrade = chosenItems(*List3);
    c.trade = chosenItems(*List4);
    c.political = chosenItems(*List5);
    c.staffCategory = chosenItems(*List8);
    c.postCategory = chosenItems(*List7);
    c.agePosition = List6->listIndex();
    c.ageFrom = Combo1[0]->text();
    c.ageTo = Combo1[1]->text();
    c.seniorityPosition = List9->listIndex();
    c.seniorityFrom = Combo2[0]->text();
    c.seniorityTo = Combo2[1]->text();
    c.rangeFrom = DTPicker1[0]->value();
    c.rangeTo = DTPicker1[1]->value();
    return c;
}

// ---- the runs ----

void frm人事统计信息::Command1_Click()
{
    // A run lets no other event in; this only keeps a box shown by a run from starting another.
    if (m_running)
        return;
    // The Clear guard's destructor resets m_running on every exit path, including an exception
    // thrown by a run.
    m_running = true;
    struct Clear
    {
        bool &flag;
        ~Clear() { flag = false; }
    } clear { m_running };
    // When no scope option is set, nothing runs.
    if (Option3[0]->value())
        按在岗员工统计();
    else if (Option3[1]->value())
        按未入岗员工同();
    else if (Option3[2]->value())
        按离职人员统计();
}

// Steps in order: pick departments, build predicates, read everything, then write the grids. Each
// early return leaves both grids untouched.
void frm人事统计信息::按在岗员工统计()
{
    const db::LoginRecord &login = db::CurrentLogin();
    // Ticked nodes in node order; without permission, only nodes at or under the login's
    // department.
    const QStringList departments = personnel::countedDepartments(*TreeView1, m_permission, login.DepartmentCode);
    if (departments.isEmpty()) {
        plat::MsgBox::show(QStringLiteral("请选择统计的部门或者你没有的查看勾选部门的权限！"), plat::mb::Information,
            plat::AppInfo::exeName());
        return;
    }
    // One dialect serves both the predicates and the roster query, so their SQL matches.
    const db::SqlDialect dialect = db::DbConnection().dialect();
    const personnel::ConditionPredicates predicates = personnel::buildConditionPredicates(
        readConditions(), personnel::StatisticsScope::InPost, plat::Clock::today(), dialect);
    // The predicates can refuse the conditions, for example over an inconsistent range; the
    // refusal text is shown as it comes.
    if (predicates.refused()) {
        plat::MsgBox::show(predicates.refusal, plat::mb::OkOnly);
        return;
    }
    personnel::StatisticsResult result;
    {
        plat::PointerGuard busy;
        try {
            result = personnel::readInPost(departments, Check3->value() != 0, predicates.sql, dialect);
        } catch (const plat::PlatformError &e) {
            // Drops the busy pointer before the message box, so the box appears under the normal
            // pointer.
            busy.release();
            plat::MsgBox::show(e.description(), plat::mb::Information, plat::AppInfo::exeName());
            return;
        }
        // The guards live only for the fill. As the block closes they end in reverse order
        // (summary, roster), then busy.
        plat::FillGuard rosterHidden(*MSFlexGrid1);
        plat::FillGuard summaryHidden(*MSFlexGrid2);
        personnel::showStatistics(MSFlexGrid1->store(), MSFlexGrid2->store(), result, plat::FontMeasurer(font()));
    }
}

// Neither of the other scopes counts by department, so no department list is built for them.
void frm人事统计信息::按未入岗员工同() { runScope(personnel::StatisticsScope::WithoutPost); }

void frm人事统计信息::按离职人员统计() { runScope(personnel::StatisticsScope::Departed); }

void frm人事统计信息::runScope(personnel::StatisticsScope scope)
{
    const personnel::ConditionPredicates predicates = personnel::buildConditionPredicates(
        readConditions(), scope, plat::Clock::today(), db::DbConnection().dialect());
    if (predicates.refused()) {
        plat::MsgBox::show(predicates.refusal, plat::mb::OkOnly);
        return;
    }
    personnel::StatisticsResult result;
    {
        plat::PointerGuard busy;
        try {
            // Only a PlatformError is caught here; any other exception leaves the run and reaches
            // trapped.
            result = personnel::readScope(scope, predicates.sql);
        } catch (const plat::PlatformError &e) {
            busy.release();
            plat::MsgBox::show(e.description(), plat::mb::Information, plat::AppInfo::exeName());
            return;
        }
        plat::FillGuard rosterHidden(*MSFlexGrid1);
        // The summary guard is built on the store here, where the in-post run builds it on the
        // widget.
        plat::FillGuard summaryHeld(MSFlexGrid2->store());
        personnel::showStatistics(MSFlexGrid1->store(), MSFlexGrid2->store(), result, plat::FontMeasurer(font()));
    }
}

// ---- print, export, wheel ----

void frm人事统计信息::Command3_Click()
{
    const plat::GridStore &roster = MSFlexGrid1->store();
    // With a chooser set, it decides the printer. A null result prints nothing, and the window's
    // own print path is not tried.
    if (printerChooser()) {
        if (const std::shared_ptr<plat::PrinterSurface> printer = printerChooser()(this))
            PrintGrid(*printer, roster, ScaleTwips, PrintTitle, PrintTitle, false, 0);
        return;
    }
    PrintGrid(this, roster, ScaleTwips, PrintTitle, PrintTitle, false, 0);
}

void frm人事统计信息::Command5_Click()
{
    // One shared export window. Its tag and title fields are overwritten, so nothing set by an
    // earlier caller carries over.
    frmToExcel &excel = frmToExcel::instance();
    // No subtitle, whatever an earlier caller of the open export window left there.
    excel.setTag(QString());
    excel.Text1[1]->setText(ExportTitle);
    excel.Text1[2]->setText(ExportTitle);
    // Exports the roster grid only; the summary is not passed.
    excel.Config(MSFlexGrid1->store(), ExportTitle, ExportTitle);
    excel.Show(false);
}

void frm人事统计信息::gridClick(plat::GridWidget &grid)
{
    // Hooks the wheel once. While the flag is set, a click on either grid hooks nothing more.
    if (!WheelHooked) {
        HookGridWheel(grid);
        WheelHooked = true;
    }
}

void frm人事统计信息::gridLostFocus(plat::GridWidget &grid)
{
    // Unhooks the grid that lost focus and clears the shared flag, so the next click on either
    // grid hooks again.
    UnhookGridWheel(grid);
    WheelHooked = false;
}
