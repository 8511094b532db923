#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/VbColor.h"
#include "reports/units/BoardPainting.h"
#include "reports/units/BoardWalk.h"
#include "reports/units/UnitRecords.h"

#include <QString>

#include <array>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

namespace plat {
class ComboBox;
class GridWidget;
class OptionButton;
class OptionGroup;
class StatusPanels;
} // namespace plat

namespace units {
class PiePanel;
}

// 房源一览表: one commercial office's current buildings floor by floor, one coloured cell per unit,
// coloured by letting status or by the owner's or tenant's attribute, with per-building statistics
// and pies, and a card for a clicked unit.
class frm房源一览表 : public plat::ReportWindow
{
public:
    explicit frm房源一览表(QWidget *parent = nullptr);
    ~frm房源一览表() override;

    // Builds the board of the chosen office (or only empties it when none is chosen).
    void Combo1_Click();
    void Option1_Click(int Index);
    // Repaints the unit cells by owner attributes (1) or tenant attributes (any other value).
    void 显示状态(int Index);
    QString YeZhuYanse(const QString &BH) const;
    QString KeHuYanse(const QString &BH) const;
    void Command9_Click();
    void 绘饼图(int BTI);
    void MSFlexGrid1_Click(int mouseRow, int mouseCol);
    void Picture3_Click();
    void Command7_Click();
    void Command8_Click();
    void MSFlexGrid1_Scroll();
    void FlatScrollBar1_Change(int value);

    const std::vector<units::UnitCell> &unitCells() const { return UnitCells; }
    const std::vector<units::BuildingSummary> &buildingSummaries() const { return BuildingSummaries; }
    bool boardBusy() const { return BoardBusy; }
    int boardCols() const { return m_cols; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    void buildTopStrip();
    void buildBottomBar();
    void buildStatisticsStrip();
    void buildMarkerAndCard();
    // The charge grid's columns within the card's width.
    void fitChargeGrid();
    // Shows a legend panel or the statistics strip over the board, behind an open card.
    void showBehindCard(QWidget *panel);
    void loadLegend(const QString &table, plat::ControlArray<QWidget> &swatches, plat::ControlArray<QLabel> &labels);
    void dockBottom();
    double bottomBandHeight(bool withStrip) const;
    double boardHeight(bool withStrip) const;
    std::array<plat::VbColor, 6> statusColours() const;
    std::vector<units::LegendEntry> legendOf(const plat::ControlArray<QWidget> &swatches) const;
    void fillStatisticsTable(int k);
    void reportError(int number, const QString &description) const;

    // Top strip: office list and status legend.
    QLabel *Label1 = nullptr;
    plat::ComboBox *Combo1 = nullptr;
    plat::ControlArray<QWidget> Picture2 { QStringLiteral("Picture2") };
    plat::ControlArray<QLabel> Label2 { QStringLiteral("Label2") };
    // Attribute legends.
    QWidget *Picture8 = nullptr;
    plat::ControlArray<QWidget> Picture9 { QStringLiteral("Picture9") };
    plat::ControlArray<QLabel> Label7 { QStringLiteral("Label7") };
    QWidget *Picture10 = nullptr;
    plat::ControlArray<QWidget> Picture11 { QStringLiteral("Picture11") };
    plat::ControlArray<QLabel> Label8 { QStringLiteral("Label8") };

    plat::GridWidget *MSFlexGrid1 = nullptr;

    // Bottom bar.
    QWidget *Picture1 = nullptr;
    plat::OptionGroup *m_modes = nullptr;
    plat::ControlArray<plat::OptionButton> Option1 { QStringLiteral("Option1") };
    QPushButton *Command9 = nullptr;
    QPushButton *Command8 = nullptr;

    // Statistics strip.
    QWidget *Picture5 = nullptr;
    plat::ControlArray<units::PiePanel> Picture6 { QStringLiteral("Picture6") };
    plat::ControlArray<plat::GridWidget> MSFlexGrid2 { QStringLiteral("MSFlexGrid2") };
    QScrollBar *FlatScrollBar1 = nullptr;

    // Unit marker and card.
    QFrame *Picture3 = nullptr;
    QLabel *Label3 = nullptr;
    QFrame *Picture4 = nullptr;
    plat::ControlArray<QLabel> Label4 { QStringLiteral("Label4") };
    plat::GridWidget *MSFlexGrid3 = nullptr;
    QPushButton *Command7 = nullptr;

    plat::StatusPanels *StatusBar1 = nullptr;

    std::vector<units::UnitCell> UnitCells;
    std::vector<units::BuildingSummary> BuildingSummaries;
    bool BoardBusy = false;
    std::vector<units::BoardGridRow::Kind> m_rowKinds;
    int m_cols = 1;
    int m_markedRow = -1;
    int m_markedCol = -1;
};
