#pragma once

#include <QList>
#include <QRectF>

namespace plat {

// One plain copy of banner pixels: from `source` in the picture to `target` in the box, stretched
// where the two sizes differ. Both in twips.
struct BannerCopy
{
    QRectF source;
    QRectF target;
    bool operator==(const BannerCopy &) const = default;
};

// The copies that stretch the banner across a box of the given inner size: the left 8850 twips stay
// as drawn, the 300-twip slice at 8850 repeats at 8850 + 300 × i while that lies below the inner
// width − 4000, and the picture from 8850 to its right edge is squeezed into the last 4000 twips.
QList<BannerCopy> bannerSlices(double innerWidth, double innerHeight, double pictureWidth, double pictureHeight);

} // namespace plat
