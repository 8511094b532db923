/*
 * Builds and runs the daily receipts window. The constructor lays the controls out in twips on a
 * 12000 by 8000 design canvas: the hide strip, a condition panel (office box, charge item tree,
 * receipt days, payment method box and three buttons), the title and the framed grid. Form_Load
 * fills the boxes and the tree, and Form_Resize and placeReportArea keep the panel, title and grid
 * fitted to the window. 统计 collects the conditions into DailyReceiptsConditions and hands them to
 * runDailyReceipts. 输出 exports the grid, titled with the conditions that m_runConditions gives
 * back for the current boxes.
 */
#include "reports/receipts/frm收款日报表.h"

#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/CheckBox.h"
#include "platform/core/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/core/PlatformError.h"
#include "platform/ui/StatusPanels.h"
#include "platform/core/Twips.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/core/VbFormat.h"
#include "reports/receipts/ClickLabel.h"
#include "reports/receipts/WindowParts.h"
#include "reports/receipts/DailyReceipts.h"
#include "services/ChargeItemTree.h"
#include "services/DepartmentOffices.h"
#include "services/ExportGridToExcel.h"
#include "services/ToggleConditionPanel.h"
#include "services/TreeSelection.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

using plat::TwipsPlacer;
using namespace receipts::parts;

namespace {

// The design size in twips. setClientSizeTwips applies it once every child is placed, and the
// title's first width is derived from DesignWidth.
constexpr double DesignWidth = 12000;
constexpr double DesignHeight = 8000;
// The strip and panel widths together fix the title's left edge: 285 + 3345 = 3630 twips.
constexpr double StripWidth = 285; // Picture4
constexpr double PanelWidth = 3345; // Picture2
// The tree starts at 1050, and the button panel is placed under it at 1050 + 3000 = 4050.
constexpr double TreeTop = 1050;
constexpr double ButtonPanelHeight = 1695; // Picture1
constexpr double TitleTop = 60;
constexpr double TitleHeight = 420;

// The grid's top in its frame: 200, or under the frame's caption when its font draws it taller.
double gridTop(const QGroupBox &frame)
{
    // Both the constructor and placeReportArea use this, so the grid's height is always the
    // frame's height less this top. For example, a caption measuring 240 twips gives max(200, 270)
    // = 270.
    return std::max(200.0, plat::FontMeasurer(frame.font()).textHeight(frame.title()) + 30);
}

} // namespace

frm收款日报表::frm收款日报表(QWidget *parent)
    : plat::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frm收款日报表"));
    setWindowTitle(QStringLiteral("收款日报表统计"));
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));

    // The strip's parts are kept as members so that Label6_Click and Form_Resize can reach them.
    const HideStrip strip = buildHideStrip(this, StripWidth);
    Picture4 = strip.Picture4;
    Shape1 = strip.Shape1;
    Label6 = strip.Label6;

    Picture2 = named(new QWidget(this), QStringLiteral("Picture2"));
    Frame1 = named(new QGroupBox(QStringLiteral("选择管理处"), Picture2), QStringLiteral("Frame1"));
    TwipsPlacer::setGeometryTwips(Frame1, 30, 0, 3285, DesignHeight);
    Combo1 = named(new plat::ComboBox(Frame1), QStringLiteral("Combo1"));
    TwipsPlacer::setGeometryTwips(Combo1, 120, 300, 3045, 300);
    Label1_2 = caption(Frame1, QStringLiteral("Label1(2)"), QStringLiteral("收费项目"), 120, 780, 1200);
    Check2 = named(new plat::CheckBox(QStringLiteral("全选"), Frame1), QStringLiteral("Check2"));
    TwipsPlacer::setGeometryTwips(Check2, 2310, 750, 855, 270);
    TreeView1 = named(new plat::CheckTree(Frame1), QStringLiteral("TreeView1"));
    TreeView1->setCheckBoxes(true);
    plat::ImageList ImageList1;
    ImageList1.add(QApplication::style()->standardIcon(QStyle::SP_FileIcon)); // 1: charge item
    ImageList1.add(QApplication::style()->standardIcon(QStyle::SP_DirIcon)); // 2: charge category
    TreeView1->setImageList(ImageList1);
    TwipsPlacer::setGeometryTwips(TreeView1, 120, TreeTop, 3045, 3000);

    Picture1 = named(new QWidget(Frame1), QStringLiteral("Picture1"));
    // The button panel starts directly under the tree's bottom, and Form_Resize keeps it there as
    // the tree's height changes.
    TwipsPlacer::setGeometryTwips(Picture1, 150, TreeTop + 3000, 2985, ButtonPanelHeight);
    Label2 = caption(Picture1, QStringLiteral("Label2"), QStringLiteral("收款日期"), 0, 150, 800);
    DTPicker1 = named(new plat::DatePicker(Picture1), QStringLiteral("DTPicker1"));
    TwipsPlacer::setGeometryTwips(DTPicker1, 840, 90, 2100, 330);
    Label3 = caption(Picture1, QStringLiteral("Label3"), QStringLiteral("至"), 480, 540, 300);
    DTPicker2 = named(new plat::DatePicker(Picture1), QStringLiteral("DTPicker2"));
    TwipsPlacer::setGeometryTwips(DTPicker2, 840, 480, 2100, 330);
    Label4 = caption(Picture1, QStringLiteral("Label4"), QStringLiteral("收款方式"), 0, 930, 800);
    Combo2 = named(new plat::ComboBox(Picture1), QStringLiteral("Combo2"));
    TwipsPlacer::setGeometryTwips(Combo2, 840, 870, 2100, 300);
    const QString buttonTexts[] = { QStringLiteral("统计"), QStringLiteral("输出"), QStringLiteral("退出") };
    // The buttons are 990 twips apart, at lefts 60, 1050 and 2040. Each passes its index i to
    // Command1_Click.
    for (int i = 0; i < 3; ++i) {
        Command1[i] = named(new QPushButton(buttonTexts[i], Picture1), QStringLiteral("Command1(%1)").arg(i));
        TwipsPlacer::setGeometryTwips(Command1[i], 60 + i * 990, 1275, 870, 375);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { guarded([this, i] { Command1_Click(i); }); });
    }

    Label5 = titleLabel(this, QStringLiteral("Label5"), QStringLiteral("收款日报表明细"));
    TwipsPlacer::setGeometryTwips(
        Label5, StripWidth + PanelWidth, TitleTop, DesignWidth - StripWidth - PanelWidth - 20, TitleHeight);
    Frame2 = named(new QGroupBox(QStringLiteral("收费清单"), this), QStringLiteral("Frame2"));
    MSFlexGrid1 = named(new plat::GridWidget(Frame2), QStringLiteral("MSFlexGrid1"));
    setUpReportGrid(*MSFlexGrid1, font(), QString::fromUtf8(receipts::DailyReceiptsFormat), 1);
    // The grid's top clears the frame caption, whatever height the frame's font gives it.
    TwipsPlacer::setGeometryTwips(MSFlexGrid1, 50, gridTop(*Frame2), 8000, 6000);

    StatusBar1 = named(new plat::StatusPanels(this), QStringLiteral("StatusBar1"));
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QStringLiteral("部门"), 600);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 1500);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QStringLiteral("岗位"), 600);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 1500);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Text, QString(), 0, true);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Date, QString(), 1400);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Time, QString(), 1000);

    connect(Label6, &receipts::ClickLabel::clicked, this, [this] { guarded([this] { Label6_Click(); }); });
    connect(Check2, &plat::CheckBox::vbClick, this, [this] { guarded([this] { Check2_Click(); }); });
    connect(TreeView1, &plat::CheckTree::nodeCheck, this,
        [this](const plat::TreeNode &node) { guarded([this, node] { TreeView1_NodeCheck(node); }); });

    // The client size is set only after every child has its design geometry.
    setClientSizeTwips(DesignWidth, DesignHeight);
}

frm收款日报表::~frm收款日报表() = default;

void frm收款日报表::Form_Load()
{
    // One trap for the four steps: a failing one skips the rest and keeps what was filled.
    try {
        // The box is cleared before it is filled, so a second load does not list the offices
        // twice. The list holds the commercial offices under the login's department code.
        Combo1->clear();
        Combo1->addItems(LoadDepartmentOffices(OfficeKind::Commercial, db::CurrentLogin().DepartmentCode, false));
        LoadChargeItemTree(*TreeView1);
        Combo2->clear();
        // "选择全部" is always position 0. RunDailyReceiptsReport reads position 0 as every method
        // listed after it.
        Combo2->addItem(QStringLiteral("选择全部"));
        {
            // The inner block ends the query's life before the box's index is set.
            db::Query methods(receipts::paymentMethodsQuery(), QStringLiteral("读取收款方式"));
            while (methods.next())
                Combo2->addItem(methods.text(QStringLiteral("收款方式")));
        }
        Combo2->setListIndex(0);
        // Both pickers start at today, so the default range is a single day.
        const QDate today = plat::Clock::today();
        DTPicker1->setValue(today);
        DTPicker2->setValue(today);
    } catch (const plat::PlatformError &e) {
        // Whatever the failing step skipped stays empty. The steps filled before it are kept.
        showUnexpected(e);
    }
}

void frm收款日报表::Form_Activate() { maximize(); }

// The status bar's pixel height is converted to twips so it can be subtracted from scaleHeight in
// the twips layout below.
double frm收款日报表::statusHeight() const { return plat::Twips::fromPixels(StatusBar1->sizeHint().height()); }

void frm收款日报表::Form_Resize()
{
    // The status bar is placed in pixels at the bottom first, because every step after it
    // subtracts its height.
    const int statusPx = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - statusPx, width(), statusPx);
    const double sb = statusHeight();
    step([&] { TwipsPlacer::setGeometryTwips(Picture4, 0, 0, StripWidth, scaleHeight() - sb); });
    step([&] { TwipsPlacer::setGeometryTwips(Picture2, StripWidth, 0, PanelWidth, scaleHeight() - sb); });
    step([&] { TwipsPlacer::setHeight(Frame1, scaleHeight() - sb - 60); });
    // The tree fills the frame less its top, the button panel and a 100-twip margin. For example,
    // a frame of 7000 gives 7000 - 1050 - 1695 - 100 = 4155.
    step([&] {
        TwipsPlacer::setHeight(
            TreeView1, TwipsPlacer::height(Frame1) - TwipsPlacer::top(TreeView1) - TwipsPlacer::height(Picture1) - 100);
    });
    // This must follow the height step, because the panel's top is read from the tree's new
    // bottom.
    step([&] { TwipsPlacer::setTop(Picture1, TwipsPlacer::top(TreeView1) + TwipsPlacer::height(TreeView1)); });
    // The title starts after the strip, and also after the panel only while the panel is shown.
    step([&] {
        double left = TwipsPlacer::width(Picture4);
        if (!Picture2->isHidden())
            left += TwipsPlacer::width(Picture2);
        TwipsPlacer::setLeft(Label5, left);
        TwipsPlacer::setWidth(Label5, scaleWidth() - left - 20);
    });
    // The report area is placed last because it reads the title's final left and width.
    placeReportArea();
}

void frm收款日报表::placeReportArea()
{
    const double sb = statusHeight();
    // The frame sits directly under the title, with the title's left and width.
    step([&] {
        TwipsPlacer::setLeft(Frame2, TwipsPlacer::left(Label5));
        TwipsPlacer::setTop(Frame2, TwipsPlacer::top(Label5) + TwipsPlacer::height(Label5));
        TwipsPlacer::setWidth(Frame2, TwipsPlacer::width(Label5));
        TwipsPlacer::setHeight(Frame2, scaleHeight() - TwipsPlacer::height(Label5) - sb - 50);
    });
    step([&] {
        // The grid is 100 twips narrower than the frame, and its height is the frame's height less
        // the top it was given under the caption.
        TwipsPlacer::setWidth(MSFlexGrid1, TwipsPlacer::width(Frame2) - 100);
        TwipsPlacer::setHeight(MSFlexGrid1, TwipsPlacer::height(Frame2) - gridTop(*Frame2));
    });
}

void frm收款日报表::Label6_Click()
{
    // ToggleConditionPanel reports whether the panel is now shown. With both widths at design
    // size, the title moves to 285 + 3345 = 3630 when the panel is shown, or to 285 when it is
    // hidden, and the report area follows the title.
    ToggleConditionPanel(*Label6, *Picture2, [this](bool shown) {
        const double strip = TwipsPlacer::width(Picture4);
        const double left = shown ? strip + TwipsPlacer::width(Picture2) : strip;
        TwipsPlacer::setLeft(Label5, left);
        TwipsPlacer::setWidth(Label5, scaleWidth() - left - 20);
        placeReportArea();
    });
}

// The 全选 box's value ticks or clears every node through SelectAllNodes.
void frm收款日报表::Check2_Click() { SelectAllNodes(*TreeView1, Check2->value()); }

// A node's tick is passed on to its children.
void frm收款日报表::TreeView1_NodeCheck(const plat::TreeNode &Node) { CheckChildNodes(*TreeView1, Node); }

void frm收款日报表::Command1_Click(int Index)
{
    // Index 0 runs the report, 1 exports and 2 closes; any other index does nothing.
    switch (Index) {
    case 0:
        RunDailyReceiptsReport();
        break;
    case 1: {
        // There is no export without an office text.
        if (Combo1->text().isEmpty())
            return;
        // The export names the conditions that m_runConditions gives back for what the boxes show
        // now, not simply the boxes.
        const OutputConditions named = m_runConditions.named(standingConditions());
        // Only the text after the first blank is used as the name. For example, "A1 Name" gives
        // "Name"; a text without a blank is used whole.
        const int blank = named.office.indexOf(QLatin1Char(' '));
        const QString name = blank < 0 ? named.office : named.office.mid(blank + 1);
        // The pattern is a VB format string read by vb::formatDate, giving the day as year 年 month
        // 月 day 日.
        const QString pattern = QStringLiteral("yyyy年mm月dd日");
        ExportGridToExcel(MSFlexGrid1->store(), QStringLiteral("收款日报表"),
            QStringLiteral("(") + name + QStringLiteral(")") + QStringLiteral(" 收款日报表"),
            QStringLiteral("日期范围:") + plat::vb::formatDate(named.days.from, pattern) + QStringLiteral("至")
                + plat::vb::formatDate(named.days.to, pattern));
        break;
    }
    case 2:
        CloseForm();
        break;
    default:
        break;
    }
}

// What the office box and both pickers hold at this moment.
frm收款日报表::OutputConditions frm收款日报表::standingConditions() const
{
    return { Combo1->text(), { DTPicker1->value(), DTPicker2->value() } };
}

void frm收款日报表::RunDailyReceiptsReport()
{
    // A run needs a selection in both the office box and the method box.
    if (Combo1->listIndex() < 0 || Combo2->listIndex() < 0)
        return;
    // The conditions are taken before the checks, so the record made through the run's callback
    // holds exactly the values the run used.
    const OutputConditions started = standingConditions();
    if (DTPicker1->value() > DTPicker2->value()) {
        plat::MsgBox::show(QStringLiteral("收款日期起始日期不能大于终止日期，请重新选择！"),
            plat::mb::Information | plat::mb::Critical, plat::AppInfo::exeName());
        return;
    }
    receipts::DailyReceiptsConditions c;
    // Only ticked charge items go into the conditions, and none at all stops the run with a
    // prompt.
    c.items = tickedChargeItems(*TreeView1);
    if (c.items.isEmpty()) {
        plat::MsgBox::show(QStringLiteral("请选择收费项目!"), plat::mb::Information, QStringLiteral("提示"));
        return;
    }
    try {
        // Position 0 expands to every method at positions 1 up to listCount - 1. For example, a
        // box of "选择全部" and two methods gives both methods.
        if (Combo2->listIndex() == 0) {
            for (int i = 1; i < Combo2->listCount(); ++i)
                c.methods << Combo2->list(i);
        } else {
            c.methods << Combo2->text();
        }
        // "选择全部" alone names no method: the run ends here, before any query.
        if (c.methods.isEmpty())
            throw plat::PlatformError(5, QStringLiteral("无效的过程调用或参数"));
        // The run receives the office's code as vb::codeOf reads it from the box's text.
        c.office = plat::vb::codeOf(started.office);
        c.start = started.days.from;
        c.end = started.days.to;
        // Recording is handed to the run as a callback, so the stored conditions change only when
        // runDailyReceipts calls it.
        receipts::runDailyReceipts(
            MSFlexGrid1->store(), c, plat::FontMeasurer(font()), [&] { m_runConditions.record(started); });
    } catch (const plat::PlatformError &e) {
        // The message shows the error number followed directly by its description.
        plat::MsgBox::show(
            QString::number(e.number()) + e.description(), plat::mb::Information, plat::AppInfo::exeName());
    }
}
