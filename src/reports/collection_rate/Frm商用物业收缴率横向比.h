#pragma once

#include "reports/collection_rate/ComparisonWindow.h"

#include <QSizeF>
#include <QStringList>

namespace plat {
class GridWidget;
}

// 商用物业收缴率横向比较: the ticked commercial management offices side by side for one year or one
// report month, a current-rate and an arrears-rate bar each, over the charge items ticked in a tree of
// charge categories and items.
class Frm商用物业收缴率横向比 : public collection_rate::ComparisonWindow
{
public:
    explicit Frm商用物业收缴率横向比(QWidget *parent = nullptr);
    ~Frm商用物业收缴率横向比() override;

    static collection_rate::ComparisonDesign design();
    // The design client area in twips.
    static QSizeF designSize();

    // The item codes the last run read, in tree order.
    const QStringList &chargeItemList() const { return ChargeItemList; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

    bool readRunConditions() override;
    QList<QWidget *> runConditionControls() const override;
    void fillSnapshot(const QStringList &offices, bool yearMode) override;
    collection_rate::OfficeSums sumOffice(bool yearMode, const QString &period, const QString &office) override;
    QWidget *stretchedTree() const override;

private:
    void SelectAllChargeItems();

    plat::CheckBox *Check2 = nullptr;
    plat::CheckTree *TreeView2 = nullptr;
    // A grid panel of the design that nothing fills.
    QWidget *Picture5 = nullptr;
    plat::GridWidget *MSFlexGrid2 = nullptr;
    plat::GridWidget *MSFlexGrid3 = nullptr;

    // Read once at the start of a run.
    QStringList ChargeItemList;
};
