#pragma once

#include <QFont>

namespace collection_rate {

// The font of a rate chart's scale, month and value captions: the window's face at the largest size,
// in half points down from the window's own, at which "1月" measures at most 240 twips and "10月" at
// most 330, as the month captions do in the design font. The slots, the bars over them and the
// two-digit value captions between neighbouring bars then keep the design's proportions whatever CJK
// face stands in for the design's.
QFont ChartCaptionFont(const QFont &windowFont);

} // namespace collection_rate
