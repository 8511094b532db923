/*
 * Computes what the building statistics view draws: the polygons of a pie shown as an ellipse with
 * depth, a table row per share, and where the building panels sit in a scrolling strip. Angles
 * start at the ellipse's left end, run over the upper rim up to π, and come back along the lower
 * rim. Each slice is traced as x positions along the rim, and the lower rim also gives the visible
 * side strip.
 */
#include "reports/units/BuildingStatistics.h"

#include "platform/core/VbFormat.h"

#include <algorithm>
#include <cmath>

namespace units {

namespace {

    using namespace pie;

    double rimX(double t) { return CentreX - SemiX * std::cos(t); }
    // Only compared with CentreY to tell the upper half from the lower, so the radius used here
    // does not matter.
    double rimY(double t) { return CentreY - SemiX * std::sin(t); }
    double halfHeight(double x)
    {
        const double u = (x - CentreX) / SemiX;
        return SemiY * std::sqrt(std::max(0.0, 1 - u * u));
    }
    double topY(double x) { return CentreY - halfHeight(x); }
    double bottomY(double x) { return CentreY + halfHeight(x); }

    // The x positions of half-twip strokes from `from` towards `to` (step ±0.5, inclusive bound),
    // thinned to every 10th with the last one kept: the chords lie within a hundredth of a twip
    // of the rim.
    std::vector<double> strokeXs(double from, double to, bool rightwards)
    {
        std::vector<double> xs;
        const double step = rightwards ? 0.5 : -0.5;
        // The 1e-9 keeps a quotient such as 23.9999999 from losing its last step. Example: from 0
        // to 12 is 24 half steps, giving 0, 5, 10 and the end 12; a bound on the wrong side gives
        // no points.
        const long n = long(std::floor((rightwards ? to - from : from - to) / 0.5 + 1e-9));
        if (n < 0)
            return xs;
        for (long i = 0; i <= n; i += 10)
            xs.push_back(from + step * double(i));
        if (n % 10 != 0)
            xs.push_back(from + step * double(n));
        return xs;
    }

} // namespace

int pieSliceCase(double a, double b)
{
    const double ya = rimY(a);
    const double yb = rimY(b);
    // Case 1 starts on the upper rim and ends on the lower one, passing the right end. Case 2
    // starts on the lower rim and runs leftwards. Case 3 stays on the upper rim and runs
    // rightwards.
    if (ya <= CentreY && yb > CentreY)
        return 1;
    if (ya > CentreY)
        return 2;
    return 3;
}

plat::VbColor pieSideColour(plat::VbColor face)
{
    auto less = [](int v) { return std::max(0, v - 60); };
    return plat::vbcolor::rgb(less(plat::vbcolor::red(face)), less(plat::vbcolor::green(face)),
                              less(plat::vbcolor::blue(face)));
}

std::vector<PieSliceShape> pieSlices(const BuildingSummary &b, const std::array<plat::VbColor, 4> &faceColours)
{
    const std::array<double, 4> shares = { b.RentedShare, b.UnrentedShare, b.ReservedShare, b.SelfUseShare };
    // The stored unrented share stops at 0; the pie moves on by the rentable less the let area, negative
    // too, so the four end within one turn and an over-let building's later slices still fit in the disc.
    const double unlet = b.TotalArea == 0 ? 0.0 : b.RentableArea * 100 / b.TotalArea - b.RentedShare;
    const std::array<double, 4> turns = { b.RentedShare, unlet, b.ReservedShare, b.SelfUseShare };
    std::vector<PieSliceShape> out;
    double a = 0;
    double f = 0;
    for (int s = 0; s < 4; ++s) {
        f += turns[size_t(s)] / 100;
        const double end = 2 * Pi * f;
        // A slice with no stored share draws nothing, but the angle still moves by its turn.
        // Example: total 200, rentable 120 and let 150 (75%) give unlet −15, so the unrented slice
        // is skipped and the reserved one starts at 60% of the turn.
        if (!(shares[size_t(s)] > 0)) {
            a = end;
            continue;
        }
        PieSliceShape shape;
        shape.slice = s;
        shape.rimCase = pieSliceCase(a, end);
        shape.faceColour = faceColours[size_t(s)];
        shape.sideColour = pieSideColour(shape.faceColour);
        const double xa = rimX(a);
        const double xb = rimX(end);
        std::vector<double> upper;
        std::vector<double> lower;
        if (shape.rimCase == 1) {
            upper = strokeXs(xa, Right, true);
            lower = strokeXs(Right, xb, false);
        } else if (shape.rimCase == 2) {
            lower = strokeXs(xa, xb, false);
        } else {
            upper = strokeXs(xa, xb, true);
        }
        if (!upper.empty() || !lower.empty()) {
            shape.face << QPointF(CentreX, CentreY);
            for (double x : upper)
                shape.face << QPointF(x, topY(x));
            for (double x : lower)
                shape.face << QPointF(x, bottomY(x));
        }
        // Only the lower rim gets a side strip: its rim points, then the same points Depth lower
        // in reverse order, closing the outline.
        if (!lower.empty()) {
            for (double x : lower)
                shape.side << QPointF(x, bottomY(x));
            for (auto it = lower.rbegin(); it != lower.rend(); ++it)
                shape.side << QPointF(*it, bottomY(*it) + Depth);
        }
        out.push_back(std::move(shape));
        a = end;
    }
    return out;
}

QString pieCaption(const BuildingSummary &b)
{
    return b.Address + pieAreaText(b);
}

QString pieAreaText(const BuildingSummary &b)
{
    return QStringLiteral("总面积：") + plat::vb::strDouble(b.TotalArea);
}

std::vector<QStringList> statisticsRows(const BuildingSummary &b)
{
    const std::array<std::pair<const char *, double>, 4> rows = { {
        { "已出租", b.RentedShare },
        { "未出租", b.UnrentedShare },
        { "保留用房", b.ReservedShare },
        { "业主自用", b.SelfUseShare },
    } };
    std::vector<QStringList> out;
    // Areas come from the stored shares, so an over-let building's unrented row reads 0. Example:
    // a total of 1250 at 40% gives 500.00 and 40.00%.
    for (const auto &[name, share] : rows)
        out.push_back({ QString::fromUtf8(name), plat::vb::format(b.TotalArea * share / 100, QStringLiteral("#0.00")),
                        plat::vb::format(share / 100, QStringLiteral("#0.00%")) });
    return out;
}

double panelLeftOnOpen(int k, double w)
{
    return 60 + k * (w + PanelGap);
}

double panelLeftScrolled(int i, double w, int v)
{
    // Equals 30 + (i − v)(w + PanelGap): scrolled panels start 30 from the edge, while on open
    // they start at 60.
    return (w + PanelGap) * i + 30 - (w + PanelGap) * v;
}

PanelScroll panelScroll(int highestIndex, double stripWidth, double w)
{
    const auto wholeOnOpen = [&](int k) { return panelLeftOnOpen(k, w) + w <= stripWidth; };
    // When five panels fit whole, scroll just far enough to show the last five; for example,
    // highest index 6 gives {true, 2}.
    if (wholeOnOpen(4)) {
        if (highestIndex > 4)
            return { true, highestIndex - 4 };
        return { false, 0 };
    }
    if (highestIndex < 1 || wholeOnOpen(highestIndex))
        return { false, 0 };
    // Fewer than five fit: scrolling to highest − 4 would leave the last panel cut at the right edge.
    int v = 1;
    // Finds the smallest scroll from 1 that brings the highest panel wholly into the strip, then
    // keeps it no less than highest − 4.
    while (v < highestIndex && panelLeftScrolled(highestIndex, w, v) + w > stripWidth)
        ++v;
    return { true, std::max(v, highestIndex - 4) };
}

} // namespace units
