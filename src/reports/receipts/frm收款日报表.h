#pragma once

#include "platform/ui/ReportWindow.h"
#include "services/RunConditions.h"

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace plat {
class CheckBox;
class CheckTree;
class ComboBox;
class DatePicker;
class GridWidget;
class StatusPanels;
class TreeNode;
} // namespace plat

namespace receipts {
class ClickLabel;
}

// 收款日报表统计: for one commercial office and a range of receipt days, the receipt form lines and the
// bills collected without a form, then the bills refunded, with subtotals and the balance.
class frm收款日报表 : public plat::ReportWindow
{
public:
    explicit frm收款日报表(QWidget *parent = nullptr);
    ~frm收款日报表() override;

    void Label6_Click();
    void Check2_Click();
    void TreeView1_NodeCheck(const plat::TreeNode &Node);
    // 0 统计, 1 输出, 2 退出.
    void Command1_Click(int Index);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    // What the export's title and subtitle name: the office as its box reads it and the receipt days.
    struct OutputConditions
    {
        QString office;
        DateRange days;
    };

    void RunDailyReceiptsReport();
    OutputConditions standingConditions() const;
    void placeReportArea();
    double statusHeight() const;

    QFrame *Picture4 = nullptr;
    QFrame *Shape1 = nullptr;
    receipts::ClickLabel *Label6 = nullptr;
    QWidget *Picture2 = nullptr;
    QGroupBox *Frame1 = nullptr;
    plat::ComboBox *Combo1 = nullptr;
    plat::CheckBox *Check2 = nullptr;
    QLabel *Label1_2 = nullptr;
    plat::CheckTree *TreeView1 = nullptr;
    QWidget *Picture1 = nullptr;
    QLabel *Label2 = nullptr;
    plat::DatePicker *DTPicker1 = nullptr;
    QLabel *Label3 = nullptr;
    plat::DatePicker *DTPicker2 = nullptr;
    QLabel *Label4 = nullptr;
    plat::ComboBox *Combo2 = nullptr;
    std::array<QPushButton *, 3> Command1 {};
    RunConditions<OutputConditions> m_runConditions;
    QLabel *Label5 = nullptr;
    QGroupBox *Frame2 = nullptr;
    plat::GridWidget *MSFlexGrid1 = nullptr;
    plat::StatusPanels *StatusBar1 = nullptr;
};
