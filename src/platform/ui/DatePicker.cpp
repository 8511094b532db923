#include "platform/ui/DatePicker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>

namespace plat {

namespace {

    struct Field
    {
        QChar letter; // 'y', 'M' or 'd'
        int start;
        int width;
    };

    // The fields of a format built of yyyy, MM, dd and literal characters. Nothing for a format with
    // any other field or with quoted text: the edit's own parser reads those.
    std::optional<QList<Field>> fixedFields(const QString &format)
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
            } else if (QStringLiteral("hHmszaApPt'").contains(c)) {
                return std::nullopt;
            }
            i += n;
        }
        return fields;
    }

    bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

    bool isSeparatorAt(const QList<Field> &fields, qsizetype place)
    {
        return std::none_of(fields.begin(), fields.end(), [place](const Field &field) {
            return place >= field.start && place < field.start + field.width;
        });
    }

    int highestOf(QChar letter)
    {
        if (letter == QLatin1Char('y'))
            return 9999;
        return letter == QLatin1Char('M') ? 12 : 31;
    }

    // Whether some value of the field matches the known digits of its pattern ('?' = not typed yet).
    bool canBe(const Field &field, const QString &pattern)
    {
        for (int v = 1; v <= highestOf(field.letter); ++v) {
            const QString digits = QString::number(v).rightJustified(field.width, QLatin1Char('0'));
            bool matches = true;
            for (int k = 0; k < field.width && matches; ++k)
                matches = pattern.at(k) == QLatin1Char('?') || pattern.at(k) == digits.at(k);
            if (matches)
                return true;
        }
        return false;
    }

    // The date of complete text; invalid when the text is incomplete or no real date.
    QDate dateOf(const QList<Field> &fields, const QString &text, qsizetype length)
    {
        if (text.size() != length)
            return {};
        int year = 0;
        int month = 1;
        int day = 1;
        for (const Field &field : fields) {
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

    // Typed text with the cursor at pos: what stands before the cursor sits at the start of the format,
    // what stands after it at the end, and the gap between is still to be typed.
    QValidator::State typedState(const QString &format, const QList<Field> &fields, const QString &text, int pos,
                                 const QDate &lowest, const QDate &highest)
    {
        const qsizetype length = format.size();
        if (text.size() > length)
            return QValidator::Invalid;
        pos = std::clamp(pos, 0, int(text.size()));
        const qsizetype gap = length - text.size();
        QString known(length, QLatin1Char('?'));
        for (qsizetype i = 0; i < text.size(); ++i)
            known[i < pos ? i : i + gap] = text.at(i);

        for (const Field &field : fields) {
            const QString pattern = known.mid(field.start, field.width);
            for (int k = 0; k < field.width; ++k) {
                if (pattern.at(k) != QLatin1Char('?') && !isDigit(pattern.at(k)))
                    return QValidator::Invalid;
            }
            if (!canBe(field, pattern))
                return QValidator::Invalid;
        }
        for (qsizetype i = 0; i < length; ++i) {
            if (isSeparatorAt(fields, i) && known.at(i) != QLatin1Char('?') && known.at(i) != format.at(i))
                return QValidator::Invalid;
        }
        if (gap > 0)
            return QValidator::Intermediate;
        const QDate date = dateOf(fields, text, length);
        return date.isValid() && date >= lowest && date <= highest ? QValidator::Acceptable : QValidator::Invalid;
    }

} // namespace

DatePicker::DatePicker(QWidget *parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
}

void DatePicker::setCustomFormat(const QString &format)
{
    const QDate kept = value();
    setDisplayFormat(format);
    m_monthOnly = !format.contains(QLatin1Char('d'));
    setValue(kept);
}

QDate DatePicker::value() const
{
    const QDate d = date();
    return m_monthOnly ? QDate(d.year(), d.month(), 1) : d;
}

void DatePicker::setValue(const QDate &date)
{
    setDate(m_monthOnly && date.isValid() ? QDate(date.year(), date.month(), 1) : date);
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    if (typeInPlace(event))
        return;
    QDateEdit::keyPressEvent(event);
}

// The edit's own typing reads the text section by section and guesses where each ends, carrying the
// old value's digits into a field typed half over; here the keystroke changes the text as in a plain
// line, the separators standing fixed, and the whole text is judged.
bool DatePicker::typeInPlace(QKeyEvent *event)
{
    const QString format = displayFormat();
    const std::optional<QList<Field>> fields = fixedFields(format);
    if (!fields || isReadOnly())
        return false;
    QLineEdit *edit = lineEdit();
    const QString text = edit->text();
    int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    int end = edit->hasSelectedText() ? start + int(edit->selectedText().size()) : start;
    QString typed;
    if (event->key() == Qt::Key_Backspace) {
        if (start == end)
            start = std::max(0, start - 1);
    } else if (event->key() == Qt::Key_Delete) {
        if (start == end)
            end = std::min(int(text.size()), end + 1);
    } else {
        typed = event->text();
        if (typed.isEmpty() || !typed.at(0).isPrint()
            || (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
            return false;
        // A digit typed where separators stand goes past them into the next field.
        if (typed.size() == 1 && isDigit(typed.at(0))) {
            int field = start;
            while (field < format.size() && isSeparatorAt(*fields, field))
                ++field;
            typed.prepend(format.mid(start, field - start));
        }
        // Complete text without a selection is typed over from the cursor on.
        if (start == end && text.size() == format.size())
            end = std::min(int(text.size()), start + int(typed.size()));
    }
    event->accept();
    QString next = text.left(start) + typed + text.mid(end);
    int pos = start + int(typed.size());
    // Separators are fixed: where only they are missing (one deleted, the last one not typed yet)
    // they stand again.
    const qsizetype gap = format.size() - next.size();
    bool onlySeparators = gap > 0;
    for (qsizetype i = pos; i < pos + gap && onlySeparators; ++i)
        onlySeparators = isSeparatorAt(*fields, i);
    if (onlySeparators)
        next.insert(pos, format.mid(pos, gap));
    QString checked = next;
    const QValidator::State state = validate(checked, pos);
    if (state == QValidator::Invalid)
        return true;
    if (state == QValidator::Acceptable)
        setValue(dateTimeFromText(next).date());
    // Unsignalled: the edit would otherwise read the incomplete text back section by section.
    const QSignalBlocker blocker(edit);
    edit->setText(state == QValidator::Acceptable ? textFromDateTime(dateTime()) : next);
    edit->setCursorPosition(pos);
    return true;
}

QValidator::State DatePicker::validate(QString &input, int &pos) const
{
    const std::optional<QList<Field>> fields = fixedFields(displayFormat());
    if (!fields)
        return QDateEdit::validate(input, pos);
    return typedState(displayFormat(), *fields, input, pos, minimumDate(), maximumDate());
}

void DatePicker::fixup(QString &input) const
{
    // Incomplete text is not guessed at: leaving the box or Enter goes back to the value.
    if (!fixedFields(displayFormat()))
        QDateEdit::fixup(input);
}

QDateTime DatePicker::dateTimeFromText(const QString &text) const
{
    const std::optional<QList<Field>> fields = fixedFields(displayFormat());
    if (!fields)
        return QDateEdit::dateTimeFromText(text);
    const QDate date = dateOf(*fields, text, displayFormat().size());
    QDateTime result = dateTime();
    if (date.isValid())
        result.setDate(date);
    return result;
}

} // namespace plat
