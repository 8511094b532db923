#include "platform/ui/DatePicker.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

namespace plat {

namespace {

    // Where the edit's typing or pasting goes: the cursor, and the selection (the cursor alone without one).
    struct TypingPlace
    {
        int cursor;
        int start;
        int end;
    };

    TypingPlace typingPlace(const QLineEdit *edit)
    {
        const int cursor = edit->cursorPosition();
        if (!edit->hasSelectedText())
            return { cursor, cursor, cursor };
        return { cursor, edit->selectionStart(), edit->selectionEnd() };
    }

} // namespace

DatePicker::DatePicker(QWidget *parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    lineEdit()->installEventFilter(this);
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

// Read from the current format each time: a format set later is never judged by a stale one.
std::optional<DateTyping> DatePicker::typing() const
{
    std::optional<DateTyping> typing = DateTyping::of(displayFormat());
    if (typing)
        typing->setRange(minimumDate(), maximumDate());
    return typing;
}

bool DatePicker::event(QEvent *event)
{
    // Tab leaves the box, as it leaves any other, rather than walking its fields: the field Qt's box
    // goes to follows its own idea of the current field, which the typing here does not keep.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QWidget::focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QDateEdit::event(event);
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    const std::optional<DateTyping> fixed = typing();
    if (fixed && !isReadOnly()) {
        if (event->matches(QKeySequence::Paste)) {
            event->accept();
            pasteInPlace(QGuiApplication::clipboard()->text());
            return;
        }
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            makeSectionAtCursorCurrent(*fixed);
            break;
        default:
            if (typeInPlace(*fixed, event))
                return;
        }
    }
    QDateEdit::keyPressEvent(event);
}

void DatePicker::wheelEvent(QWheelEvent *event)
{
    // The wheel steps the field the cursor is in, as the arrow keys do.
    if (const std::optional<DateTyping> fixed = typing(); fixed && !isReadOnly())
        makeSectionAtCursorCurrent(*fixed);
    QDateEdit::wheelEvent(event);
}

// Shows the text of a keystroke; complete text sets the value first.
void DatePicker::showTyped(const DateTyping::Result &result)
{
    if (result.date.isValid())
        setValue(result.date);
    // Unsignalled: the edit would otherwise read incomplete text back section by section.
    QLineEdit *edit = lineEdit();
    const QSignalBlocker blocker(edit);
    edit->setText(result.date.isValid() ? textFromDateTime(dateTime()) : result.text);
    edit->setCursorPosition(result.cursor);
}

// The edit's own typing reads the text section by section and guesses where each ends, carrying the
// old value's digits into a field typed half over; here each keystroke changes the fixed places.
bool DatePicker::typeInPlace(const DateTyping &typing, QKeyEvent *event)
{
    const QString text = lineEdit()->text();
    const TypingPlace at = typingPlace(lineEdit());
    std::optional<DateTyping::Result> result;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        result = typing.erased(text, at.start, at.end, event->key() == Qt::Key_Backspace);
    } else {
        const QString typed = event->text();
        if (typed.isEmpty() || !typed.at(0).isPrint()
            || (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
            return false;
        result = typing.typed(text, at.start, at.end, at.cursor, typed);
    }
    event->accept();
    if (result)
        showTyped(*result);
    return true;
}

void DatePicker::pasteInPlace(const QString &pasted)
{
    const std::optional<DateTyping> fixed = typing();
    QLineEdit *edit = lineEdit();
    if (!fixed || isReadOnly()) {
        edit->paste();
        return;
    }
    const TypingPlace at = typingPlace(edit);
    if (const std::optional<DateTyping::Result> result
        = fixed->pasted(edit->text(), at.start, at.end, at.cursor, pasted))
        showTyped(*result);
}

// Qt's box steps its current section, which follows the cursor only as the edit reports its moves;
// typing here moves the cursor unreported.
void DatePicker::makeSectionAtCursorCurrent(const DateTyping &typing)
{
    QLineEdit *edit = lineEdit();
    const int index = typing.fieldIndexAt(typingPlace(edit).start);
    {
        // Half-typed text is dropped, as the step starts from the value held. The cursor is put
        // elsewhere first, so that the edit sees it move into the section.
        const QSignalBlocker blocker(edit);
        edit->setText(textFromDateTime(dateTime()));
        edit->setCursorPosition(index == 0 ? int(edit->text().size()) : 0);
    }
    setCurrentSectionIndex(index);
}

void DatePicker::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu is the edit's own, built and run within this call; its paste is rerouted when it shows.
    m_menuOpening = true;
    QDateEdit::contextMenuEvent(event);
    m_menuOpening = false;
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (m_menuOpening && watched == lineEdit() && event->type() == QEvent::ChildAdded) {
        static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
    } else if (event->type() == QEvent::Show) {
        if (auto *menu = qobject_cast<QMenu *>(watched); menu && menu->parent() == lineEdit()) {
            menu->removeEventFilter(this);
            for (QAction *action : menu->actions()) {
                if (QObject::disconnect(action, &QAction::triggered, lineEdit(), &QLineEdit::paste)
                    || QObject::disconnect(action, SIGNAL(triggered()), lineEdit(), SLOT(paste())))
                    connect(action, &QAction::triggered, this,
                        [this] { pasteInPlace(QGuiApplication::clipboard()->text()); });
            }
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

QValidator::State DatePicker::validate(QString &input, int &pos) const
{
    const std::optional<DateTyping> fixed = typing();
    return fixed ? fixed->state(input, pos) : QDateEdit::validate(input, pos);
}

void DatePicker::fixup(QString &input) const
{
    // Incomplete text is not guessed at: leaving the box or Enter goes back to the value.
    if (!typing())
        QDateEdit::fixup(input);
}

QDateTime DatePicker::dateTimeFromText(const QString &text) const
{
    const std::optional<DateTyping> fixed = typing();
    if (!fixed)
        return QDateEdit::dateTimeFromText(text);
    const QDate date = fixed->dateOf(text);
    QDateTime result = dateTime();
    if (date.isValid())
        result.setDate(date);
    return result;
}

} // namespace plat
