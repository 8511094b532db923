#pragma once

#include "platform/ui/ReportWindow.h"
#include "services/RunConditions.h"

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace plat {
class CheckBox;
class CheckTree;
class ComboBox;
class GridWidget;
class ScrollingPanel;
class StatusPanels;
class TreeNode;
} // namespace plat

namespace receipts {
class ClickLabel;
}

// 应收帐销帐情况: per contract of the ticked buildings, what was billed and collected in each month of a
// period of a year, with the period's collection rates by amount and by households.
class frm租金收缴情况 : public plat::ReportWindow
{
public:
    explicit frm租金收缴情况(QWidget *parent = nullptr);
    ~frm租金收缴情况() override;

    void Label6_Click();
    void Check2_Click();
    void Check3_Click();
    void TreeView2_NodeCheck(const plat::TreeNode &Node);
    void TreeView1_NodeCheck(const plat::TreeNode &Node);
    // 统计: the write-off status of the ticked buildings and items.
    void Command5_Click();
    // 输出: the grid's columns offered to the export window.
    void Command1_Click();
    void Command4_Click();

    bool isRunning() const { return m_running; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(bool &Cancel) override;

private:
    void Picture1_Resize();
    void placeConditionPanel();
    void placeReportArea();
    double statusHeight() const;
    // The width of the condition panel's column: the panel, and its scroll bar while the window is too
    // low for it.
    double panelColumn() const;

    QFrame *Picture4 = nullptr;
    QFrame *Shape1 = nullptr;
    receipts::ClickLabel *Label6 = nullptr;
    QWidget *Picture1 = nullptr;
    // Picture1 seen through a view as wide as the panel and its scroll bar, while it shows.
    plat::ScrollingPanel *m_panelView = nullptr;
    QLabel *Label3 = nullptr;
    plat::CheckBox *Check2 = nullptr;
    plat::CheckTree *TreeView2 = nullptr;
    QLabel *Label5 = nullptr;
    plat::CheckBox *Check3 = nullptr;
    plat::CheckTree *TreeView1 = nullptr;
    QWidget *Picture3 = nullptr;
    QLabel *Label1_0 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLabel *Label1_1 = nullptr;
    plat::ComboBox *Combo3 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command4 = nullptr;
    QLabel *Label2 = nullptr;
    plat::GridWidget *Grid1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    plat::StatusPanels *StatusBar1 = nullptr;

    // What the export's subtitle names: the year box's text and the period's name.
    struct OutputConditions
    {
        QString year;
        QString period;
    };
    OutputConditions standingConditions() const;

    bool m_running = false;
    RunConditions<OutputConditions> m_runConditions;
    // The grid is collapsed while the contract rows are written.
    bool m_gridCollapsed = false;
};
