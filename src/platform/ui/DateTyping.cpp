#include "platform/ui/DateTyping.h"

#include <algorithm>

namespace plat {

namespace {

    // A place not typed yet.
    constexpr QChar Untyped(u'\0');

    bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

    int highestOf(QChar letter)
    {
        if (letter == QLatin1Char('y'))
            return 9999;
        return letter == QLatin1Char('M') ? 12 : 31;
    }

    // Whether some value of the field matches the digits typed so far.
    bool canBe(const DateTyping::Field &field, const QString &pattern)
    {
        for (int v = 1; v <= highestOf(field.letter); ++v) {
            const QString digits = QString::number(v).rightJustified(field.width, QLatin1Char('0'));
            bool matches = true;
            for (int k = 0; k < field.width && matches; ++k)
                matches = pattern.at(k) == Untyped || pattern.at(k) == digits.at(k);
            if (matches)
                return true;
        }
        return false;
    }

    QString shown(QString places)
    {
        places.remove(Untyped);
        return places;
    }

} // namespace

DateTyping::DateTyping(const QString &format, QList<Field> fields)
    : m_format(format)
    , m_fields(std::move(fields))
    , m_lowest(1, 1, 1)
    , m_highest(9999, 12, 31)
{
}

std::optional<DateTyping> DateTyping::of(const QString &format)
{
    QList<Field> fields;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        int n = 1;
        while (i + n < format.size() && format.at(i + n) == c)
            ++n;
        if (c == QLatin1Char('y') || c == QLatin1Char('M') || c == QLatin1Char('d')) {
            if (n != (c == QLatin1Char('y') ? 4 : 2))
                return std::nullopt;
            fields.append({ c, i, n });
        } else if (QStringLiteral("hHmszaApPt'").contains(c) || c == Untyped) {
            return std::nullopt;
        }
        i += n;
    }
    if (fields.isEmpty())
        return std::nullopt;
    return DateTyping(format, fields);
}

void DateTyping::setRange(const QDate &lowest, const QDate &highest)
{
    m_lowest = lowest;
    m_highest = highest;
}

bool DateTyping::isSeparatorAt(qsizetype place) const { return fieldAt(place) == nullptr; }

const DateTyping::Field *DateTyping::fieldAt(qsizetype place) const
{
    for (const Field &field : m_fields) {
        if (place >= field.start && place < field.end())
            return &field;
    }
    return nullptr;
}

int DateTyping::fieldIndexAt(int cursor) const
{
    int index = 0;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).start <= cursor)
            index = i;
    }
    return index;
}

// What stands before the cursor sits at the start of the format, what stands after it at the end;
// the places between are still to be typed.
std::optional<QString> DateTyping::placesOf(const QString &text, int cursor) const
{
    const qsizetype length = m_format.size();
    if (text.size() > length || text.contains(Untyped))
        return std::nullopt;
    cursor = std::clamp(cursor, 0, int(text.size()));
    const qsizetype gap = length - text.size();
    QString places(length, Untyped);
    for (qsizetype i = 0; i < text.size(); ++i)
        places[i < cursor ? i : i + gap] = text.at(i);
    return places;
}

QValidator::State DateTyping::judge(const QString &places) const
{
    for (const Field &field : m_fields) {
        const QString pattern = places.mid(field.start, field.width);
        for (const QChar c : pattern) {
            if (c != Untyped && !isDigit(c))
                return QValidator::Invalid;
        }
        // One digit of a month or day before a separator may still be padded with 0 ("3" of "2020-3-").
        const bool paddable = field.letter != QLatin1Char('y') && field.end() < m_format.size()
            && isSeparatorAt(field.end()) && isDigit(pattern.at(0)) && pattern.at(0) != QLatin1Char('0')
            && pattern.at(1) == Untyped;
        if (!paddable && !canBe(field, pattern))
            return QValidator::Invalid;
    }
    for (qsizetype i = 0; i < places.size(); ++i) {
        if (isSeparatorAt(i) && places.at(i) != Untyped && places.at(i) != m_format.at(i))
            return QValidator::Invalid;
    }
    if (places.contains(Untyped))
        return QValidator::Intermediate;
    const QDate date = dateOf(places);
    return date.isValid() && date >= m_lowest && date <= m_highest ? QValidator::Acceptable : QValidator::Invalid;
}

QDate DateTyping::dateOf(const QString &text) const
{
    if (text.size() != m_format.size())
        return {};
    int year = 0;
    int month = 1;
    int day = 1;
    for (const Field &field : m_fields) {
        const QString digits = text.mid(field.start, field.width);
        if (!std::all_of(digits.begin(), digits.end(), isDigit))
            return {};
        const int v = digits.toInt();
        if (field.letter == QLatin1Char('y'))
            year = v;
        else if (field.letter == QLatin1Char('M'))
            month = v;
        else
            day = v;
    }
    return year > 0 ? QDate(year, month, day) : QDate();
}

QValidator::State DateTyping::state(const QString &text, int cursor) const
{
    const std::optional<QString> places = placesOf(text, cursor);
    return places ? judge(*places) : QValidator::Invalid;
}

std::optional<DateTyping::Result> DateTyping::resultOf(QString places, int cursor, const Field *typedField) const
{
    // Where only separators are left to type, they stand.
    qsizetype runEnd = cursor;
    while (runEnd < places.size() && places.at(runEnd) == Untyped)
        ++runEnd;
    bool onlySeparators = true;
    for (qsizetype i = cursor; i < runEnd && onlySeparators; ++i)
        onlySeparators = isSeparatorAt(i);
    if (onlySeparators) {
        for (qsizetype i = cursor; i < runEnd; ++i)
            places[i] = m_format.at(i);
    }
    // The places still to be typed are one run at the cursor, or the text cannot show them.
    if (places.left(cursor).contains(Untyped) || places.mid(runEnd).contains(Untyped))
        return std::nullopt;

    QValidator::State state = judge(places);
    const Field *day = nullptr;
    for (const Field &field : m_fields) {
        if (field.letter == QLatin1Char('d'))
            day = &field;
    }
    if (state == QValidator::Invalid && day && typedField && typedField != day && !places.contains(Untyped)) {
        // A day left from before that the typed year or month no longer has: its last day.
        QString firstDay = places;
        firstDay.replace(day->start, day->width, QStringLiteral("01"));
        const QDate month = dateOf(firstDay);
        if (month.isValid() && places.mid(day->start, day->width).toInt() > month.daysInMonth()) {
            places.replace(day->start, day->width, QString::number(month.daysInMonth()));
            state = judge(places);
        }
    }
    if (state == QValidator::Invalid)
        return std::nullopt;
    return Result { shown(places), cursor, state == QValidator::Acceptable ? dateOf(places) : QDate() };
}

std::optional<DateTyping::Result> DateTyping::typed(
    const QString &text, int selStart, int selEnd, int cursor, const QString &keys) const
{
    std::optional<QString> known = placesOf(text, cursor);
    if (!known || keys.isEmpty())
        return std::nullopt;
    QString places = *known;
    const qsizetype length = m_format.size();
    const int gap = int(length - text.size());
    const auto placeOf = [cursor, gap](int pos) { return pos <= cursor ? pos : pos + gap; };
    int place = placeOf(std::min(selStart, selEnd));
    const int selectedEnd = placeOf(std::max(selStart, selEnd));
    for (int i = place; i < selectedEnd; ++i)
        places[i] = Untyped;

    const Field *typedField = nullptr;
    for (const QChar c : keys) {
        if (isDigit(c)) {
            // A digit typed where separators stand goes past them into the next field.
            while (place < length && isSeparatorAt(place)) {
                places[place] = m_format.at(place);
                ++place;
            }
            if (place >= length)
                return std::nullopt;
            const Field *field = fieldAt(place);
            if (place == field->start) {
                for (int k = field->start + 1; k < field->end(); ++k)
                    places[k] = Untyped;
            }
            places[place++] = c;
            typedField = field;
            continue;
        }
        if (place < length && isSeparatorAt(place) && m_format.at(place) == c) {
            places[place++] = c;
            continue;
        }
        // The separator after one digit of a month or day: that digit padded with 0.
        const Field *field = place > 0 ? fieldAt(place - 1) : nullptr;
        if (!field || field->letter == QLatin1Char('y') || place != field->start + 1 || places.at(place) != Untyped
            || field->end() >= length || !isSeparatorAt(field->end()) || m_format.at(field->end()) != c)
            return std::nullopt;
        places[field->start + 1] = places.at(field->start);
        places[field->start] = QLatin1Char('0');
        places[field->end()] = c;
        place = field->end() + 1;
        typedField = field;
    }
    return resultOf(places, place, typedField);
}

std::optional<DateTyping::Result> DateTyping::erased(const QString &text, int selStart, int selEnd, bool backward) const
{
    int start = std::min(selStart, selEnd);
    int end = std::max(selStart, selEnd);
    if (start == end) {
        if (backward)
            start = std::max(0, start - 1);
        else
            end = std::min(int(text.size()), end + 1);
    }
    const QString next = text.left(start) + text.mid(end);
    const std::optional<QString> places = placesOf(next, start);
    if (!places)
        return std::nullopt;
    return resultOf(*places, start, nullptr);
}

std::optional<DateTyping::Result> DateTyping::pasted(
    const QString &text, int selStart, int selEnd, int cursor, const QString &pasted) const
{
    const QString clip = pasted.trimmed();
    QString whole = clip;
    const bool digitsOnly = !clip.isEmpty() && std::all_of(clip.begin(), clip.end(), isDigit);
    int digits = 0;
    for (const Field &field : m_fields)
        digits += field.width;
    if (digitsOnly && clip.size() == digits) {
        whole = m_format;
        int next = 0;
        for (const Field &field : m_fields) {
            whole.replace(field.start, field.width, clip.mid(next, field.width));
            next += field.width;
        }
    }
    if (whole.size() == m_format.size() && judge(whole) == QValidator::Acceptable)
        return Result { whole, int(whole.size()), dateOf(whole) };
    return typed(text, selStart, selEnd, cursor, clip);
}

} // namespace plat
