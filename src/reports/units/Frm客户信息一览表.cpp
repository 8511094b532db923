/*
 * Builds the customer listing window: a strip that hides or shows the condition panel, a panel
 * with the building tree, month picker and buttons, a title, two grids and a status bar, all
 * placed in twips. 统计 collects the ticked buildings, reads the listing and fills Grid1. The filter
 * panel lies over the button panel and fills Grid2 from Grid1's rows, placed over Grid1. Every
 * handler runs inside guarded, so errors become message boxes. m_listingMonth and m_filterRun
 * record what the shown results were made from, and the two export buttons ask them for their
 * titles and period.
 */
#include "reports/units/Frm客户信息一览表.h"

#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/CheckBox.h"
#include "platform/core/Clock.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/core/PlatformError.h"
#include "platform/ui/StatusPanels.h"
#include "platform/core/Twips.h"
#include "platform/ui/TwipsPlacer.h"
#include "platform/core/VbFormat.h"
#include "platform/ui/WindowBuilding.h"
#include "reports/units/ClickFilter.h"
#include "reports/units/CustomerListing.h"
#include "services/OfferColumnsToExcel.h"
#include "services/OfficeBuildingTree.h"
#include "services/TreeSelection.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using plat::named;
using plat::TwipsPlacer;

namespace {

// Design client size, passed to setClientSizeTwips at the end of the constructor.
constexpr double DesignWidth = 12000;
constexpr double DesignHeight = 8000;
constexpr double StripWidth = 285; // Picture2
constexpr double PanelWidth = 3375; // Picture3
constexpr double TreeLeft = 45;
constexpr double TreeTop = 390;
constexpr double TreeWidth = 3285;
constexpr double ButtonPanelHeight = 1140; // Picture1 and Picture4
constexpr double TitleHeight = 450; // Label5
const QString ListingTitle = QStringLiteral("客户信息一览表");

// Captions all share a height of 255 twips.
QLabel *caption(QWidget *parent, const QString &name, const QString &text, double left, double top, double width)
{
    auto *l = named(new QLabel(text, parent), name);
    TwipsPlacer::setGeometryTwips(l, left, top, width, 255);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, double left, double top)
{
    auto *b = named(new QPushButton(text, parent), name);
    // At 765 twips wide, buttons placed at 60, 870, 1680 and 2490 leave gaps of 45 twips (60 + 765
    // = 825).
    TwipsPlacer::setGeometryTwips(b, left, top, 765, 375);
    return b;
}

plat::GridWidget *listingGrid(QWidget *parent, const QString &name, const QFont &font)
{
    auto *grid = named(new plat::GridWidget(parent), name);
    grid->setFont(font);
    plat::GridStore &g = grid->store();
    g.setFont(font);
    g.setFormatString(QString::fromUtf8(units::ListingFormat));
    // One fixed header row, and the first four columns (number, contract, customer, location) stay
    // frozen while the grid scrolls.
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(4);
    g.setRowHeightMin(300);
    return grid;
}

QString errorText(const plat::PlatformError &e)
{
    // For example, an error with number 5 shows as "5 " followed by its description.
    return QString::number(e.number()) + QLatin1Char(' ') + e.description();
}

// A handler reports what it did not expect and leaves the window usable.
template <class Fn> void guarded(Fn &&fn)
{
    try {
        fn();
    } catch (const plat::PlatformError &e) {
        plat::MsgBox::show(errorText(e), plat::mb::Information, plat::AppInfo::exeName());
    } catch (const std::exception &e) {
        // Exceptions that do not derive from std::exception or PlatformError are not caught here.
        plat::MsgBox::show(QString::fromLocal8Bit(e.what()), plat::mb::Information, plat::AppInfo::exeName());
    }
}

} // namespace

Frm客户信息一览表::Frm客户信息一览表(QWidget *parent)
    : plat::ReportWindow(parent)
{
    setObjectName(QStringLiteral("Frm客户信息一览表"));
    setWindowTitle(ListingTitle);
    setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));

    // The strip that hides and shows the condition panel.
    Picture2 = named(new QFrame(this), QStringLiteral("Picture2"));
    Shape1 = named(new QFrame(Picture2), QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    TwipsPlacer::setGeometryTwips(Shape1, 15, 1200, StripWidth - 60, 900);
    Label6 = named(new QLabel(QStringLiteral("隐藏"), Picture2), QStringLiteral("Label6"));
    Label6->setWordWrap(true);
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setCursor(Qt::PointingHandCursor);
    // A character wide: narrower, the switch cuts both sides of its characters.
    TwipsPlacer::setGeometryTwips(Label6, 30, 1260, 195, 780);

    // The condition panel.
    Picture3 = named(new QWidget(this), QStringLiteral("Picture3"));
    Label1 = caption(Picture3, QStringLiteral("Label1"), QStringLiteral("区域"), 120, 105, 600);
    Check2 = named(new plat::CheckBox(QStringLiteral("全选"), Picture3), QStringLiteral("Check2"));
    TwipsPlacer::setGeometryTwips(Check2, 2400, 75, 900, 270);
    TreeView2 = named(new plat::CheckTree(Picture3), QStringLiteral("TreeView2"));
    TreeView2->setCheckBoxes(true);
    plat::ImageList ImageList1;
    ImageList1.add(QApplication::style()->standardIcon(QStyle::SP_FileIcon)); // 1: building
    ImageList1.add(QApplication::style()->standardIcon(QStyle::SP_DirIcon)); // 2: office
    TreeView2->setImageList(ImageList1);
    TwipsPlacer::setGeometryTwips(TreeView2, TreeLeft, TreeTop, TreeWidth, 4000);

    Picture1 = named(new QWidget(Picture3), QStringLiteral("Picture1"));
    TwipsPlacer::setGeometryTwips(Picture1, TreeLeft, TreeTop + 4000, TreeWidth, ButtonPanelHeight);
    Label2 = caption(Picture1, QStringLiteral("Label2"), QStringLiteral("统计年月"), 60, 180, 840);
    DTPicker1 = named(new plat::DatePicker(Picture1), QStringLiteral("DTPicker1"));
    DTPicker1->setCustomFormat(QStringLiteral("yyyy年MM月"));
    TwipsPlacer::setGeometryTwips(DTPicker1, 960, 120, 2220, 330);
    Command1 = button(Picture1, QStringLiteral("Command1"), QStringLiteral("统计"), 60, 630);
    Command7 = button(Picture1, QStringLiteral("Command7"), QStringLiteral("筛选"), 870, 630);
    Command2 = button(Picture1, QStringLiteral("Command2"), QStringLiteral("输出"), 1680, 630);
    Command3 = button(Picture1, QStringLiteral("Command3"), QStringLiteral("退出"), 2490, 630);

    // The customer filter, laid over the button panel when asked for.
    Picture4 = named(new QFrame(Picture3), QStringLiteral("Picture4"));
    // The panel fills its own background, so the button panel under it does not show through.
    Picture4->setAutoFillBackground(true);
    // Given the button panel's rectangle, so when shown it covers those buttons exactly.
    TwipsPlacer::setGeometryTwips(Picture4, TreeLeft, TreeTop + 4000, TreeWidth, ButtonPanelHeight);
    Label7 = caption(Picture4, QStringLiteral("Label7"), QStringLiteral("输入客户"), 60, 180, 840);
    Text1 = named(new QLineEdit(Picture4), QStringLiteral("Text1"));
    TwipsPlacer::setGeometryTwips(Text1, 960, 120, 2220, 330);
    Command6 = button(Picture4, QStringLiteral("Command6"), QStringLiteral("确定"), 60, 630);
    Command5 = button(Picture4, QStringLiteral("Command5"), QStringLiteral("输出"), 870, 630);
    Command4 = button(Picture4, QStringLiteral("Command4"), QStringLiteral("关闭"), 1680, 630);
    Picture4->hide();

    Label5 = named(new QLabel(ListingTitle, this), QStringLiteral("Label5"));
    Label5->setFont(plat::Fonts::font(QStringLiteral("黑体"), 15));
    Label5->setAlignment(Qt::AlignCenter);
    // The title starts right of strip and panel: left 285 + 3375 = 3660 and width 12000 − 3660 =
    // 8340.
    TwipsPlacer::setGeometryTwips(
        Label5, StripWidth + PanelWidth, 5, DesignWidth - StripWidth - PanelWidth, TitleHeight);
    Grid1 = listingGrid(this, QStringLiteral("Grid1"), font());
    Grid2 = listingGrid(this, QStringLiteral("Grid2"), font());
    // Grid2 stays hidden until a filter finds rows.
    Grid2->hide();

    StatusBar1 = named(new plat::StatusPanels(this), QStringLiteral("StatusBar1"));
    StatusBar1->addPanel(plat::StatusPanels::Kind::CapsLock, QString(), 900);
    StatusBar1->addPanel(plat::StatusPanels::Kind::NumLock, QString(), 900);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Insert, QString(), 900);
    StatusBar1->addPanel(plat::StatusPanels::Kind::Date, QString(), 1400);

    // A QLabel has no click signal, so a ClickFilter installed on it calls the handler.
    Label6->installEventFilter(new units::ClickFilter(this, [this] { guarded([this] { Label6_Click(); }); }));
    connect(Check2, &plat::CheckBox::vbClick, this, [this] { guarded([this] { Check2_Click(); }); });
    connect(TreeView2, &plat::CheckTree::nodeCheck, this,
        [this](const plat::TreeNode &node) { guarded([this, node] { TreeView2_NodeCheck(node); }); });
    const std::pair<QPushButton *, void (Frm客户信息一览表::*)()> handlers[] = {
        { Command1, &Frm客户信息一览表::Command1_Click },
        { Command3, &Frm客户信息一览表::Command3_Click },
        { Command7, &Frm客户信息一览表::Command7_Click },
        { Command6, &Frm客户信息一览表::Command6_Click },
        { Command4, &Frm客户信息一览表::Command4_Click },
        { Command2, &Frm客户信息一览表::Command2_Click },
        { Command5, &Frm客户信息一览表::Command5_Click },
    };
    for (const auto &[b, handler] : handlers)
        connect(b, &QPushButton::clicked, this,
            [this, handler = handler] { guarded([this, handler] { (this->*handler)(); }); });

    setClientSizeTwips(DesignWidth, DesignHeight);
}

Frm客户信息一览表::~Frm客户信息一览表() = default;

void Frm客户信息一览表::Form_Load()
{
    const QDate today = plat::Clock::today();
    // The picker starts at the first day of the current month.
    DTPicker1->setValue(QDate(today.year(), today.month(), 1));
    // A failure keeps the nodes added so far.
    try {
        LoadOfficeBuildingTree(*TreeView2);
    } catch (const plat::PlatformError &e) {
        plat::MsgBox::show(errorText(e), plat::mb::Information, plat::AppInfo::exeName());
    }
    // Placement runs after the tree is loaded, whether or not the load succeeded.
    Form_Resize();
}

// Maximizes each time the window is activated.
void Frm客户信息一览表::Form_Activate() { maximize(); }

// The status bar's preferred pixel height, in twips, which every placement subtracts.
double Frm客户信息一览表::statusHeight() const { return plat::Twips::fromPixels(StatusBar1->sizeHint().height()); }

void Frm客户信息一览表::placeGridAndTitle()
{
    const double sb = statusHeight();
    const double stripRight = TwipsPlacer::left(Picture2) + TwipsPlacer::width(Picture2);
    // With the panel hidden, the grid starts at the strip's right edge (285). With it shown, it
    // starts at 285 + 3375 = 3660 and is narrower by the panel width.
    double left = stripRight;
    double width = scaleWidth() - TwipsPlacer::width(Picture2);
    if (!Picture3->isHidden()) {
        left = TwipsPlacer::left(Picture3) + TwipsPlacer::width(Picture3);
        width = scaleWidth() - TwipsPlacer::width(Picture3) - TwipsPlacer::width(Picture2);
    }
    TwipsPlacer::setLeft(Grid1, left);
    // Grid1 sits under the title, whose top is 5 and height 450.
    TwipsPlacer::setTop(Grid1, TwipsPlacer::top(Label5) + TwipsPlacer::height(Label5));
    TwipsPlacer::setWidth(Grid1, width);
    TwipsPlacer::setHeight(Grid1, scaleHeight() - TwipsPlacer::height(Label5) - sb);
    // The title follows the grid's left and width, so it stays centred over the listing.
    TwipsPlacer::setLeft(Label5, left);
    TwipsPlacer::setTop(Label5, 5);
    TwipsPlacer::setWidth(Label5, width);
}

void Frm客户信息一览表::placeFilterResult()
{
    // Grid2 takes Grid1's rectangle, so a filter result covers the listing exactly.
    TwipsPlacer::setGeometryTwips(Grid2, TwipsPlacer::left(Grid1), TwipsPlacer::top(Grid1), TwipsPlacer::width(Grid1),
        TwipsPlacer::height(Grid1));
}

void Frm客户信息一览表::Form_Resize()
{
    // Each placement on its own: a size the window is too small for is skipped.
    const int statusPx = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - statusPx, width(), statusPx);
    const double sb = statusHeight();
    TwipsPlacer::setGeometryTwips(Picture2, 0, 0, StripWidth, scaleHeight() - sb);
    TwipsPlacer::setTop(Picture3, 0);
    TwipsPlacer::setLeft(Picture3, TwipsPlacer::left(Picture2) + TwipsPlacer::width(Picture2));
    TwipsPlacer::setWidth(Picture3, PanelWidth);
    TwipsPlacer::setHeight(Picture3, scaleHeight() - sb);
    placeGridAndTitle();
    // A filter result left where it was would show the listing's figures beside its own rows, or its
    // figures out of the window.
    if (!Grid2->isHidden())
        placeFilterResult();
    // Example: with scaleHeight 8000, the tree gets 8000 − 1140 − 600 = 6260 twips, and the button
    // panel goes directly below it. The filter panel is not moved here.
    TwipsPlacer::setHeight(TreeView2, scaleHeight() - TwipsPlacer::height(Picture1) - 600);
    TwipsPlacer::setLeft(Picture1, TwipsPlacer::left(TreeView2));
    TwipsPlacer::setTop(Picture1, TwipsPlacer::top(TreeView2) + TwipsPlacer::height(TreeView2));
}

void Frm客户信息一览表::Label6_Click()
{
    // Toggles the panel; the strip's caption then names the next action.
    Picture3->setHidden(!Picture3->isHidden());
    Label6->setText(Picture3->isHidden() ? QStringLiteral("显示") : QStringLiteral("隐藏"));
    placeGridAndTitle();
    // Grid2 is re-placed even while hidden, so it matches Grid1 once shown.
    placeFilterResult();
    TwipsPlacer::setHeight(
        TreeView2, TwipsPlacer::height(Picture3) - TwipsPlacer::top(TreeView2) - TwipsPlacer::height(Picture1) - 200);
    TwipsPlacer::setLeft(Picture1, TwipsPlacer::left(TreeView2));
    TwipsPlacer::setTop(Picture1, TwipsPlacer::top(TreeView2) + TwipsPlacer::height(TreeView2));
}

void Frm客户信息一览表::Check2_Click() { SelectAllNodes(*TreeView2, Check2->value()); }

// Ticking or unticking a node carries the change to its children.
void Frm客户信息一览表::TreeView2_NodeCheck(const plat::TreeNode &Node) { CheckChildNodes(*TreeView2, Node); }

void Frm客户信息一览表::Command1_Click()
{
    QStringList buildings;
    // Nodes are numbered from 1. Only keys starting with 'L' are buildings, and the rest of the
    // key is the id, so "L12" gives "12".
    for (int i = 1; i <= TreeView2->count(); ++i) {
        const plat::TreeNode node = TreeView2->node(i);
        if (node.key().startsWith(QLatin1Char('L')) && node.checked())
            buildings << node.key().mid(1);
    }
    if (buildings.isEmpty()) {
        plat::MsgBox::show(QStringLiteral("请选择统计楼域！"), plat::mb::Information, QStringLiteral("提示"));
        return;
    }
    const QDate started = DTPicker1->value();
    const QString month = plat::vb::formatDate(started, QStringLiteral("YYYYMM"));
    // Read in full first: a failing query or read leaves the shown listing as it was.
    std::vector<units::ListingRecord> records;
    try {
        records = units::readCustomerListing(buildings, month);
    } catch (const plat::PlatformError &e) {
        plat::MsgBox::show(errorText(e), plat::mb::Information, plat::AppInfo::exeName());
        return;
    }
    plat::GridStore &g = Grid1->store();
    // The month is recorded only after a successful read, so exports name the month of the listing
    // shown.
    m_listingMonth.record(started);
    units::fillListingGrid(g, units::listingRows(records));
    // Sizing comes after the fill, so the total row is measured too.
    units::settleListingColumns(g, plat::FontMeasurer(font()));
}

void Frm客户信息一览表::Command3_Click() { CloseForm(); }

// Surrounding spaces are ignored; text that is only spaces counts as empty.
QString Frm客户信息一览表::filterText() const { return Text1->text().trimmed(); }

void Frm客户信息一览表::Command7_Click()
{
    // The filter panel takes the button panel's current place, which resizing may have moved, and
    // is raised above it.
    TwipsPlacer::setLeft(Picture4, TwipsPlacer::left(Picture1));
    TwipsPlacer::setTop(Picture4, TwipsPlacer::top(Picture1));
    Picture4->show();
    Picture4->raise();
}

void Frm客户信息一览表::Command6_Click()
{
    const QString text = filterText();
    // A blank filter does nothing and leaves any earlier result as it is.
    if (text.isEmpty())
        return;
    plat::GridStore &g = Grid2->store();
    // Stores the filter text together with the month of the listing it searches.
    m_filterRun.record({ text, m_listingMonth.named(DTPicker1->value()) });
    const int found = units::fillListingGrid(g, units::filterListingRows(Grid1->store(), text));
    // No match leaves Grid2 cut to its header and shown or hidden as before.
    if (found == 0)
        return;
    // Placed first: the widening keeps the frozen columns within the width the grid will show.
    placeFilterResult();
    units::settleListingColumns(g, plat::FontMeasurer(font()));
    Grid2->show();
    Grid2->raise();
}

void Frm客户信息一览表::Command4_Click()
{
    // Emptying Grid2 and forgetting the run before hiding them uncovers the listing and the button
    // panel again.
    Grid2->store().setRows(1);
    m_filterRun.forget();
    Grid2->hide();
    Picture4->hide();
}

void Frm客户信息一览表::Command2_Click()
{
    OfferColumnsToExcel(Grid1->store(), ListingTitle, ListingTitle,
        QStringLiteral("统计时段：") + plat::vb::dateText(m_listingMonth.named(DTPicker1->value()).startOfDay()));
}

void Frm客户信息一览表::Command5_Click()
{
    // A blank filter exports nothing.
    if (filterText().isEmpty())
        return;
    const FilterConditions named = m_filterRun.named({ filterText(), DTPicker1->value() });
    // The filter text in brackets comes before the listing title, such as "(text)客户信息一览表".
    const QString title = QStringLiteral("(") + named.text + QStringLiteral(")") + ListingTitle;
    OfferColumnsToExcel(
        Grid2->store(), title, title, QStringLiteral("统计时段：") + plat::vb::dateText(named.month.startOfDay()));
}
