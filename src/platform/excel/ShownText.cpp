#include "platform/excel/ShownText.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace xlsx {

namespace {

    // The sections of a code, split at ";" outside quotes, brackets and escapes.
    QStringList sections(const QString &code)
    {
        QStringList out;
        QString current;
        bool quoted = false;
        bool bracket = false;
        for (qsizetype i = 0; i < code.size(); ++i) {
            const QChar ch = code.at(i);
            if (!quoted && !bracket && (ch == u'\\' || ch == u'_' || ch == u'*') && i + 1 < code.size()) {
                current += ch;
                current += code.at(++i);
                continue;
            }
            if (ch == u'"' && !bracket)
                quoted = !quoted;
            else if (ch == u'[' && !quoted)
                bracket = true;
            else if (ch == u']' && !quoted)
                bracket = false;
            if (ch == u';' && !quoted && !bracket) {
                out << current;
                current.clear();
                continue;
            }
            current += ch;
        }
        out << current;
        return out;
    }

    QString withoutTrailingZeros(QString s)
    {
        if (s.contains(u'.')) {
            while (s.endsWith(u'0'))
                s.chop(1);
            if (s.endsWith(u'.'))
                s.chop(1);
        }
        return s;
    }

    // The general format: up to 11 characters, an exponent form for very large and very small numbers.
    QString general(double value)
    {
        const double a = std::abs(value);
        if (a == 0)
            return QStringLiteral("0");
        if (a >= 1e11 || a < 1e-9)
            return QString::number(value, 'E', 5);
        QString s = QString::number(value, 'g', 15);
        if (s.contains(u'e'))
            s = withoutTrailingZeros(QString::number(value, 'f', 15));
        if (s.size() > 11) {
            const qsizetype point = s.indexOf(u'.');
            const int decimals = int(std::max<qsizetype>(0, 11 - (point < 0 ? s.size() : point) - 1));
            s = withoutTrailingZeros(QString::number(value, 'f', decimals));
        }
        return s;
    }

    struct Section
    {
        QString prefix; // literal text before the first digit placeholder
        QString suffix; // literal text after it
        int intZeros = 0; // integer digits always shown
        int decimals = 0;
        bool point = false;
        bool grouping = false;
        int scale = 0; // thousands the number is divided by
        int percents = 0;
        bool digits = false;
        bool date = false;
        bool exponent = false;
        bool general = false;
    };

    Section parse(const QString &code)
    {
        Section s;
        int pendingCommas = 0;
        auto literal = [&s](const QString &text) { (s.digits ? s.suffix : s.prefix) += text; };
        for (qsizetype i = 0; i < code.size(); ++i) {
            const QChar ch = code.at(i);
            const char16_t u = ch.unicode();
            if (u == u'"') {
                const qsizetype end = code.indexOf(u'"', i + 1);
                literal(code.mid(i + 1, (end < 0 ? code.size() : end) - i - 1));
                i = end < 0 ? code.size() : end;
            } else if ((u == u'\\' || u == u'_') && i + 1 < code.size()) {
                literal(code.at(++i));
            } else if (u == u'*') {
                ++i; // a fill character takes whatever room is left
            } else if (u == u'[') {
                const qsizetype end = code.indexOf(u']', i + 1);
                const QString inside = code.mid(i + 1, (end < 0 ? code.size() : end) - i - 1);
                // [$¥-804]: a currency text; colours and conditions show nothing.
                if (inside.startsWith(u'$'))
                    literal(inside.mid(1).section(u'-', 0, 0));
                else if (inside.contains(QRegularExpression(
                             QStringLiteral("^(h+|m+|s+)$"), QRegularExpression::CaseInsensitiveOption)))
                    s.date = true;
                i = end < 0 ? code.size() : end;
            } else if (u == u'0' || u == u'#' || u == u'?') {
                if (s.exponent)
                    continue; // the exponent's digits
                if (pendingCommas > 0 && !s.point)
                    s.grouping = true;
                pendingCommas = 0;
                if (s.point)
                    ++s.decimals;
                else if (u != u'#')
                    ++s.intZeros;
                s.digits = true;
            } else if (u == u'.') {
                if (s.point || (!s.digits && !code.mid(i + 1).contains(QRegularExpression(QStringLiteral("[0#?]"))))) {
                    literal(ch);
                    continue;
                }
                s.scale += pendingCommas;
                pendingCommas = 0;
                s.point = true;
                s.digits = true;
            } else if (u == u',' && s.digits) {
                ++pendingCommas;
            } else if (u == u'%') {
                ++s.percents;
                literal(ch);
            } else if ((u == u'E' || u == u'e') && i + 1 < code.size()
                && (code.at(i + 1) == u'+' || code.at(i + 1) == u'-')) {
                s.exponent = true;
                ++i;
            } else if (code.mid(i, 7).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) {
                s.general = true;
                i += 6;
            } else if (QStringLiteral("yYmMdDhHsS").contains(ch)) {
                s.date = true;
            } else if (u != u'@') {
                literal(ch);
            }
        }
        s.scale += pendingCommas;
        return s;
    }

    // A date or time code, each letter standing for a digit.
    QString dateShape(const QString &code)
    {
        QString out;
        for (qsizetype i = 0; i < code.size(); ++i) {
            const QChar ch = code.at(i);
            if (ch == u'"') {
                const qsizetype end = code.indexOf(u'"', i + 1);
                out += code.mid(i + 1, (end < 0 ? code.size() : end) - i - 1);
                i = end < 0 ? code.size() : end;
            } else if ((ch == u'\\' || ch == u'_') && i + 1 < code.size()) {
                out += code.at(++i);
            } else if (ch == u'*') {
                ++i;
            } else if (ch == u'[') {
                const qsizetype end = code.indexOf(u']', i + 1);
                const QString inside = code.mid(i + 1, (end < 0 ? code.size() : end) - i - 1);
                if (!inside.startsWith(u'$') && !inside.contains(u'<') && !inside.contains(u'>')
                    && !inside.contains(u'='))
                    out += QString(inside.size() + 1, u'0'); // elapsed hours may pass 99
                i = end < 0 ? code.size() : end;
            } else if (ch.isLetter() && ch.unicode() < 0x80) {
                out += u'0';
            } else {
                out += ch;
            }
        }
        return out;
    }

} // namespace

QString shownNumber(double value, const QString &code)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    const QStringList parts = sections(code);
    QString section = parts.first();
    bool sign = value < 0;
    if (value < 0 && parts.size() >= 2 && !parts.at(1).isEmpty()) {
        section = parts.at(1);
        sign = false;
    } else if (value == 0 && parts.size() >= 3) {
        section = parts.at(2);
    }
    const Section s = parse(section);
    if (s.date)
        return dateShape(section);
    if (s.general)
        return s.prefix + general(value) + s.suffix;
    if (!s.digits) {
        // A section of literal text shows that text; "@" alone shows the number as the general format.
        return section.contains(u'@') && s.prefix.isEmpty() ? general(value) : s.prefix;
    }
    if (s.exponent) {
        return (sign ? QStringLiteral("-") : QString()) + s.prefix + QString::number(std::abs(value), 'E', s.decimals)
            + s.suffix;
    }

    double v = std::abs(value) * std::pow(100.0, s.percents) / std::pow(1000.0, s.scale);
    const QString fixed = QString::number(v, 'f', s.decimals);
    QString whole = fixed.section(u'.', 0, 0);
    const QString fraction = fixed.section(u'.', 1);
    if (whole == u"0" && s.intZeros == 0)
        whole.clear();
    while (whole.size() < s.intZeros)
        whole.prepend(u'0');
    if (s.grouping) {
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u',');
    }
    return (sign ? QStringLiteral("-") : QString()) + s.prefix + whole + (s.point ? u'.' + fraction : QString())
        + s.suffix;
}

double widthInDigits(QStringView text)
{
    double width = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (ch.isLowSurrogate())
            continue; // the high half counts for the character
        if (u >= 0x1100)
            width += 2;
        else if (QStringView(u" .,:;'!|`ijlI").contains(ch))
            width += 0.5;
        else if (u == u'M' || u == u'W' || u == u'm' || u == u'@')
            width += 1.75;
        else if (u == u'w' || u == u'%')
            width += 1.5;
        else if (ch.isUpper())
            width += 1.25;
        else
            width += 1;
    }
    return width;
}

} // namespace xlsx
