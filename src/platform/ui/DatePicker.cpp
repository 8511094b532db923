#include "platform/ui/DatePicker.h"

#include "platform/ui/Beep.h"
#include "platform/ui/PopupDoubleClick.h"
#include "platform/ui/PopupFollow.h"
#include "platform/ui/PressWatch.h"
#include "platform/ui/WheelFollowsFocus.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

#include <utility>

namespace plat {

namespace {

    QString shortcutText(QKeySequence::StandardKey key)
    {
        const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
        return keys.isEmpty() ? QString() : QLatin1Char('\t') + keys;
    }

    // Where a point of the box is, as the box itself places a press while its calendar is on: the
    // parts of a combo box.
    QStyle::SubControl comboPartAt(const QWidget *box, const QPoint &pos)
    {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        return box->style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, pos, box);
    }

    // The drop-down that holds a box's calendar, as against its menu.
    bool isCalendarOf(const QWidget *box, const QObject *popup)
    {
        return popup->isWidgetType() && static_cast<const QWidget *>(popup)->windowType() == Qt::Popup
            && static_cast<const QWidget *>(popup)->parentWidget() == box && popup->findChild<QCalendarWidget *>();
    }

    // The grid of days of a box's calendar, where its keys go.
    bool isCalendarDaysOf(const QWidget *box, const QObject *watched)
    {
        return qobject_cast<const QAbstractItemView *>(watched)
            && isCalendarOf(box, static_cast<const QWidget *>(watched)->window());
    }

    // A key the box takes from its open calendar: a character typed, or Tab leaving.
    bool typedIntoBox(const QKeyEvent *key)
    {
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return true;
        return !key->text().isEmpty() && key->text().at(0).isPrint();
    }

} // namespace

DatePicker::DatePicker(QWidget *parent)
    : QDateEdit(parent)
    , m_calendarFollow(new PopupFollow(this))
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    wheelfocus::askNoWheelFocus(*this);
    PopupDoubleClick::install();
    lineEdit()->installEventFilter(this);
    // A date set otherwise than by typing (the window, the calendar) is whole: the typing shows it.
    connect(this, &QDateTimeEdit::dateChanged, this, [this](const QDate &date) {
        if (m_syncing)
            return;
        if (DateTyping *fields = typing()) {
            fields->adopt(date);
            if (hasFocus())
                showTyping();
        }
    });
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

// Built from the current format each time it changes: a format set later is never read by a stale one.
DateTyping *DatePicker::typing()
{
    if (!m_typing || m_typing->format() != displayFormat()) {
        m_typing = DateTyping::of(displayFormat());
        if (m_typing)
            m_typing->enter(date());
    }
    if (!m_typing || isReadOnly())
        return nullptr;
    m_typing->setRange(minimumDate(), maximumDate());
    return &*m_typing;
}

bool DatePicker::typingInUse() const
{
    return m_typing && m_typing->format() == displayFormat() && !isReadOnly();
}

// Shows the typing: its value, its text and its current field.
void DatePicker::showTyping()
{
    const DateTyping *fields = typing();
    if (!fields)
        return;
    if (fields->value() != date()) {
        m_syncing = true;
        setDate(fields->value());
        m_syncing = false;
    }
    // Unsignalled: the edit's own parsing would otherwise read half-typed text back.
    QLineEdit *edit = lineEdit();
    const QSignalBlocker blocker(edit);
    edit->setText(fields->text());
    const int start = fields->fieldStart(fields->current());
    const int end = fields->fieldEnd(fields->current());
    if (fields->currentSelected() && end > start)
        edit->setSelection(start, end - start);
    else
        edit->setCursorPosition(end);
}

void DatePicker::finishTyping()
{
    DateTyping *fields = typing();
    if (!fields)
        return;
    // Going back is heard: the box never changes what the user sees without a sign.
    if (fields->finish() != DateTyping::Finish::Kept)
        Beep::sound();
    showTyping();
}

void DatePicker::typeText(const QString &text)
{
    DateTyping *fields = typing();
    for (const QChar c : text) {
        if (!fields->key(c))
            Beep::sound();
    }
    showTyping();
}

void DatePicker::paste()
{
    DateTyping *fields = typing();
    if (!fields)
        return;
    if (fields->paste(QGuiApplication::clipboard()->text()))
        showTyping();
    else
        Beep::sound();
}

void DatePicker::stepBy(int steps)
{
    DateTyping *fields = typing();
    if (!fields) {
        QDateEdit::stepBy(steps);
        return;
    }
    fields->step(steps);
    showTyping();
}

bool DatePicker::event(QEvent *event)
{
    // The calendar is made on its first opening; from then on each of its openings is watched.
    if (event->type() == QEvent::ChildPolished) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (isCalendarOf(this, child)) {
            child->installEventFilter(this);
            keepCalendarForPicking(static_cast<QWidget *>(child));
        }
    }
    // Tab leaves the box, as it leaves any other, rather than walking its fields.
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

// The calendar is for picking a day: only a pick (Enter, a click on a day) puts one in the box. Qt's
// drop-down writes each day the highlight moves to into the box at once, and Esc or a click outside
// then keeps it: that connection, made by name, is cut, and a Qt that makes it otherwise is told of.
void DatePicker::keepCalendarForPicking(QWidget *popup)
{
    auto *calendar = popup->findChild<QCalendarWidget *>();
    // A digit typed with Ctrl or Alt is no typing of the box's: it would open the calendar's own date entry.
    calendar->setDateEditEnabled(false);
    if (!disconnect(popup, SIGNAL(newDateSelected(QDate)), this, SLOT(setDate(QDate)))) {
        static bool told = false;
        if (!std::exchange(told, true))
            qWarning("DatePicker: the calendar of Qt %s is not connected as this box expects; every day its keys "
                     "highlight goes into the box, and Esc keeps it",
                qVersion());
    }
    if (auto *days = calendar->findChild<QAbstractItemView *>())
        days->installEventFilter(this);
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    if (!typing() || !typingKey(event))
        QDateEdit::keyPressEvent(event);
}

// The keys of the typing; false for those left to the edit (Enter's signals, the calendar's keys).
bool DatePicker::typingKey(QKeyEvent *event)
{
    DateTyping *fields = typing();
    event->accept();
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return true;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        fields->moveTo(0);
        showTyping();
        return true;
    }
    if (event->matches(QKeySequence::Copy))
        return false;
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finishTyping();
        QDateEdit::keyPressEvent(event);
        showTyping();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        fields->moveBy(event->key() == Qt::Key_Left ? -1 : 1);
        showTyping();
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        fields->moveTo(event->key() == Qt::Key_Home ? 0 : fields->fieldCount() - 1);
        showTyping();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt)
            return false;
        stepBy(event->key() == Qt::Key_Up ? 1 : -1);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        stepBy(event->key() == Qt::Key_PageUp ? 10 : -10);
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        fields->erase(event->key() == Qt::Key_Backspace);
        showTyping();
        return true;
    case Qt::Key_F4:
        return false;
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint()
        && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        typeText(text);
        return true;
    }
    // Not the edit's either: its own editing would change the text behind the typing.
    event->ignore();
    return true;
}

void DatePicker::inputMethodEvent(QInputMethodEvent *event)
{
    if (!typing()) {
        QDateEdit::inputMethodEvent(event);
        return;
    }
    if (!event->commitString().isEmpty())
        typeText(event->commitString());
    event->accept();
}

void DatePicker::wheelEvent(QWheelEvent *event)
{
    if (wheelfocus::passedOn(*this, event))
        return;
    DateTyping *fields = typing();
    if (!fields) {
        QDateEdit::wheelEvent(event);
        return;
    }
    // The field under the pointer steps.
    m_wheelRest += event->angleDelta().y();
    const int steps = m_wheelRest / 120;
    m_wheelRest -= steps * 120;
    QLineEdit *edit = lineEdit();
    fields->moveTo(fields->fieldAt(edit->cursorPositionAt(edit->mapFrom(this, event->position().toPoint()))));
    if (steps != 0)
        fields->step(steps);
    showTyping();
    event->accept();
}

// Double clicks come here too. With the calendar on, the spin box's own handling would read the
// combo box's frame and field as its step buttons and step, repeating while the button is held: only
// the arrow acts, and a press elsewhere has done all it does by giving the box the focus.
void DatePicker::mousePressEvent(QMouseEvent *event)
{
    if (calendarPopup() && comboPartAt(this, event->position().toPoint()) != QStyle::SC_ComboBoxArrow) {
        event->accept();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

void DatePicker::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);
    DateTyping *fields = typing();
    if (!fields)
        return;
    // A popup (the calendar, the menu) closing gives the focus back within the same visit.
    if (event->reason() != Qt::PopupFocusReason) {
        fields->enter(date());
        // What each press comes down on, told before any widget has it.
        PressWatch::instance();
        if (!m_watchingClicks)
            qApp->installEventFilter(this);
        m_watchingClicks = true;
    }
    showTyping();
}

void DatePicker::focusOutEvent(QFocusEvent *event)
{
    // The calendar just showed: it stays under the box wherever the box goes while it shows.
    if (event->reason() == Qt::PopupFocusReason) {
        QWidget *popup = QApplication::activePopupWidget();
        if (popup && isCalendarOf(this, popup))
            m_calendarFollow->follow(popup);
    } else {
        qApp->removeEventFilter(this);
        m_watchingClicks = false;
        finishTyping();
    }
    QDateEdit::focusOutEvent(event);
}

void DatePicker::contextMenuEvent(QContextMenuEvent *event)
{
    if (!typing()) {
        QDateEdit::contextMenuEvent(event);
        return;
    }
    // The box's own menu: the edit's would change the text behind the typing. Its own words, one key
    // each; stepping names what it steps.
    DateTyping *fields = typing();
    QMenu menu(this);
    const QString selected = lineEdit()->selectedText();
    QAction *copy = menu.addAction(QStringLiteral("复制(&C)") + shortcutText(QKeySequence::Copy));
    copy->setEnabled(!selected.isEmpty());
    connect(copy, &QAction::triggered, this, [selected] { QGuiApplication::clipboard()->setText(selected); });
    QAction *pasted = menu.addAction(QStringLiteral("粘贴(&P)") + shortcutText(QKeySequence::Paste));
    pasted->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    connect(pasted, &QAction::triggered, this, [this] { paste(); });
    menu.addSeparator();
    QAction *all = menu.addAction(QStringLiteral("全选(&A)") + shortcutText(QKeySequence::SelectAll));
    connect(all, &QAction::triggered, this, [this] {
        if (DateTyping *now = typing()) {
            now->moveTo(0);
            showTyping();
        }
    });
    menu.addSeparator();
    const QChar unit = fields->letter(fields->current());
    const QString later = unit == QLatin1Char('y') ? QStringLiteral("下一年(&U)")
        : unit == QLatin1Char('M')                 ? QStringLiteral("下一月(&U)")
                                                   : QStringLiteral("后一天(&U)");
    const QString earlier = unit == QLatin1Char('y') ? QStringLiteral("上一年(&D)")
        : unit == QLatin1Char('M')                   ? QStringLiteral("上一月(&D)")
                                                     : QStringLiteral("前一天(&D)");
    QAction *up = menu.addAction(later);
    up->setEnabled(stepEnabled() & StepUpEnabled);
    connect(up, &QAction::triggered, this, [this] { stepBy(1); });
    QAction *down = menu.addAction(earlier);
    down->setEnabled(stepEnabled() & StepDownEnabled);
    connect(down, &QAction::triggered, this, [this] { stepBy(-1); });
    menu.exec(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                          : mapToGlobal(QPoint(width() / 2, height() / 2)));
    event->accept();
}

// The edit judges its text as it changes and would mend half-typed text ("2024-02-3") by its own
// reading: the typing's text stands as shown, and only the value's own text is a date.
QValidator::State DatePicker::validate(QString &input, int &pos) const
{
    if (!typingInUse())
        return QDateEdit::validate(input, pos);
    return input == textFromDateTime(dateTime()) ? QValidator::Acceptable : QValidator::Intermediate;
}

void DatePicker::fixup(QString &input) const
{
    if (!typingInUse())
        QDateEdit::fixup(input);
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Disabling the box or a parent takes the focus from the calendar, and its next opening would
    // leave the keys with the drop-down itself: the calendar takes them on every opening, as on the
    // first.
    if (type == QEvent::Show && isCalendarOf(this, watched)) {
        auto *popup = static_cast<QWidget *>(watched);
        if (!popup->focusWidget())
            popup->findChild<QCalendarWidget *>()->setFocus(Qt::PopupFocusReason);
    }
    // Typing while the calendar shows is typing into the box: the calendar closes, the box takes the key.
    if (type == QEvent::KeyPress && isCalendarDaysOf(this, watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (typedIntoBox(key)) {
            static_cast<QWidget *>(watched)->window()->close();
            QKeyEvent typed(
                QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(this, &typed);
            return true;
        }
    }
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
        || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
    if (watched == lineEdit() && mouse && typing()) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease && press->button() == Qt::LeftButton) {
            DateTyping *fields = typing();
            fields->moveTo(fields->fieldAt(lineEdit()->cursorPositionAt(press->position().toPoint())));
            showTyping();
        }
        // The edit's own cursor placing, drag selection and middle-button paste are not used.
        return type != QEvent::MouseMove || press->buttons() != Qt::NoButton;
    }
    // A click elsewhere ends the typing before what was clicked acts, even where it takes no focus. One
    // that acts on nothing (a scroll bar, the ground) leaves the box the focus and the typing as it stands.
    if (m_watchingClicks && type == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const auto *widget = static_cast<QWidget *>(watched);
        if (widget != this && !isAncestorOf(widget) && widget->window()->windowType() != Qt::Popup
            && !(hasFocus() && PressWatch::actsOnNothing(PressWatch::instance()->pressed())))
            finishTyping();
    }
    return QDateEdit::eventFilter(watched, event);
}

} // namespace plat
