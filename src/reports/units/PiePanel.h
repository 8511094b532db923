#pragma once

#include "platform/ui/VbColor.h"
#include "reports/units/BuildingStatistics.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace units {

// A statistics panel: its caption at the top-left and the building's pie, both kept until the next
// drawing, painted from twips at the screen's scale.
class PiePanel : public QWidget
{
public:
    explicit PiePanel(QWidget *parent = nullptr);

    void setPie(const QString &caption, plat::VbColor captionColour, std::vector<PieSliceShape> slices);
    void clearPie();
    const QString &caption() const { return m_caption; }
    const std::vector<PieSliceShape> &slices() const { return m_slices; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    plat::VbColor m_captionColour = 0;
    std::vector<PieSliceShape> m_slices;
};

} // namespace units
