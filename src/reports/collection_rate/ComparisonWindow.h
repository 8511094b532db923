#pragma once

#include "platform/ui/ControlArray.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/ChartWindowParts.h"
#include "reports/collection_rate/ComparisonBarDetail.h"
#include "reports/collection_rate/ComparisonChartLayout.h"
#include "reports/collection_rate/ComparisonFigures.h"
#include "reports/collection_rate/ConditionLists.h"
#include "reports/collection_rate/RateChartWindow.h"
#include "services/DepartmentOffices.h"

#include <QList>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class CheckBox;
class CheckTree;
class GridWidget;
class OptionButton;
class OptionGroup;
class StatusPanels;
class TreeNode;
} // namespace plat

namespace collection_rate {

class ChartCaption;
class ChartLine;
class CaptionedBar;
class ClickableLabel;

// What tells the two comparison windows' designs apart.
struct ComparisonDesign
{
    QString objectName;
    QString caption;
    double clientWidth = 14430;
    double clientHeight = 11595;
    TwipsRect treeView1 { 30, 390, 3210, 8745 };
    TwipsRect picture4 { 30, 9210, 3195, 1995 };
    TwipsRect picture1 { 3660, 420, 8820, 5790 };
    TwipsRect picture8 { 3840, 30, 8775, 315 };
    QString officeTreeCaption = QStringLiteral("管理处"); // Label1(0)
    QString officeHeading = QStringLiteral("小区代号"); // Label6(0)
    // Format of the current bar's amounts in year mode; empty for the plain decimal text.
    QString currentYearAmountFormat;
};

// The window both comparison windows derive from: residential or commercial offices side by side
// for one year or one report month, each ticked office with a current-rate and an arrears-rate bar.
// It holds the query panel with the office tree and the period boxes, the toggle strip, the mode
// options, the chart with its layout, the bar popup, the handlers and the run. A derived window adds
// its own conditions, its snapshot fill and its sums.
class ComparisonWindow : public RateChartWindow
{
public:
    ~ComparisonWindow() override;

    const ComparisonState &state() const { return m_state; }
    bool yearMode() const;

    // The run behind "统计".
    void RunRateComparison();

protected:
    ComparisonWindow(const ComparisonDesign &design, QWidget *parent);

    // ---- what a derived window supplies ----
    // Reads and checks its own conditions once, before anything changes; shows its message and
    // returns false when one is missing.
    virtual bool readRunConditions() = 0;
    // Its conditions (up to four), disabled while a run goes on.
    virtual QList<QWidget *> runConditionControls() const = 0;
    // Drops and fills the snapshot for the run's offices and its own conditions, indexed for the mode.
    virtual void fillSnapshot(const QStringList &offices, bool yearMode) = 0;
    // The five figures of an office for the period (the year or month text, already checked).
    virtual OfficeSums sumOffice(bool yearMode, const QString &period, const QString &office) = 0;
    // The tree that the layout stretches to the window's height.
    virtual QWidget *stretchedTree() const;

    // ---- load steps the derived windows' Form_Load call in their order ----
    // Shape1(0) and Shape2(0): height 0, on the axis, hidden.
    void hideBarTemplates();
    // The office tree from the department office list of a kind (an office mapped twice is listed
    // once), then text2(i)/text4(i) for every node.
    void loadOfficeTree(OfficeKind kind);
    void setPeriodTexts();

    void Form_Resize() override;

    // The codes of the ticked offices in tree order: each node's key without its "*".
    QStringList tickedOffices() const;
    // The error box of a trap: "number description", critical icon, the application title.
    static void showError(int number, const QString &description, const QString &title = QString());

    // ---- controls ----
    // Toggle strip and query panel.
    QWidget *Picture6 = nullptr;
    ClickableLabel *Label11 = nullptr;
    QFrame *Shape7 = nullptr;
    QWidget *Picture7 = nullptr;
    QFrame *Frame2 = nullptr;
    plat::ControlArray<QLabel> Label1 { QStringLiteral("Label1") };
    plat::CheckBox *Check1 = nullptr;
    plat::CheckTree *TreeView1 = nullptr;
    QWidget *Picture4 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text3 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command1 = nullptr;

    // Option strip.
    QWidget *Picture8 = nullptr;
    plat::OptionGroup *m_modes = nullptr;
    plat::ControlArray<plat::OptionButton> Option1 { QStringLiteral("Option1") };

    // Chart picture and plot frame.
    QWidget *Picture1 = nullptr;
    plat::ControlArray<QLabel> Label2 { QStringLiteral("Label2") };
    QFrame *Shape3 = nullptr;
    QLabel *Label3 = nullptr;
    QFrame *Shape4 = nullptr;
    QLabel *Label7 = nullptr;
    QFrame *Frame1 = nullptr;
    ChartLine *Line1 = nullptr;
    ChartLine *Line2 = nullptr;
    plat::ControlArray<ChartLine> Line3 { QStringLiteral("Line3") };
    plat::ControlArray<QLabel> Label4 { QStringLiteral("Label4") };
    plat::ControlArray<ChartCaption> Label6 { QStringLiteral("Label6") };
    plat::ControlArray<CaptionedBar> Shape1 { QStringLiteral("Shape1") };
    plat::ControlArray<CaptionedBar> Shape2 { QStringLiteral("Shape2") };
    plat::ControlArray<ChartCaption> text2 { QStringLiteral("text2") };
    plat::ControlArray<ChartCaption> text4 { QStringLiteral("text4") };

    // Bar popup.
    QWidget *Picture3 = nullptr;
    QLabel *Label9 = nullptr;
    ClickableLabel *Label8 = nullptr;
    plat::GridWidget *MSFlexGrid1 = nullptr;


private:
    void buildQueryPanel(const ComparisonDesign &design);
    void buildChart(const ComparisonDesign &design);
    void buildPopup();
    void wireEvents();

    void Option1_Click();
    void ToggleQueryPanel();
    void HidePanel();
    void SelectAllOffices();
    void TreeView1_NodeCheck(const plat::TreeNode &node);
    void ShowBarDetail(ComparisonBar bar, int index);
    void LayoutRateChart();
    // What the chart layout reads of the window, the captions' texts included.
    ComparisonChartInput layoutInput() const;

    // One reset for both windows: the previous run's bars and office labels go, the templates and
    // every value caption are hidden, bar captions cleared, the popup hidden.
    void resetChart();
    void drawOffice(int i, int n, const OfficeResult &result);

    ChartFrameControls chartFrame() const;
    ComparisonChartGeometry currentGeometry() const;
    void applyGeometry(ComparisonChartGeometry g);

    QString m_currentYearAmountFormat;
    QString m_officeHeading; // Label6(0)'s title, whole
    ComparisonState m_state;
};

} // namespace collection_rate
