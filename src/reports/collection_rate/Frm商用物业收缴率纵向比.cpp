/*
 * Builds the commercial trend window on the shared trend base. The design fixes the commercial
 * office kind and the panel shape. The constructor adds a charge-item tree with its own select-all
 * box to Frame2. loadConditions fills that tree. readSource checks the ticked items and turns
 * them, with the chosen office code, into the bill source for a run.
 */
#include "reports/collection_rate/Frm商用物业收缴率纵向比.h"

#include "platform/tree/CheckTree.h"
#include "platform/tree/ImageList.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/VbColor.h"
#include "reports/collection_rate/ChartWindowParts.h"
#include "reports/collection_rate/CommercialComparisonSums.h"
#include "services/ChargeItemTree.h"
#include "services/TreeSelection.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using collection_rate::fill;
using collection_rate::foreground;
using collection_rate::named;
using collection_rate::place;

collection_rate::TrendDesign Frm商用物业收缴率纵向比::design()
{
    collection_rate::TrendDesign d;
    d.objectName = QStringLiteral("Frm商用物业收缴率纵向比");
    d.caption = QStringLiteral("商用物业收缴率纵向比");
    d.officeKind = OfficeKind::Commercial;
    d.officeCaption = QStringLiteral("管理项目");
    d.officeCaptionWidth = 840;
    d.officeBoxWidth = 3120;
    d.panelHeight = 11400;
    d.rangeBoxTop = 9540;
    d.rangeCaption = QStringLiteral("日期范围");
    d.clientHeight = 11400 + 315;
    return d;
}

Frm商用物业收缴率纵向比::Frm商用物业收缴率纵向比(QWidget *parent)
    : TrendWindow(design(), parent)
{
    Check2 = named(new plat::CheckBox(QStringLiteral("全选"), Frame2), QStringLiteral("Check2"));
    foreground(Check2, plat::vbcolor::rgb(0, 0, 192));
    fill(Check2, plat::vbcolor::White);
    place(Check2, 2640, 960, 675, 255);
    auto *itemCaption = new QLabel(QStringLiteral("收费项目"), Frame2);
    Label1.setElement(1, itemCaption);
    place(itemCaption, 180, 990, 720, 180);
    // Created after its caption, which ends at 990+180=1170, so the tree starts just below it at
    // 1230.
    TreeView1 = named(new plat::CheckTree(Frame2), QStringLiteral("TreeView1"));
    TreeView1->setCheckBoxes(true);
    place(TreeView1, 150, 1230, 3105, 8385);
    // 1: an item, 2: a category.
    plat::ImageList ImageList1;
    // Both icons come from the application style; their order gives the indices the charge-item
    // tree's nodes refer to.
    ImageList1.add(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    ImageList1.add(QApplication::style()->standardIcon(QStyle::SP_DirIcon));
    TreeView1->setImageList(ImageList1);
    // Enter in the start box goes to the office box, in the end box back to the start box.
    setTabOrder(Text3, Text1);
    setTabOrder(Text1, Combo1);
    setTabOrder(Combo1, Check2);
    setTabOrder(Check2, TreeView1);
    setTabOrder(TreeView1, Command2);
    setTabOrder(Command2, Command1);
    // A click on "全选" goes to Check2_Click, which reads the box's value after the click.
    connect(Check2, &plat::CheckBox::vbClick, this, [this] { Check2_Click(); });
}

Frm商用物业收缴率纵向比::~Frm商用物业收缴率纵向比() = default;

void Frm商用物业收缴率纵向比::Form_Activate() { maximize(); }

void Frm商用物业收缴率纵向比::loadConditions() { LoadChargeItemTree(*TreeView1); }

void Frm商用物业收缴率纵向比::Check2_Click()
{
    // No trap of its own: ticking nodes of a filled tree does not fail.
    SelectAllNodes(*TreeView1, Check2->value() == 1 ? 1 : 0);
}

std::optional<collection_rate::BillSource> Frm商用物业收缴率纵向比::readSource(const QString &officeCode)
{
    // Read afresh for every run from the tree's current ticks, in tree order.
    const QStringList items = tickedChargeItems(*TreeView1);
    // With nothing ticked the user is told, and no source is built, so the run stops before
    // anything changes.
    if (items.isEmpty()) {
        plat::MsgBox::show(QStringLiteral("请选择收费项目!"), plat::mb::Information, QStringLiteral("提示"));
        return std::nullopt;
    }
    // The source holds only the one office chosen in the base window, with every ticked item code.
    return collection_rate::CommercialComparisonSource({ officeCode }, items);
}

QList<QWidget *> Frm商用物业收缴率纵向比::conditionControls() const { return { Check2, TreeView1 }; }

QWidget *Frm商用物业收缴率纵向比::stretchedTree() const { return TreeView1; }
