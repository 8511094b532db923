/*
 * Lists contracts in a grid for a department chosen in a hidden filter panel, and hands the
 * selected row to a payment, receipt or fulfilment-plan window. The constructor builds the grid
 * with its button bar and status bar, then the filter panel, then connects every event through
 * trapped(). Form_Activate builds the department tree once, selects the login's own department and
 * reads the special permission into the window's tag, which TreeView1_NodeClick then uses to limit
 * which departments may be chosen. 合同列表 turns readFilter() into a statement and fills the grid.
 * The current row's contract type sets Command7's caption, and handOver() reads that caption to
 * choose the window it opens.
 */
#include "reports/contracts/frm合同管理.h"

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
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/OptionGroup.h"
#include "platform/core/PlatformError.h"
#include "platform/ui/PointerGuard.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/ui/WindowBuilding.h"
#include "reports/contracts/ContractHandOver.h"
#include "services/SpecialPermission.h"
#include "services/frmToExcel.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using plat::TwipsPlacer;
using plat::named;
using plat::place;

namespace {

// The window's design client size in twips. It is used for the first layout, and Form_Resize later
// fits the grid, bar and status bar to the real size.
constexpr double DesignWidth = 15360;
constexpr double DesignHeight = 9600;
// Size of the filter panel Picture2. Command2_Click centres the panel from these measures, as
// later read back from the widget.
constexpr double PanelWidth = 7800;
constexpr double PanelHeight = 6000;

// Command7's two captions. followCurrentRow switches between them and handOver compares the
// caption with PaymentCaption, so the caption text is what decides between the payment and the
// receipt window.
const QString PaymentCaption = QStringLiteral("合同付款处理");
const QString ReceiptCaption = QStringLiteral("合同收款处理");

} // namespace

// The grid and the filter panel are built before wireEvents because it connects to widgets of
// both; the client size is set last, once every widget is placed.
frm合同管理::frm合同管理(QWidget *parent)
    : plat::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frm合同管理"));
    setWindowTitle(QStringLiteral("合同信息"));
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));
    buildGridAndBar();
    buildFilterPanel();
    wireEvents();
    setClientSizeTwips(DesignWidth, DesignHeight);
}

frm合同管理::~frm合同管理() = default;

void frm合同管理::buildFilterPanel()
{
    // Floating panel with the filter choices. It is hidden at the end of buildFilterPanel and only
    // shown by Command2's toggle.
    Picture2 = named(new QFrame(this), QStringLiteral("Picture2"));
    Picture2->setFrameShape(QFrame::Panel);
    Picture2->setFrameShadow(QFrame::Raised);
    Picture2->setAutoFillBackground(true);
    place(Picture2, 0, 0, PanelWidth, PanelHeight);

    auto *departmentLabel = new QLabel(QStringLiteral("部门"), Picture2);
    Label1.setElement(0, departmentLabel);
    place(departmentLabel, 120, 150, 500, 270);
    Text1 = named(new QLineEdit(Picture2), QStringLiteral("Text1"));
    place(Text1, 660, 105, 3000, 315);
    TreeView1 = named(new plat::CheckTree(Picture2), QStringLiteral("TreeView1"));
    plat::ImageList ImageList1;
    ImageList1.add(style()->standardIcon(QStyle::SP_DirIcon));
    TreeView1->setImageList(ImageList1);
    place(TreeView1, 120, 510, 3540, 4800);

    Frame1 = named(new QGroupBox(QStringLiteral("查询"), Picture2), QStringLiteral("Frame1"));
    place(Frame1, 3840, 60, 3840, 3540);
    // All eight options of Frame1 go into the one group m_choices across Option3, Option1, Option4
    // and Option2. readFilter tests them in a fixed order and takes the first that is set.
    m_choices = new plat::OptionGroup(this);
    auto option = [this](const QString &text, double top) {
        auto *b = new plat::OptionButton(text, Frame1);
        place(b, 150, top, 2100, 285);
        m_choices->add(b);
        return b;
    };
    // Option3 indices 0 to 3 and Option1 indices 0 and 1 are the index values passed to
    // Option3_Click and Option1_Click.
    Option3.setElement(0, option(QStringLiteral("全部履行中合同"), 300));
    Option3.setElement(1, option(QStringLiteral("应付到期合同"), 630));
    Option3.setElement(2, option(QStringLiteral("应收到期合同"), 960));
    Option3.setElement(3, option(QStringLiteral("到期合同"), 1290));
    Option1.setElement(0, option(QStringLiteral("已终止履行合同"), 1620));
    Option1.setElement(1, option(QStringLiteral("已到期未终止履行合同"), 1950));
    Option4 = named(option(QStringLiteral("签约中"), 2280), QStringLiteral("Option4"));
    Option2 = named(option(QStringLiteral("全部(合同较多)"), 2610), QStringLiteral("Option2"));
    // The default choice lists contracts in force, the case readFilter maps to InForce.
    Option3[0]->setValue(true);
    auto *daysLabel = new QLabel(QStringLiteral("天数范围"), Frame1);
    Label1.setElement(3, daysLabel);
    place(daysLabel, 2250, 720, 780, 270);
    // Days box, 60 by default. Option3_Click moves it beside the chosen option at the option's top
    // plus 30, with its label at plus 90; for Option3[2] at 960 that gives 990 and 1050.
    text2 = named(new QLineEdit(QStringLiteral("60"), Frame1), QStringLiteral("text2"));
    place(text2, 3030, 660, 660, 315);
    Check1 = named(new plat::CheckBox(QStringLiteral("按全公司显示"), Frame1), QStringLiteral("Check1"));
    place(Check1, 150, 3060, 2400, 285);

    Frame2 = named(new QGroupBox(QStringLiteral("日期条件"), Picture2), QStringLiteral("Frame2"));
    place(Frame2, 3840, 3660, 3840, 1650);
    // A separate group for the date column, so choosing one does not clear the choice in Frame1.
    // readFilter maps Option5 indices 1 and 2 to End and Stopped, and anything else to Effective.
    m_dateColumns = new plat::OptionGroup(this);
    const QStringList columns
        = { QStringLiteral("按生效日期"), QStringLiteral("按终止日期"), QStringLiteral("按中止日期") };
    // Each option just as wide as its caption, with a few pixels before the next one's circle.
    for (int i = 0; i < 3; ++i) {
        auto *b = new plat::OptionButton(columns[i], Frame2);
        // Lefts are 60, 1320 and 2580; each option ends 1275 after its left, leaving 45 twips
        // before the next one.
        place(b, 60 + 1260 * i, 300, 1215, 285);
        m_dateColumns->add(b);
        Option5.setElement(i, b);
    }
    Option5[0]->setValue(true);
    place(new QLabel(QStringLiteral("日期范围"), Frame2), 150, 700, 1000, 270);
    place(new QLabel(QStringLiteral("从"), Frame2), 150, 1110, 300, 270);
    DTPicker1 = named(new plat::DatePicker(Frame2), QStringLiteral("DTPicker1"));
    place(DTPicker1, 450, 1050, 1450, 330);
    place(new QLabel(QStringLiteral("至"), Frame2), 2000, 1110, 300, 270);
    DTPicker2 = named(new plat::DatePicker(Frame2), QStringLiteral("DTPicker2"));
    place(DTPicker2, 2300, 1050, 1450, 330);

    // 确定 lists with the panel's conditions; 关闭 only hides the panel and keeps its choices.
    Command1 = named(new QPushButton(QStringLiteral("确定"), Picture2), QStringLiteral("Command1"));
    place(Command1, 2400, 5460, 1200, 400);
    Command3 = named(new QPushButton(QStringLiteral("关闭"), Picture2), QStringLiteral("Command3"));
    place(Command3, 4200, 5460, 1200, 400);

    // The state the first choice leaves: no days, no date range.
    Label1[3]->setEnabled(false);
    text2->setEnabled(false);
    Frame2->setEnabled(false);
    Picture2->hide();
}

void frm合同管理::buildGridAndBar()
{
    Label5 = named(new QLabel(QStringLiteral("合同清单"), this), QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignCenter);
    QFont bold = font();
    bold.setBold(true);
    Label5->setFont(bold);
    place(Label5, 0, 0, DesignWidth, 360);

    // One fixed header row and one fixed column. Form_Activate gives the columns from
    // HiddenColsFrom on a zero width, and followCurrentRow reads column 4 as the contract type.
    MSFlexGrid1 = named(new plat::GridWidget(this), QStringLiteral("MSFlexGrid1"));
    place(MSFlexGrid1, 40, 400, DesignWidth - 80, 7400);
    plat::GridStore &g = MSFlexGrid1->store();
    g.setFont(font());
    g.setFormatString(contracts::ContractGridFormat, plat::FontMeasurer(font()));
    g.setFixedRows(1);
    g.setFixedCols(1);

    // Label1[2] holds the contract count; 合同列表 replaces its text after each listing and
    // Form_Resize keeps it just below the grid.
    auto *count = new QLabel(QStringLiteral("共有  份合同"), this);
    Label1.setElement(2, count);
    place(count, 120, 7880, 3000, 270);

    Picture1 = named(new QFrame(this), QStringLiteral("Picture1"));
    // Right-aligned bar: 7460 is its 7420 width plus a 40 margin. Each button starts 60 after the
    // previous one ends, for example 1260 + 1400 + 60 = 2720.
    place(Picture1, DesignWidth - 7460, 7840, 7420, 480);
    auto button = [this](const QString &name, const QString &caption, double left, double width) {
        auto *b = named(new QPushButton(caption, Picture1), name);
        place(b, left, 60, width, 360);
        return b;
    };
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("筛选"), 60, 1140);
    Command10 = button(QStringLiteral("Command10"), QStringLiteral("输出EXCEL"), 1260, 1400);
    Command7 = button(QStringLiteral("Command7"), PaymentCaption, 2720, 1600);
    Command8 = button(QStringLiteral("Command8"), QStringLiteral("合同履行计划"), 4380, 1600);
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("关闭"), 6040, 1140);

    // Each caption panel is followed by an empty one. Form_Load writes the login's department name
    // into panel 2 and the post name into panel 4.
    StatusBar1 = named(new plat::StatusPanels(this), QStringLiteral("StatusBar1"));
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QStringLiteral("部门"));
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 0, true);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QStringLiteral("岗位"));
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 0, true);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Date);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Time);
}

void frm合同管理::wireEvents()
{
    // Every click handler goes through trapped, so an error it raises becomes a message box and
    // never escapes the Qt slot.
    auto click = [this](QPushButton *b, std::function<void()> handler) {
        connect(b, &QPushButton::clicked, this, [this, handler] { trapped(handler); });
    };
    click(Command1, [this] { 合同列表(); });
    click(Command3, [this] { Picture2->hide(); });
    click(Command2, [this] { Command2_Click(); });
    click(Command4, [this] { CloseForm(); });
    click(Command7, [this] { Command7_Click(); });
    click(Command8, [this] { Command8_Click(); });
    click(Command10, [this] { Command10_Click(); });
    connect(TreeView1, &plat::CheckTree::nodeClick, this,
        [this](const plat::TreeNode &node) { trapped([this, node] { TreeView1_NodeClick(node); }); });
    connect(TreeView1, &plat::CheckTree::dblClick, this, [this] { trapped([this] { 合同列表(); }); });
    connect(Check1, &plat::CheckBox::vbClick, this, [this] { trapped([this] { Check1_Click(); }); });
    // One connection per array element carries its index, so a single handler serves the whole
    // array.
    Option1.wire([this](int index, plat::OptionButton *b) {
        connect(
            b, &plat::OptionButton::vbClick, this, [this, index] { trapped([this, index] { Option1_Click(index); }); });
    });
    Option3.wire([this](int index, plat::OptionButton *b) {
        connect(
            b, &plat::OptionButton::vbClick, this, [this, index] { trapped([this, index] { Option3_Click(index); }); });
    });
    connect(Option2, &plat::OptionButton::vbClick, this, [this] { trapped([this] { Option2_Click(); }); });
    connect(Option4, &plat::OptionButton::vbClick, this, [this] { trapped([this] { Option4_Click(); }); });
    connect(MSFlexGrid1, &plat::GridWidget::clicked, this, [this] { trapped([this] { MSFlexGrid1_Click(); }); });
}

// A PlatformError is shown as its number and description, and a std::exception as its what() text,
// both under the executable's name; other exception types pass through.
void frm合同管理::trapped(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const plat::PlatformError &e) {
        plat::MsgBox::show(QString::number(e.number()) + QLatin1Char(' ') + e.description(), plat::mb::Information,
            plat::AppInfo::exeName());
    } catch (const std::exception &e) {
        plat::MsgBox::show(QString::fromLocal8Bit(e.what()), plat::mb::Information, plat::AppInfo::exeName());
    }
}

// The department code is kept in Text1's Tag property, apart from the name the box shows.
// readFilter sends the code, and the tree stores it without the leading '$'.
QString frm合同管理::departmentTag() const { return Text1->property("Tag").toString(); }

void frm合同管理::setDepartmentTag(const QString &code) { Text1->setProperty("Tag", code); }

// Only the header row is left, and m_listedDepartment forgets the last listing's department.
void frm合同管理::emptyGrid()
{
    MSFlexGrid1->store().setRows(1);
    m_listedDepartment.forget();
}

// ---- load, activation, layout ----

void frm合同管理::Form_Load()
{
    const db::LoginRecord &login = db::CurrentLogin();
    StatusBar1->setPanelText(2, QLatin1Char(' ') + login.DepartmentName);
    StatusBar1->setPanelText(4, QLatin1Char(' ') + login.PostName);
    DTPicker1->setValue(plat::Clock::today());
    DTPicker2->setValue(plat::Clock::today());
    // Cleared so the next Form_Activate builds the tree.
    TreeLoaded = false;
    Form_Resize();
}

void frm合同管理::Form_Activate()
{
    // Maximizes on every activation; everything below runs only until TreeLoaded is set.
    maximize();
    if (TreeLoaded)
        return;
    plat::PointerGuard pointer;
    // Tree node keys are '$' followed by a department code. If no node matches, Text1 and the tag
    // stay as they were.
    const QString ownKey = QLatin1Char('$') + db::CurrentLogin().DepartmentCode;

    // A tree that cannot be read is reported; the window still reads the permission and sets up its
    // grid, so it never builds a second tree into the first.
    try {
        m_departments.BuildDepartmentTree(*TreeView1);
    } catch (const plat::PlatformError &e) {
        pointer.release();
        plat::MsgBox::show(QString::number(e.number()) + QLatin1Char(' ') + e.description(), plat::mb::Information,
            plat::AppInfo::exeName());
    }
    // Nodes are numbered from 1 to count.
    for (int i = 1; i <= TreeView1->count(); ++i) {
        const plat::TreeNode node = TreeView1->node(i);
        if (node.key() == ownKey) {
            node.setSelected(true);
            Text1->setText(node.text());
            setDepartmentTag(db::CurrentLogin().DepartmentCode);
            break;
        }
    }

    // Without an answer the window keeps the user to his own department.
    bool permitted = false;
    try {
        permitted = HasSpecialPermission(QStringLiteral("合同管理"), true);
    } catch (const plat::PlatformError &e) {
        pointer.release();
        plat::MsgBox::show(QString::number(e.number()) + QLatin1Char(' ') + e.description(), plat::mb::Information,
            plat::AppInfo::exeName());
    }
    // The tag, "1" or "0", is what TreeView1_NodeClick reads: "0" limits choices to the own
    // department's branch.
    TreeView1->setEnabled(true);
    if (permitted) {
        Check1->setEnabled(true);
        setTag(QStringLiteral("1"));
    } else {
        Check1->setEnabled(false);
        {
            // With Check1's signals blocked, the reset runs no Check1_Click and so does not empty
            // the grid.
            const QSignalBlocker quiet(Check1);
            Check1->setValue(0);
        }
        setTag(QStringLiteral("0"));
    }

    plat::GridStore &g = MSFlexGrid1->store();
    emptyGrid();
    // Columns from HiddenColsFrom on stay in the store but get a zero width.
    for (int c = contracts::HiddenColsFrom; c < g.cols(); ++c)
        g.setColWidth(c, 0);
    TreeLoaded = true;
}

void frm合同管理::Form_Resize()
{
    // Both measures are in twips, the unit every TwipsPlacer call uses.
    const double inner = scaleWidth();
    const double height = scaleHeight();
    TwipsPlacer::setWidth(StatusBar1, inner);
    TwipsPlacer::setLeft(StatusBar1, 0);
    TwipsPlacer::setTop(StatusBar1, height - TwipsPlacer::height(StatusBar1));

    // Each step on its own: a window too small for one still gets the others.
    TwipsPlacer::setWidth(MSFlexGrid1, inner - TwipsPlacer::left(MSFlexGrid1) - 40);
    TwipsPlacer::setLeft(Label5, 0);
    TwipsPlacer::setWidth(Label5, inner);
    // The grid's height is what is left after its top, the status bar, the button bar and 80 twips
    // of gap. The bar then sits 40 below the grid and the count label 80 below.
    TwipsPlacer::setHeight(MSFlexGrid1,
        height - TwipsPlacer::top(MSFlexGrid1) - TwipsPlacer::height(StatusBar1) - TwipsPlacer::height(Picture1) - 80);
    const double gridBottom = TwipsPlacer::top(MSFlexGrid1) + TwipsPlacer::height(MSFlexGrid1);
    TwipsPlacer::setTop(Picture1, gridBottom + 40);
    TwipsPlacer::setLeft(Picture1, inner - TwipsPlacer::width(Picture1) - 40);
    TwipsPlacer::setTop(Label1[2], gridBottom + 80);
}

// ---- handlers ----

void frm合同管理::Command2_Click()
{
    // The panel is centred again on each click, so it follows the window's current size.
    TwipsPlacer::setLeft(Picture2, (scaleWidth() - TwipsPlacer::width(Picture2)) / 2);
    TwipsPlacer::setTop(Picture2, (scaleHeight() - TwipsPlacer::height(Picture2)) / 2);
    // Toggles the panel; it is raised only when it was just shown, so it covers the grid.
    Picture2->setVisible(Picture2->isHidden());
    if (Picture2->isVisible())
        Picture2->raise();
}

void frm合同管理::TreeView1_NodeClick(const plat::TreeNode &node)
{
    // The tag is empty until Form_Activate has run, so clicks before that are ignored.
    if (tag().isEmpty())
        return;
    if (tag().toInt() == 0) {
        const QString ownKey = QLatin1Char('$') + db::CurrentLogin().DepartmentCode;
        bool own = false;
        // Walks from the clicked node up to the root. The own department and any department below
        // it pass; a sibling or parent does not.
        for (plat::TreeNode n = node; n; n = n.parent()) {
            if (n.key() == ownKey) {
                own = true;
                break;
            }
        }
        if (!own) {
            plat::MsgBox::show(QStringLiteral("不属于您的部门，无法显示相关合同信息"), plat::mb::OkOnly);
            // A refused click also empties the grid, while Text1 and the tag keep the previous
            // department.
            emptyGrid();
            return;
        }
    }
    Text1->setText(node.text());
    // Drops the leading '$' to store the bare department code.
    setDepartmentTag(node.key().mid(1));
}

// Switching to or from the whole company empties the list so it never shows rows of the other
// scope.
void frm合同管理::Check1_Click() { emptyGrid(); }

// Only Option1[0] uses a date range; Option1[1] disables it.
void frm合同管理::Option1_Click(int index) { Frame2->setEnabled(index == 0); }

void frm合同管理::Option2_Click() { Frame2->setEnabled(true); }

void frm合同管理::Option3_Click(int index)
{
    if (index == 0) {
        Label1[3]->setEnabled(false);
        text2->setEnabled(false);
    } else {
        const double top = TwipsPlacer::top(Option3[index]);
        TwipsPlacer::setTop(Label1[3], top + 90);
        TwipsPlacer::setTop(text2, top + 30);
        Label1[3]->setEnabled(true);
        text2->setEnabled(true);
        text2->setFocus();
    }
    Frame2->setEnabled(false);
}

void frm合同管理::Option4_Click() { Frame2->setEnabled(false); }

void frm合同管理::MSFlexGrid1_Click()
{
    plat::GridStore &g = MSFlexGrid1->store();
    // Nothing to select when there are no data rows.
    if (g.rows() <= g.fixedRows())
        return;
    // Selects from column 0 to the last column, so the whole row is highlighted.
    g.setCol(0);
    g.setColSel(g.cols() - 1);
    followCurrentRow();
}

void frm合同管理::followCurrentRow()
{
    const plat::GridStore &g = MSFlexGrid1->store();
    if (g.row() < g.fixedRows() || g.row() >= g.rows())
        return;
    // Any value other than 付款合同 in column 4, including an empty one, gives the receipt caption.
    Command7->setText(g.textMatrix(g.row(), 4) == QStringLiteral("付款合同") ? PaymentCaption : ReceiptCaption);
}

void frm合同管理::Command7_Click() { handOver(false); }

void frm合同管理::Command8_Click() { handOver(true); }

void frm合同管理::handOver(bool fulfilmentPlan)
{
    const plat::GridStore &g = MSFlexGrid1->store();
    // Refuses when there are no data rows or the current row is the header.
    if (g.rows() <= g.fixedRows() || g.row() < g.fixedRows()) {
        plat::MsgBox::show(QStringLiteral("请先选择合同"), plat::mb::OkOnly, QStringLiteral("提示"));
        return;
    }
    // The row may have changed without a click (keys): the caption, and the window, follow it.
    followCurrentRow();
    const contracts::ContractHandOver contract = contracts::readHandOver(g, g.row());
    // The plan button always opens the fulfilment plan; otherwise the caption that
    // followCurrentRow just set picks payment or receipt.
    const contracts::ContractWindow window = fulfilmentPlan ? contracts::ContractWindow::FulfilmentPlan
        : Command7->text() == PaymentCaption                ? contracts::ContractWindow::Payment
                                                            : contracts::ContractWindow::Receipt;
    // If the opener registered for this kind tests false, the click does nothing.
    if (const contracts::ContractWindowOpener &open = contracts::contractWindowOpener(window))
        open(contract, this);
}

void frm合同管理::Command10_Click()
{
    frmToExcel &excel = frmToExcel::instance();
    // The list has no subtitle: one left by another window's export would name that window's conditions.
    excel.setTag(QString());
    // The sheet's title is the department text that m_listedDepartment gives for Text1's text,
    // followed by 合同信息.
    excel.Config(MSFlexGrid1->store(), QStringLiteral("合同列表"),
        m_listedDepartment.named(Text1->text()) + QStringLiteral("合同信息"));
    excel.Show(false);
}

// ---- listing ----

contracts::ListingFilter frm合同管理::readFilter() const
{
    contracts::ListingFilter f;
    f.wholeCompany = Check1->value() != 0;
    f.department = departmentTag();
    // The group's last choice, 全部(合同较多), is also what a group with nothing chosen lists.
    f.choice = contracts::ListingChoice::All;
    if (Option3[0]->value())
        f.choice = contracts::ListingChoice::InForce;
    else if (Option3[1]->value())
        f.choice = contracts::ListingChoice::PayablesDue;
    else if (Option3[2]->value())
        f.choice = contracts::ListingChoice::ReceivablesDue;
    else if (Option3[3]->value())
        f.choice = contracts::ListingChoice::Expiring;
    else if (Option1[0]->value())
        f.choice = contracts::ListingChoice::Ended;
    else if (Option1[1]->value())
        f.choice = contracts::ListingChoice::Overdue;
    else if (Option4->value())
        f.choice = contracts::ListingChoice::BeingSigned;
    // The days are sent as typed, even when the box is disabled for the chosen option.
    f.days = text2->text();
    f.dateColumn = Option5[1]->value() ? contracts::DateColumn::End
        : Option5[2]->value()          ? contracts::DateColumn::Stopped
                                       : contracts::DateColumn::Effective;
    f.from = DTPicker1->value();
    f.to = DTPicker2->value();
    // Today is read at each listing, so a window left open across midnight lists with the new
    // date.
    f.today = plat::Clock::today();
    return f;
}

void frm合同管理::合同列表()
{
    plat::PointerGuard pointer;
    // The department name is captured before listing, so the name recorded is the one the list was
    // built for.
    const QString department = Text1->text();
    try {
        const db::SqlText statement = contracts::contractListingStatement(readFilter(), db::DbConnection().dialect());
        int count = 0;
        {
            // The fill runs inside the guard's scope, which closes before the count label and
            // Command7's caption are updated.
            plat::FillGuard hidden(*MSFlexGrid1);
            count = contracts::ListContracts(MSFlexGrid1->store(), plat::FontMeasurer(font()), statement);
        }
        m_listedDepartment.record(department);
        Label1[2]->setText(contracts::contractCountText(count));
        followCurrentRow();
    } catch (const plat::PlatformError &e) {
        // On failure the count label is not changed, the department is not recorded and the
        // caption does not follow.
        pointer.release();
        plat::MsgBox::show(e.description(), plat::mb::OkOnly);
    }
}
