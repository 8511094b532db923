#pragma once

#include "platform/ui/ControlArray.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/ChartWindowParts.h"
#include "reports/collection_rate/PeriodComparison.h"
#include "reports/collection_rate/RateChartWindow.h"
#include "reports/collection_rate/Trend.h"
#include "reports/collection_rate/TrendChartLayout.h"
#include "services/DepartmentOffices.h"

#include <QSizeF>

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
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

// What tells the two trend windows apart in their shared frame.
struct TrendDesign
{
    QString objectName;
    QString caption;
    OfficeKind officeKind = OfficeKind::Residential;
    QString officeCaption; // Label1(0)
    double officeCaptionWidth = 690;
    double officeBoxWidth = 3000; // Combo1
    double panelHeight = 11265; // Picture4 and Picture6
    double rangeBoxTop = 9660; // Picture5
    QString rangeCaption; // Label5
    double clientWidth = 14385;
    double clientHeight = 11580;

    QSizeF clientSize() const { return QSizeF(clientWidth, clientHeight); }
};

// The window both trend windows derive from: one office's collection rate of current charges over
// consecutive years or months, one bar per period, the average of the shown rates in the title. It
// holds the office box and the range, the toggle strip, the mode options, the chart with its layout,
// the bar popup, the small handlers and the run; a kind adds its charge item conditions and says
// which bills its snapshot copies.
class TrendWindow : public RateChartWindow
{
public:
    ~TrendWindow() override;

    bool yearMode() const;
    const PeriodState &state() const { return m_state; }
    int ScaleStep() const { return m_scaleStep; }

    // The run behind "统计".
    void Command2_Click();

protected:
    explicit TrendWindow(const TrendDesign &design, QWidget *parent);

    void Form_Load() override;
    void Form_Resize() override;

    // The kind's condition lists, filled after the office list under the same trap.
    virtual void loadConditions() = 0;
    // The bills of the run for the chosen office, or nothing after the kind's own message.
    virtual std::optional<BillSource> readSource(const QString &officeCode) = 0;
    // The kind's condition controls, kept out of reach during a run.
    virtual QList<QWidget *> conditionControls() const = 0;
    // The commercial charge item tree the layout stretches; none in the residential window.
    virtual QWidget *stretchedTree() const { return nullptr; }

    const TrendDesign m_design;

    QFrame *Frame2 = nullptr;
    plat::ControlArray<QLabel> Label1 { QStringLiteral("Label1") };
    plat::ComboBox *Combo1 = nullptr;
    QWidget *Picture5 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text3 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command1 = nullptr;
    plat::ControlArray<plat::OptionButton> Option1 { QStringLiteral("Option1") };

private:
    void buildQueryPanel();
    void buildChart();
    void buildPopup();
    void wireEvents();

    void Option1_Click(int index);
    void Label11_Click();
    void Shape1_Click(int index);
    PeriodBarChartControls chartControls() const;
    TrendChartGeometry currentGeometry() const;
    void applyGeometry(const TrendChartGeometry &g);

    TrendBoxes boxes() const;
    void resetChart();
    void drawPeriod(int i, int n, const PeriodResult &result, const QString &caption);

    QWidget *Picture6 = nullptr;
    QFrame *Shape7 = nullptr;
    ClickableLabel *Label11 = nullptr;
    QWidget *Picture4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label3 = nullptr;

    QWidget *Picture7 = nullptr;
    plat::OptionGroup *m_modes = nullptr;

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

    QWidget *Picture3 = nullptr;
    plat::GridWidget *MSFlexGrid1 = nullptr;
    ClickableLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;


    PeriodState m_state;
    int m_scaleStep = 0;
};

} // namespace collection_rate
