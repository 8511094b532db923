#pragma once

#include "platform/ui/VbColor.h"
#include "reports/units/BuildingStatistics.h"

#include <QFontMetrics>
#include <QString>
#include <QWidget>

#include <vector>

namespace units {

// The caption as a panel shows it in `room` pixels: whole where it fits; otherwise the area reads
// whole and the address gives way, shortened with "…".
QString fitPieCaption(const QString &address, const QString &area, const QFontMetrics &metrics, int room);

// A statistics panel: its caption at the top-left and the building's pie, both kept until the next
// drawing, painted from twips at the screen's scale. A caption cut short shows whole in the tool tip.
class PiePanel : public QWidget
{
public:
    explicit PiePanel(QWidget *parent = nullptr);

    // The caption is the address followed by the area text.
    void setPie(const QString &address, const QString &area, plat::VbColor captionColour,
                std::vector<PieSliceShape> slices);
    void clearPie();
    QString caption() const { return m_address + m_area; }
    // The caption as painted.
    const QString &shownCaption() const { return m_shown; }
    const std::vector<PieSliceShape> &slices() const { return m_slices; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The caption's box: the panel less a small margin.
    QRect captionBox() const;
    void fitCaption();

    QString m_address;
    QString m_area;
    QString m_shown;
    plat::VbColor m_captionColour = 0;
    std::vector<PieSliceShape> m_slices;
};

} // namespace units
