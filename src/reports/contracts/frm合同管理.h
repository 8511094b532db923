#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/ReportWindow.h"
#include "reports/contracts/ContractListing.h"
#include "services/DepartmentTree.h"
#include "services/RunConditions.h"

#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class CheckBox;
class CheckTree;
class DatePicker;
class GridWidget;
class OptionButton;
class OptionGroup;
class StatusPanels;
class TreeNode;
} // namespace plat

// 合同信息: the contract register. Lists the contracts of one department or of the whole company under
// a choice of filters and opens, for the contract of the current row, its receipt recording or payment
// view and its fulfilment plan. A user without the special permission 合同管理 stays inside his own
// department and the departments beneath it.
class frm合同管理 : public plat::ReportWindow
{
public:
    explicit frm合同管理(QWidget *parent = nullptr);
    ~frm合同管理() override;

    // Lists the contracts the filter panel asks for.
    void 合同列表();

    // What the filter panel asks for at this moment.
    contracts::ListingFilter readFilter() const;
    bool treeLoaded() const { return TreeLoaded; }
    // The chosen department's code (Text1's Tag).
    QString departmentTag() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    void buildFilterPanel();
    void buildGridAndBar();
    void wireEvents();

    void Command2_Click();
    void TreeView1_NodeClick(const plat::TreeNode &node);
    void Check1_Click();
    void Option1_Click(int index);
    void Option2_Click();
    void Option3_Click(int index);
    void Option4_Click();
    void MSFlexGrid1_Click();
    void Command7_Click();
    void Command8_Click();
    void Command10_Click();

    // Runs a handler; an error it raises is shown with its number and leaves the window usable.
    void trapped(const std::function<void()> &handler);
    void setDepartmentTag(const QString &code);
    void emptyGrid();
    // Command7 names the window the current row's 合同性质 calls for.
    void followCurrentRow();
    // Hands the current row's contract to a sub-window; with only the header row it asks for a row.
    void handOver(bool fulfilmentPlan);

    // Filter panel.
    QFrame *Picture2 = nullptr;
    QLineEdit *Text1 = nullptr;
    plat::CheckTree *TreeView1 = nullptr;
    plat::ControlArray<QLabel> Label1 { QStringLiteral("Label1") };
    QGroupBox *Frame1 = nullptr;
    plat::OptionGroup *m_choices = nullptr;
    plat::ControlArray<plat::OptionButton> Option3 { QStringLiteral("Option3") };
    plat::ControlArray<plat::OptionButton> Option1 { QStringLiteral("Option1") };
    plat::OptionButton *Option4 = nullptr;
    plat::OptionButton *Option2 = nullptr;
    QLineEdit *text2 = nullptr;
    plat::CheckBox *Check1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    plat::OptionGroup *m_dateColumns = nullptr;
    plat::ControlArray<plat::OptionButton> Option5 { QStringLiteral("Option5") };
    plat::DatePicker *DTPicker1 = nullptr;
    plat::DatePicker *DTPicker2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command3 = nullptr;

    // Grid, bar and status bar.
    QLabel *Label5 = nullptr;
    plat::GridWidget *MSFlexGrid1 = nullptr;
    QFrame *Picture1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command10 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command7 = nullptr;
    QPushButton *Command8 = nullptr;
    plat::StatusPanels *StatusBar1 = nullptr;

    bool TreeLoaded = false;
    DepartmentTree m_departments;
    // The department text the grid's contracts were listed under: the export's title names it.
    RunConditions<QString> m_listedDepartment;
};
