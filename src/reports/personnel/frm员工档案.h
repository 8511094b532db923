#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/ReportWindow.h"
#include "services/DepartmentTree.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Query;
}

namespace plat {
class CheckBox;
class CheckTree;
class ComboBox;
class GridWidget;
class ListBox;
class OptionButton;
class OptionGroup;
class StatusPanels;
class TreeNode;
} // namespace plat

// 员工档案: the employee roster. A department node lists the employees on its posts with their
// current contracts; a grid row finds the employee's department in the tree; employees are searched
// by name, identity card or number; posts are counted by gender and category; the list is exported.
// A login whose department holds the personnel right sees the whole company and the employees
// without a post; any other login opens only its own department and those beneath it.
class frm员工档案 : public plat::ReportWindow
{
public:
    explicit frm员工档案(QWidget *parent = nullptr);
    ~frm员工档案() override;

    // The permission level ("" before the first activation, then "0", "1" or "2").
    const QString &permissionLevel() const { return tag(); }
    int highlightedRow() const { return HighlightedRow; }
    bool syncingFromGrid() const { return SyncingFromGrid; }
    bool wheelHooked() const { return WheelHooked; }

    // Builds the tree from the departments and parent links valid today (no event calls it).
    void 部门列表();
    // Loads one level of departments under a node, or the top level (no event calls it).
    void LoadDepartmentLevel(const plat::TreeNode *node);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    void buildControls();
    void wireEvents();

    void BuildRosterTree();
    void TreeView1_NodeClick(const plat::TreeNode &node);
    void FillRosterGrid(db::Query &records, const std::optional<QString> &departmentName);
    void MSFlexGrid1_Click();
    void MSFlexGrid1_LostFocus();
    void Command2_Click();
    void Command3_Click();
    void Command8_Click();
    void Command9_Click();
    void Picture2_Resize();
    bool levelPermits() const;
    bool insideOwnDepartment(const plat::TreeNode &node) const;
    void selectTreeNode(const QString &key);
    int chosenSortOption() const;

    // Runs a handler; its error is shown with its description (information icon) under the title,
    // and the window stays usable.
    void trapped(const QString &title, const std::function<void()> &handler);

    plat::CheckTree *TreeView1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    plat::ControlArray<QLabel> Label1 { QStringLiteral("Label1") };
    plat::OptionGroup *m_sortOptions = nullptr;
    plat::ControlArray<plat::OptionButton> Option1 { QStringLiteral("Option1") };
    QPushButton *Command2 = nullptr;
    QLabel *Label2 = nullptr;
    plat::CheckBox *Check1 = nullptr;
    QPushButton *Command9 = nullptr;
    plat::GridWidget *MSFlexGrid1 = nullptr;
    QFrame *Picture4 = nullptr;
    plat::ListBox *List1 = nullptr;
    QPushButton *Command10 = nullptr;
    QFrame *Picture2 = nullptr;
    plat::ComboBox *Combo6 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command3 = nullptr;
    QFrame *Picture6 = nullptr;
    QToolButton *Command29 = nullptr;
    QToolButton *Command28 = nullptr;
    QPushButton *Command8 = nullptr;
    QPushButton *comClose = nullptr;
    plat::StatusPanels *StatusBar1 = nullptr;

    bool SyncingFromGrid = false;
    int HighlightedRow = 0;
    bool WheelHooked = false;
    DepartmentTree m_departments { DepartmentTree::ByDisplayPosition };
};
