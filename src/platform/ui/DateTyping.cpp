/*
 * Parses a date format of yyyy, MM and dd into fields and the literal text between them, then
 * checks each keystroke of a visit against what has been typed so far. of() builds the fields and
 * holds 2000-01-01. enter, adopt and finish bracket a visit, while key, erase, paste, moveTo and
 * step change the current field. A digit or separator is taken only if possible() still finds a
 * date in range that matches every typed field; a refused key puts the fields back as they were.
 * After a change, takeSpelled() makes a whole, in-range spelling the value.
 */
#include "platform/ui/DateTyping.h"

#include <algorithm>
#include <climits>

namespace plat {

namespace {

    bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
    bool allDigits(const QString &s) { return std::all_of(s.begin(), s.end(), isDigit); }

    // The highest value a field can hold, used both to list candidates and to see when one more
    // digit would overflow the field.
    int highestOf(QChar letter)
    {
        if (letter == QLatin1Char('y'))
            return 9999;
        return letter == QLatin1Char('M') ? 12 : 31;
    }

    // Zero-pads to the field's width: 3 with width 2 gives "03".
    QString digitsOf(int v, int width) { return QString::number(v).rightJustified(width, QLatin1Char('0')); }

    // One digit of a month or day that a separator (or leaving) completes: "3" is 03.
    bool paddable(const DateTyping::Field &field)
    {
        // A lone 0 is left out because 00 is no month or day.
        return field.letter != QLatin1Char('y') && field.digits.size() == 1 && field.digits != QLatin1String("0");
    }

    // The values a field's digits may still become; nothing for a field not typed (any value).
    std::optional<QList<int>> candidatesOf(const DateTyping::Field &field)
    {
        // An untyped field, or one emptied by Backspace, matches every value.
        if (!field.typed || field.digits.isEmpty())
            return std::nullopt;
        QList<int> values;
        // Lists every value whose padded digits begin with those typed: "1" in a month gives 10,
        // 11 and 12.
        for (int v = 1; v <= highestOf(field.letter); ++v) {
            if (digitsOf(v, field.width).startsWith(field.digits))
                values.append(v);
        }
        // The digit itself stays possible because a separator or leaving can pad it, so a month
        // "1" gives 1, 10, 11 and 12.
        if (paddable(field) && !values.contains(field.digits.toInt()))
            values.prepend(field.digits.toInt());
        return values;
    }

    QList<int> span(int from, int to)
    {
        QList<int> values;
        for (int v = from; v <= to; ++v)
            values.append(v);
        return values;
    }

    // A keystroke as a plain character: full-width digits and separators of an input method as their
    // ASCII forms.
    QChar plain(QChar c)
    {
        // NFKC folds a full-width ２ to 2; a character that folds to several characters is kept as
        // it was.
        const QString folded = QString(c).normalized(QString::NormalizationForm_KC);
        return folded.size() == 1 ? folded.at(0) : c;
    }

} // namespace

DateTyping::DateTyping(const QString &format, QList<Field> fields, QList<QString> literals)
    : m_format(format)
    , m_fields(std::move(fields))
    , m_literals(std::move(literals))
    , m_lowest(1, 1, 1)
    , m_highest(9999, 12, 31)
{
}

std::optional<DateTyping> DateTyping::of(const QString &format)
{
    QList<Field> fields;
    // Holds the literal before the first field; each field adds an empty literal after itself, so
    // "yyyy年MM月" gives "", "年" and "月".
    QList<QString> literals { QString() };
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        int n = 1;
        // Counts the run of one character: "yyyy" is a single run of 4.
        while (i + n < format.size() && format.at(i + n) == c)
            ++n;
        if (c == QLatin1Char('y') || c == QLatin1Char('M') || c == QLatin1Char('d')) {
            // Only the exact widths are read: "d" or "yyy" refuses the format, as does a letter
            // used twice.
            if (n != (c == QLatin1Char('y') ? 4 : 2))
                return std::nullopt;
            for (const Field &field : fields) {
                if (field.letter == c)
                    return std::nullopt;
            }
            fields.append({ c, n, QString(), false });
            literals.append(QString());
        } else if (QStringLiteral("hHmszaApPt'").contains(c) || isDigit(c)) {
            return std::nullopt;
        } else {
            // Any other character is literal text after the last field, repeated as often as it
            // ran.
            literals.last() += QString(n, c);
        }
        i += n;
    }
    if (fields.isEmpty())
        return std::nullopt;
    DateTyping typing(format, fields, literals);
    // The typing holds a valid value and a current field before any enter.
    typing.enter(QDate(2000, 1, 1));
    return typing;
}

void DateTyping::setRange(const QDate &lowest, const QDate &highest)
{
    m_lowest = lowest;
    m_highest = highest;
}

int DateTyping::indexOf(QChar letter) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).letter == letter)
            return i;
    }
    return -1;
}

// Shows the date as whole, untyped fields and clears what the last key left behind (a separator to
// pass, a complete last field, a field Backspace could go back into). The current field and
// refusals are kept.
void DateTyping::show(const QDate &value)
{
    m_value = value;
    m_day = value.day();
    for (Field &field : m_fields) {
        const int v = field.letter == QLatin1Char('y') ? value.year()
            : field.letter == QLatin1Char('M')         ? value.month()
                                                       : value.day();
        field.digits = digitsOf(v, field.width);
        field.typed = false;
    }
    m_fresh = true;
    m_passSeparator = false;
    m_lastComplete = false;
    m_completed = -1;
}

void DateTyping::endRefusals()
{
    for (Field &field : m_fields)
        field.refused = false;
}

void DateTyping::enter(const QDate &value)
{
    show(value);
    endRefusals();
    // finish goes back to this date when the visit ends badly.
    m_entry = value;
    m_current = 0;
}

void DateTyping::adopt(const QDate &value)
{
    show(value);
    endRefusals();
}

// The date the fields spell once a one-digit month or day is padded, as leaving completes them.
std::optional<QDate> DateTyping::completedDate()
{
    // Pads the fields in place, so the shown text keeps the padding; a short year still fails the
    // width check.
    bool whole = true;
    for (Field &field : m_fields) {
        if (paddable(field))
            field.digits.prepend(QLatin1Char('0'));
        whole = whole && field.digits.size() == field.width;
    }
    const std::optional<QDate> date = whole ? spelled() : std::nullopt;
    return date && inRange(*date) ? date : std::nullopt;
}

DateTyping::Finish DateTyping::finish()
{
    const bool refusalStands
        = std::any_of(m_fields.begin(), m_fields.end(), [](const Field &field) { return field.refused; });
    const std::optional<QDate> date = completedDate();
    Finish how = Finish::Kept;
    // A refusal that stands does no harm when the spelled date equals the entry date; then the
    // result is Kept.
    if (!date)
        how = Finish::Refused;
    else if (refusalStands && *date != m_entry)
        how = Finish::WentBack;
    // In every case a new visit starts, with the first field current.
    enter(how == Finish::Kept ? *date : m_entry);
    return how;
}

// The date the fields spell once each is whole; a month without a day is its first day.
std::optional<QDate> DateTyping::spelled() const
{
    // Month and day start at 1, so a format without a day spells the first of the month.
    int year = 0;
    int month = 1;
    int day = 1;
    for (const Field &field : m_fields) {
        if (field.digits.size() != field.width || !allDigits(field.digits))
            return std::nullopt;
        const int v = field.digits.toInt();
        if (field.letter == QLatin1Char('y'))
            year = v;
        else if (field.letter == QLatin1Char('M'))
            month = v;
        else
            day = v;
    }
    const QDate date(year, month, day);
    return year > 0 && date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Whether some date within the range still matches every field typed in this visit, and, once every
// field is whole, the fields spell a real date.
bool DateTyping::possible() const
{
    const int y = indexOf(QLatin1Char('y'));
    const int m = indexOf(QLatin1Char('M'));
    const int d = indexOf(QLatin1Char('d'));
    const std::optional<QList<int>> years = y < 0 ? std::nullopt : candidatesOf(m_fields.at(y));
    const std::optional<QList<int>> months = m < 0 ? std::nullopt : candidatesOf(m_fields.at(m));
    // A format without a day is tested on each month's first day, as spelled() reads it.
    const std::optional<QList<int>> days = d < 0 ? std::optional<QList<int>>(QList<int> { 1 }) : candidatesOf(m_fields.at(d));
    // A typed field that no value begins with rules the key out at once.
    if ((years && years->isEmpty()) || (months && months->isEmpty()) || (days && days->isEmpty()))
        return false;

    bool whole = true;
    for (const Field &field : m_fields)
        whole = whole && field.digits.size() == field.width;
    // Whole fields must also make a real date: 2021-02-30 fails here, though each field is
    // possible on its own.
    if (whole && !spelled())
        return false;

    // An untyped year tries every year in range; an untyped month or day tries all of its values.
    const QList<int> yearList = years ? *years : span(m_lowest.year(), m_highest.year());
    const QList<int> monthList = months ? *months : span(1, 12);
    const QList<int> dayList = days ? *days : span(1, 31);
    for (const int year : yearList) {
        if (year < m_lowest.year() || year > m_highest.year())
            continue;
        for (const int month : monthList) {
            for (const int day : dayList) {
                const QDate date(year, month, day);
                // The range is checked by day, so a month wholly before the lowest date fails even
                // when its year is allowed.
                if (date.isValid() && inRange(date))
                    return true;
            }
        }
    }
    return false;
}

// A day not typed in this visit follows the month: the month's last day where it lacks the day held.
void DateTyping::clampUntypedDay()
{
    const int d = indexOf(QLatin1Char('d'));
    if (d < 0 || m_fields.at(d).typed)
        return;
    const int y = indexOf(QLatin1Char('y'));
    const int m = indexOf(QLatin1Char('M'));
    // The month's length needs both a whole year and a whole month.
    if (y < 0 || m < 0)
        return;
    const Field &year = m_fields.at(y);
    const Field &month = m_fields.at(m);
    if (year.digits.size() != year.width || month.digits.size() != month.width)
        return;
    const QDate first(year.digits.toInt(), month.digits.toInt(), 1);
    // With day 31 held and 2021-02 typed, the day shows 28; m_day keeps 31, so typing month 03
    // shows 31 again.
    if (first.isValid())
        m_fields[d].digits = digitsOf(std::min(m_day, first.daysInMonth()), m_fields.at(d).width);
}

void DateTyping::takeSpelled()
{
    // The day is clamped first, so the fields can spell a real date.
    clampUntypedDay();
    if (const int d = indexOf(QLatin1Char('d')); d >= 0) {
        const Field &day = m_fields.at(d);
        // Only a whole typed day is remembered, so that later month changes keep to it.
        if (day.typed && day.digits.size() == day.width)
            m_day = day.digits.toInt();
    }
    // A spelling that is not whole or not in range leaves the value as it was.
    if (const std::optional<QDate> date = spelled(); date && inRange(*date))
        m_value = *date;
}

// Pads a one-digit month or day; false for a short year, an emptied field or a lone 0.
bool DateTyping::completeCurrent()
{
    Field &field = m_fields[m_current];
    if (field.digits.size() == field.width)
        return true;
    if (!paddable(field))
        return false;
    field.digits.prepend(QLatin1Char('0'));
    return true;
}

// The current field is complete: the next becomes current. typed: the digits the user typed into
// the completed field, which Backspace takes back (empty when none were typed since it became current).
void DateTyping::advance(bool selfCompleted, const QString &typed)
{
    // A field that completed itself lets the next separator be passed over, so "2020-" does not
    // skip the month.
    m_passSeparator = selfCompleted;
    m_fresh = true;
    // Backspace can go back only when digits were typed into the completed field.
    m_completed = typed.isEmpty() ? -1 : m_current;
    m_completedDigits = typed;
    if (m_current + 1 < m_fields.size()) {
        ++m_current;
        m_lastComplete = false;
    } else {
        // The last field stays current, and any further digit is refused.
        m_lastComplete = true;
    }
}

void DateTyping::refuse() { m_fields[m_current].refused = true; }

bool DateTyping::key(QChar c)
{
    c = plain(c);
    if (isDigit(c)) {
        if (m_lastComplete) {
            refuse();
            return false;
        }
        // Snapshot, so a refused digit also undoes the clamped day.
        const QList<Field> before = m_fields;
        Field &field = m_fields[m_current];
        // The first digit after entering a field replaces what it showed; later digits are
        // appended.
        field.digits = m_fresh ? QString(c) : field.digits + c;
        field.typed = true;
        // Kept before padding, so Backspace goes back to "2" and not "02".
        const QString typed = field.digits;
        const bool complete = field.digits.size() == field.width
            || (field.letter != QLatin1Char('y') && field.digits.toInt() * 10 > highestOf(field.letter));
        if (complete)
            field.digits = field.digits.rightJustified(field.width, QLatin1Char('0'));
        // Without this clamp, 2021-02 with day 31 held would be whole but not a real date, and the
        // key would be refused.
        clampUntypedDay();
        if (!possible()) {
            m_fields = before;
            refuse();
            return false;
        }
        // The field holds a possible value again: what was refused in it is corrected.
        field.refused = false;
        m_fresh = false;
        m_passSeparator = false;
        m_completed = -1;
        if (complete)
            advance(true, typed);
        takeSpelled();
        return true;
    }

    // Besides the fixed set, any character in the format's literals separates.
    const bool separator = QStringLiteral("-/. 年月").contains(c)
        || std::any_of(m_literals.begin(), m_literals.end(), [c](const QString &l) { return l.contains(c); });
    if (!separator) {
        refuse();
        return false;
    }
    // Right after a field that completed itself, the separator only uses up the pass: in "2020-"
    // the "-" changes nothing.
    if (m_passSeparator) {
        m_passSeparator = false;
        return true;
    }
    const QList<Field> before = m_fields;
    // Empty when nothing was typed since the field became current, so Backspace then has nothing
    // to go back into.
    const QString typed = m_fresh ? QString() : m_fields.at(m_current).digits;
    const bool done = completeCurrent();
    clampUntypedDay();
    // A short year or a lone 0 cannot complete, and padding can make the date impossible.
    if (!done || !possible()) {
        m_fields = before;
        refuse();
        return false;
    }
    advance(false, typed);
    takeSpelled();
    return true;
}

void DateTyping::erase(bool backward)
{
    // After typing month "2" (shown "02", with the day now current), Backspace makes the month
    // current again with "2" and then chops it to empty.
    if (backward && m_completed >= 0) {
        // Back into the field typing just completed, as its digits were typed before any padding.
        m_current = m_completed;
        m_fields[m_current].digits = m_completedDigits;
    }
    Field &field = m_fields[m_current];
    // A fresh field with nothing just completed before it is emptied instead of chopped, as Delete
    // does.
    if (backward && (!m_fresh || m_completed >= 0))
        field.digits.chop(1);
    else
        field.digits.clear();
    // The emptied field counts as typed, so possible() accepts any value for it, and finish
    // refuses it if it is left empty.
    field.typed = true;
    m_fresh = false;
    m_passSeparator = false;
    m_lastComplete = false;
    m_completed = -1;
}

bool DateTyping::paste(const QString &text)
{
    // Typed from the first field over the date held, as after Ctrl+A, without what this visit typed.
    DateTyping typing = *this;
    typing.show(m_value);
    typing.m_current = 0;
    // Whitespace around the text is trimmed; a space inside it acts as a separator.
    for (const QChar c : text.trimmed()) {
        if (!typing.key(c))
            return false;
    }
    // The text must type every field: "2020" alone is refused, even though the held date could
    // fill in the rest.
    if (!std::all_of(typing.m_fields.begin(), typing.m_fields.end(), [](const Field &field) { return field.typed; }))
        return false;
    const std::optional<QDate> date = typing.completedDate();
    if (!date)
        return false;
    // Once taken, the date shows whole with every field marked typed and the last field current,
    // as after complete typing, so a further digit is refused.
    show(*date);
    endRefusals();
    for (Field &field : m_fields)
        field.typed = true;
    m_current = int(m_fields.size()) - 1;
    m_lastComplete = true;
    return true;
}

void DateTyping::moveTo(int field)
{
    // A half-typed month or day is padded; a short year or an empty field stays as it is, and
    // finish refuses it.
    completeCurrent();
    m_completed = -1;
    // Left on the first field or Right on the last keeps that field current.
    m_current = std::clamp(field, 0, int(m_fields.size()) - 1);
    m_fresh = true;
    m_passSeparator = false;
    m_lastComplete = false;
    takeSpelled();
}

void DateTyping::step(int steps)
{
    // Steps from the padded spelling of the fields, or from the value when they spell nothing
    // valid.
    completeCurrent();
    clampUntypedDay();
    const std::optional<QDate> fields = spelled();
    const QDate from = fields && inRange(*fields) ? *fields : m_value;
    const QChar letter = m_fields.at(m_current).letter;
    // A field steps within its own bounds, as the edit's own stepping does; a day keeps to its month.
    int year = from.year();
    int month = from.month();
    int day = m_day;
    if (letter == QLatin1Char('y')) {
        year = std::clamp(year + steps, m_lowest.year(), m_highest.year());
    } else if (letter == QLatin1Char('M')) {
        // Fields do not carry: month 12 stepped up stays 12, and the year does not change.
        month = std::clamp(month + steps, 1, 12);
    } else {
        day = std::clamp(from.day() + steps, 1, from.daysInMonth());
    }
    // m_day keeps the day that was wanted: 2021-01-31 stepped one month shows 02-28, and one more
    // shows 03-31.
    const int keptDay = letter == QLatin1Char('d') ? day : m_day;
    QDate to(year, month, std::min(keptDay, QDate(year, month, 1).daysInMonth()));
    // A format without a day always holds the first of the month.
    if (indexOf(QLatin1Char('d')) < 0)
        to = QDate(year, month, 1);
    // Clamping to the range can change other fields as well.
    to = std::clamp(to, m_lowest, m_highest);
    const int current = m_current;
    // show marks every field untyped and takes the shown day as m_day; the day that was wanted is
    // restored after.
    show(to);
    m_day = keptDay;
    m_current = current;
    // Stepping ends a refusal in this field only.
    m_fields[current].refused = false;
}

QString DateTyping::text() const
{
    QString shown;
    // "yyyy-MM-dd" shows "" + "2020" + "-" + "01" + "-" + "03".
    for (int i = 0; i < m_fields.size(); ++i)
        shown += m_literals.at(i) + m_fields.at(i).digits;
    return shown + m_literals.last();
}

int DateTyping::fieldStart(int field) const
{
    int start = 0;
    for (int i = 0; i < field; ++i)
        start += int(m_literals.at(i).size() + m_fields.at(i).digits.size());
    return start + int(m_literals.at(field).size());
}

int DateTyping::fieldAt(int place) const
{
    int nearest = 0;
    int distance = INT_MAX;
    for (int i = 0; i < m_fields.size(); ++i) {
        const int start = fieldStart(i);
        const int end = fieldEnd(i);
        // The distance is 0 anywhere in [start, end], and ties go to the earlier field, so place 4
        // in "2020-01-03" is the year and place 5 is the month.
        const int d = place < start ? start - place : std::max(0, place - end);
        if (d < distance) {
            distance = d;
            nearest = i;
        }
    }
    return nearest;
}

} // namespace plat
