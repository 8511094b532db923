#pragma once

#include "platform/ui/ControlArray.h"
#include "reports/collection_rate/RateChartWindow.h"
#include "reports/collection_rate/BarDetail.h"
#include "reports/collection_rate/BarFigures.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "reports/collection_rate/RateChartLayout.h"
#include "reports/collection_rate/ResidentialRuns.h"

#include <QPointer>
#include <QSizeF>
#include <QStringList>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace plat {
class CheckBox;
class GridStore;
class GridWidget;
class ListBox;
class OptionButton;
class OptionGroup;
class ScrollingPanel;
class StatusPanels;
class TextMeasurer;
} // namespace plat

namespace collection_rate {
class CaptionedBar;
class ChartCaption;
class ChartLine;
class ClickableLabel;
} // namespace collection_rate

// 收缴率统计: one year's collection rates of the chosen residential offices month by month, for
// current charges or for arrears, as a twelve-month table and a bar chart with bar details.
class Frm小区收缴率 : public collection_rate::RateChartWindow
{
public:
    explicit Frm小区收缴率(QWidget *parent = nullptr);
    ~Frm小区收缴率() override;

    // The arrears run and the current-charges run. Each reads the year, the mode and the lists once
    // at its start; while it runs the run button and the conditions are disabled and another run
    // does not start.
    void 统计旧欠();
    void 统计非旧欠();
    // Fits every column of the grid to its widest text measured with the window's font, + 250.
    void SJLGridFit(plat::GridStore &grid, const QWidget &window);
    static void SJLGridFit(plat::GridStore &grid, const plat::TextMeasurer &window);

    // The window's inner size at design, in twips.
    static QSizeF designSize();

    const collection_rate::BarFigures &figures() const { return m_figures; }
    int chartUnit() const { return ChartUnit; }

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    // What a run reads from the window, once, when it starts.
    struct RunInputs
    {
        QString year;
        QStringList offices;
        QStringList chargeItems;
        QStringList propertyTypes;
    };

    void buildQueryPanel();
    void buildChart();
    void buildPopup();
    void buildTablePanel();
    void wireEvents();

    void Command2_Click();
    void Option1_Click();
    void ToggleQueryPanel();
    void LayoutRateChart();
    void ShowBarDetail(int series, int index);
    void HidePanel();

    RunInputs readInputs() const;
    // Builds the three code lists from the chosen items, or tells which list has none chosen.
    bool takeCodeLists(const RunInputs &in);
    void runCurrent(const RunInputs &in);
    void runArrears(const RunInputs &in);
    void hideBarsAndCaptions();
    void drawMonth(int month, const std::array<collection_rate::SeriesValue, 3> &series);
    void writeTableColumn(int month);
    void setLegend(bool currentMode);
    bool currentMode() const;

    collection_rate::RateChartGeometry currentGeometry() const;
    void applyGeometry(const collection_rate::RateChartGeometry &g);

    // Toggle strip and query panel.
    QWidget *Picture6 = nullptr;
    collection_rate::ClickableLabel *Label11 = nullptr;
    QFrame *Shape7 = nullptr;
    QWidget *Picture7 = nullptr;
    plat::ScrollingPanel *m_queryView = nullptr;
    QFrame *Frame2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label5 = nullptr;
    plat::ListBox *List1 = nullptr;
    plat::ListBox *List2 = nullptr;
    plat::ListBox *List3 = nullptr;
    plat::CheckBox *Check2 = nullptr;
    plat::CheckBox *Check3 = nullptr;
    plat::CheckBox *Check4 = nullptr;
    QWidget *Picture4 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command1 = nullptr;

    // Option strip.
    QWidget *Picture8 = nullptr;
    plat::OptionGroup *m_modes = nullptr;
    plat::ControlArray<plat::OptionButton> Option1 { QStringLiteral("Option1") };

    // Chart picture.
    QWidget *Picture1 = nullptr;
    plat::ControlArray<QLabel> Label2 { QStringLiteral("Label2") };
    QFrame *Shape3 = nullptr;
    QFrame *Shape4 = nullptr;
    QFrame *Shape6 = nullptr;
    QLabel *Label3 = nullptr;
    plat::ControlArray<QLabel> Label6 { QStringLiteral("Label6") };
    QProgressBar *ProgressBar1 = nullptr;
    QFrame *Frame1 = nullptr;
    collection_rate::ChartLine *Line1 = nullptr;
    collection_rate::ChartLine *Line2 = nullptr;
    plat::ControlArray<collection_rate::ChartLine> Line3 { QStringLiteral("Line3") };
    plat::ControlArray<QLabel> Label4 { QStringLiteral("Label4") };
    plat::ControlArray<collection_rate::CaptionedBar> Shape1 { QStringLiteral("Shape1") };
    plat::ControlArray<collection_rate::CaptionedBar> Shape2 { QStringLiteral("Shape2") };
    plat::ControlArray<collection_rate::CaptionedBar> Shape5 { QStringLiteral("Shape5") };
    plat::ControlArray<collection_rate::ChartCaption> text2 { QStringLiteral("text2") };
    plat::ControlArray<collection_rate::ChartCaption> Text3 { QStringLiteral("Text3") };
    plat::ControlArray<collection_rate::ChartCaption> Text5 { QStringLiteral("Text5") };
    QWidget *Picture2 = nullptr;
    collection_rate::ClickableLabel *labShow = nullptr;

    // Bar popup.
    QWidget *Picture3 = nullptr;
    QLabel *Label7 = nullptr;
    collection_rate::ClickableLabel *Label8 = nullptr;
    plat::GridWidget *MSFlexGrid1 = nullptr;

    // Table panel and status bar.
    QWidget *Picture5 = nullptr;
    plat::GridWidget *MSFlexGrid2 = nullptr;

    // Run state.
    collection_rate::BarFigures m_figures;
    int ChartUnit = 0;
    QStringList OfficeCodeList;
    QStringList ChargeItemCodeList;
    QStringList PropertyTypeCodeList;

    // Series 1..3: Shape1/text2, Shape2/Text3, Shape5/Text5.
    plat::ControlArray<collection_rate::CaptionedBar> &bars(int series);
    const plat::ControlArray<collection_rate::CaptionedBar> &bars(int series) const;
    plat::ControlArray<collection_rate::ChartCaption> &values(int series);
    const plat::ControlArray<collection_rate::ChartCaption> &values(int series) const;
    // The drawn bars' value captions fitted to their texts by the run's or the layout's rule.
    collection_rate::RateChartInput layoutInput() const;
    void fitValueCaptions();
};
