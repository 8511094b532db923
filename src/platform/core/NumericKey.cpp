/*
 * Decides whether a typed key, a paste or a whole text counts as a number for amount boxes. Keys
 * are judged by code against the box's current text, and pastes by their characters and the
 * decimal points the box would hold afterwards. Whole texts are matched against one pattern.
 */
#include "platform/core/NumericKey.h"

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

bool isNumericPaste(const QString &pasted, const QString &currentText, const QString &replaced)
{
    for (const QChar c : pasted) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && c != QLatin1Char('-') && c != QLatin1Char('.'))
            return false;
    }
    // Points after the paste: those in the box, less those in the replaced selection, plus the
    // pasted ones. For example, "1.5" with ".5" selected and "2.3" pasted gives 1 − 1 + 1 = 1,
    // which is allowed.
    const qsizetype points
        = currentText.count(QLatin1Char('.')) - replaced.count(QLatin1Char('.')) + pasted.count(QLatin1Char('.'));
    return points <= 1;
}

bool isNumberText(const QString &text)
{
    // Built once. Either digits with an optional point and fraction, or a point followed by
    // digits, so "5." and ".5" pass while "." and "-" fail.
    static const QRegularExpression re(QStringLiteral("^\\s*-?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return re.match(text).hasMatch();
}

} // namespace plat
