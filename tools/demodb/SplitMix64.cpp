/*
 * Produces random numbers from a 64-bit counter: each next adds a fixed step to the state and
 * scrambles the sum, and the ranged helpers all draw through next. stream folds an area name into
 * the seed, so each area gets its own sequence.
 */
#include "SplitMix64.h"

#include <QString>

namespace demodb {

SplitMix64::SplitMix64(quint64 seed)
    : m_state(seed)
{
}

SplitMix64 SplitMix64::stream(quint64 seed, const QString &name)
{
    // FNV-1a over the name's UTF-8 bytes: stable, unlike qHash, which is seeded per process.
    quint64 hash = 14695981039346656037ULL;
    for (const char byte : name.toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ULL;
    }
    SplitMix64 mixer(seed ^ hash);
    // The combined value passes through one next before it becomes the new state.
    return SplitMix64(mixer.next());
}

quint64 SplitMix64::next()
{
    quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int SplitMix64::below(int n)
{
    if (n <= 1)
        return 0;
    // Multiplies by n and keeps the high 64 bits, so a draw of 2^63 with n = 3 gives 1.
    const unsigned __int128 wide = static_cast<unsigned __int128>(next()) * static_cast<quint64>(n);
    return static_cast<int>(wide >> 64);
}

// An empty or reversed range gives low: between(5, 3) is 5.
int SplitMix64::between(int low, int high) { return high <= low ? low : low + below(high - low + 1); }

// chance(0) is never true and chance(1000) is always true, because below(1000) gives 0 to 999.
bool SplitMix64::chance(int perMille) { return below(1000) < perMille; }

// Keeps the top 53 bits and scales them by 2^-53, so the result never reaches 1.0.
double SplitMix64::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

} // namespace demodb
