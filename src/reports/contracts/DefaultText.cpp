/*
 * Turns database values into the text the contract grids show. defaultText chooses a form by the
 * value's type, reformats strings only when they look like ISO dates, and hands floating values to
 * Money; amountText always goes through Money.
 */
#include "reports/contracts/DefaultText.h"

#include "platform/core/Money.h"
#include "platform/core/VbFormat.h"

#include <QDateTime>
#include <QRegularExpression>

namespace contracts {

namespace {
    // Stored dates are ISO text; the server's own date values arrive as QDate or QDateTime.
    bool looksLikeDate(const QString &text)
    {
        // Accepts a date alone or followed by hours and minutes, with optional seconds and
        // fraction, joined by a blank or a T. "yyyy-MM-dd hh:mm" matches; a one-digit month or day
        // does not.
        static const QRegularExpression iso(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2}([ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
        return iso.match(text).hasMatch();
    }
} // namespace

QString defaultText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return plat::vb::dateText(value.toDateTime());
    case QMetaType::QDate:
        // A bare date is given midnight so that it goes through the same date-time formatting.
        return plat::vb::dateText(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::Double:
    case QMetaType::Float:
        // Floats and doubles go through Money, so they print as plain decimal text rather than in
        // the double's own form.
        return plat::Money::fromVariant(value).toString();
    case QMetaType::QString: {
        const QString text = value.toString();
        // Only text shaped like an ISO date is reparsed; when the parse fails the text is returned
        // unchanged.
        if (looksLikeDate(text)) {
            const QDateTime when = plat::vb::parseDateTime(text);
            if (when.isValid())
                return plat::vb::dateText(when);
        }
        return text;
    }
    default:
        return value.toString();
    }
}

QString amountText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    return plat::Money::fromVariant(value).toString();
}

} // namespace contracts
