#pragma once

#include "reports/collection_rate/TrendWindow.h"

namespace plat {
class CheckBox;
class CheckTree;
} // namespace plat

// 商用物业收缴率纵向比: one commercial office's collection rate over consecutive years or months, for
// the charge items ticked in the tree. It maximises whenever it is activated.
class Frm商用物业收缴率纵向比 : public collection_rate::TrendWindow
{
public:
    explicit Frm商用物业收缴率纵向比(QWidget *parent = nullptr);
    ~Frm商用物业收缴率纵向比() override;

    static collection_rate::TrendDesign design();
    static QSizeF designSize() { return design().clientSize(); }

    // "全选": 1 ticks every node, categories too; anything else unticks them all.
    void Check2_Click();

protected:
    void Form_Activate() override;
    void loadConditions() override;
    std::optional<collection_rate::BillSource> readSource(const QString &officeCode) override;
    QList<QWidget *> conditionControls() const override;
    QWidget *stretchedTree() const override;

private:
    plat::CheckBox *Check2 = nullptr;
    plat::CheckTree *TreeView1 = nullptr;
};
