#pragma once

#include <QtGlobal>

class QString;

namespace demodb {

// The generator's own random numbers: the same seed gives the same sequence on every
// machine and library version, which std distributions do not promise.
class SplitMix64
{
public:
    explicit SplitMix64(quint64 seed);

    // An independent stream for one area, so adding an area leaves the others' data alone.
    static SplitMix64 stream(quint64 seed, const QString &name);

    quint64 next();
    int below(int n); // 0 .. n-1
    int between(int low, int high); // low .. high, both included
    bool chance(int perMille); // true in perMille of 1000 draws
    double unit(); // [0, 1)

private:
    quint64 m_state;
};

} // namespace demodb
