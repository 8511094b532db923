#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/ReportWindow.h"
#include "reports/personnel/StatisticsConditions.h"
#include "services/DepartmentTree.h"

#include <QString>

#include <functional>
#include <memory>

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
class ScrollingPanel;
class ListBox;
class OptionButton;
class OptionGroup;
class PrinterSurface;
class StatusPanels;
class TreeNode;
} // namespace plat

// 人事统计信息: the personnel statistics. The user picks a population (in post, without a post,
// departed), ticks departments, switches on conditions and runs: the roster grid lists the matching
// employees, the summary grid counts them against each department's total. The roster can be printed
// and exported. Only logins whose department holds the personnel right 人事 may count the other two
// populations and departments outside their own.
class frm人事统计信息 : public plat::ReportWindow
{
public:
    explicit frm人事统计信息(QWidget *parent = nullptr);
    ~frm人事统计信息() override;

    // Where printing goes; empty for the print dialog (tests put a recording surface here).
    using PrinterChooser = std::function<std::shared_ptr<plat::PrinterSurface>(QWidget *parent)>;
    static void setPrinterChooser(PrinterChooser chooser);

    bool personnelPermission() const { return m_permission; }
    bool wheelHooked() const { return WheelHooked; }

    // The three runs, one per population.
    void 按在岗员工统计();
    void 按未入岗员工同();
    void 按离职人员统计();

    // The panel's conditions as they stand.
    personnel::StatisticsConditions readConditions() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    void buildGridsAndBar();
    void buildConditionPanel();
    void wireEvents();

    void DataToList(const QString &SourceName, plat::ListBox &SourceList);
    void fillList(const db::SqlText &sql, const QString &column, plat::ListBox &list);
    void ReloadDepartmentTree();
    void Picture4_Resize();
    void Option3_Click(int Index);
    void TreeView1_NodeCheck(const plat::TreeNode &Node);
    void 子节点联动(const plat::TreeNode &Node);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void gridClick(plat::GridWidget &grid);
    void gridLostFocus(plat::GridWidget &grid);
    // A run of the other two populations.
    void runScope(personnel::StatisticsScope scope);

    // Runs a handler; its error is shown with its description (information icon, executable's name).
    void trapped(const std::function<void()> &handler);

    plat::GridWidget *MSFlexGrid1 = nullptr;
    plat::GridWidget *MSFlexGrid2 = nullptr;
    plat::ControlArray<QLabel> Label1 { QStringLiteral("Label1") };
    QFrame *Picture4 = nullptr;
    QPushButton *Command6 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command4 = nullptr;
    plat::StatusPanels *StatusBar1 = nullptr;

    QFrame *Picture2 = nullptr;
    plat::ScrollingPanel *m_panelView = nullptr;
    plat::CheckTree *TreeView1 = nullptr;
    QFrame *Picture3 = nullptr;
    QFrame *Line1 = nullptr;
    QFrame *Line2 = nullptr;
    plat::OptionGroup *m_scopes = nullptr;
    plat::ControlArray<plat::OptionButton> Option3 { QStringLiteral("Option3") };
    plat::CheckBox *Check2 = nullptr;
    QPushButton *Command2 = nullptr;
    QGroupBox *Frame1 = nullptr;
    plat::ControlArray<plat::CheckBox> Check1 { QStringLiteral("Check1") };
    plat::ControlArray<QFrame> Picture1 { QStringLiteral("Picture1") };
    plat::OptionGroup *m_genders = nullptr;
    plat::OptionButton *Option1 = nullptr;
    plat::OptionButton *Option2 = nullptr;
    plat::ListBox *List1 = nullptr;
    plat::ListBox *List2 = nullptr;
    plat::ListBox *List3 = nullptr;
    plat::ListBox *List4 = nullptr;
    plat::ListBox *List5 = nullptr;
    plat::ListBox *List6 = nullptr;
    plat::ListBox *List7 = nullptr;
    plat::ListBox *List8 = nullptr;
    plat::ListBox *List9 = nullptr;
    plat::ControlArray<plat::ComboBox> Combo1 { QStringLiteral("Combo1") };
    plat::ControlArray<plat::ComboBox> Combo2 { QStringLiteral("Combo2") };
    plat::ControlArray<plat::DatePicker> DTPicker1 { QStringLiteral("DTPicker1") };
    plat::CheckBox *Check3 = nullptr;
    QPushButton *Command7 = nullptr;

    bool m_permission = false;
    bool WheelHooked = false;
    bool m_running = false;
    DepartmentTree m_departments { DepartmentTree::ByCode };
};
