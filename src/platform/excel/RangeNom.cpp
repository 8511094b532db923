/*
 * Names a 0-based column with one or two letters; 26..51 get the prefix A, so 30 gives block 0,
 * then C 4, then "AE".
 */
#include "platform/excel/RangeNom.h"

namespace xlsx {

QString RangeNom(int C, int J)
{
    if (C < 0 || C >= 156)
        return {};
    QString name;
    if (C >= 26) {
        const int block = (C - 26) / 26; // 0 → "A" for 26..51, … 4 → "E" for 130..155
        name += QChar(u'A' + block);
        C -= 26 * (block + 1);
    }
    name += QChar(u'A' + C);
    return name + QString::number(J);
}

} // namespace xlsx
