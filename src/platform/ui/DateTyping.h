#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace plat {

// Typing into a date box whose format is built of yyyy, MM, dd and literal characters, one field at a
// time. The box always has one current field. A visit starts when the user comes into the box and
// ends when the user leaves it (or presses Enter):
//
// - The first digit typed into the current field starts it afresh. A field is complete when it holds
//   its full width, or as soon as no further digit could keep it possible (a month 2-9, a day 4-9);
//   the next field then becomes current.
// - A separator (the format's own, "-", "/", ".", space, "年" or "月") completes the current field,
//   padding one digit with 0, and makes the next one current; right after a field that completed
//   itself it is passed over. "2020-1-3", "2020/1/3" and "20200103" give the same date.
// - Whenever the fields spell a whole, possible date, that is the value. A day not typed in this visit
//   that the typed year or month lacks becomes the month's last day.
// - A key that makes its field or the date impossible (by the fields typed in this visit, or by the
//   box's range), a digit after a complete last field, or a separator that cannot complete its field
//   is refused, and the refusal belongs to the field it was typed into. It is over once a digit is
//   taken into that field after it ("2020-13" then "2" is December: the field holds a possible value
//   again), or the field is stepped; a paste taken or a date set otherwise ends every refusal. A
//   separator, an arrow or leaving that only pads what was typed before the refusal does not end it.
// - Backspace takes back the last digit typed: right after typing completed a field, it goes back into
//   that field (the last one stays current) and takes its last typed digit out. A field the user came
//   into with nothing typed in it since is emptied by it.
// - Leaving completes a half-typed month or day as a separator does, and takes the date the fields
//   spell. A year of fewer than four digits, an emptied field or an impossible date left behind is
//   refused; then, as when a refusal is left standing, the value goes back to the one the visit started
//   with: a window never runs a date made of part of what the user typed. The first field is current
//   again, as on entering.
// - A paste is typed from the first field; it is taken when it types every field and, completed as on
//   leaving, spells a whole, possible date.
//
// The class holds no widget: the box feeds it keys and shows its text, current field and value.
class DateTyping
{
public:
    struct Field
    {
        QChar letter; // 'y', 'M' or 'd'
        int width;
        QString digits; // as shown; shorter than width while being typed
        bool typed = false; // typed in this visit
        bool refused = false; // a key typed into it was refused, and no digit was taken into it since
    };

    // How leaving (or Enter) ended the visit.
    enum class Finish
    {
        Kept, // the fields spelled a whole, possible date: the value
        WentBack, // a refusal was left standing: the value on entry, where it differs from the date spelled
        Refused, // a short year, an emptied field or an impossible date was left: the value on entry
    };

    // Nothing for a format with any other field or with quoted text: the edit's own parser reads those.
    static std::optional<DateTyping> of(const QString &format);

    QString format() const { return m_format; }
    void setRange(const QDate &lowest, const QDate &highest);

    // The user comes into the box holding value: the first field is current.
    void enter(const QDate &value);
    // The value was set otherwise (by the window, the calendar): the fields show it as a whole date,
    // nothing of the visit's typing is left to refuse.
    void adopt(const QDate &value);
    // Leaving the box, or Enter: the visit ends and the next one starts from the value.
    Finish finish();

    // A typed character (digit or separator); false when refused.
    bool key(QChar c);
    // Backspace takes back the last digit typed (empties a field come into with nothing typed since),
    // Delete empties the current field; the field is then typed again.
    void erase(bool backward);
    // Text that, typed from the first field, types every field and spells a whole, possible date
    // replaces the whole date; false (no change) for anything else.
    bool paste(const QString &text);
    // Makes another field current; a one-digit month or day left behind is padded.
    void moveTo(int field);
    void moveBy(int delta) { moveTo(m_current + delta); }
    // Steps the current field by steps, from the date the fields spell (or the value held).
    void step(int steps);

    QDate value() const { return m_value; }
    int current() const { return m_current; }
    int fieldCount() const { return int(m_fields.size()); }
    QChar letter(int field) const { return m_fields.at(field).letter; }
    // Whether the current field is shown selected (the next digit starts it afresh); otherwise the
    // cursor stands after its digits.
    bool currentSelected() const { return m_fresh; }

    // The text shown, and where field i stands in it: [start, end).
    QString text() const;
    int fieldStart(int field) const;
    int fieldEnd(int field) const { return fieldStart(field) + int(m_fields.at(field).digits.size()); }
    // The field at a place in the shown text; on a separator or past the text, the nearest one.
    int fieldAt(int place) const;

private:
    DateTyping(const QString &format, QList<Field> fields, QList<QString> literals);

    int indexOf(QChar letter) const;
    void show(const QDate &value);
    void endRefusals();
    std::optional<QDate> completedDate();
    void clampUntypedDay();
    bool possible() const;
    std::optional<QDate> spelled() const;
    bool inRange(const QDate &date) const { return date >= m_lowest && date <= m_highest; }
    bool completeCurrent();
    void advance(bool selfCompleted, const QString &typed);
    void refuse();
    void takeSpelled();

    QString m_format;
    QList<Field> m_fields;
    // literals[i] stands before field i; the last one after the last field.
    QList<QString> m_literals;
    QDate m_lowest;
    QDate m_highest;

    QDate m_entry;
    QDate m_value;
    // The day an untyped day field comes back to when the month has it again.
    int m_day = 1;
    int m_current = 0;
    bool m_fresh = true;
    bool m_passSeparator = false;
    bool m_lastComplete = false;
    // Right after typing completed a field: that field and the digits typed into it, for Backspace.
    int m_completed = -1;
    QString m_completedDigits;
};

} // namespace plat
