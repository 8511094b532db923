#pragma once

#include "platform/ui/ReportWindow.h"
#include "reports/payroll/PayrollRun.h"
#include "services/DepartmentTree.h"
#include "services/RunConditions.h"

class QFrame;
class QLabel;
class QPushButton;

namespace plat {
class CheckBox;
class CheckTree;
class DatePicker;
class ScrollingPanel;
class GridWidget;
class StatusPanels;
class TreeNode;
} // namespace plat

// The frame of the three payroll windows: departments and pay items ticked in two trees, a range of pay
// months, and the grid a run fills. The windows differ in their caption, their header before a run,
// their export title and the run itself (one row per department, per employee or per month).
class PayrollWindow : public plat::ReportWindow
{
    Q_OBJECT

public:
    struct Variant
    {
        payroll::PayrollView view;
        QString caption;
        QString exportTitle;
    };

    explicit PayrollWindow(const Variant &variant, QWidget *parent = nullptr);
    ~PayrollWindow() override;

    const Variant &variant() const { return m_variant; }

    // The handlers, callable by tests as the controls call them.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Label6_Click();
    void Check1_Click();
    void Check2_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildConditionPanel();
    void buildResultSide();
    void wireEvents();
    // The docked strips, the panel and the status bar follow the window's size.
    void dock();
    // The width of the condition panel's column while it shows: the panel, and its scroll bar while
    // the window is too low for it.
    double panelColumn() const;
    void ReloadDepartmentTree();
    void loadOwnDepartment();

    Variant m_variant;
    bool m_running = false;
    DepartmentTree m_departments;
    // The months of the rows the grid holds, which the export's subtitle names.
    RunConditions<DateRange> m_runMonths;

    QFrame *Picture4 = nullptr;
    QFrame *Shape1 = nullptr;
    QLabel *Label6 = nullptr;
    QFrame *Picture1 = nullptr;
    // Picture1 seen through a view as wide as the panel and its scroll bar, while it shows.
    plat::ScrollingPanel *m_panelView = nullptr;
    QLabel *Label1 = nullptr;
    plat::CheckBox *Check1 = nullptr;
    plat::CheckTree *TreeView1 = nullptr;
    QLabel *Label2 = nullptr;
    plat::CheckBox *Check2 = nullptr;
    plat::CheckTree *TreeView2 = nullptr;
    QFrame *Picture2 = nullptr;
    QLabel *Label4 = nullptr;
    plat::DatePicker *DTPicker1 = nullptr;
    QLabel *Label3 = nullptr;
    plat::DatePicker *DTPicker2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QLabel *Label5 = nullptr;
    plat::GridWidget *MSFlexGrid1 = nullptr;
    plat::StatusPanels *StatusBar1 = nullptr;
};
