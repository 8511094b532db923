#pragma once

#include "reports/monthly/MonthlyConditions.h"
#include "reports/monthly/MonthlyRunContext.h"
#include "reports/monthly/MonthlyWorkbook.h"

#include "platform/db/SqlText.h"
#include "platform/ui/ReportWindow.h"

#include <QList>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <array>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace plat {
class CheckBox;
class CheckTree;
class GridStore;
class GridWidget;
class ListBox;
class OptionButton;
class OptionGroup;
class StatusPanels;
class TreeNode;
} // namespace plat

// 综合月报表: the comprehensive monthly report of commercial charges. The user picks commercial offices
// of his department, charge items, a month, daily charges or parking and a grouping of the rows; the
// window turns them into the report's row list and bill statements for the figure engine.
struct frm综合月报表BRun;

class frm综合月报表B : public plat::ReportWindow
{
public:
    explicit frm综合月报表B(QWidget *parent = nullptr);
    ~frm综合月报表B() override;

    // The design client area in twips.
    static QSizeF designSize();

    // --- condition handlers ---
    void Combo1_Click();
    void Check3_Click();
    void Check6_Click();
    void TreeView2_NodeCheck(const plat::TreeNode &Node);
    void Option3_Click(int Index);
    void Option1_Click(int Index);
    void Check4_Click();
    void Command5_Click();
    void Check8_Click();
    void TreeView1_NodeCheck(const plat::TreeNode &Node);
    void TreeView1_Expand(const plat::TreeNode &Node);
    void Command6_Click(int Index);
    void Option4_Click(int Index);
    void Command9_Click();
    void Check5_Click();

    // --- switches and closing ---
    void Label2_Click();
    void Label6_Click();
    void Picture6_Resize();
    void Command4_Click();

    // The run: header, checks, rows, the figure passes, the total row; then both panels flip.
    void Command1_Click();

    // --- drill-down, export, workbook, numbers ---
    void MSFlexGrid1_Click();
    void MSFlexGrid1_Scroll();
    void Command10_Click();
    void MSFlexGrid2_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Command7_Click();
    void Command3_Click();
    void Command8_Click();
    void Command2_Click();

    // The workbook request "确定" would write now: the last run's month, items and grouping (the
    // controls' before any run passed its checks), the panel's path and title, the collections number.
    monthly::MonthlyWorkbookRequest workbookRequest() const;
    // True while a run or a drill-down is in progress.
    bool isRunning() const { return m_running; }
    int highlightedRow() const { return HighlightedRow; }

    // The header of a report mode (see MonthlyReportHeader.h), measured in the window's font.
    void BT(const QString &TjType);
    // The header mode of the chosen kind and grouping; empty for daily charges without a grouping.
    QString headerMode() const;

    // The conditions as the controls hold them.
    monthly::MonthlyConditionInput conditionInput() const;
    // Checks the conditions (first failure: its message, empty result) and returns the row list
    // statement; daily charges without a grouping give an empty result and no message.
    db::SqlText 查询语句A();
    // The same checks, then the bill statement; for parking owners also OwnerParkingSql.
    db::SqlText 查询语句();
    // The report lists as the last checks left them (offices, items, names, places, garages, month).
    const monthly::MonthlyRunContext &reportLists() const { return m_lists; }
    const db::SqlText &ownerParkingSql() const { return OwnerParkingSql; }

    plat::GridStore &reportGrid();

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(bool &Cancel) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void wireHandlers();
    void fillBuildings(const QString &office);
    void LoadBuildingRooms(const QString &key);
    void tickChildren(const plat::TreeNode &node);
    int chosenOfficeCount() const;
    // The first non-empty code among the chosen offices; empty when there is none.
    QString firstChosenOffice() const;
    // The building choice and its button follow the chosen grouping.
    void enableBuildingChoice(int grouping);
    double LS() const;
    double LP() const;
    bool checkConditionsShowing();
    QString groupingCaption(const monthly::MonthlyRunContext *run) const;
    // Lets the message loop run once during a run or drill-down; false when the window should stop.
    bool breathe();
    void closeIfAsked();
    // What a run or a drill-down holds still until it ends.
    QList<QWidget *> runControls() const;
    // The drill-down button goes once the cell it was laid on no longer lies under it.
    void hideDrillButtonOffItsCell();
    // Lays the drill-down button over a report cell of a column with a list; hides it elsewhere.
    void placeDrillButton(int row, int col);
    // After a key in the report grid: the button follows the current cell to where a click would show
    // it, and hides where a click would hide it or could not reach the cell.
    void followKeyboardMove(int fromRow, int fromCol);

    // Left strip and left condition panel.
    QFrame *Picture3 = nullptr;
    QLabel *Label6 = nullptr;
    QFrame *Shape1 = nullptr;
    QWidget *Picture6 = nullptr;
    QGroupBox *Frame5 = nullptr;
    plat::CheckBox *Check3 = nullptr;
    plat::ListBox *Combo1 = nullptr;
    QGroupBox *Frame4 = nullptr;
    plat::CheckBox *Check6 = nullptr;
    plat::CheckTree *TreeView2 = nullptr;

    // Report area.
    std::array<QLabel *, 7> Label1 {};
    plat::GridWidget *MSFlexGrid1 = nullptr;
    QPushButton *Command10 = nullptr;

    // Detail panel.
    QFrame *Picture1 = nullptr;
    plat::GridWidget *MSFlexGrid2 = nullptr;
    std::array<plat::OptionButton *, 2> Option5 {};
    plat::OptionGroup *Option5Group = nullptr;
    QPushButton *Command11 = nullptr;
    QPushButton *Command12 = nullptr;

    // Excel frame.
    QGroupBox *Frame3 = nullptr;
    QLineEdit *Text2 = nullptr;
    QPushButton *Command3 = nullptr;
    std::array<QLineEdit *, 3> Text3 {};
    plat::CheckBox *Check1 = nullptr;
    QPushButton *Command8 = nullptr;
    QPushButton *Command7 = nullptr;

    // Lower condition frame.
    QFrame *Frame7 = nullptr;
    QLineEdit *Text1 = nullptr;
    std::array<plat::OptionButton *, 2> Option3 {};
    plat::OptionGroup *Option3Group = nullptr;
    QGroupBox *Frame1 = nullptr;
    std::array<plat::OptionButton *, 4> Option1 {};
    plat::OptionGroup *Option1Group = nullptr;
    QFrame *Picture2 = nullptr;
    std::array<plat::OptionButton *, 3> Option6 {};
    plat::OptionGroup *Option6Group = nullptr;
    plat::CheckBox *Check4 = nullptr;
    QPushButton *Command5 = nullptr;
    QGroupBox *Frame8 = nullptr;
    std::array<plat::OptionButton *, 3> Option4 {};
    plat::OptionGroup *Option4Group = nullptr;
    QPushButton *Command9 = nullptr;
    plat::ListBox *List3 = nullptr;
    plat::CheckBox *Check5 = nullptr;
    QGroupBox *Frame9 = nullptr;
    std::array<plat::OptionButton *, 3> Option2 {};
    plat::OptionGroup *Option2Group = nullptr;
    QFrame *Frame10 = nullptr;
    QPushButton *Command2 = nullptr;

    // Building picker.
    QGroupBox *Frame2 = nullptr;
    plat::ListBox *List2 = nullptr;
    plat::CheckTree *TreeView1 = nullptr;
    plat::CheckBox *Check8 = nullptr;
    std::array<QPushButton *, 2> Command6 {};

    // Bottom bar and status bar.
    QFrame *Picture5 = nullptr;
    QLabel *Label2 = nullptr;
    QFrame *Shape2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command13 = nullptr;
    QPushButton *Command4 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    plat::StatusPanels *StatusBar1 = nullptr;

    // Dragging the detail panel: the press point in the panel's twips.
    bool PanelDragging = false;
    int DragStartX = 0;
    int DragStartY = 0;

    // The report lists the last checks rebuilt, and the owners' parking statement.
    monthly::MonthlyRunContext m_lists;
    db::SqlText OwnerParkingSql;
    // Buildings whose rooms were read since the office choice last filled the picker.
    QSet<QString> m_roomsLoaded;
    // The last run's engine, kept for the drill-down until the next run.
    std::unique_ptr<frm综合月报表BRun> m_run;
    // The report row the drill-down click painted; 0 none.
    int HighlightedRow = 0;
    // The cell the drill-down button was laid on, and where that cell was within the grid (twips).
    int m_buttonRow = -1;
    int m_buttonCol = -1;
    QRectF m_buttonCell;
    // A run or drill-down is in progress; closing waits for it to stop at its next step.
    bool m_running = false;
};
