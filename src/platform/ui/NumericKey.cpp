/*
 * Screens one typed key code against the text already in the box, and tells whether a whole text
 * reads as one plain decimal number.
 */
#include "platform/ui/NumericKey.h"

#include <QRegularExpression>

namespace plat {

NumericKeyVerdict checkNumericKey(int k, const QString &currentText)
{
    const bool allowed = (k >= 48 && k <= 57) || k == 8 || k == 46 || k == 13 || k == 45;
    if (!allowed)
        return NumericKeyVerdict::NotNumeric;
    if (k == 46 && currentText.contains(QLatin1Char('.')))
        return NumericKeyVerdict::SecondDecimalPoint;
    return NumericKeyVerdict::Keep;
}

bool isNumberText(const QString &text)
{
    // Matches "-12.", ".5" and " 3 "; rejects "-", ".", "1.2.3" and "1e3".
    static const QRegularExpression re(QStringLiteral("^\\s*-?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return re.match(text).hasMatch();
}

} // namespace plat
