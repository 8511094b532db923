#pragma once

#include "platform/ui/ReportWindow.h"
#include "reports/contracts/PlanStatistics.h"
#include "services/DepartmentTree.h"
#include "services/RunConditions.h"

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class CheckTree;
class DatePicker;
class GridWidget;
class StatusPanels;
class TabStrip;
} // namespace plat

// 合同收付款统计: the receipt or payment plan instalments of one department's contracts that fall due
// within a date range, one tab each, with the amount received or paid on each contract so far. The
// department is the login's own unless the login holds the special permission 合同管理; then it is
// the one chosen in the tree.
class frm合同收付款统计 : public plat::ReportWindow
{
public:
    explicit frm合同收付款统计(QWidget *parent = nullptr);
    ~frm合同收付款统计() override;

    bool treeLoaded() const { return TreeLoaded; }

    // Runs the statistics of the current tab.
    void Command1_Click();
    // Offers the current tab's grid to the export window.
    void Command2_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    void runStatistics(contracts::PlanKind kind);
    plat::GridWidget *gridOf(contracts::PlanKind kind) const;
    contracts::PlanKind currentKind() const;

    QLabel *departmentLabel = nullptr;
    QLineEdit *Text1 = nullptr;
    plat::CheckTree *TreeView1 = nullptr;
    QFrame *Picture1 = nullptr;
    plat::DatePicker *DTPicker1 = nullptr;
    plat::DatePicker *DTPicker2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    plat::TabStrip *SSTab1 = nullptr;
    plat::GridWidget *MSFlexGrid1 = nullptr;
    plat::GridWidget *MSFlexGrid2 = nullptr;
    plat::StatusPanels *StatusBar1 = nullptr;

    bool TreeLoaded = false;
    DepartmentTree m_departments { DepartmentTree::ByCode };
    // The date range each tab's grid was filled for, by plan kind: the export's subtitle names it.
    std::array<RunConditions<DateRange>, 2> m_runDates;
};
