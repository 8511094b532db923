#include "platform/ui/BannerSlices.h"

namespace plat {

namespace {
    constexpr double KeptWidth = 8850.0;
    constexpr double SliceWidth = 300.0;
    constexpr double EndWidth = 4000.0;
    constexpr int MaxSlices = 10000;
} // namespace

QList<BannerCopy> bannerSlices(double innerWidth, double innerHeight, double pictureWidth, double pictureHeight)
{
    QList<BannerCopy> copies;
    const double endLeft = innerWidth - EndWidth;
    for (int i = 1; i <= MaxSlices; ++i) {
        const double x = KeptWidth + SliceWidth * i;
        if (x >= endLeft)
            break;
        copies.append({ QRectF(KeptWidth, 0, SliceWidth, pictureHeight), QRectF(x, 0, SliceWidth, innerHeight) });
    }
    // The source ends at the picture's right edge: beyond it there is nothing to copy.
    const double rest = pictureWidth > KeptWidth ? pictureWidth - KeptWidth : 0.0;
    copies.append({ QRectF(KeptWidth, 0, rest, pictureHeight), QRectF(endLeft, 0, EndWidth, innerHeight) });
    return copies;
}

} // namespace plat
