#pragma once

#include "platform/ui/ControlArray.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/ChartWindowParts.h"
#include "reports/collection_rate/PeriodChartLayout.h"
#include "reports/collection_rate/PeriodComparison.h"
#include "reports/collection_rate/RateChartWindow.h"

#include <QSizeF>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class CheckBox;
class CheckTree;
class ComboBox;
class GridWidget;
class OptionButton;
class OptionGroup;
class StatusPanels;
} // namespace plat

namespace collection_rate {

class ChartCaption;
class ChartLine;
class CaptionedBar;
class ClickableLabel;

// What tells the two period windows apart.
struct PeriodDesign
{
    QString objectName;
    QString caption;
    PeriodRateKind kind = PeriodRateKind::Current;
    QString toggleLabel; // hides and shows the query panel
    QString headingLabel; // "管理处" above the office tree
    double clientWidth = 14610;
    double clientHeight = 11595;
    double frame2Top = -60;
    double picture4Height = 2895;
    double picture5Top = 0;
    double picture1Top = 390;
    double treeShortening = 0; // TreeView1 stops this much above the condition box
    double conditionGap = 20; // Picture4 sits this far below the tree

    QSizeF clientSize() const { return QSizeF(clientWidth, clientHeight); }
};

// The window both period windows derive from: the ticked residential offices' collection rate over a
// range of years, or over the same months of several years, one coloured bar per period. It holds the
// query panel with the office tree and the range boxes, the toggle strip, the mode options, the chart
// with its layout, the bar popup, the handlers and the run; the design says which rate it computes.
class PeriodComparisonWindow : public RateChartWindow
{
public:
    ~PeriodComparisonWindow() override;

    PeriodRateKind kind() const { return m_design.kind; }
    const PeriodState &state() const { return m_state; }
    bool yearMode() const;

    // The run behind "统计".
    void Command2_Click();

protected:
    explicit PeriodComparisonWindow(const PeriodDesign &design, QWidget *parent);

    void Form_Load() override;
    void Form_Resize() override;

private:
    void buildQueryPanel();
    void buildChart();
    void buildPopup();
    void wireEvents();

    void Option1_Click();
    void ToggleQueryPanel();
    void SelectAllOffices();
    void ShowBarDetail(int index);
    void LayoutRateChart();

    PeriodBoxes boxes() const;
    // The previous run's bars, captions, figures and popup go; the templates are hidden.
    void resetChart();
    void drawPeriod(int p, int n, const PeriodResult &result, const QString &caption);

    PeriodBarChartControls chartControls() const;
    PeriodChartGeometry currentGeometry() const;
    void applyGeometry(const PeriodChartGeometry &g);

    const PeriodDesign m_design;

    // Toggle strip and query panel.
    QWidget *Picture6 = nullptr;
    ClickableLabel *m_toggle = nullptr; // Label12 or Label13
    QFrame *Shape7 = nullptr;
    QWidget *Picture7 = nullptr;
    QFrame *Frame2 = nullptr;
    QLabel *m_heading = nullptr; // Label13 or Label12
    plat::CheckBox *Check1 = nullptr;
    plat::CheckTree *TreeView1 = nullptr;
    QWidget *Picture4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label11 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *txtMS = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *txtME = nullptr;
    plat::ControlArray<QLabel> Label1 { QStringLiteral("Label1") };
    plat::ComboBox *Combo2 = nullptr; // charge item
    plat::ComboBox *Combo3 = nullptr; // property type
    QPushButton *Command2 = nullptr;
    QPushButton *Command1 = nullptr;

    // Mode strip.
    QWidget *Picture5 = nullptr;
    plat::OptionGroup *m_modes = nullptr;
    plat::ControlArray<plat::OptionButton> Option1 { QStringLiteral("Option1") };

    // Chart picture and plot frame.
    QWidget *Picture1 = nullptr;
    plat::ControlArray<QLabel> Label2 { QStringLiteral("Label2") };
    QFrame *Frame1 = nullptr;
    ChartLine *Line1 = nullptr;
    ChartLine *Line2 = nullptr;
    plat::ControlArray<ChartLine> Line3 { QStringLiteral("Line3") };
    plat::ControlArray<QLabel> Label4 { QStringLiteral("Label4") };
    plat::ControlArray<ChartCaption> Label6 { QStringLiteral("Label6") };
    plat::ControlArray<CaptionedBar> Shape1 { QStringLiteral("Shape1") };
    plat::ControlArray<ChartCaption> text2 { QStringLiteral("text2") };
    QWidget *Picture2 = nullptr;
    QLabel *labShow = nullptr;

    // Bar popup.
    QWidget *Picture3 = nullptr;
    plat::GridWidget *MSFlexGrid1 = nullptr;
    ClickableLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;


    PeriodState m_state;
};

} // namespace collection_rate
