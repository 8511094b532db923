/*
 * Approximates the text a spreadsheet shows for a number, so that its width can be estimated. A
 * format code is split into sections at semicolons, each section into tokens, and the tokens into
 * a Section summary; the result is cached per thread by code. shownNumber() picks the section for
 * the value's sign. It then renders a date shape, the general form, plain text, an exponent form,
 * or a fixed-point number with grouping, scaling and percent. widthInDigits() weighs the
 * characters of such text.
 */
#include "platform/excel/ShownText.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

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
            // An escaped character, or the character after "_" or "*", is copied as a pair. So \;
            // or _; never splits a section, and \" never opens a quote.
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
        // The last piece is always added, so a code without ";" gives one section and an empty
        // code gives one empty section; parts.front() therefore always exists.
        out << current;
        return out;
    }

    QString withoutTrailingZeros(QString s)
    {
        // Zeros are chopped only when there is a point: "100" keeps its zeros, while "1.500"
        // becomes "1.5" and "2.000" becomes "2".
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
        // Beyond these limits the exponent form with five decimals is used, so 1.5e12 gives
        // "1.50000E+12".
        if (a >= 1e11 || a < 1e-9)
            return QString::number(value, 'E', 5);
        QString s = QString::number(value, 'g', 15);
        // Inside the limits, 'g' still writes small values (below 1e-4) in exponent form. Those
        // are written in fixed form with 15 decimals and then trimmed.
        if (s.contains(u'e'))
            s = withoutTrailingZeros(QString::number(value, 'f', 15));
        // Longer results are rounded to fit 11 characters. The integer part and the point keep
        // their room and the rest becomes decimals: 3.14159265358979 has its point at 1, so
        // 11-1-1=9 decimals give "3.141592654".
        if (s.size() > 11) {
            const qsizetype point = s.indexOf(u'.');
            const int decimals = int(std::max<qsizetype>(0, 11 - (point < 0 ? s.size() : point) - 1));
            s = withoutTrailingZeros(QString::number(value, 'f', decimals));
        }
        return s;
    }

    // One piece of a section: a character of the code, or a text shown as it is.
    struct Token
    {
        QChar code; // null for a shown text
        QString text;
    };

    bool elapsedTime(const QString &bracketed)
    {
        // Matches bracket contents made only of h, only of m or only of s, such as "hh", but not
        // "Red" or "h:mm".
        static const QRegularExpression shape(
            QStringLiteral("^(h+|m+|s+)$"), QRegularExpression::CaseInsensitiveOption);
        return shape.match(bracketed).hasMatch();
    }

    // Quoted texts, escaped characters, the room of "_x" (as x) and currency texts ([$¥-804]) are shown;
    // fill characters, colours and conditions are not; elapsed time ([h]) stays code.
    std::vector<Token> tokens(const QString &section)
    {
        std::vector<Token> out;
        for (qsizetype i = 0; i < section.size(); ++i) {
            const QChar ch = section.at(i);
            if (ch == u'"') {
                const qsizetype end = section.indexOf(u'"', i + 1);
                out.push_back({ QChar(), section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1) });
                i = end < 0 ? section.size() : end;
            } else if ((ch == u'\\' || ch == u'_') && i + 1 < section.size()) {
                out.push_back({ QChar(), section.at(++i) });
            } else if (ch == u'*') {
                ++i; // a fill character takes whatever room is left
            } else if (ch == u'[') {
                const qsizetype end = section.indexOf(u']', i + 1);
                const QString inside = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
                // For a currency text, the part after "$" and before "-" is shown, so [$¥-804]
                // shows ¥; colours and conditions add nothing.
                if (inside.startsWith(u'$'))
                    out.push_back({ QChar(), inside.mid(1).section(u'-', 0, 0) });
                else if (elapsedTime(inside))
                    out.push_back({ QChar(u'['), QString(inside.size() + 1, u'0') }); // may pass 99 hours
                i = end < 0 ? section.size() : end;
            } else {
                out.push_back({ ch, QString() });
            }
        }
        return out;
    }

    struct Section
    {
        QString prefix; // shown text before the first digit placeholder
        QString suffix; // shown text after it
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
        bool textPlaceholder = false;
    };

    Section parse(const std::vector<Token> &code)
    {
        Section s;
        int pendingCommas = 0;
        auto shown = [&s](const QString &text) { (s.digits ? s.suffix : s.prefix) += text; };
        // Tells whether a digit placeholder follows position i. A point before any digit, as in
        // ".00", then still counts as the decimal point, while a point in text with no digits
        // after it does not.
        const auto placeholderAfter = [&code](size_t i) {
            return std::any_of(code.begin() + qsizetype(i) + 1, code.end(),
                [](const Token &t) { return t.code == u'0' || t.code == u'#' || t.code == u'?'; });
        };
        for (size_t i = 0; i < code.size(); ++i) {
            const QChar ch = code[i].code;
            const char16_t u = ch.unicode();
            if (ch.isNull()) {
                shown(code[i].text);
            } else if (u == u'[') {
                s.date = true;
            } else if (u == u'0' || u == u'#' || u == u'?') {
                // Placeholders after E+ belong to the exponent and change neither the digit count
                // nor the decimals.
                if (s.exponent)
                    continue; // the exponent's digits
                // Commas followed by another integer placeholder mean grouping. Commas still
                // pending at the point or at the end scale by a thousand each, so "0," divides by
                // 1000 and "#,##0,," both groups and divides by a million.
                if (pendingCommas > 0 && !s.point)
                    s.grouping = true;
                pendingCommas = 0;
                if (s.point)
                    ++s.decimals;
                else if (u != u'#')
                    ++s.intZeros;
                s.digits = true;
            } else if (u == u'.' && !s.point && (s.digits || placeholderAfter(i))) {
                s.scale += pendingCommas;
                pendingCommas = 0;
                s.point = true;
                s.digits = true;
            } else if (u == u',' && s.digits) {
                ++pendingCommas;
            } else if (u == u'%') {
                ++s.percents;
                shown(ch);
            } else if ((u == u'E' || u == u'e') && i + 1 < code.size()
                && (code[i + 1].code == u'+' || code[i + 1].code == u'-')) {
                s.exponent = true;
                ++i;
            } else if (u == u'G' || u == u'g') {
                QString word;
                // Reads up to seven code characters to recognise "General" in any case; otherwise
                // the letter is shown as it is.
                for (size_t j = i; j < code.size() && j < i + 7; ++j)
                    word += code[j].code;
                if (word.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) {
                    s.general = true;
                    i += 6;
                } else {
                    shown(ch);
                }
            } else if (QStringView(u"yYmMdDhHsS").contains(ch)) {
                s.date = true;
            } else if (u == u'@') {
                s.textPlaceholder = true;
            } else {
                shown(ch);
            }
        }
        s.scale += pendingCommas;
        return s;
    }

    // A date or time code, each letter standing for a digit.
    QString dateShape(const std::vector<Token> &code)
    {
        QString out;
        for (const Token &t : code) {
            // Shown texts and elapsed-time zeros go in as they are, ASCII letters become "0" and
            // other characters stay, so "yyyy-mm-dd" becomes "0000-00-00".
            if (t.code.isNull() || t.code == u'[')
                out += t.text;
            else if (t.code.isLetter() && t.code.unicode() < 0x80)
                out += u'0';
            else
                out += t.code;
        }
        return out;
    }

    struct ParsedSection
    {
        std::vector<Token> pieces;
        Section section;
    };

    // A sheet holds a handful of codes and a column may hold many thousand values: each code is read once.
    const std::vector<ParsedSection> &parsed(const QString &code)
    {
        // One cache per thread needs no lock. Once it holds 256 codes it is emptied whole, so a
        // returned reference stays usable only until the next call on the same thread.
        thread_local QHash<QString, std::vector<ParsedSection>> known;
        if (const auto it = known.constFind(code); it != known.constEnd())
            return *it;
        if (known.size() >= 256)
            known.clear();
        std::vector<ParsedSection> out;
        for (const QString &section : sections(code)) {
            std::vector<Token> pieces = tokens(section);
            const Section s = parse(pieces);
            out.push_back({ std::move(pieces), s });
        }
        return *known.insert(code, std::move(out));
    }

} // namespace

QString shownNumber(double value, const QString &code)
{
    // Infinite and NaN values show as "#NUM!" before any section is chosen.
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    const std::vector<ParsedSection> &parts = parsed(code);
    const ParsedSection *chosen = &parts.front();
    bool sign = value < 0;
    // A negative value uses the second section when that section is non-empty, and then shows no
    // minus sign of its own; zero uses the third. With "0;(0)", -5 shows "(5)".
    if (value < 0 && parts.size() >= 2 && !parts[1].pieces.empty()) {
        chosen = &parts[1];
        sign = false;
    } else if (value == 0 && parts.size() >= 3) {
        chosen = &parts[2];
    }
    const Section &s = chosen->section;
    if (s.date)
        return dateShape(chosen->pieces);
    if (s.general)
        return s.prefix + general(value) + s.suffix;
    if (!s.digits) {
        // A section of shown text shows that text; "@" alone shows the number as the general format.
        return s.textPlaceholder && s.prefix.isEmpty() ? general(value) : s.prefix;
    }
    // The exponent form ignores grouping, scaling and percent; its mantissa gets as many decimals
    // as the section has after the point.
    if (s.exponent) {
        return (sign ? QStringLiteral("-") : QString()) + s.prefix + QString::number(std::abs(value), 'E', s.decimals)
            + s.suffix;
    }

    // Each percent multiplies by 100 and each scaling comma divides by 1000: 0.256 under "0.0%"
    // becomes 25.6 and shows "25.6%".
    double v = std::abs(value) * std::pow(100.0, s.percents) / std::pow(1000.0, s.scale);
    const QString fixed = QString::number(v, 'f', s.decimals);
    QString whole = fixed.section(u'.', 0, 0);
    const QString fraction = fixed.section(u'.', 1);
    // A lone "0" integer part is dropped when no integer zero is required, so 0.5 under "#.00"
    // shows ".50".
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
        // A character outside the basic plane counts once, because its high half falls in the
        // 0x1100-and-above branch and adds 2.
        if (ch.isLowSurrogate())
            continue; // the high half counts for the character
        // The checks run in order, so a wide character is never weighed as a capital; "Ab." weighs
        // 1.25 + 1 + 0.5 = 2.75 digits.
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
