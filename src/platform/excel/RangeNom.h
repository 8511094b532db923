#pragma once

#include <QString>

namespace xlsx {

/// Cell name for a 0-based column C and a row J: (0, 4) → "A4", (26, 4) → "AA4", (155, 7) → "EZ7".
/// The names stop at EZ: a column of 156 or more (or a negative one) has no name and gives "".
QString RangeNom(int C, int J);

} // namespace xlsx
