/*
 * Builds the commercial side-by-side comparison window on the shared comparison base. Its design
 * reshapes the office tree to leave room for a charge-item tree in the same frame. Form_Load fills
 * both trees and the period texts, then lays the window out. At a run, readRunConditions keeps the
 * ticked charge items in ChargeItemList. fillSnapshot and sumOffice both read that list
 * afterwards, so it must be read before either of them runs.
 */
#include "reports/collection_rate/Frm商用物业收缴率横向比.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/GridWidget.h"
#include "platform/tree/CheckTree.h"
#include "platform/tree/ImageList.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/core/PlatformError.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/collection_rate/ChartWindowParts.h"
#include "reports/collection_rate/CommercialComparisonSums.h"
#include "reports/collection_rate/ComparisonSums.h"
#include "reports/collection_rate/SnapshotIndexes.h"
#include "services/ChargeItemTree.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using namespace collection_rate;
using plat::TwipsPlacer;

collection_rate::ComparisonDesign Frm商用物业收缴率横向比::design()
{
    ComparisonDesign d;
    d.objectName = QStringLiteral("Frm商用物业收缴率横向比");
    d.caption = QStringLiteral("商用物业收缴率横向比较");
    d.clientWidth = 14955;
    d.clientHeight = 11595;
    // The office tree is cut to 3795 high (the base design uses 8745), so it ends at
    // 390+3795=4185. That leaves room for the charge-item caption at 4260 and its tree at 4500.
    d.treeView1 = { 30, 390, 3210, 3795 };
    d.picture4 = { 30, 9960, 3195, 1335 };
    d.picture1 = { 3660, 360, 8820, 5910 };
    d.picture8 = { 3660, 0, 8775, 315 };
    d.officeTreeCaption = QStringLiteral("管理项目");
    d.officeHeading = QStringLiteral("项目代号");
    // In year mode the current bar's amounts show with two decimals instead of the plain decimal
    // text.
    d.currentYearAmountFormat = QStringLiteral("#0.00");
    return d;
}

QSizeF Frm商用物业收缴率横向比::designSize()
{
    const ComparisonDesign d = design();
    return QSizeF(d.clientWidth, d.clientHeight);
}

Frm商用物业收缴率横向比::Frm商用物业收缴率横向比(QWidget *parent)
    : ComparisonWindow(design(), parent)
{
    // The charge item tree under the office tree, in the same frame.
    QWidget *frame = TreeView1->parentWidget();
    auto *caption = new QLabel(QStringLiteral("收费项目"), frame);
    // Element 1 of Label1; element 0 is the office tree's caption from the design.
    Label1.setElement(1, caption);
    TwipsPlacer::setGeometryTwips(caption, 60, 4260, 1500, 240);
    Check2 = new plat::CheckBox(QStringLiteral("全选"), frame);
    Check2->setObjectName(QStringLiteral("Check2"));
    TwipsPlacer::setGeometryTwips(Check2, 2340, 4230, 840, 270);
    TreeView2 = new plat::CheckTree(frame);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setCheckBoxes(true);
    TwipsPlacer::setGeometryTwips(TreeView2, 60, 4500, 3105, 5445);

    // 1: an item, 2: a category.
    plat::ImageList ImageList1;
    ImageList1.add(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    ImageList1.add(QApplication::style()->standardIcon(QStyle::SP_DirIcon));
    // Both trees share the one image list, so the office tree's nodes use the same icon indices as
    // the charge items.
    TreeView1->setImageList(ImageList1);
    TreeView2->setImageList(ImageList1);

    Picture5 = new QWidget(this);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    MSFlexGrid2 = new plat::GridWidget(Picture5);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid3 = new plat::GridWidget(Picture5);
    MSFlexGrid3->setObjectName(QStringLiteral("MSFlexGrid3"));
    Picture5->hide();

    connect(Check2, &plat::CheckBox::vbClick, this, [this] { SelectAllChargeItems(); });
    // Tab order runs from the office tree through the charge-item box and tree to the period boxes
    // and the buttons.
    setTabOrder(TreeView1, Check2);
    setTabOrder(Check2, TreeView2);
    setTabOrder(TreeView2, Text1);
    setTabOrder(Text1, Text3);
    setTabOrder(Text3, Command2);
    setTabOrder(Command2, Command1);
}

Frm商用物业收缴率横向比::~Frm商用物业收缴率横向比() = default;

void Frm商用物业收缴率横向比::Form_Load()
{
    // A failing step is reported and skips the rest; the window stays open with what was filled.
    try {
        // Hiding the bar templates comes first, so they are hidden even if a later step throws and
        // skips the rest.
        hideBarTemplates();
        loadOfficeTree(OfficeKind::Commercial);
        LoadChargeItemTree(*TreeView2);
        setPeriodTexts();
    } catch (const plat::PlatformError &e) {
        showError(e.number(), e.description());
    }
    // Runs whether or not a step failed, so the layout fits whatever was filled.
    Form_Resize();
}

void Frm商用物业收缴率横向比::Form_Activate() { maximize(); }

QWidget *Frm商用物业收缴率横向比::stretchedTree() const { return TreeView2; }

void Frm商用物业收缴率横向比::SelectAllChargeItems() { selectAllTreeNodes(*TreeView2, *Check2); }

bool Frm商用物业收缴率横向比::readRunConditions()
{
    const QStringList items = tickedChargeItems(*TreeView2);
    // Checked before anything changes. With nothing ticked, the run stops and the previous
    // ChargeItemList stays as it was.
    if (items.isEmpty()) {
        plat::MsgBox::show(QStringLiteral("请选择收费项目!"), plat::mb::Information, QStringLiteral("提示"));
        return false;
    }
    ChargeItemList = items;
    return true;
}

QList<QWidget *> Frm商用物业收缴率横向比::runConditionControls() const { return { TreeView2, Check2 }; }

void Frm商用物业收缴率横向比::fillSnapshot(const QStringList &offices, bool yearMode)
{
    // The previous run's snapshot goes before the fill, so the new rows come only from the offices
    // and items of this run.
    m_snapshot.drop();
    m_snapshot.fill(CommercialComparisonSource(offices, ChargeItemList));
    // The index set follows the mode, which is the same flag sumOffice later receives for its
    // statements.
    IndexBillSnapshot(m_snapshot, yearMode ? SnapshotUse::OfficeComparisonYear : SnapshotUse::OfficeComparisonMonth);
}

OfficeSums Frm商用物业收缴率横向比::sumOffice(bool yearMode, const QString &period, const QString &office)
{
    // Built on every call, from the current snapshot's reference and the charge-item filter that
    // readRunConditions stored for this run.
    const OfficeComparisonStatements statements(
        db::DbConnection().dialect(), m_snapshot.ref(), ChargeItemListFilter(ChargeItemList));
    return SumOffice(statements.statements(yearMode, period, office));
}
