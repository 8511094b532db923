#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QValidator>

#include <optional>

namespace plat {

// Typing into a date box whose format is built of yyyy, MM, dd and literal characters, each at a fixed
// place. The text shown may lack one run of places, always at the cursor: those are still to be typed
// ("2019" in a yyyyMM box waits for its month, "2025-1-13" for the second digit of its month).
//
// A digit fills the place at the cursor, passing over separators; one typed at the first place of a
// field starts that field afresh. A separator typed after one digit of a month or day pads it with 0
// ("2020-1-15" gives 2020-01-15); where no separator follows, such a digit must lead to two.
// A keystroke that can no longer lead to a real date within the range is refused; a day that a
// year or month typed elsewhere no longer fits is cut to the month's last day, as Qt's own box does.
class DateTyping
{
public:
    struct Field
    {
        QChar letter; // 'y', 'M' or 'd'
        int start;
        int width;
        int end() const { return start + width; }
    };

    // The text and cursor after a keystroke; date is set once the text is complete.
    struct Result
    {
        QString text;
        int cursor = 0;
        QDate date;
    };

    // Nothing for a format with any other field or with quoted text: the edit's own parser reads those.
    static std::optional<DateTyping> of(const QString &format);

    void setRange(const QDate &lowest, const QDate &highest);

    // Keys typed over the selection [selStart, selEnd) of the text, the cursor at one of its ends
    // (selStart == selEnd: no selection); nothing when refused.
    std::optional<Result> typed(const QString &text, int selStart, int selEnd, int cursor, const QString &keys) const;
    // Backspace (backward) or Delete.
    std::optional<Result> erased(const QString &text, int selStart, int selEnd, bool backward) const;
    // A whole date, in the format or as its digits alone ("20201231" for yyyy-MM-dd), takes the whole
    // text; other text is typed from the selection on.
    std::optional<Result> pasted(
        const QString &text, int selStart, int selEnd, int cursor, const QString &pasted) const;

    QValidator::State state(const QString &text, int cursor) const;
    // The date of complete text; invalid otherwise.
    QDate dateOf(const QString &text) const;
    // The field the cursor is in: the last one starting at or before it.
    int fieldIndexAt(int cursor) const;

private:
    explicit DateTyping(const QString &format, QList<Field> fields);

    std::optional<QString> placesOf(const QString &text, int cursor) const;
    bool isSeparatorAt(qsizetype place) const;
    const Field *fieldAt(qsizetype place) const;
    QValidator::State judge(const QString &places) const;
    std::optional<Result> resultOf(QString places, int cursor, const Field *typedField) const;

    QString m_format;
    QList<Field> m_fields;
    QDate m_lowest;
    QDate m_highest;
};

} // namespace plat
