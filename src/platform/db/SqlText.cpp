/*
 * Builds comma-separated "?" placeholder lists and wraps them with their values into an SqlText,
 * so the text and the parameters of an IN clause stay in step.
 */
#include "platform/db/SqlText.h"

namespace db {

QString placeholders(qsizetype n)
{
    QString out;
    out.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i) {
        if (i)
            out += QLatin1Char(',');
        out += QLatin1Char('?');
    }
    return out;
}

SqlText inList(const QStringList &values)
{
    SqlText t(QLatin1Char('(') + placeholders(values.size()) + QLatin1Char(')'));
    for (const QString &v : values)
        t.params.append(v);
    return t;
}

} // namespace db
