/*
 * Rectangles and line segments in twips, which chart layouts read from widgets and write back;
 * equality compares every coordinate.
 */
#pragma once

namespace collection_rate {

// Geometry in twips.
struct TwipsRect
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const TwipsRect &) const = default;
};

struct TwipsLine
{
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    bool operator==(const TwipsLine &) const = default;
};

} // namespace collection_rate
