#pragma once

#include "platform/ui/VbColor.h"
#include "reports/units/UnitRecords.h"

#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace units {

// Pie geometry of a statistics panel, in the panel's twips.
namespace pie {
    constexpr double CentreX = 1300;
    constexpr double CentreY = 880;
    constexpr double SemiX = 1000;
    constexpr double SemiY = 640;
    constexpr double Depth = 200;
    constexpr double Pi = 3.14159265;
    constexpr double Right = CentreX + SemiX;
} // namespace pie

// How a slice from angle a to angle b covers the rims: 1 starts on the upper half and ends on the
// lower (upper rim to the right end, then lower rim back), 2 starts on the lower half (lower rim
// leftwards), 3 starts and ends on the upper half (upper rim rightwards).
int pieSliceCase(double a, double b);

// The face colour less 60 in each of red, green and blue, none below 0.
plat::VbColor pieSideColour(plat::VbColor face);

struct PieSliceShape
{
    int slice = 0; // 0 rented, 1 unrented, 2 reserved, 3 self-use
    int rimCase = 0;
    QPolygonF face; // centre and the rim points the slice's strokes reach
    QPolygonF side; // the band below the lower rim; empty on the upper half
    plat::VbColor faceColour = 0;
    plat::VbColor sideColour = 0;
};

// The slices of a building's pie in drawing order. Face colours in slice order: rented, unrented,
// reserved, self-use. Every slice advances the running fraction, the unrented one by the rentable
// less the let area even where that is negative; only a positive share draws, and the next slice
// starts where the fraction ends (after a negative figure, back over the slices before it).
std::vector<PieSliceShape> pieSlices(const BuildingSummary &b, const std::array<plat::VbColor, 4> &faceColours);

// The caption at the panel's top-left: address, "总面积：" and the total area as a plain number.
QString pieCaption(const BuildingSummary &b);
// The caption's part after the address.
QString pieAreaText(const BuildingSummary &b);

// The four rows of a panel's table: name, area "#0.00", share "#0.00%".
std::vector<QStringList> statisticsRows(const BuildingSummary &b);

// Panels of the strip: width w, 60 twips apart.
constexpr double PanelGap = 60;
// Left of panel k when the strip opens: panel 0 at 60.
double panelLeftOnOpen(int k, double w);
// Left of panel i at scroll value v.
double panelLeftScrolled(int i, double w, int v);
// The strip's scroll bar for panels 0 … highestIndex of width w in a strip stripWidth wide. Where
// five panels fit, it serves six panels or more, range 0 … highest − 4. Where they do not, it serves
// whenever the last panel is cut as the strip opens, up to the least value that shows that panel
// whole (never below highest − 4).
struct PanelScroll
{
    bool enabled = false;
    int maximum = 0;
};
PanelScroll panelScroll(int highestIndex, double stripWidth, double w);

} // namespace units
