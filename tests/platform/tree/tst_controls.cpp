/*
 * Drives the plat controls as a user and a form's code would, and checks what each reports: list
 * and drop-down boxes, check and option buttons, the Enter-as-Tab, select-on-focus and numeric key
 * filters, control arrays, twips placement, the date picker with its calendar and menu, and status
 * panels. Input is sent as synthetic key, mouse and wheel events, often through the top-level
 * QWindow so that focus and popups route it. The helpers above the test class encode keys, answer
 * menus, hold presses and record painted text. Results come from vbClick and other signals,
 * plat::Beep::count(), a MsgBoxRecorder and the PlatformError numbers that errorNumberOf returns.
 */
#include "platform/core/Clock.h"
#include "platform/core/PlatformError.h"
#include "platform/core/Twips.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/Beep.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericKeyFilter.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/OptionGroup.h"
#include "platform/ui/ScrollingPanel.h"
#include "platform/ui/SelectTextOnFocus.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TwipsPlacer.h"

#include "DateBoxInput.h"
#include "ModalWait.h"
#include "ToolTipAt.h"
#include "Wait.h"
#include "WindowClick.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPaintEngine>
#include <QScreen>
#include <QGroupBox>
#include <QLabel>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleHints>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <utility>
#include <memory>

namespace {

// Opens a box's own menu by the mouse and closes it: the texts of its entries, separators left out,
// each up to its shortcut. The enabled entry whose text is one of pick is triggered, and picked says
// so. Nothing when the menu did not come within a bounded wait.
QStringList answerMenu(QWidget *box, const QStringList &pick = {}, bool *picked = nullptr)
{
    // Filled while the menu shows. ModalWait hands the menu to the lambda when it appears, and
    // answered() below says whether it did.
    QStringList entries;
    ModalWait<QMenu> wait([&entries, &pick, picked](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            // An action's text may carry its shortcut after a tab; only the part before the tab is
            // kept and compared.
            entries << a->text().section(QLatin1Char('\t'), 0, 0);
            // Matched against the entry just appended. A disabled entry is listed but never
            // triggered, and then picked stays as the caller set it.
            if (pick.contains(entries.last()) && a->isEnabled()) {
                if (picked)
                    *picked = true;
                a->trigger();
            }
        }
        // Closed once every entry is listed, whether or not one was triggered, so the menu's run
        // ends.
        menu->close();
    });
    // A Mouse-reason context-menu event at 5,5 of the box, with the matching global point, sent
    // straight to the box. The wait is armed before this call, since the menu may run inside it.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &menuEvent);
    return wait.answered() ? entries : QStringList();
}

// Pastes the clipboard with the paste entry of a box's menu (a date box's own or an edit's) as a hand
// does: the menu opened by the right button over the box's text, through the window, and the entry
// clicked in it. False when the menu did not come or offered no paste.
bool pasteByMenu(QWidget *box)
{
    bool pasted = false;
    // Recognises paste in either menu: the Chinese entry of the date box's own menu, or the
    // translated &Paste of a QLineEdit's standard menu.
    ModalWait<QMenu> wait([&pasted](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            const QString entry = a->text().section(QLatin1Char('\t'), 0, 0);
            if ((entry == QStringLiteral("粘贴(&P)") || entry == QLineEdit::tr("&Paste")) && a->isEnabled()) {
                pasted = true;
                // Clicked at the entry's centre through hand::Click rather than by trigger(), so
                // the menu handles a real click. The lambda returns without close(), because that
                // click ends the menu.
                hand::Click(menu, menu->actionGeometry(a).center()).click();
                return;
            }
        }
        menu->close();
    });
    // A box with an inner QLineEdit, such as the date picker, is right-clicked on that edit, where
    // its text is; a plain edit is clicked on itself.
    QWidget *text = box->findChild<QLineEdit *>();
    if (!text)
        text = box;
    hand::Click(text, text->rect().center()).rightClick();
    // True only when the menu came and held an enabled paste entry that was clicked.
    return wait.answered() && pasted;
}

// Types a text key by key, as a keyboard would deliver it. Text between « and » is pasted with Ctrl+V,
// text between ‹ and › with the paste of the box's own menu; "\x01" is Ctrl+A.
void type(QWidget *box, const QString &text)
{
    // Each glyph stands for the key at the same position in arrowKeys, so both lists must keep the
    // same length and order; ⌦ is Delete.
    const QString arrows = QStringLiteral("↑↓⇞⇟←→⌦");
    const Qt::Key arrowKeys[] = { Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Left,
        Qt::Key_Right, Qt::Key_Delete };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QChar(u'«')) {
            // The text between the marks goes to the clipboard and is pasted with Ctrl+V; for
            // «2020» the clipboard gets 2020. i is set to the closing mark, and the loop's ++i
            // steps past it.
            const qsizetype end = text.indexOf(QChar(u'»'), i);
            QGuiApplication::clipboard()->setText(text.mid(i + 1, end - i - 1));
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            i = end;
            continue;
        }
        if (ch == QChar(u'‹')) {
            // As for «…», but pasted through the box's own menu. A failed QVERIFY here fails the
            // test and returns from type() at once.
            const qsizetype end = text.indexOf(QChar(u'›'), i);
            QGuiApplication::clipboard()->setText(text.mid(i + 1, end - i - 1));
            QVERIFY(pasteByMenu(box));
            i = end;
            continue;
        }
        if (arrows.contains(ch)) {
            // Each arrow glyph is one key click on the box.
            QTest::keyClick(box, arrowKeys[arrows.indexOf(ch)]);
            continue;
        }
        // ⇡ and ⇣: one notch of the mouse wheel, away from or towards the user, over the field of the
        // date box named by the next letter (y, M or d), inside its second digit.
        if (ch == QChar(u'⇡') || ch == QChar(u'⇣')) {
            auto *edit = box->findChild<QLineEdit *>();
            // ++i consumes the letter after the wheel glyph, and its first place in the display
            // format gives the field. In yyyy-MM-dd, M is at 5, so the point is taken before
            // character 6, inside the month's second digit.
            const int field = int(qobject_cast<QDateTimeEdit *>(box)->displayFormat().indexOf(text.at(++i)));
            // Sent to the box, where the edit passes a real wheel on to (a sent one goes no further).
            const QPoint at = edit->mapTo(box, pointBefore(edit, field + 1));
            // 120 is one notch of a standard wheel in QWheelEvent's eighths of a degree; positive
            // y turns away from the user.
            const QPoint notch(0, ch == QChar(u'⇡') ? 120 : -120);
            // No pixel delta, no scroll phase and not inverted: a plain mouse-wheel notch at that
            // point, with the matching global position.
            QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), notch, Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &wheel);
            continue;
        }
        if (ch == QChar(u'\x01')) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            continue;
        }
        // Qt's key codes for letters are the upper-case code points, and digits and most
        // punctuation keep their own code points. The character itself therefore gives the key,
        // while the event's text carries it as typed, lower case included.
        int key = ch.isLetter() ? ch.toUpper().unicode() : ch.unicode();
        // Backspace and Enter have key codes of their own rather than their control characters.
        if (ch == QLatin1Char('\b'))
            key = Qt::Key_Backspace;
        else if (ch == QLatin1Char('\r'))
            key = Qt::Key_Return;
        // Press and release go separately, each with the character as text, as a keyboard delivers
        // them.
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key(key), QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key(key), QString(ch), Qt::NoModifier);
    }
}

// How a date box was reached before typing (see dateBoxTakesTypedText); a number ≥ 0 is a click at
// that place of its text.
constexpr int ByCtrlA = -1;
constexpr int ByTab = -2;
constexpr int ByBacktab = -3;
constexpr int ByNothing = -4;

// Where a date box is clicked (see dateBoxClickActsOnWhatItPoints); a number ≥ 0 is a place of its text.
constexpr int LeftEdge = -1;
constexpr int TopEdge = -2;
constexpr int BottomEdge = -3;
constexpr int Arrow = -4;

// How an open calendar is left (see dateBoxCalendarIsForPicking).
enum class CalendarEnd
{
    Esc,
    Tab,
    Enter,
    ClickDay,
    ClickOutside,
    Typing
};

// How a date box stands in a scrolling panel: whole, or half of it under the view's foot or above its top.
enum class Cut { None, Below, Above };

// The popup double-clicked on (see theSecondPressOfADoubleClickOnAPopupActsOnNothing) and what lies under it.
enum class Popup { Day, Month, DropDown, EditableDropDown };
enum class Under { List, Tree, Button };

// The cell of an open calendar that shows its highlighted day's number, as the only one.
QModelIndex highlightedDayCell(QCalendarWidget *calendar)
{
    // The day grid is the calendar's item view. Every cell whose text equals the selected day's
    // number is collected.
    auto *days = calendar->findChild<QAbstractItemView *>();
    const QString number = QString::number(calendar->selectedDate().day());
    QModelIndexList cells;
    for (int row = 0; row < days->model()->rowCount(); ++row) {
        for (int column = 0; column < days->model()->columnCount(); ++column) {
            const QModelIndex cell = days->model()->index(row, column);
            if (cell.data().toString() == number)
                cells << cell;
        }
    }
    // Invalid unless exactly one cell matches: any second cell with the same text, such as a day
    // of the adjacent month shown in the grid, makes the cell ambiguous.
    return cells.size() == 1 ? cells.first() : QModelIndex();
}

// The point of a date box (its own coordinates) that a click at `spot` goes to: the frame's pixels
// beside the middle of the text, the arrow's middle or a place of the text.
QPoint spotOf(plat::DatePicker *box, int spot)
{
    auto *edit = box->findChild<QLineEdit *>();
    const QRect text = edit->geometry();
    switch (spot) {
    case LeftEdge:
        // LeftEdge is x 0, the frame's first column, level with the middle of the text.
        return QPoint(0, text.center().y());
    case TopEdge:
        return QPoint(text.center().x(), 0);
    case BottomEdge:
        // height() - 1 is the last row of pixels inside the box.
        return QPoint(text.center().x(), box->height() - 1);
    case Arrow:
        // The centre of the rectangle that calendarArrow gives for this box.
        return calendarArrow(box).center();
    default:
        // A place of the text: the point before that character in the inner edit, mapped into the
        // box's coordinates.
        return edit->mapTo(box, pointBefore(edit, spot));
    }
}

// Keeps a pressed button down past the point where a spin box's auto-repeat has stepped again: past
// the style's wait before the first repeat and one interval, then two intervals more. Timers fire in
// the order they fall due, so each wait ends after the box's own timer it outlasts has fired.
bool holdPastAutoRepeat(QWidget *box)
{
    // The wait before a spin box's first auto-repeat and the interval between repeats, in
    // milliseconds, as this box's style reports them.
    const int delay = box->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, box);
    const int rate = box->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, box);
    QTimer first;
    QTimer second;
    for (QTimer *t : { &first, &second }) {
        t->setSingleShot(true);
        // Precise single-shot timers, so each fires once and is not coarsened.
        t->setTimerType(Qt::PreciseTimer);
    }
    bool past = false;
    // The first timer starts the second when it fires. With a threshold of 500 and a rate of 100,
    // the second fires 600 + 200 = 800 ms after the start.
    QObject::connect(&first, &QTimer::timeout, &second, [&second, rate] { second.start(2 * rate); });
    QObject::connect(&second, &QTimer::timeout, &second, [&past] { past = true; });
    first.start(delay + rate);
    // True once the second timer has fired, false if waitfor::until gives up first. No release is
    // sent here, so the caller's press stays down throughout.
    return waitfor::until([&past] { return past; });
}

// A window for controls drawn in one of the desktop styles Qt offers: some open a drop-down only as
// wide as its box.
struct StyledWindow
{
    // The style comes from QStyleFactory by name and is owned by desktop; the window is sized so
    // the controls placed in it show.
    explicit StyledWindow(const QString &style)
        : desktop(QStyleFactory::create(style))
    {
        window.resize(300, 200);
    }
    // Creates a control of the given type as a child of the window, gives that control alone the
    // style, and places it in the window's pixels; the window owns it.
    template <class Control>
    Control *add(const QRect &place)
    {
        auto *control = new Control(&window);
        control->setStyle(desktop.get());
        control->setGeometry(place);
        return control;
    }
    // Declared before window, so it is destroyed after it: the controls using the style go first.
    std::unique_ptr<QStyle> desktop;
    QWidget window;
};

// A paint device that keeps the text painted on it, in the order it was painted.
class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(const QSize &size)
        : m_size(size)
    {
    }
    // QPainter asks the device for its engine. The engine is mutable so this const override can
    // hand it out.
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QString text() const { return m_engine.text; }

protected:
    // The size given at construction, the primary screen's logical dpi and a 32-bit depth, so text
    // is laid out as it would be on that screen.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return QGuiApplication::primaryScreen()->logicalDotsPerInchX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return QGuiApplication::primaryScreen()->logicalDotsPerInchY();
        case PdmWidthMM:
            // Millimetres at 96 pixels per inch: pixels × 25.4 / 96, written as × 254 / 960 in
            // integers; 960 pixels give 254 mm.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // A ratio of 1, expressed in the scaled form, is the scale constant itself.
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        // Any metric not listed falls back to QPaintDevice.
        return QPaintDevice::metric(metric);
    }

private:
    struct Engine : QPaintEngine
    {
        // Declares every feature, so QPainter emulates none of them on its side.
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        {
        }
        // Painting starts and ends without fail. Every drawing call other than text is accepted
        // and dropped.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawPath(const QPainterPath &) override { }
        // Each text item is appended in paint order with nothing between items, so a checked text
        // must be painted as one item or in sequence.
        void drawTextItem(const QPointF &, const QTextItem &item) override { text += item.text(); }
        Type type() const override { return QPaintEngine::User; }
        QString text;
    };
    QSize m_size;
    mutable Engine m_engine;
};

// Runs f and returns the number of the PlatformError it throws, or 0 when it returns normally. Any
// other exception passes through to the test.
int errorNumberOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const plat::PlatformError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

// Each private slot is a test that QTEST_MAIN runs in declaration order. A slot ending in _data
// supplies the rows for the slot of the same name.
class ControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listSelectionLoopRaisesOneClickPerChange();
    void listIndexOfSingleAndMultipleChoice();
    void listScrollsToItsWidestEntry_data();
    void listScrollsToItsWidestEntry();
    void typingInAListOfSeveralChoicesChoosesNothing_data();
    void typingInAListOfSeveralChoicesChoosesNothing();
    void listChoiceChangesOnlyByALeftClickOnAnItem_data();
    void listChoiceChangesOnlyByALeftClickOnAnItem();
    void cutListEntriesShowWholeAsTheirToolTips_data();
    void cutListEntriesShowWholeAsTheirToolTips();
    void comboOpensAsWideAsItsWidestEntry_data();
    void comboOpensAsWideAsItsWidestEntry();
    void comboStartsWithoutChoiceAndClicksOnCodeChange();
    void editableComboTypedTextHasNoIndex();
    void wheelStepsOnlyTheControlWithTheFocus_data();
    void wheelStepsOnlyTheControlWithTheFocus();
    void checkBoxClicksOnCodeChanges();
    void optionGroupChoosesOneOrNone();
    void optionGroupSpansArraysAndContainers();
    void enterMovesAlongExplicitTabOrder_data();
    void enterMovesAlongExplicitTabOrder();
    void selectsWholeTextOnFocus();
    void numericKeyFilter_data();
    void numericKeyFilter();
    void numericBoxKeepsEditingShortcuts();
    void numericBoxPaste_data();
    void numericBoxPaste();
    void loadedElementCopiesLookAndStartsHidden();
    void controlArrayIndexesAndErrors();
    void twipsPlacerKeepsSizeOnNegativeValue();
    void monthPickerHoldsFirstDay();
    void dateBoxTakesTypedText_data();
    void dateBoxTakesTypedText();
    void dateBoxMenuInPlainWords_data();
    void dateBoxMenuInPlainWords();
    void dateBoxSettlesBeforeAClickActs_data();
    void dateBoxSettlesBeforeAClickActs();
    void dateBoxClickActsOnWhatItPoints_data();
    void dateBoxClickActsOnWhatItPoints();
    void dateBoxCalendarTakesKeysAfterDisabling_data();
    void dateBoxCalendarTakesKeysAfterDisabling();
    void dateBoxCalendarIsForPicking_data();
    void dateBoxCalendarIsForPicking();
    void dateBoxCalendarTakesNoDateOfItsOwn_data();
    void dateBoxCalendarTakesNoDateOfItsOwn();
    void theSecondPressOfADoubleClickOnAPopupActsOnNothing_data();
    void theSecondPressOfADoubleClickOnAPopupActsOnNothing();
    void statusPanelsByNumber();
};

// At 96 dpi one pixel is 1440 / 96 = 15 twips; the twips figures in these tests follow from it.
void ControlsTest::initTestCase() { plat::Twips::setDpi(96); }

void ControlsTest::listSelectionLoopRaisesOneClickPerChange()
{
    plat::ListBox list;
    list.setMultiSelect(true);
    QStringList seen;
    // Records the whole selection as one 0 or 1 per item each time vbClick fires, so the order of
    // notifications and the state each one saw can be compared.
    connect(&list, &plat::ListBox::vbClick, &list, [&] {
        QString chosen;
        for (int i = 0; i < list.listCount(); ++i)
            chosen += list.selected(i) ? "1" : "0";
        seen.append(chosen);
    });
    for (const char *office : { "01 一处", "02 二处", "03 三处", "04 四处" })
        list.addItem(QString::fromUtf8(office));
    // Adding items selects nothing and fires nothing.
    QVERIFY(seen.isEmpty());

    list.setSelected(1, true);
    QCOMPARE(seen, QStringList { "0100" });
    // Choosing every item changes three of them: one click each, each seeing the state so far.
    seen.clear();
    // Item 1 is already chosen, so only items 0, 2 and 3 change: three clicks, showing 1100, 1110
    // and 1111.
    for (int i = 0; i < list.listCount(); ++i)
        list.setSelected(i, true);
    QCOMPARE(seen, (QStringList { "1100", "1110", "1111" }));

    seen.clear();
    // Clearing the list removes a chosen item but fires no click.
    list.clear();
    QVERIFY(seen.isEmpty());
    // Selecting in an empty list throws error 381.
    QCOMPARE(errorNumberOf([&] { list.setSelected(0, true); }), 381);
}

void ControlsTest::listIndexOfSingleAndMultipleChoice()
{
    plat::ListBox single;
    int clicks = 0;
    connect(&single, &plat::ListBox::vbClick, &single, [&] { ++clicks; });
    single.addItem("主管 (主要)");
    single.addItem("会计 (兼职)");
    // 4711 is kept as the item's data and read back as qint64.
    single.setItemData(1, 4711);
    QCOMPARE(single.listIndex(), -1);
    // A change of index made in code fires one vbClick.
    single.setListIndex(1);
    QCOMPARE(clicks, 1);
    QCOMPARE(single.listIndex(), 1);
    QVERIFY(single.selected(1));
    QCOMPARE(single.itemData(1), qint64(4711));
    QCOMPARE(single.list(1), QStringLiteral("会计 (兼职)"));
    // An index past the end reads as an empty string rather than throwing.
    QCOMPARE(single.list(5), QString());
    // Removing the chosen item leaves no index and fires no click.
    single.removeItem(1);
    QCOMPARE(single.listIndex(), -1);
    QCOMPARE(clicks, 1);

    // Making the first item current in a multiple-choice list does not choose it.
    plat::ListBox multi;
    multi.setMultiSelect(true);
    multi.addItem("01 一处");
    multi.addItem("02 二处");
    // Connected after the items are added; the counter is shared and still holds 1 from the single
    // list.
    connect(&multi, &plat::ListBox::vbClick, &multi, [&] { ++clicks; });
    multi.setListIndex(0);
    QCOMPARE(multi.listIndex(), 0);
    QVERIFY(!multi.selected(0));
    QCOMPARE(clicks, 1);
    // Index 2 in a list of two items throws InvalidProperty.
    QCOMPARE(errorNumberOf([&] { multi.setListIndex(2); }), plat::err::InvalidProperty);
}

void ControlsTest::typingInAListOfSeveralChoicesChoosesNothing_data()
{
    QTest::addColumn<bool>("multi");
    // Typed through the window: letters, digits and " " as keys, "\x01" Ctrl+A, "↧" a drag from the second
    // item to the fourth.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<int>("clicks"); // vbClick raised
    // The first item chosen and current.
    QTest::newRow("several, a letter") << true << "s" << 2 << QList<int> { 0 } << 0;
    // Items: 21 …, 31 …, S01, S02, S03. A single s moves the frame to the first S item, index 2.
    // Typing s, 0, 2 in turn searches on to S02, index 3; the choice stays item 0 and nothing
    // fires.
    QTest::newRow("several, a code typed whole") << true << "s02" << 3 << QList<int> { 0 } << 0;
    // 3 finds 31 …, index 1.
    QTest::newRow("several, a digit") << true << "3" << 1 << QList<int> { 0 } << 0;
    // Space then chooses the item under the frame, adding index 2 with one click.
    QTest::newRow("several, a letter, then Space") << true << "s " << 2 << QList<int> { 0, 2 } << 1;
    // Ctrl+A chooses all five items with a single click and leaves the frame on item 0.
    QTest::newRow("several, Ctrl+A") << true << "\x01" << 0 << QList<int> { 0, 1, 2, 3, 4 } << 1;
    // The drag from item 1 to item 3 chooses 1, 2 and 3 beside the chosen 0, with one click per
    // change.
    QTest::newRow("several, a drag") << true << "↧" << 3 << QList<int> { 0, 1, 2, 3 } << 3;
    // In a single-choice list the letter both moves to item 2 and chooses it in place of item 0,
    // with one click.
    QTest::newRow("one, a letter") << false << "s" << 2 << QList<int> { 2 } << 1;
    QTest::newRow("one, a digit") << false << "3" << 1 << QList<int> { 1 } << 1;
}

void ControlsTest::typingInAListOfSeveralChoicesChoosesNothing()
{
    // In a list of several choices a typed letter or digit moves the focus frame to the item it begins,
    // as the arrows do, and chooses nothing; Space chooses it. A list of one choice chooses what it
    // finds.
    QFETCH(bool, multi);
    QFETCH(QString, keys);
    QFETCH(int, current);
    QFETCH(QList<int>, chosen);
    QFETCH(int, clicks);
    QWidget window;
    auto *list = new plat::ListBox(&window);
    list->setMultiSelect(multi);
    for (const char *office : { "21 商业中心", "31 东区商场", "S01 一号楼", "S02 二号楼", "S03 三号楼" })
        list->addItem(QString::fromUtf8(office));
    // Item 0 chosen and current: the starting state every row describes.
    list->setSelected(0, true);
    list->setListIndex(0);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(waitfor::active(&window));
    list->setFocus(Qt::TabFocusReason);
    // Keys go to the window, so the list must hold the focus before any is sent.
    QVERIFY(waitfor::until([&] { return list->hasFocus(); }));
    int raised = 0;
    // Connected after the setup, so the selection made there is not counted.
    connect(list, &plat::ListBox::vbClick, list, [&] { ++raised; });
    QWindow *top = window.windowHandle();
    for (const QChar key : keys) {
        if (key == QChar(u'\x01')) {
            // Sent to the QWindow, which routes the keys to the focused list as it would real
            // input.
            QTest::keyClick(top, Qt::Key_A, Qt::ControlModifier);
        } else if (key == QChar(u'↧')) {
            const QPoint from = list->visualItemRect(list->item(1)).center();
            const QPoint to = list->visualItemRect(list->item(3)).center();
            // Pressed on item 1's centre and let go on item 3's.
            hand::Click(list->viewport(), from).drag(to - from);
        } else {
            QTest::keyClick(top, key.toLatin1());
        }
    }
    QCOMPARE(multi ? list->listIndex() : list->currentRow(), current);
    QList<int> got;
    for (int i = 0; i < list->listCount(); ++i) {
        if (list->selected(i))
            got << i;
    }
    QCOMPARE(got, chosen);
    QCOMPARE(raised, clicks);
}

void ControlsTest::listChoiceChangesOnlyByALeftClickOnAnItem_data()
{
    QTest::addColumn<bool>("multi");
    // click, double-click, right-click, right-double-click, middle-click, ctrl-click, ctrl-space, drag
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("at"); // the item pressed; -1: the empty ground below the items
    QTest::addColumn<int>("to"); // where a drag lets go, likewise
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<int>("current"); // the focus frame's item
    QTest::addColumn<int>("clicks"); // vbClick raised
    QTest::addColumn<int>("doubleClicks"); // itemDoubleClicked raised
    // The second item clicked first.
    auto row = [](const char *name, bool multi, const char *gesture, int at, int to, const QList<int> &chosen,
                   int current, int clicks, int doubleClicks = 0) {
        // Adds one row. doubleClicks defaults to 0, because only the double click on another item
        // raises one.
        QTest::newRow(name) << multi << QString(gesture) << at << to << chosen << current << clicks << doubleClicks;
    };
    row("one, a click on another item", false, "click", 3, 0, { 3 }, 3, 1);
    // A double click on item 3 chooses it with one vbClick and one itemDoubleClicked.
    row("one, a double click on another item", false, "double-click", 3, 0, { 3 }, 3, 1, 1);
    row("one, a click on the empty ground", false, "click", -1, 0, { 1 }, 1, 0);
    row("one, a double click on the empty ground", false, "double-click", -1, 0, { 1 }, 1, 0);
    row("one, a right click on another item", false, "right-click", 3, 0, { 1 }, 1, 0);
    row("one, a right click on the empty ground", false, "right-click", -1, 0, { 1 }, 1, 0);
    row("one, a right double click on another item", false, "right-double-click", 3, 0, { 1 }, 1, 0);
    row("one, a right double click on the chosen item", false, "right-double-click", 1, 0, { 1 }, 1, 0);
    row("one, a middle click on another item", false, "middle-click", 3, 0, { 1 }, 1, 0);
    row("one, Ctrl+click on the chosen item", false, "ctrl-click", 1, 0, { 1 }, 1, 0);
    row("one, Ctrl+Space", false, "ctrl-space", 1, 0, { 1 }, 1, 0);
    // A drag from item 4 that ends on empty ground still chooses item 4, where it began, with one
    // click.
    row("one, a drag from the last item onto the empty ground", false, "drag", 4, -1, { 4 }, 4, 1);
    // In a multi-choice list a click on item 3 adds it to item 1 and moves the frame there.
    row("several, a click on another item", true, "click", 3, 0, { 1, 3 }, 3, 1);
    row("several, a click on the empty ground", true, "click", -1, 0, { 1 }, 1, 0);
    row("several, a right click on another item", true, "right-click", 3, 0, { 1 }, 1, 0);
    row("several, a right double click on another item", true, "right-double-click", 3, 0, { 1 }, 1, 0);
}

void ControlsTest::listChoiceChangesOnlyByALeftClickOnAnItem()
{
    // The choice changes by a left click on an item (or the keys); the empty ground and the other buttons
    // leave it, the focus frame with it, and tell nothing; a single choice never goes empty.
    QFETCH(bool, multi);
    QFETCH(QString, gesture);
    QFETCH(int, at);
    QFETCH(int, to);
    QFETCH(QList<int>, chosen);
    QFETCH(int, current);
    QFETCH(int, clicks);
    QFETCH(int, doubleClicks);
    QWidget window;
    auto *list = new plat::ListBox(&window);
    list->setMultiSelect(multi);
    for (const char *post : { "01 经理", "02 会计", "03 出纳", "04 主管", "05 文员" })
        list->addItem(QString::fromUtf8(post));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    // Sized so the five items leave empty ground below them, which the check after place confirms.
    window.resize(220, 240);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(waitfor::active(&window));
    // Maps an item number to the centre of its visual rect. -1 gives a point halfway across and 8
    // px above the viewport's bottom.
    auto place = [list](int item) {
        if (item >= 0)
            return list->visualItemRect(list->item(item)).center();
        return QPoint(list->viewport()->width() / 2, list->viewport()->height() - 8);
    };
    QVERIFY(!list->indexAt(place(-1)).isValid());
    // Item 1 is chosen by a real click before the counters are connected; every row starts from
    // there.
    hand::Click(list->viewport(), place(1)).click();
    QVERIFY(list->selected(1));
    int raised = 0, doubled = 0;
    connect(list, &plat::ListBox::vbClick, list, [&] { ++raised; });
    connect(list, &QListWidget::itemDoubleClicked, list, [&] { ++doubled; });

    // The offset from place(at) to place(to) is the drag's movement. The other rows give to as 0.
    hand::Click(list->viewport(), place(at)).gesture(gesture, place(to) - place(at));

    QList<int> got;
    for (int i = 0; i < list->listCount(); ++i) {
        if (list->selected(i))
            got << i;
    }
    QCOMPARE(got, chosen);
    QCOMPARE(list->currentRow(), current);
    QCOMPARE(raised, clicks);
    QCOMPARE(doubled, doubleClicks);
}

void ControlsTest::listScrollsToItsWidestEntry_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("Fusion") << "Fusion";
    QTest::newRow("Windows") << "Windows";
}

void ControlsTest::listScrollsToItsWidestEntry()
{
    QFETCH(QString, style);
    StyledWindow w(style);
    // 100 × 120 px, much narrower than the long entry.
    auto *list = w.add<plat::ListBox>(QRect(0, 0, 100, 120));
    list->setMultiSelect(true);
    // Hidden while its items are added and shown only after the window is exposed, so it lays them
    // out for the place it shows in.
    list->hide();
    const QString wide = QStringLiteral("A 商业中心地下车库一层东区");
    list->addItem(QStringLiteral("G1 一号车库"));
    list->addItem(wide);
    // Its place a shade narrower than its text, as a desktop's font can measure it.
    QListWidgetItem *item = list->item(1);
    const QSize natural = list->sizeHintForIndex(list->model()->index(1, 0));
    // The hint is 2 px narrower than the text needs; the list must still scroll far enough to show
    // the text whole.
    item->setSizeHint(QSize(natural.width() - 2, natural.height()));
    w.window.show();
    QVERIFY(waitfor::exposed(&w.window));
    list->show();
    // Its items laid out for the place it shows in.
    QVERIFY(waitfor::idle());

    QScrollBar *bar = list->horizontalScrollBar();
    QVERIFY(bar->isVisible());
    // Scrolled to the far right, the entry's right edge must lie inside the viewport.
    bar->setValue(bar->maximum());
    QVERIFY(list->visualRect(list->model()->index(1, 0)).right() < list->viewport()->width());
    // Scrolled into view, the entry is painted whole, never shortened with "…".
    TextRecorder painted(list->viewport()->size());
    // Renders the viewport into the recorder, whose engine keeps only the text items.
    list->viewport()->render(&painted);
    QVERIFY2(painted.text().contains(wide), qPrintable(painted.text()));
    // 0x2026 is the horizontal ellipsis that elided text ends with.
    QVERIFY2(!painted.text().contains(QChar(0x2026)), qPrintable(painted.text()));
}

void ControlsTest::cutListEntriesShowWholeAsTheirToolTips_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("Fusion") << "Fusion";
    QTest::newRow("Windows") << "Windows";
}

void ControlsTest::cutListEntriesShowWholeAsTheirToolTips()
{
    // A garage list narrower than its longest entry, in the form font: that entry runs past the box's
    // edge and reads whole as its tool tip, the short one shows whole and has none. Scrolled sideways
    // to the end, the long entry still begins out of view, and so does the short one now: both have
    // their tips. Widened until every entry shows whole: none.
    QFETCH(QString, style);
    StyledWindow w(style);
    auto *list = w.add<plat::ListBox>(QRect(0, 0, 100, 120));
    // The form font at 9 points, so the long entry overruns 100 px. tip() reads an item's tool tip
    // through itemToolTip.
    list->setFont(plat::Fonts::font(QStringLiteral("宋体"), 9));
    list->setMultiSelect(true);
    const QString wide = QStringLiteral("A 商业中心地下车库A");
    const QString shortEntry = QStringLiteral("G1 一号车库");
    list->addItem(shortEntry);
    list->addItem(wide);
    w.window.show();
    QVERIFY(waitfor::exposed(&w.window));
    auto tip = [list](int row) { return itemToolTip(list, list->model()->index(row, 0)); };
    QCOMPARE(tip(1), wide);
    QCOMPARE(tip(0), QString());

    QScrollBar *bar = list->horizontalScrollBar();
    bar->setValue(bar->maximum());
    // The bar must really have moved, or the next checks would repeat the unscrolled case.
    QVERIFY(bar->value() > 0);
    QCOMPARE(tip(1), wide);
    QCOMPARE(tip(0), shortEntry);

    bar->setValue(0);
    // Widened to the window's width so both entries fit. The bar hides once the layout catches up,
    // hence the timed check.
    list->resize(w.window.width(), list->height());
    QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), waitfor::Bound);
    QCOMPARE(tip(1), QString());
    QCOMPARE(tip(0), QString());
}

void ControlsTest::wheelStepsOnlyTheControlWithTheFocus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("focused");
    // Two rows per kind: the wheel over it without the focus and with it.
    for (const char *kind : { "drop-down", "editable drop-down", "date box", "month box", "tab strip" }) {
        QTest::addRow("%s without the focus", kind) << QString::fromUtf8(kind) << false;
        QTest::addRow("%s with the focus", kind) << QString::fromUtf8(kind) << true;
    }
}

void ControlsTest::wheelStepsOnlyTheControlWithTheFocus()
{
    // A notch towards the user and one away, a real wheel's, over a control without the focus: nothing
    // changes and the focus stays where it was. Over the control with the focus each notch steps it.
    QFETCH(QString, kind);
    QFETCH(bool, focused);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // The edit before the control holds the focus in the rows where the control must not have it.
    auto *before = new QLineEdit(&window);
    layout->addWidget(before);
    QWidget *control = nullptr;
    // For the tab strip the wheel turns over its tab bar, not over the strip.
    QWidget *under = nullptr; // where the wheel turns
    std::function<QString()> state;
    if (kind.endsWith(QStringLiteral("drop-down"))) {
        auto *combo = new plat::ComboBox(&window);
        combo->setEditable(kind.startsWith(QStringLiteral("editable")));
        combo->addItems({ QStringLiteral("1004 刘洋"), QStringLiteral("1009 吴敏"), QStringLiteral("1012 王芳") });
        // The middle entry, so a step either way has somewhere to go.
        combo->setListIndex(1);
        control = under = combo;
        state = [combo] { return QString::number(combo->listIndex()) + QLatin1Char(' ') + combo->text(); };
    } else if (kind.endsWith(QStringLiteral("box"))) {
        auto *date = new plat::DatePicker(&window);
        if (kind.startsWith(QStringLiteral("month")))
            date->setCustomFormat(QStringLiteral("yyyyMM"));
        // Mid-June, so a step either way stays possible. A month box holds the first of the month.
        date->setValue(QDate(2024, 6, 15));
        control = under = date;
        state = [date] { return date->value().toString(Qt::ISODate); };
    } else {
        auto *tabs = new plat::TabStrip(&window);
        for (const char *page : { "  合同收款统计  ", "  合同付款统计  ", "  其他  " })
            tabs->addTab(new QWidget, QString::fromUtf8(page));
        // The middle tab, for the same reason.
        tabs->setCurrentIndex(1);
        control = tabs;
        under = tabs->tabBar();
        state = [tabs] { return QString::number(tabs->currentIndex()); };
    }
    layout->addWidget(control);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(waitfor::active(&window));
    QWidget *focus = focused ? control : before;
    focus->setFocus(Qt::TabFocusReason);
    QVERIFY(waitfor::until([&] { return focus->hasFocus(); }));
    const QString start = state();
    // One hand::Click aimed at the centre of the turned widget, used for both notches.
    const hand::Click over(under, under->rect().center());
    QString last = start;
    // -1 then 1: one notch and back. With the focus, each notch must change the state from the
    // previous reading; without it, the state must stay at start.
    for (const int notch : { -1, 1 }) {
        over.wheel(notch);
        QVERIFY(waitfor::idle());
        if (focused) {
            QVERIFY2(state() != last, qPrintable(last));
            last = state();
        } else {
            QCOMPARE(state(), start);
        }
        // The focus must stay where it was set in every row; the message names whatever holds it
        // instead.
        QVERIFY2(focus->hasFocus(),
            qPrintable(QApplication::focusWidget()
                    ? QString::fromLatin1(QApplication::focusWidget()->metaObject()->className())
                    : QStringLiteral("nothing has the focus")));
    }
    // Down and up again: back where it started.
    QCOMPARE(state(), start);
}

void ControlsTest::comboOpensAsWideAsItsWidestEntry_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("widest");
    const QString book = QStringLiteral("FP0104A 服务业统一发票");
    // Twelve copies of the entry, wider than a screen, so the popup's width must stop at the
    // screen's.
    const QString endless = QStringLiteral("FP0104A 服务业统一发票").repeated(12);
    for (const char *style : { "Fusion", "Windows" }) {
        QTest::addRow("%s, invoice book", style) << style << book;
        QTest::addRow("%s, wider than the screen", style) << style << endless;
    }
}

void ControlsTest::comboOpensAsWideAsItsWidestEntry()
{
    QFETCH(QString, style);
    QFETCH(QString, widest);
    StyledWindow w(style);
    auto *combo = w.add<plat::ComboBox>(QRect(10, 10, 100, 21));
    combo->addItem(QStringLiteral("FP0302A 收据"));
    combo->addItem(widest);
    w.window.show();
    QVERIFY(waitfor::exposed(&w.window));

    // The popup is the window that holds the combo's view.
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    QWidget *popup = list->window();
    QTRY_VERIFY(popup->isVisible());
    const QRect screenArea = combo->screen()->availableGeometry();
    const int textWidth = list->fontMetrics().horizontalAdvance(widest);
    // Everything the popup adds around its viewport: the frame and any scroll bar.
    const int frame = popup->width() - list->viewport()->width();
    // The viewport must fit the whole text, or as much as the screen allows after the frame. With
    // text 3000 px, an available width of 1920 and a frame of 4, that is at least 1916.
    QVERIFY2(list->viewport()->width() >= std::min(textWidth, screenArea.width() - frame),
        qPrintable(QStringLiteral("%1 < %2").arg(list->viewport()->width()).arg(textWidth)));
    // The popup must lie inside the screen's available area.
    QVERIFY2(screenArea.contains(popup->geometry()),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(popup->x()).arg(popup->y()).arg(popup->width()).arg(popup->height())));
    combo->hidePopup();
}

void ControlsTest::comboStartsWithoutChoiceAndClicksOnCodeChange()
{
    plat::ComboBox combo;
    QStringList seen;
    // Records the text each vbClick sees.
    connect(&combo, &plat::ComboBox::vbClick, &combo, [&] { seen.append(combo.text()); });
    combo.addItem("全部");
    combo.addItem("01 管理费");
    // Adding items chooses none, unlike a plain QComboBox, which takes its first item.
    QCOMPARE(combo.listIndex(), -1);
    QCOMPARE(combo.text(), QString());
    QVERIFY(seen.isEmpty());

    combo.setListIndex(0);
    QCOMPARE(seen, QStringList { "全部" });
    // Setting the same index again fires nothing.
    combo.setListIndex(0);
    QCOMPARE(seen.size(), 1);
    combo.setItemData(1, 3);
    QCOMPARE(combo.itemData(1), qint64(3));
    QCOMPARE(combo.list(1), QStringLiteral("01 管理费"));

    // The user's choice from the keyboard.
    combo.show();
    // Down from index 0 is the user's choice of index 1 and fires a second click.
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(seen, (QStringList { "全部", "01 管理费" }));

    // Clearing leaves no index and fires nothing; index 0 of the empty box is then refused.
    combo.clear();
    QCOMPARE(combo.listIndex(), -1);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(errorNumberOf([&] { combo.setListIndex(0); }), plat::err::InvalidProperty);
}

void ControlsTest::editableComboTypedTextHasNoIndex()
{
    plat::ComboBox combo;
    combo.setEditable(true);
    combo.addItems({ "20", "50" });
    QCOMPARE(combo.listIndex(), -1);
    combo.setListIndex(1);
    QCOMPARE(combo.text(), QStringLiteral("50"));
    // Text that matches no item leaves no index and is not added to the list.
    combo.setEditText("35");
    QCOMPARE(combo.listIndex(), -1);
    QCOMPARE(combo.text(), QStringLiteral("35"));
    QCOMPARE(combo.count(), 2);
}

void ControlsTest::checkBoxClicksOnCodeChanges()
{
    plat::CheckBox box("全选");
    QList<int> seen;
    // Records the value each vbClick sees.
    connect(&box, &plat::CheckBox::vbClick, &box, [&] { seen.append(box.value()); });
    box.setValue(1);
    // The same value again fires nothing; each real change fires once.
    box.setValue(1);
    box.setValue(0);
    QCOMPARE(seen, (QList<int> { 1, 0 }));
    box.show();
    // A real click turns 0 into 1 and fires as well.
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(seen, (QList<int> { 1, 0, 1 }));
    // A value of 2 is refused with InvalidProperty.
    QCOMPARE(errorNumberOf([&] { box.setValue(2); }), plat::err::InvalidProperty);
}

void ControlsTest::optionGroupChoosesOneOrNone()
{
    QWidget window;
    plat::OptionGroup group(&window);
    std::vector<plat::OptionButton *> option1;
    QStringList seen;
    // Four buttons in one group. Each handler records its own number and the group's chosen index
    // at the moment it fires.
    for (int i = 0; i < 4; ++i) {
        auto *b = new plat::OptionButton(QStringLiteral("方式%1").arg(i), &window);
        group.add(b);
        option1.push_back(b);
        // The handler sees the group after the change: only its own button chosen.
        connect(b, &plat::OptionButton::vbClick, &window,
            [&seen, &group, i] { seen.append(QStringLiteral("%1:%2").arg(i).arg(group.chosenIndex())); });
    }
    option1[0]->setValue(true);
    // Choosing 2 unchooses 0. The handler of 2 sees index 2 chosen, and unchoosing 0 fires
    // nothing.
    option1[2]->setValue(true);
    QCOMPARE(seen, (QStringList { "0:0", "2:2" }));
    QVERIFY(!option1[0]->value());

    // Unchoosing in code leaves the group without a choice and raises nothing.
    option1[2]->setValue(false);
    QCOMPARE(group.chosenIndex(), -1);
    QVERIFY(group.chosen() == nullptr);
    QCOMPARE(seen.size(), 2);

    window.show();
    // Two real clicks on button 3: the first chooses it and fires, the second finds it chosen and
    // fires nothing.
    QTest::mouseClick(option1[3], Qt::LeftButton);
    QTest::mouseClick(option1[3], Qt::LeftButton);
    QCOMPARE(seen, (QStringList { "0:0", "2:2", "3:3" }));
    QVERIFY(option1[3]->value());
}

void ControlsTest::optionGroupSpansArraysAndContainers()
{
    QWidget window;
    auto *frameA = new QGroupBox(&window);
    auto *frameB = new QGroupBox(&window);
    plat::OptionGroup group(&window);
    // The group's members sit in two different group boxes; other shares frameB but is never
    // added.
    auto *option3 = new plat::OptionButton("全部履行中合同", frameA);
    auto *option1 = new plat::OptionButton("已终止履行合同", frameB);
    auto *option4 = new plat::OptionButton("签约中", frameB);
    auto *other = new plat::OptionButton("按生效日期", frameB);
    group.add(option3);
    group.add(option1);
    group.add(option4);
    option3->setValue(true);
    // other is outside the group, so choosing it leaves option3, and choosing option1 afterwards
    // leaves other.
    other->setValue(true);
    option1->setValue(true);
    // option1 took the group's choice from option3 while other kept its own; three buttons were
    // added.
    QVERIFY(!option3->value());
    QVERIFY(other->value());
    QCOMPARE(group.chosen(), option1);
    QCOMPARE(group.buttons().size(), 3);
}

void ControlsTest::enterMovesAlongExplicitTabOrder_data()
{
    QTest::addColumn<bool>("swallow");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("enterSeenByBox");

    // Login: user box, password box, OK; both boxes drop the Enter key.
    QTest::addRow("login user box") << true << "TxtUser"
                                    << "txtPassword" << 0;
    // From the password box Enter goes to OK. In both login rows Swallow keeps returnPressed from
    // firing.
    QTest::addRow("login password box") << true << "txtPassword"
                                        << "cmdOK" << 0;
    // Report windows: the period box passes Enter on to itself.
    QTest::addRow("period box") << false << "TxtUser"
                                << "txtPassword" << 1;
    // A disabled control is passed over.
    QTest::addRow("skips disabled") << false << "cmdCancel"
                                    << "TxtUser" << 1;
}

void ControlsTest::enterMovesAlongExplicitTabOrder()
{
    QFETCH(bool, swallow);
    QFETCH(QString, start);
    QFETCH(QString, next);
    QFETCH(int, enterSeenByBox);

    QWidget window;
    // Created in an order unlike the tab order, so only the explicit order can be followed.
    auto *ok = new QPushButton("确定", &window);
    ok->setObjectName("cmdOK");
    auto *password = new QLineEdit(&window);
    password->setObjectName("txtPassword");
    auto *user = new QLineEdit(&window);
    user->setObjectName("TxtUser");
    auto *cancel = new QLineEdit(&window);
    cancel->setObjectName("cmdCancel");
    auto *disabled = new QLineEdit(&window);
    disabled->setObjectName("disabled");
    disabled->setEnabled(false);
    // The explicit chain runs user, password, OK, cancel, disabled and back to user, a ring unlike
    // the creation order.
    QWidget::setTabOrder(user, password);
    QWidget::setTabOrder(password, ok);
    QWidget::setTabOrder(ok, cancel);
    QWidget::setTabOrder(cancel, disabled);
    QWidget::setTabOrder(disabled, user);

    const auto mode = swallow ? plat::EnterAsTab::EnterKey::Swallow : plat::EnterAsTab::EnterKey::PassOn;
    // Installed on the three edits only; OK is a push button without the filter.
    for (QLineEdit *box : { user, password, cancel })
        plat::EnterAsTab::install(box, mode);
    int entersSeen = 0;
    for (QLineEdit *box : { user, password, cancel })
        connect(box, &QLineEdit::returnPressed, &window, [&entersSeen] { ++entersSeen; });

    window.show();
    window.activateWindow();
    QVERIFY(waitfor::active(&window));
    auto *from = window.findChild<QLineEdit *>(start);
    from->setFocus();
    QCOMPARE(window.focusWidget(), from);
    // Return goes to the starting edit. The focus afterwards must be the row's next widget, and a
    // disabled one is passed over.
    QTest::keyClick(from, Qt::Key_Return);
    QCOMPARE(window.focusWidget()->objectName(), next);
    QCOMPARE(entersSeen, enterSeenByBox);
}

void ControlsTest::selectsWholeTextOnFocus()
{
    QWidget window;
    auto *first = new QLineEdit("2024", &window);
    auto *text1 = new QLineEdit("2023", &window);
    plat::SelectTextOnFocus::install(text1);
    window.show();
    window.activateWindow();
    QVERIFY(waitfor::active(&window));
    // The first edit holds the focus, so the click below is what brings the focus into text1.
    first->setFocus();
    // A click places the cursor; the selection comes after it.
    QTest::mouseClick(text1, Qt::LeftButton, {}, QPoint(3, text1->height() / 2));
    // Timed, because the selection is made after the click has placed the cursor.
    QTRY_COMPARE_WITH_TIMEOUT(text1->selectedText(), QStringLiteral("2023"), waitfor::Bound);
    // Typing replaces the selected text as a whole.
    QTest::keyClicks(text1, "2025");
    QCOMPARE(text1->text(), QStringLiteral("2025"));
}

void ControlsTest::numericKeyFilter_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("messages");

    QTest::addRow("digits and point") << ""
                                      << "120.50"
                                      << "120.50" << QStringList();
    // The filter lets a minus through anywhere, any number of times.
    QTest::addRow("minus twice is kept") << ""
                                         << "1--2"
                                         << "1--2" << QStringList();
    // A second decimal point is refused with its own message, and the text stays.
    QTest::addRow("second point") << "12.5"
                                  << "."
                                  << "12.5" << QStringList { "小数点已经存在" };
    // The letter is refused with a message; the 3 after it is still taken.
    QTest::addRow("letter") << "12"
                            << "a3"
                            << "123" << QStringList { "只能输入数字和小数点" };
    // A full-width digit is not an ASCII digit and is refused.
    QTest::addRow("full-width digit") << ""
                                      << "１"
                                      << "" << QStringList { "只能输入数字和小数点" };
    QTest::addRow("blank") << ""
                           << " "
                           << "" << QStringList { "只能输入数字和小数点" };
    // Backspace erases the 2 and Enter passes without a message, leaving 1.
    QTest::addRow("backspace and enter pass") << "12"
                                              << "\b\r"
                                              << "1" << QStringList();
}

void ControlsTest::numericKeyFilter()
{
    QFETCH(QString, initial);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(QStringList, messages);

    // Records message boxes instead of showing them, until the end of the test.
    plat::MsgBoxRecorder boxes;
    QLineEdit box(initial);
    plat::NumericKeyFilter::install(&box);
    // Moves the cursor to the end without selecting, so typed keys append.
    box.end(false);
    type(&box, typed);
    QCOMPARE(box.text(), result);
    QCOMPARE(boxes.texts(), messages);
    // Every message must come with style 0 and the same fixed title.
    for (const plat::MsgBoxCall &call : boxes.calls()) {
        QCOMPARE(call.style, 0);
        QCOMPARE(call.title, QStringLiteral("Orvandel"));
    }
}

void ControlsTest::numericBoxKeepsEditingShortcuts()
{
    plat::MsgBoxRecorder boxes;
    QLineEdit box(QStringLiteral("12.5"));
    plat::NumericKeyFilter::install(&box);
    // An empty clipboard first, so the Ctrl+C check reads only what this box copied.
    QGuiApplication::clipboard()->clear();

    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box.selectedText(), QStringLiteral("12.5"));
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12.5"));
    // Ctrl+X cuts the text that is still selected, and Ctrl+Z brings it back.
    QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(box.text(), QString());
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.text(), QStringLiteral("12.5"));
    QTest::keyClick(&box, Qt::Key_End);
    // Ctrl+V pastes the copied 12.5 at the end, which would give a second point. The paste is
    // refused whole with the digits-only message.
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(boxes.texts(), QStringList { "只能输入数字和小数点" }); // a second point
    QCOMPARE(box.text(), QStringLiteral("12.5"));
    boxes.clear();
    // Other control keys are still no amount.
    QTest::keyClick(&box, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(boxes.texts(), QStringList { "只能输入数字和小数点" });
    QCOMPARE(box.text(), QStringLiteral("12.5"));
}

void ControlsTest::numericBoxPaste_data()
{
    QTest::addColumn<QString>("route"); // key, menu or drop
    QTest::addColumn<QString>("initial");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("result");

    const QString routes[] = { QStringLiteral("key"), QStringLiteral("menu"), QStringLiteral("drop") };
    for (const QString &r : routes) {
        // The route as UTF-8 for addRow's %s.
        const QByteArray route = r.toUtf8();
        QTest::addRow("%s: digits", route.data()) << r << "12" << false << "34"
                                                  << "1234";
        // Over a full selection the pasted amount replaces it, minus sign and point included.
        QTest::addRow("%s: an amount over the selection", route.data()) << r << "12.5" << true << "-7.25"
                                                                        << "-7.25";
        QTest::addRow("%s: the first point", route.data()) << r << "12" << false << ".5"
                                                           << "12.5";
        QTest::addRow("%s: a second point", route.data()) << r << "12.5" << false << "3.4"
                                                          << "12.5";
        QTest::addRow("%s: two points", route.data()) << r << "" << false << "1.2.3"
                                                      << "";
        QTest::addRow("%s: a letter", route.data()) << r << "12" << false << "3a"
                                                    << "12";
        // A paste is refused whole when any character fails: the blank in 1 000 leaves the box
        // empty rather than taking 1000.
        QTest::addRow("%s: a blank inside", route.data()) << r << "" << false << "1 000"
                                                          << "";
        // A trailing line end refuses the paste in the same way.
        QTest::addRow("%s: a line end", route.data()) << r << "" << false << "12\n"
                                                      << "";
        QTest::addRow("%s: a thousands separator", route.data()) << r << "" << false << "1,000"
                                                                 << "";
        QTest::addRow("%s: full-width digits", route.data()) << r << "" << false << "１２"
                                                             << "";
    }
}

void ControlsTest::numericBoxPaste()
{
    QFETCH(QString, route);
    QFETCH(QString, initial);
    QFETCH(bool, selectAll);
    QFETCH(QString, pasted);
    QFETCH(QString, result);

    plat::MsgBoxRecorder boxes;
    QWidget window;
    window.resize(300, 60);
    auto *box = new QLineEdit(initial, &window);
    box->setGeometry(10, 10, 200, 24);
    plat::NumericKeyFilter::install(box);
    window.show();
    QVERIFY(waitfor::exposed(&window));
    if (selectAll)
        box->selectAll();
    else
        box->end(false);

    if (route == QLatin1String("drop")) {
        auto *data = new QMimeData;
        data->setText(pasted);
        // Dropped 2 px inside the box's right edge, past the end of its short text, at mid-height.
        QDropEvent drop(
            QPointF(box->width() - 2, box->height() / 2), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        if (selectAll) // dropped text goes where it is dropped; the selection stays
            result = initial;
        // A drag-enter with the same data goes first, as it does before a real drop.
        QDragEnterEvent enter(drop.position().toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QApplication::sendEvent(box, &drop);
        // Neither event owns the mime data, so it is deleted here after both are sent.
        delete data;
    } else {
        QGuiApplication::clipboard()->setText(pasted);
        if (route == QLatin1String("key")) {
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QVERIFY(pasteByMenu(box));
        }
    }
    // A message is expected exactly when the text stays as it was although something was pasted. A
    // drop over a selection appends -7.25 to 12.5, which would give a second point, so that text
    // also stays and expects the message.
    const QStringList messages
        = result == initial && pasted != QString() ? QStringList { "只能输入数字和小数点" } : QStringList();
    // Timed, because the message may come after the paste's event has returned.
    QTRY_COMPARE(boxes.texts(), messages);
    QCOMPARE(box->text(), result);
}

void ControlsTest::loadedElementCopiesLookAndStartsHidden()
{
    QWidget window;
    plat::ControlArray<QLabel> shape1("Shape1");
    auto *bar = new QLabel("87.50", &window);
    // Height 0 and a look of its own: palette, fill, alignment, bold font and cursor, each checked
    // on the copy.
    bar->setGeometry(40, 100, 46, 0);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, QColor(192, 234, 254));
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    bar->setPalette(pal);
    bar->setAutoFillBackground(true);
    bar->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    bar->setFont(QFont("Sans", 9, QFont::Bold));
    bar->setCursor(Qt::PointingHandCursor);
    shape1.setElement(0, bar);
    window.show();

    // load(3) makes element 3 as a copy of element 0, named Shape1(3), under element 0's parent.
    QLabel *third = shape1.load(3);
    QCOMPARE(third->objectName(), QStringLiteral("Shape1(3)"));
    QCOMPARE(window.findChild<QLabel *>("Shape1(3)"), third);
    // The copy starts hidden while element 0 stays visible.
    QVERIFY(third->isHidden());
    QCOMPARE(third->parentWidget(), &window);
    QCOMPARE(third->geometry(), QRect(40, 100, 46, 0));
    QCOMPARE(third->palette().color(QPalette::Window), QColor(192, 234, 254));
    QCOMPARE(third->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(third->autoFillBackground());
    QCOMPARE(third->alignment(), Qt::AlignHCenter | Qt::AlignBottom);
    QVERIFY(third->font().bold());
    QCOMPARE(third->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(third->text(), QStringLiteral("87.50"));
    QVERIFY(bar->isVisible());

    // A loaded option button starts unchosen, so it cannot disturb its group.
    plat::ControlArray<plat::OptionButton> option1("Option1");
    plat::OptionGroup group(&window);
    auto *first = new plat::OptionButton("按年", &window);
    group.add(first);
    option1.setElement(0, first);
    first->setValue(true);
    // The loaded copy takes the text but not the chosen state, so element 0 stays chosen in its
    // group.
    plat::OptionButton *second = option1.load(1);
    QVERIFY(!second->value());
    QCOMPARE(second->text(), QStringLiteral("按年"));
    QVERIFY(first->value());
}

void ControlsTest::controlArrayIndexesAndErrors()
{
    QWidget window;
    plat::ControlArray<QPushButton> command1("Command1");
    QList<int> clicked;
    command1.setElement(0, new QPushButton("打印", &window));
    command1.setElement(1, new QPushButton("输出", &window));
    // wire is given each element with its index. Element 0, set before this call, and element 2,
    // loaded after it, both report their own index when clicked.
    command1.wire([&window, &clicked](int index, QPushButton *b) {
        QObject::connect(b, &QPushButton::clicked, &window, [&clicked, index] { clicked.append(index); });
    });
    command1.load(2);
    command1[2]->click();
    command1[0]->click();
    QCOMPARE(clicked, (QList<int> { 2, 0 }));
    QCOMPARE(command1.ubound(), 2);
    QCOMPARE(command1.count(), 3);

    // Loading an index that exists throws 360; unloading element 1, which was set rather than
    // loaded, throws 362; reading index 7 throws 340.
    QCOMPARE(errorNumberOf([&] { command1.load(2); }), 360);
    QCOMPARE(errorNumberOf([&] { command1.unload(1); }), 362);
    QCOMPARE(errorNumberOf([&] { command1.at(7); }), 340);
    // Unloading removes the widget: no child of that name is left, and ubound falls to 1.
    command1.unload(2);
    QVERIFY(!command1.exists(2));
    QCOMPARE(command1.ubound(), 1);
    QVERIFY(window.findChild<QPushButton *>("Command1(2)") == nullptr);
    // The freed index can be loaded again, under the same name.
    QCOMPARE(command1.load(2)->objectName(), QStringLiteral("Command1(2)"));
}

void ControlsTest::twipsPlacerKeepsSizeOnNegativeValue()
{
    QWidget window;
    QWidget grid(&window);
    // At 15 twips per pixel: 120 → 8, 600 → 40, 697.5 → 46.5, rounded to 47, and 3000 → 200.
    QVERIFY(plat::TwipsPlacer::setGeometryTwips(&grid, 120, 600, 697.5, 3000));
    // The width reads back as set, 697.5, not as the 705 that 47 pixels would give.
    QCOMPARE(plat::TwipsPlacer::width(&grid), 697.5);
    QCOMPARE(grid.geometry(), QRect(8, 40, 47, 200));

    // The window made too small: the width is refused, the rest still applies.
    QVERIFY(!plat::TwipsPlacer::setGeometryTwips(&grid, -30, 300, -200, 1500));
    QCOMPARE(plat::TwipsPlacer::width(&grid), 697.5);
    // Width -200 is refused and the call returns false, yet left -30 (-2 px), top 300 (20 px) and
    // height 1500 (100 px) still take effect.
    QCOMPARE(plat::TwipsPlacer::left(&grid), -30.0);
    QCOMPARE(plat::TwipsPlacer::top(&grid), 300.0);
    QCOMPARE(plat::TwipsPlacer::height(&grid), 1500.0);
    // A negative height is refused as well, leaving the 100 px set just before.
    QVERIFY(!plat::TwipsPlacer::setHeight(&grid, -1));
    QCOMPARE(grid.height(), 100);

    // Moved by other means: read from the pixels.
    grid.resize(60, 100);
    // 60 px × 15 = 900 twips: after a resize that did not go through twips, the width is read from
    // the pixels.
    QCOMPARE(plat::TwipsPlacer::width(&grid), 900.0);
}

void ControlsTest::monthPickerHoldsFirstDay()
{
    plat::DatePicker day;
    day.setValue(QDate(2020, 3, 17));
    QCOMPARE(day.value(), QDate(2020, 3, 17));
    // Without a custom format the text is yyyy-MM-dd.
    QCOMPARE(day.text(), QStringLiteral("2020-03-17"));

    plat::DatePicker month;
    month.setCustomFormat("yyyy年MM月");
    month.setValue(QDate(2009, 5, 27));
    // A format without a day holds the first of the month: 27 May becomes 1 May.
    QCOMPARE(month.value(), QDate(2009, 5, 1));
    QCOMPARE(month.text(), QStringLiteral("2009年05月"));

    plat::DatePicker payMonth;
    payMonth.setValue(QDate(2020, 1, 31));
    // Setting the format after the value snaps it too: 31 January becomes 1 January.
    payMonth.setCustomFormat("yyyyMM");
    QCOMPARE(payMonth.text(), QStringLiteral("202001"));
    QCOMPARE(payMonth.value(), QDate(2020, 1, 1));
}

void ControlsTest::dateBoxTakesTypedText_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QDate>("from"); // the value on entry
    QTest::addColumn<int>("reach"); // ByTab, ByBacktab, ByCtrlA, ByNothing or a click at that place
    // "\b": Backspace, "\r": Enter, ↑ ↓ ⇞ ⇟ ← → ⌦: keys, ⇡y ⇣d: the wheel over a field, «…» ‹…›: pasted
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text"); // shown before leaving
    QTest::addColumn<QDate>("date"); // the value once left by Tab
    // Beeps heard from the first key to the box left: each refused key's, and leaving's where the date
    // typed is refused or goes back.
    QTest::addColumn<int>("beeps");

    // The four formats under test: a dashed date, a packed month, a month with Chinese marks and a
    // packed date.
    const QString dashed = QStringLiteral("yyyy-MM-dd");
    const QString packed = QStringLiteral("yyyyMM");
    const QString chinese = QStringLiteral("yyyy年MM月");
    const QString days = QStringLiteral("yyyyMMdd");

    // However the box is reached, typed digits go field by field; whole, possible dates only.
    const QDate july(2025, 7, 15);
    const QDate june(2024, 6, 15);
    // Shift+Tab from the next edit reaches the box as well; the eight digits fill year, month and
    // day in turn.
    QTest::newRow("Shift+Tab, whole date") << dashed << july << ByBacktab << "20201231" << "2020-12-31"
                                           << QDate(2020, 12, 31) << 0;
    // The second dash ends the one-digit month and pads it to 01. The day's single 3 stays
    // unpadded until the box is left, which shows 2020-01-03.
    QTest::newRow("one-digit fields") << dashed << july << ByTab << "2020-1-3" << "2020-01-3" << QDate(2020, 1, 3)
                                      << 0;
    // 3 cannot follow 1 in a month: one beep. The dash pads the month to 01 and the day is typed,
    // but leaving while the refusal stands goes back to 15 July 2025 with the second beep.
    QTest::newRow("month 13 refused") << dashed << july << ByTab << "2020-13-15" << "2020-01-15" << july << 2;
    // 2023 has no 29 February, so the final 9 is refused and leaving goes back.
    QTest::newRow("29 February 2023 refused") << dashed << july << ByTab << "20230229" << "2023-02-2" << july
                                              << 2;
    // Three digits are not a year. The text keeps them, and leaving goes back with one beep.
    QTest::newRow("short year left") << dashed << july << ByTab << "202" << "202-07-15" << july << 1;
    // From 31 January, the month typed as 02 is taken and the day is then replaced by 15, which
    // gives a possible date.
    QTest::newRow("day typed after February") << dashed << QDate(2025, 1, 31) << ByTab << "20250215"
                                              << "2025-02-15" << QDate(2025, 2, 15) << 0;
    // Place 2 lies inside the year, so the four digits replace it.
    QTest::newRow("click inside the year") << dashed << june << 2 << "2019" << "2019-06-15" << QDate(2019, 6, 15)
                                           << 0;
    QTest::newRow("click inside the day") << dashed << june << 9 << "9" << "2024-06-09" << QDate(2024, 6, 9) << 0;
    // Place 6 lies inside the month; the single digit shows unpadded until the box is left.
    QTest::newRow("click inside the month") << dashed << june << 6 << "1" << "2024-1-15" << QDate(2024, 1, 15)
                                            << 0;
    const QDate juneFirst(2024, 6, 1);
    QTest::newRow("month, Shift+Tab") << packed << juneFirst << ByBacktab << "202203" << "202203" << QDate(2022, 3, 1)
                                      << 0;
    // The 3 after the year completes the month at once, shown as 03.
    QTest::newRow("month, one digit left") << packed << juneFirst << ByTab << "20203" << "202003" << QDate(2020, 3, 1)
                                           << 0;
    QTest::newRow("month, click inside the year") << packed << juneFirst << 2 << "2019" << "201906"
                                                  << QDate(2019, 6, 1) << 0;
    // In a packed month the 3 after 1 is refused: 20201 stays shown, and leaving goes back to
    // June.
    QTest::newRow("month, 13 refused") << packed << juneFirst << ByTab << "202013" << "20201" << juneFirst << 2;
    QTest::newRow("chinese month, one digit left") << chinese << juneFirst << ByTab << "2020年3" << "2020年03月"
                                                   << QDate(2020, 3, 1) << 0;
    // A notch away from the user over the year steps it up, from 2024 to 2025.
    QTest::newRow("wheel over the year") << dashed << june << ByTab << "⇡y" << "2025-06-15" << QDate(2025, 6, 15)
                                         << 0;
    QTest::newRow("click inside the month, then the wheel over the year")
        << dashed << june << 6 << "⇡y" << "2025-06-15" << QDate(2025, 6, 15) << 0;

    // Separators complete a field, whichever the format.
    QTest::newRow("slashes") << dashed << july << ByTab << "2020/1/3" << "2020-01-3" << QDate(2020, 1, 3) << 0;
    QTest::newRow("dots and spaces") << chinese << juneFirst << ByTab << "2020.3 " << "2020年03月" << QDate(2020, 3, 1)
                                     << 0;
    QTest::newRow("digits alone") << dashed << july << ByTab << "20200103" << "2020-01-03" << QDate(2020, 1, 3)
                                  << 0;
    // The dash after 202 is refused with one beep. The next 0 completes the year as 2020, and 1-03
    // then fills month and day.
    QTest::newRow("separator after a short year refused") << dashed << july << ByTab << "202-01-03" << "2020-01-03"
                                                          << QDate(2020, 1, 3) << 1;
    // A digit past the last field is refused, and leaving with that refusal standing goes back.
    QTest::newRow("digit after the last field refused") << dashed << july << ByTab << "2020-01-155" << "2020-01-15"
                                                        << july << 2;

    // Moving between fields, erasing, stepping.
    QTest::newRow("Left back to the month") << dashed << july << ByTab << "2020-03-09←11" << "2020-11-09"
                                            << QDate(2020, 11, 9) << 0;
    // Two Rights pass the year and the month, so the 2 goes into the day.
    QTest::newRow("Right past the year") << dashed << july << ByTab << "→→2" << "2025-07-2" << QDate(2025, 7, 2)
                                         << 0;
    // Right after a one-digit month pads it to 01, as a separator would.
    QTest::newRow("Right pads a one-digit month") << dashed << july << ByTab << "→1→" << "2025-01-15"
                                                  << QDate(2025, 1, 15) << 0;
    // Backspace after a click into the day empties it, and leaving goes back with a beep.
    QTest::newRow("emptied day left") << dashed << july << 9 << "\b" << "2025-07-" << july << 1;
    QTest::newRow("Delete, then the day typed again") << dashed << july << 9 << "⌦28" << "2025-07-28"
                                                      << QDate(2025, 7, 28) << 0;
    // Two literals: written as one, the hex escape would take the digits that follow \x01 into
    // itself.
    QTest::newRow("Ctrl+A after a click") << dashed << july << 9 << "\x01" "2019" << "2019-07-15"
                                          << QDate(2019, 7, 15) << 0;
    // Page Up steps the current field, the year, by ten: 2025 → 2035.
    QTest::newRow("PgUp steps the year by ten") << dashed << july << ByTab << "⇞" << "2035-07-15"
                                                << QDate(2035, 7, 15) << 0;
    // After 31 goes into the day, the wheel over the month steps July to August; 31 August exists,
    // so the date is kept.
    QTest::newRow("wheel over the month after the day typed") << dashed << july << 9 << "31⇡M" << "2025-08-31"
                                                              << QDate(2025, 8, 31) << 0;
    // Pasted text that is no whole date of the format is refused with one beep, and the text
    // stays.
    QTest::newRow("pasted other text refused") << dashed << july << ByTab << "«2020»" << "2025-07-15" << july << 1;

    // The rows of the earlier typing that still hold (some now reached by a click, the selection of
    // a part of the text being gone).
    const QDate start(2025, 12, 13);
    // What the packed formats fall back to: a month box holds the first of the month, so the start
    // becomes 1 December 2025.
    const QDate unchanged(2025, 12, 1);
    QTest::newRow("month over all") << packed << start << ByCtrlA << "202001" << "202001" << QDate(2020, 1, 1) << 0;
    QTest::newRow("year alone") << packed << start << ByCtrlA << "2019" << "201912" << QDate(2019, 12, 1) << 0;
    QTest::newRow("year then month") << packed << start << ByCtrlA << "201912" << "201912" << QDate(2019, 12, 1)
                                     << 0;
    // 00 is not a month: the second 0 is refused.
    QTest::newRow("month 00 refused") << packed << start << ByCtrlA << "202000" << "20200" << unchanged << 2;
    // x is refused. The shown 2012 is the partial year 20 followed by the untouched month 12, and
    // leaving goes back.
    QTest::newRow("letter refused") << packed << start << ByCtrlA << "20x" << "2012" << unchanged << 2;
    QTest::newRow("month typed over") << packed << start << 5 << "03" << "202503" << QDate(2025, 3, 1) << 0;
    // After a click inside the year, 19 is typed and the box left: 19 is not a year, so it goes
    // back with one beep.
    QTest::newRow("part of the year refused") << packed << start << 2 << "19" << "1912" << unchanged << 1;
    QTest::newRow("backspaced and retyped") << packed << start << 6 << "\b\b03" << "202503" << QDate(2025, 3, 1)
                                            << 0;
    QTest::newRow("click where year and month meet") << packed << start << 4 << "2019" << "201912"
                                                     << QDate(2019, 12, 1) << 0;
    // 13 typed into a clicked month: the 1 is taken, the 3 refused, and leaving goes back.
    QTest::newRow("month over 13 refused") << packed << start << 5 << "13" << "20251" << unchanged << 2;
    QTest::newRow("day typed") << days << start << ByCtrlA << "20240229" << "20240229" << QDate(2024, 2, 29) << 0;
    // 2024 is a leap year, so 29 February in the row above is taken but 30 is refused.
    QTest::newRow("february 30 refused") << days << start << ByCtrlA << "20240230" << "2024023" << start << 2;
    QTest::newRow("separated day") << dashed << start << 9 << "05" << "2025-12-05" << QDate(2025, 12, 5) << 0;
    QTest::newRow("separated month") << dashed << start << 6 << "03" << "2025-03-13" << QDate(2025, 3, 13) << 0;
    QTest::newRow("separated month 13") << dashed << start << 6 << "13" << "2025-1-13" << start << 2;
    QTest::newRow("chinese month") << chinese << start << 6 << "03" << "2025年03月" << QDate(2025, 3, 1) << 0;
    QTest::newRow("dashed date over all") << dashed << start << ByCtrlA << "2020-01-15" << "2020-01-15"
                                          << QDate(2020, 1, 15) << 0;
    QTest::newRow("dashed month 13 refused") << dashed << start << ByCtrlA << "2020-13" << "2020-1-13" << start
                                             << 2;
    // Enter with the refusal standing goes back as leaving does; the text returns to the start
    // date.
    QTest::newRow("refused, then Enter") << dashed << start << ByCtrlA << "2020-13\r" << "2025-12-13" << start << 2;
    // 201 then Enter: no year yet, so the box goes back with one beep, and the Tab that follows
    // adds none.
    QTest::newRow("short year, then Enter") << packed << start << ByCtrlA << "201\r" << "202512" << unchanged << 1;
    // Enter settles the half-typed date: year 2020, the month padded to 01, the day kept from the
    // start.
    QTest::newRow("half typed, then Enter") << dashed << start << ByCtrlA << "2020-1\r" << "2020-01-13"
                                            << QDate(2020, 1, 13) << 0;
    QTest::newRow("day typed at the start of the day") << dashed << start << 8 << "05" << "2025-12-05"
                                                       << QDate(2025, 12, 5) << 0;
    // Place 4 is the end of the year; the dash typed there moves on to the month.
    QTest::newRow("dash typed at the end of the year") << dashed << start << 4 << "-03" << "2025-03-13"
                                                       << QDate(2025, 3, 13) << 0;
    QTest::newRow("backspace stays in the day") << dashed << start << 8 << "\b\b1" << "2025-12-1" << QDate(2025, 12, 1)
                                                << 0;
    // Two Backspaces take back the 20 typed, and the full date typed afterwards is taken.
    QTest::newRow("backspace within the year") << dashed << start << ByCtrlA << "20\b\b2019-01-15" << "2019-01-15"
                                               << QDate(2019, 1, 15) << 0;
    QTest::newRow("chinese month over all") << chinese << start << ByCtrlA << "2020年01月" << "2020年01月"
                                            << QDate(2020, 1, 1) << 0;
    QTest::newRow("digits over a chinese month") << chinese << start << ByCtrlA << "202001" << "2020年01月"
                                                 << QDate(2020, 1, 1) << 0;
    QTest::newRow("chinese month 13 refused") << chinese << start << ByCtrlA << "202013" << "2020年1月" << unchanged
                                              << 2;
    QTest::newRow("Tab, month") << packed << QDate(2025, 7, 1) << ByTab << "202012" << "202012" << QDate(2020, 12, 1)
                                << 0;
    QTest::newRow("Tab, dashed date") << dashed << july << ByTab << "20201231" << "2020-12-31" << QDate(2020, 12, 31)
                                      << 0;
    QTest::newRow("Tab, chinese month") << chinese << QDate(2025, 7, 1) << ByTab << "202012" << "2020年12月"
                                        << QDate(2020, 12, 1) << 0;
    // Typing 202502 over 31 January leaves a day February lacks; the box shows 28, the month's
    // last day.
    QTest::newRow("Tab, a day the month lacks") << dashed << QDate(2025, 1, 31) << ByTab << "202502" << "2025-02-28"
                                                << QDate(2025, 2, 28) << 0;
    QTest::newRow("Tab, february 30 refused") << dashed << july << ByTab << "20240230" << "2024-02-3" << july << 2;
    QTest::newRow("click at the start") << packed << QDate(2025, 6, 1) << 0 << "202412" << "202412"
                                        << QDate(2024, 12, 1) << 0;
    QTest::newRow("click at the month") << dashed << july << 5 << "1231" << "2025-12-31" << QDate(2025, 12, 31)
                                        << 0;
    // Four digits after a click inside the year replace it whole with 1912, and the month is kept.
    QTest::newRow("click inside the year, two digits") << packed << QDate(2025, 6, 1) << 2 << "1912" << "191206"
                                                       << QDate(1912, 6, 1) << 0;
    // After 01 is typed the month is current, so Up steps it to 02.
    QTest::newRow("Up after a typed month") << packed << start << ByCtrlA << "202001↑" << "202002" << QDate(2020, 2, 1)
                                            << 0;
    QTest::newRow("Down after a typed day") << dashed << start << ByCtrlA << "20241231↓" << "2024-12-30"
                                            << QDate(2024, 12, 30) << 0;
    QTest::newRow("wheel over a typed month") << packed << start << ByCtrlA << "202001⇡M" << "202002"
                                              << QDate(2020, 2, 1) << 0;
    QTest::newRow("wheel over a typed day") << dashed << start << ByCtrlA << "20241231⇣d" << "2024-12-30"
                                            << QDate(2024, 12, 30) << 0;
    // After a whole year the month is current, so Down steps it from 12 to 11.
    QTest::newRow("Down after a typed year") << packed << start << ByTab << "2020↓" << "202011" << QDate(2020, 11, 1)
                                             << 0;
    QTest::newRow("one-digit month") << dashed << start << ByCtrlA << "2020-1-15" << "2020-01-15"
                                     << QDate(2020, 1, 15) << 0;
    QTest::newRow("one-digit chinese month") << chinese << start << ByCtrlA << "2020年3月" << "2020年03月"
                                             << QDate(2020, 3, 1) << 0;
    // In yyyyMMdd the 3 completes the month as 03, and the day 13 is kept.
    QTest::newRow("one digit completes a packed month") << days << start << ByCtrlA << "20203" << "20200313"
                                                        << QDate(2020, 3, 13) << 0;
    QTest::newRow("pasted digits") << dashed << start << ByCtrlA << "«20201231»" << "2020-12-31" << QDate(2020, 12, 31)
                                   << 0;
    QTest::newRow("pasted after Tab") << dashed << start << ByTab << "«2020-12-31»" << "2020-12-31"
                                      << QDate(2020, 12, 31) << 0;
    QTest::newRow("pasted by the menu") << packed << start << 3 << "‹202001›" << "202001" << QDate(2020, 1, 1) << 0;
    // The box never had the focus, yet the menu paste still fills the whole date.
    QTest::newRow("pasted by the menu, box without focus") << dashed << start << ByNothing << "‹2020-12-31›"
                                                                   << "2020-12-31" << QDate(2020, 12, 31) << 0;
    QTest::newRow("pasted by the menu after a click into the day") << dashed << start << 9 << "‹2020-12-31›"
                                                                   << "2020-12-31" << QDate(2020, 12, 31) << 0;
    // 30 February is refused whole: one beep and the text unchanged.
    QTest::newRow("pasted impossible date") << dashed << start << ByTab << "«2020-02-30»" << "2025-12-13" << start
                                            << 1;

    // A corrected date is taken: a refusal belongs to its field and ends once a digit is taken into that
    // field after it, or the field is stepped; Backspace takes back the last digit typed; after Enter the
    // next digit starts a new date; a paste is typed from the first field.
    QTest::newRow("refused month, Backspace, typed again") << dashed << july << ByTab << "2020-13\b12" << "2020-12-15"
                                                          << QDate(2020, 12, 15) << 1;
    // Backspace takes back the year's last digit even after the year is complete, so retyping
    // turns 2021 into 2020.
    QTest::newRow("Backspace after a complete year") << dashed << july << ByTab << "2021\b0" << "2020-07-15"
                                                     << QDate(2020, 7, 15) << 0;
    QTest::newRow("Backspace after a complete day") << dashed << july << ByTab << "20201231\b0" << "2020-12-30"
                                                    << QDate(2020, 12, 30) << 0;
    // After Enter the next digit starts a new date from the year. The two beeps are the 3's and
    // Enter's going back; 20201231 is then taken.
    QTest::newRow("refused month, Enter, a new date") << dashed << july << ByTab << "2020-13\r20201231"
                                                      << "2020-12-31" << QDate(2020, 12, 31) << 2;
    QTest::newRow("impossible day, Backspace, typed again") << dashed << july << ByTab << "2021-04-31\b30"
                                                            << "2021-04-30" << QDate(2021, 4, 30) << 1;
    // Stepping ends the refusal: the month shown as 1 steps to 02 and the date is taken with only
    // the refusal's beep.
    QTest::newRow("refused month stepped") << dashed << july << ByTab << "2020-13↑" << "2020-02-15"
                                           << QDate(2020, 2, 15) << 1;
    QTest::newRow("month, refused, Backspace, typed again") << packed << QDate(2025, 7, 1) << ByTab << "202013\b2"
                                                            << "202002" << QDate(2020, 2, 1) << 1;
    QTest::newRow("refused month typed again after the arrows") << dashed << july << ByTab << "2020-13←→12"
                                                                << "2020-12-15" << QDate(2020, 12, 15) << 1;
    QTest::newRow("impossible day typed again after Delete") << dashed << july << ByTab << "2021-04-31⌦30"
                                                             << "2021-04-30" << QDate(2021, 4, 30) << 1;
    QTest::newRow("refused day, the month typed again") << dashed << july << ByTab << "2021-04-31←←→05"
                                                        << "2021-05-03" << july << 2;
    // The dash after 2021 had moved on, but Backspace still takes back the 1.
    QTest::newRow("Backspace after a passed dash") << dashed << july << ByTab << "2021-\b0" << "2020-07-15"
                                                   << QDate(2020, 7, 15) << 0;
    QTest::newRow("Backspace after a dash completed the month") << dashed << july << ByTab << "2020-1-\b2"
                                                                << "2020-02-15" << QDate(2020, 2, 15) << 0;
    QTest::newRow("Backspace after a one-digit day") << dashed << july << ByTab << "2020-12-5\b6" << "2020-12-06"
                                                     << QDate(2020, 12, 6) << 0;
    QTest::newRow("half typed, Enter, a new year") << dashed << july << ByTab << "2020-1\r2019" << "2019-01-15"
                                                   << QDate(2019, 1, 15) << 0;
    QTest::newRow("pasted with slashes") << dashed << start << ByTab << "«2020/12/31»" << "2020-12-31"
                                         << QDate(2020, 12, 31) << 0;
    QTest::newRow("pasted one-digit fields") << dashed << start << ByTab << "«2020-1-3»" << "2020-01-03"
                                             << QDate(2020, 1, 3) << 0;
    QTest::newRow("pasted dashed month into a chinese month") << chinese << start << ByTab << "«2020-12»"
                                                              << "2020年12月" << QDate(2020, 12, 1) << 0;
    // A year and month are not a date in yyyy-MM-dd, so the paste is refused.
    QTest::newRow("pasted month into a date refused") << dashed << start << ByTab << "«2020-12»" << "2025-12-13"
                                                      << start << 1;
    // A paste ends a standing refusal: the only beep is the 3's.
    QTest::newRow("paste ends a refusal") << dashed << july << ByTab << "2020-13«20201231»" << "2020-12-31"
                                          << QDate(2020, 12, 31) << 1;
    // The 2 after the refused 3 goes into the month and ends the refusal: month 12, day kept at
    // 15.
    QTest::newRow("refused month, typed on") << dashed << july << ByTab << "2020-132" << "2020-12-15"
                                             << QDate(2020, 12, 15) << 1;
    QTest::newRow("refused month, typed on without dashes") << dashed << july << ByTab << "2020132" << "2020-12-15"
                                                            << QDate(2020, 12, 15) << 1;
    QTest::newRow("month, refused, typed on") << packed << QDate(2025, 7, 1) << ByTab << "2020132" << "202012"
                                              << QDate(2020, 12, 1) << 1;
    QTest::newRow("digit after the last field refused, Backspace, typed on")
        << dashed << july << ByTab << "2021-04-155\b6" << "2021-04-16" << QDate(2021, 4, 16) << 1;

    // Only a digit taken into the refused field ends its refusal: an arrow or a separator that pads what
    // was typed before it does not. Going back beeps, unless the date held is the date the box shows.
    QTest::newRow("refused month padded by Right") << dashed << july << ByTab << "2020-13→" << "2020-01-15" << july
                                                   << 2;
    // The refused 5 leaves 2025-07-15 shown, which is the date held, so leaving adds no beep. In
    // the row above, Right only pads the month to 01 and takes no digit into it, so that refusal
    // stands and leaving goes back.
    QTest::newRow("digit after the date held refused") << dashed << july << ByTab << "2025-07-155" << "2025-07-15"
                                                       << july << 1;
}

// Keystrokes typed key by key into a box reached as the user reaches it, then left by Tab.
void ControlsTest::dateBoxTakesTypedText()
{
    QFETCH(QString, format);
    QFETCH(QDate, from);
    QFETCH(int, reach);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(int, beeps);

    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *box = new plat::DatePicker(&window);
    box->setCustomFormat(format);
    box->setValue(from);
    auto *next = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(box);
    layout->addWidget(next);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(waitfor::active(&window));
    auto *edit = box->findChild<QLineEdit *>();
    // Tab from the edit before, or Shift+Tab from the edit after, must bring the focus into the
    // box with the year selected.
    if (reach == ByTab || reach == ByBacktab) {
        QWidget *side = reach == ByTab ? before : next;
        side->setFocus();
        QTest::keyClick(side, Qt::Key_Tab, reach == ByTab ? Qt::NoModifier : Qt::ShiftModifier);
        QVERIFY(box->hasFocus());
        // The first field is current, shown selected.
        QCOMPARE(edit->selectionStart(), 0);
        QCOMPARE(edit->selectedText(), edit->text().left(4));
    } else if (reach == ByCtrlA) {
        // End first, so Ctrl+A is seen to select from 0 wherever the cursor stood.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit->selectionStart(), 0);
    } else if (reach >= 0) {
        // The focus starts in the next edit, so the click is what brings it into the box.
        next->setFocus();
        clickInto(box, reach);
        QVERIFY(box->hasFocus());
        // The field clicked is current, shown selected.
        QVERIFY(edit->hasSelectedText());
        QVERIFY(edit->selectionStart() <= reach && reach <= edit->selectionEnd());
    } else {
        // The focus stays in the next edit; only the rows that paste by the menu use this.
        next->setFocus();
    }

    // Beeps are counted from here, because the count is shared by the whole run.
    const int beepsBefore = plat::Beep::count();
    type(box, keys);
    // Read before leaving, while the box still has the focus.
    QCOMPARE(edit->text(), text);
    QCOMPARE(QApplication::focusWidget(), box);

    // Leaving by Tab shows the value, and keeps it.
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
    QCOMPARE(box->value(), date);
    // After leaving, the text is the held value in the box's format, so one-digit fields come back
    // padded.
    QCOMPARE(edit->text(), date.toString(format));
    QCOMPARE(plat::Beep::count() - beepsBefore, beeps);
}

void ControlsTest::dateBoxMenuInPlainWords_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("place"); // clicked before the menu opens
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QDate>("stepped"); // by the menu's first stepping entry

    const QStringList common { "复制(&C)", "粘贴(&P)", "全选(&A)" };
    // Year: the first stepping entry takes 2025 to 2026.
    QTest::newRow("year") << "yyyy-MM-dd" << 2 << common + QStringList { "下一年(&U)", "上一年(&D)" }
                          << QDate(2026, 7, 15);
    // The month box holds 1 July 2025, which steps to 1 August.
    QTest::newRow("month") << "yyyyMM" << 5 << common + QStringList { "下一月(&U)", "上一月(&D)" } << QDate(2025, 8, 1);
    // The day steps from 15 to 16 July.
    QTest::newRow("day") << "yyyy-MM-dd" << 9 << common + QStringList { "后一天(&U)", "前一天(&D)" }
                         << QDate(2025, 7, 16);
}

// The box's own menu says what its entries do, each with a key of its own; stepping names the field
// it steps.
void ControlsTest::dateBoxMenuInPlainWords()
{
    QFETCH(QString, format);
    QFETCH(int, place);
    QFETCH(QStringList, entries);
    QFETCH(QDate, stepped);

    QWidget window;
    auto *box = new plat::DatePicker(&window);
    box->setCustomFormat(format);
    box->setValue(QDate(2025, 7, 15));
    (new QVBoxLayout(&window))->addWidget(box);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(waitfor::active(&window));
    // The click makes the field at place current; the menu's stepping entries name that field.
    clickInto(box, place);

    bool picked = false;
    // Triggers entry 3, the first stepping entry after the three common ones.
    const QStringList shown = answerMenu(box, { entries.at(3) }, &picked);
    QCOMPARE(shown, entries);
    QSet<QChar> keys;
    for (const QString &entry : shown) {
        // Exactly one & in each entry, so each has one access key.
        QCOMPARE(entry.count(QLatin1Char('&')), 1);
        // The letter after &, upper-cased, is the access key; the set must be as large as the
        // list, so no key repeats.
        keys.insert(entry.at(entry.indexOf(QLatin1Char('&')) + 1).toUpper());
    }
    QCOMPARE(keys.size(), shown.size());
    QVERIFY(picked);
    QCOMPARE(box->value(), stepped);
}

void ControlsTest::dateBoxSettlesBeforeAClickActs_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("toolButton"); // one that takes no focus from a click
    QTest::addColumn<QDate>("seen"); // the value the clicked button reads

    // 2020-1 settles as January 2020 with the day 15 kept.
    QTest::newRow("half-typed month, push button") << "2020-1" << false << QDate(2020, 1, 15);
    QTest::newRow("half-typed month, tool button") << "2020-1" << true << QDate(2020, 1, 15);
    // The refused 13 sends the box back to 15 July 2025 before the click's handler reads it.
    QTest::newRow("refused month, push button") << "2020-13" << false << QDate(2025, 7, 15);
    QTest::newRow("refused month, tool button") << "2020-13" << true << QDate(2025, 7, 15);
}

// A button clicked while typing is still in a date box reads the date the typing settles on, whether
// or not the click takes the focus from the box.
void ControlsTest::dateBoxSettlesBeforeAClickActs()
{
    QFETCH(QString, keys);
    QFETCH(bool, toolButton);
    QFETCH(QDate, seen);

    QWidget window;
    auto *box = new plat::DatePicker(&window);
    box->setValue(QDate(2025, 7, 15));
    // A tool button takes no focus from a click, so the box keeps it; a push button takes it.
    QAbstractButton *button = toolButton ? static_cast<QAbstractButton *>(new QToolButton(&window))
                                         : new QPushButton(QStringLiteral("统计"), &window);
    button->setText(QStringLiteral("统计"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    layout->addWidget(button);
    QList<QDate> read;
    // Runs inside the click and records what the box holds at that moment.
    connect(button, &QAbstractButton::clicked, box, [&read, box] { read << box->value(); });
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(waitfor::active(&window));

    for (int round = 0; round < 2; ++round) {
        box->setFocus(Qt::TabFocusReason);
        type(box, keys);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(read.size(), round + 1);
        QCOMPARE(read.last(), seen);
        QCOMPARE(box->findChild<QLineEdit *>()->text(), seen.toString(QStringLiteral("yyyy-MM-dd")));
        // The push button took the focus; the tool button left it in the box.
        QCOMPARE(QApplication::focusWidget() == box, toolButton);
        // A second time, from the value the first one left.
        box->setValue(QDate(2025, 7, 15));
        // For the tool button the focus is moved off the box, so the next round's setFocus enters
        // it afresh, as in the push button's rounds.
        if (toolButton)
            button->setFocus();
    }
}

void ControlsTest::dateBoxClickActsOnWhatItPoints_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("spot"); // LeftEdge, TopEdge, BottomEdge, Arrow or a place of the text
    QTest::addColumn<bool>("held"); // the press held while an auto-repeat would step twice
    QTest::addColumn<Cut>("cut");

    const QStringList formats { "yyyy-MM-dd", "yyyyMM", "yyyy年MM月" };
    // Each format gets the three frame edges and the arrow.
    const QList<std::pair<const char *, int>> edges { { "left edge", LeftEdge }, { "top edge", TopEdge },
        { "bottom edge", BottomEdge } };
    for (const QString &format : formats) {
        for (const auto &[name, edge] : edges)
            QTest::addRow("%s, %s", qPrintable(format), name) << format << edge << false << Cut::None;
        QTest::addRow("%s, arrow", qPrintable(format)) << format << Arrow << false << Cut::None;
    }
    // The press is held past two auto-repeat intervals before its release; the date must still not
    // change.
    QTest::newRow("yyyyMM, top edge, held") << "yyyyMM" << TopEdge << true << Cut::None;
    QTest::newRow("yyyy-MM-dd, top edge, lower half cut by a panel") << "yyyy-MM-dd" << TopEdge << false << Cut::Below;
    QTest::newRow("yyyy年MM月, bottom edge, upper half cut by a panel")
        << "yyyy年MM月" << BottomEdge << false << Cut::Above;
    QTest::newRow("yyyy-MM-dd, day") << "yyyy-MM-dd" << 9 << false << Cut::None;
    QTest::newRow("yyyyMM, month") << "yyyyMM" << 5 << false << Cut::None;
    QTest::newRow("yyyy年MM月, year") << "yyyy年MM月" << 2 << false << Cut::None;
}

// A click on a date box through the window system, from a control outside it: the box takes the focus
// and the date stays, without a beep, wherever it lands. Only the arrow opens the calendar, and a
// click on the text makes the field under it current; the frame, even held or clicked twice, does no
// more. A box half cut by a scrolling panel is clicked on the edge it shows.
void ControlsTest::dateBoxClickActsOnWhatItPoints()
{
    QFETCH(QString, format);
    QFETCH(int, spot);
    QFETCH(bool, held);
    QFETCH(Cut, cut);

    const QDate from(2024, 6, 15);
    QWidget window;
    window.resize(380, 260);
    auto *other = new QLineEdit(&window);
    other->setGeometry(10, 10, 200, other->sizeHint().height());
    auto *panel = new QWidget(&window);
    panel->setGeometry(10, 50, 300, 200);
    auto *box = new plat::DatePicker(panel);
    box->setCustomFormat(format);
    box->setValue(from);
    // The box's top inside the panel; the view in the cut rows is sized from it.
    const int boxTop = 60;
    const int boxHeight = box->sizeHint().height();
    box->setGeometry(20, boxTop, 200, boxHeight);
    plat::ScrollingPanel *view = nullptr;
    if (cut != Cut::None) {
        view = new plat::ScrollingPanel(panel);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The view's foot at the middle of the box.
        view->setGeometry(10, 50, 360, boxTop + boxHeight / 2);
    }
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(waitfor::active(&window));
    if (cut == Cut::Above) {
        // The view's top at the middle of the box.
        view->verticalScrollBar()->setValue(boxTop + boxHeight / 2);
        // The bar must have reached that value, or the box would not be cut as the row needs.
        QCOMPARE(view->verticalScrollBar()->value(), boxTop + boxHeight / 2);
    }
    // The focus starts outside the box, so the click is what must bring it in.
    other->setFocus();
    QVERIFY(waitfor::until([other] { return other->hasFocus(); }));

    QWindow *top = window.windowHandle();
    auto *edit = box->findChild<QLineEdit *>();
    const int beepsBefore = plat::Beep::count();
    // The point of the box's part the click is meant for is on the box itself (an edge, not its
    // text) and within the view; in the window, where the click goes now.
    auto aimedRight = [&] {
        // For an edge the point must not be covered by a child of the box, such as its inner edit.
        // Any spot must also fall inside the view's viewport when there is a view.
        const QPoint at = spotOf(box, spot);
        return (spot >= 0 || spot == Arrow || !box->childAt(at))
            && (!view || view->viewport()->rect().contains(box->mapTo(view->viewport(), at)));
    };
    // The same spot in the window's coordinates, worked out afresh on each call.
    auto aim = [&] { return box->mapTo(&window, spotOf(box, spot)); };
    const QDate kept = box->value();
    auto dateKept = [&] {
        // The value unchanged, the text as first shown, and no new beep.
        return box->value() == kept && edit->text() == from.toString(format) && plat::Beep::count() == beepsBefore;
    };

    // In the cut rows the box must not lie wholly inside the viewport, or nothing would be cut.
    if (cut != Cut::None)
        QVERIFY(!view->viewport()->rect().contains(QRect(box->mapTo(view->viewport(), QPoint()), box->size())));
    QVERIFY(aimedRight());
    const QPoint at = aim();
    // Pressed through the QWindow, so the press reaches whatever widget lies at that point.
    QTest::mousePress(top, Qt::LeftButton, {}, at);
    // The calendar, once open, holds the focus for the box.
    QVERIFY(spot == Arrow || box->hasFocus());
    if (held)
        QVERIFY(holdPastAutoRepeat(box));
    QVERIFY(dateKept());
    QTest::mouseRelease(top, Qt::LeftButton, {}, at);
    QVERIFY(dateKept());

    if (spot == Arrow) {
        // The arrow opens a popup holding a calendar; closing it must give the focus back to the
        // box with the date kept.
        QVERIFY(waitfor::until([] { return QApplication::activePopupWidget(); }));
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY(popup->findChild<QCalendarWidget *>());
        popup->close();
        QVERIFY(waitfor::until([box] { return !QApplication::activePopupWidget() && box->hasFocus(); }));
        QVERIFY(dateKept());
        return;
    }
    // Anywhere other than the arrow, no popup opens.
    QVERIFY(!QApplication::activePopupWidget());
    if (spot >= 0) {
        QVERIFY(edit->hasSelectedText());
        QVERIFY(edit->selectionStart() <= spot && spot <= edit->selectionEnd());
    }

    // Twice, where the box now stands.
    QVERIFY(aimedRight());
    // A double click at the same spot: still no popup, no change and no beep.
    QTest::mouseDClick(top, Qt::LeftButton, {}, aim());
    QVERIFY(box->hasFocus());
    QVERIFY(dateKept());
    QVERIFY(!QApplication::activePopupWidget());
    if (spot >= 0)
        QVERIFY(edit->selectionStart() <= spot && spot <= edit->selectionEnd());
}

void ControlsTest::dateBoxCalendarTakesKeysAfterDisabling_data()
{
    QTest::addColumn<bool>("parent"); // the box's parent disabled and enabled, rather than the box

    QTest::newRow("box disabled and enabled") << false;
    QTest::newRow("parent disabled and enabled") << true;
}

// A calendar once opened, then the box or its parent disabled and enabled again (a run's guard over
// the conditions does that): the next opening by the arrow still takes the keys. The arrows move the
// day and Enter picks it and closes the calendar, as on the first opening.
void ControlsTest::dateBoxCalendarTakesKeysAfterDisabling()
{
    QFETCH(bool, parent);

    QWidget window;
    auto *panel = new QWidget(&window);
    auto *box = new plat::DatePicker(panel);
    box->setValue(QDate(2025, 7, 15));
    (new QVBoxLayout(panel))->addWidget(box);
    (new QVBoxLayout(&window))->addWidget(panel);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(waitfor::active(&window));
    QWindow *top = window.windowHandle();

    // Opens the calendar, moves the highlight with one key through the window and picks it with
    // Return. The popup must close, the value follow and the focus come back.
    auto pickByKeys = [&](Qt::Key key, const QDate &picked) {
        QVERIFY(openCalendar(box));
        QTest::keyClick(top, key);
        QTest::keyClick(top, Qt::Key_Return);
        QVERIFY(waitfor::until([] { return !QApplication::activePopupWidget(); }));
        QCOMPARE(box->value(), picked);
        QVERIFY(waitfor::until([box] { return box->hasFocus(); }));
    };
    // Right from 15 July highlights 16 July.
    pickByKeys(Qt::Key_Right, QDate(2025, 7, 16));
    // A failed check inside the lambda returns only from the lambda, so the test stops here
    // instead of going on.
    if (QTest::currentTestFailed())
        return;
    QWidget *disabled = parent ? panel : static_cast<QWidget *>(box);
    // Disabled and enabled again at once; the second opening must still take the keys.
    disabled->setEnabled(false);
    disabled->setEnabled(true);
    // Down moves one week: 16 → 23 July.
    pickByKeys(Qt::Key_Down, QDate(2025, 7, 23));
}

void ControlsTest::dateBoxCalendarIsForPicking_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QDate>("from"); // the box's date when its calendar opens
    QTest::addColumn<QKeySequence>("moves"); // keys that move the highlighted day
    QTest::addColumn<CalendarEnd>("end");
    QTest::addColumn<QString>("typed"); // the keys typed, for CalendarEnd::Typing
    QTest::addColumn<QDate>("date"); // the box's value once it is left
    QTest::addColumn<int>("beeps");

    const QDate day(2024, 6, 13);
    const QDate month(2024, 6, 1);
    const QKeySequence left(Qt::Key_Left);
    using E = CalendarEnd;
    QTest::newRow("date, Left, Esc") << "yyyy-MM-dd" << day << left << E::Esc << "" << day << 0;
    QTest::newRow("date, PgUp, Esc") << "yyyy-MM-dd" << day << QKeySequence(Qt::Key_PageUp) << E::Esc << "" << day << 0;
    // Ctrl+End moves the highlight within the calendar; Esc then closes it with the date
    // unchanged.
    QTest::newRow("date, Ctrl+End, Esc") << "yyyy-MM-dd" << day << QKeySequence(Qt::CTRL | Qt::Key_End) << E::Esc << ""
                                         << day << 0;
    QTest::newRow("month, Left, Esc") << "yyyyMM" << month << left << E::Esc << "" << month << 0;
    QTest::newRow("month, Up, Esc") << "yyyyMM" << month << QKeySequence(Qt::Key_Up) << E::Esc << "" << month << 0;
    QTest::newRow("yyyy年MM月, Left, Esc") << "yyyy年MM月" << month << left << E::Esc << "" << month << 0;
    QTest::newRow("date, Left, Enter") << "yyyy-MM-dd" << day << left << E::Enter << "" << QDate(2024, 6, 12) << 0;
    // In a month box, Left from 1 June highlights 31 May; Enter picks it and the box holds 1 May.
    QTest::newRow("month, Left, Enter") << "yyyyMM" << month << left << E::Enter << "" << QDate(2024, 5, 1) << 0;
    QTest::newRow("yyyy年MM月, Left, Enter")
        << "yyyy年MM月" << month << left << E::Enter << "" << QDate(2024, 5, 1) << 0;
    QTest::newRow("date, Left, click on the day")
        << "yyyy-MM-dd" << day << left << E::ClickDay << "" << QDate(2024, 6, 12) << 0;
    QTest::newRow("month, Left, click on the day")
        << "yyyyMM" << month << left << E::ClickDay << "" << QDate(2024, 5, 1) << 0;
    // A click outside closes the calendar and keeps the date the box had.
    QTest::newRow("date, Left, click outside") << "yyyy-MM-dd" << day << left << E::ClickOutside << "" << day << 0;
    QTest::newRow("month, Up, click outside")
        << "yyyyMM" << month << QKeySequence(Qt::Key_Up) << E::ClickOutside << "" << month << 0;
    QTest::newRow("date, PgUp, Tab") << "yyyy-MM-dd" << day << QKeySequence(Qt::Key_PageUp) << E::Tab << "" << day << 0;
    QTest::newRow("yyyy年MM月, Left, Tab") << "yyyy年MM月" << month << left << E::Tab << "" << month << 0;
    // Digits typed while the calendar shows go to the box's own typing.
    QTest::newRow("date, typed") << "yyyy-MM-dd" << day << QKeySequence() << E::Typing << "20240101"
                                 << QDate(2024, 1, 1) << 0;
    QTest::newRow("date, Left, typed") << "yyyy-MM-dd" << day << left << E::Typing << "20240101" << QDate(2024, 1, 1)
                                       << 0;
    QTest::newRow("month, typed") << "yyyyMM" << month << QKeySequence() << E::Typing << "202301" << QDate(2023, 1, 1)
                                  << 0;
    QTest::newRow("yyyy年MM月, typed") << "yyyy年MM月" << month << QKeySequence() << E::Typing << "202301"
                                       << QDate(2023, 1, 1) << 0;
    // The refused 3 beeps, and leaving with the refusal standing goes back with a beep, as typing does.
    QTest::newRow("month, typed month refused")
        << "yyyyMM" << month << QKeySequence() << E::Typing << "202313" << month << 2;
}

// A box's calendar opened by its arrow through the window, as a hand does, is for picking: the keys
// that move in it move its highlighted day and leave the box's date alone; Enter picks that day; Esc,
// Tab and a click outside close it with the date the box had; a date typed while it shows goes to the
// box's own typing. The box is left by Tab and its value read.
void ControlsTest::dateBoxCalendarIsForPicking()
{
    QFETCH(QString, format);
    QFETCH(QDate, from);
    QFETCH(QKeySequence, moves);
    QFETCH(CalendarEnd, end);
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    QFETCH(int, beeps);

    QWidget window;
    window.resize(400, 420);
    auto *before = new QLineEdit(&window);
    before->setGeometry(10, 10, 200, before->sizeHint().height());
    auto *box = new plat::DatePicker(&window);
    box->setCustomFormat(format);
    box->setValue(from);
    box->setGeometry(10, 50, 200, box->sizeHint().height());
    auto *next = new QLineEdit(&window);
    next->setGeometry(250, 50, 100, next->sizeHint().height());
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(waitfor::active(&window));
    before->setFocus();
    QVERIFY(waitfor::until([before] { return before->hasFocus(); }));
    QWindow *top = window.windowHandle();
    auto *edit = box->findChild<QLineEdit *>();
    const int beepsBefore = plat::Beep::count();

    // Opened by the arrow; the calendar starts on the box's date.
    QCalendarWidget *calendar = openCalendar(box);
    QVERIFY(calendar);
    QCOMPARE(calendar->selectedDate(), from);
    // Each key combination of the sequence is sent through the window with its modifiers; an empty
    // sequence sends none.
    for (int i = 0; i < moves.count(); ++i)
        QTest::keyClick(top, moves[i].key(), moves[i].keyboardModifiers());
    // The highlighted day moved; the box still holds its own.
    QCOMPARE(calendar->selectedDate() != from, !moves.isEmpty());
    QCOMPARE(box->value(), from);
    QCOMPARE(edit->text(), from.toString(format));

    switch (end) {
    case CalendarEnd::Esc:
        QTest::keyClick(top, Qt::Key_Escape);
        break;
    case CalendarEnd::Tab:
        QTest::keyClick(top, Qt::Key_Tab);
        break;
    case CalendarEnd::Enter:
        QTest::keyClick(top, Qt::Key_Return);
        break;
    case CalendarEnd::ClickDay: {
        auto *days = calendar->findChild<QAbstractItemView *>();
        const QModelIndex cell = highlightedDayCell(calendar);
        QVERIFY(cell.isValid());
        // Clicks the highlighted day's cell in the calendar's own view.
        hand::Click(days->viewport(), days->visualRect(cell).center()).click();
        break;
    }
    case CalendarEnd::ClickOutside:
        // A click on the edit before the box, outside the calendar.
        hand::Click(before, before->rect().center()).click();
        break;
    case CalendarEnd::Typing:
        for (const QChar c : typed)
            QTest::keyClick(top, c.toLatin1());
        break;
    }
    // Every ending must close the popup.
    QVERIFY(waitfor::until([] { return !QApplication::activePopupWidget(); }));
    if (end == CalendarEnd::Tab) {
        // Tab goes on from the box, as typed into it.
        QVERIFY(waitfor::until([next] { return next->hasFocus(); }));
    } else if (end != CalendarEnd::ClickOutside) {
        // Otherwise the box has the focus back and is left by Tab, which settles any typing. After
        // a click outside, the focus has already gone to the edit before the box.
        QVERIFY(waitfor::until([box] { return box->hasFocus(); }));
        QTest::keyClick(top, Qt::Key_Tab);
        QVERIFY(waitfor::until([next] { return next->hasFocus(); }));
    }
    QCOMPARE(box->value(), date);
    QCOMPARE(edit->text(), date.toString(format));
    QCOMPARE(plat::Beep::count() - beepsBefore, beeps);
}

void ControlsTest::dateBoxCalendarTakesNoDateOfItsOwn_data()
{
    QTest::addColumn<Qt::KeyboardModifier>("held");

    QTest::newRow("Ctrl") << Qt::ControlModifier;
    QTest::newRow("Alt") << Qt::AltModifier;
}

// Digits typed with Ctrl or Alt held into an open calendar are no typing of the box's: they make no date
// of their own in the calendar, and Enter then picks the highlighted day.
void ControlsTest::dateBoxCalendarTakesNoDateOfItsOwn()
{
    QFETCH(Qt::KeyboardModifier, held);

    QWidget window;
    window.resize(400, 420);
    auto *box = new plat::DatePicker(&window);
    box->setValue(QDate(2024, 6, 13));
    box->setGeometry(10, 10, 200, box->sizeHint().height());
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(waitfor::active(&window));
    QWindow *top = window.windowHandle();

    QCalendarWidget *calendar = openCalendar(box);
    QVERIFY(calendar);
    // The digits of 2023-01-01, typed with Ctrl or Alt held.
    for (const char digit : { '2', '0', '2', '3', '0', '1', '0', '1' })
        QTest::keyClick(top, digit, held);
    QTest::keyClick(top, Qt::Key_Return);
    QVERIFY(waitfor::until([] { return !QApplication::activePopupWidget(); }));
    // Enter picked the highlighted day, still 13 June.
    QCOMPARE(box->value(), QDate(2024, 6, 13));
}

void ControlsTest::theSecondPressOfADoubleClickOnAPopupActsOnNothing_data()
{
    QTest::addColumn<Popup>("popup");
    QTest::addColumn<Under>("under"); // what fills the window below the box, where the popup opens
    QTest::addColumn<bool>("late"); // the second press past the double-click time

    const std::pair<Popup, const char *> popups[] = { { Popup::Day, "day" }, { Popup::Month, "month" },
        { Popup::DropDown, "drop-down" }, { Popup::EditableDropDown, "editable drop-down" } };
    const std::pair<Under, const char *> unders[] = { { Under::List, "list of choices" }, { Under::Tree, "tree" },
        { Under::Button, "button" } };
    // Each popup over each of the three controls, plus one late row over the list: sixteen rows.
    for (const auto &[popup, popupName] : popups) {
        for (const auto &[under, underName] : unders)
            QTest::addRow("%s over a %s", popupName, underName) << popup << under << false;
        QTest::addRow("%s over a list of choices, past the double-click time", popupName)
            << popup << Under::List << true;
    }
}

// A double click through the window on a popup's entry (a date or month box's day, a drop-down's entry) that
// lies over another control of the window: the first click picks the entry and closes the popup, the second
// press lands where the popup was and acts on nothing: no choice, no tick, no press, no focus moved. Past the
// double-click time the second click acts on what it points at.
void ControlsTest::theSecondPressOfADoubleClickOnAPopupActsOnNothing()
{
    QFETCH(Popup, popup);
    QFETCH(Under, under);
    QFETCH(bool, late);

    QWidget window;
    window.resize(420, 460);
    // The area below the box where the popup opens. List, tree and button all take it, and only
    // the row's own one is shown.
    const QRect below(0, 40, 420, 420);
    auto *list = new plat::ListBox(&window);
    auto *tree = new plat::CheckTree(&window);
    auto *button = new QPushButton(QStringLiteral("按钮"), &window);
    QWidget *beneath = under == Under::List ? static_cast<QWidget *>(list)
        : under == Under::Tree             ? static_cast<QWidget *>(tree)
                                           : static_cast<QWidget *>(button);
    list->setMultiSelect(true);
    tree->setCheckBoxes(true);
    // Forty entries each, numbered 01 to 40 by arg(i, 2, 10, '0'), so list and tree fill the whole
    // area.
    for (int i = 1; i <= 40; ++i) {
        list->addItem(QStringLiteral("%1 选择").arg(i, 2, 10, QLatin1Char('0')));
        tree->addRoot(QStringLiteral("K%1").arg(i), QStringLiteral("%1 项目").arg(i, 2, 10, QLatin1Char('0')));
    }
    for (QWidget *w : { static_cast<QWidget *>(list), static_cast<QWidget *>(tree), static_cast<QWidget *>(button) }) {
        w->setGeometry(below);
        w->setVisible(w == beneath);
    }
    // Any vbClick, node click, select or check, or button click counts as acting.
    int acted = 0;
    connect(list, &plat::ListBox::vbClick, &window, [&acted] { ++acted; });
    for (auto signal : { &plat::CheckTree::nodeClick, &plat::CheckTree::nodeSelect, &plat::CheckTree::nodeCheck })
        connect(tree, signal, &window, [&acted] { ++acted; });
    connect(button, &QPushButton::clicked, &window, [&acted] { ++acted; });

    const bool date = popup == Popup::Day || popup == Popup::Month;
    plat::DatePicker *dateBox = nullptr;
    plat::ComboBox *combo = nullptr;
    QWidget *box = nullptr;
    if (date) {
        dateBox = new plat::DatePicker(&window);
        if (popup == Popup::Month)
            dateBox->setCustomFormat(QStringLiteral("yyyyMM"));
        dateBox->setValue(QDate(2024, 6, 13));
        box = dateBox;
    } else {
        combo = new plat::ComboBox(&window);
        combo->setEditable(popup == Popup::EditableDropDown);
        for (int i = 1; i <= 8; ++i)
            combo->addItem(QStringLiteral("%1 办事处").arg(i, 2, 10, QLatin1Char('0')));
        box = combo;
    }
    box->setGeometry(10, 10, 200, box->sizeHint().height());
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(waitfor::active(&window));
    box->setFocus();
    QVERIFY(waitfor::until([box] { return box->hasFocus(); }));

    // Opened by its arrow; the entry taken is the day the Left key highlights, or the drop-down's last.
    hand::Click(box, calendarArrow(box).center()).click();
    // The popup opened by the click on the arrow; calendarArrow is used for both kinds of box.
    QVERIFY(waitfor::until([] { return QApplication::activePopupWidget(); }));
    QWidget *open = QApplication::activePopupWidget();
    QAbstractItemView *entries = nullptr;
    QModelIndex entry;
    if (date) {
        auto *calendar = open->findChild<QCalendarWidget *>();
        QVERIFY(calendar);
        // Left moves the highlight from 13 to 12 June.
        QTest::keyClick(window.windowHandle(), Qt::Key_Left);
        entries = calendar->findChild<QAbstractItemView *>();
        entry = highlightedDayCell(calendar);
    } else {
        entries = combo->view();
        // The drop-down's last entry, 08.
        entry = combo->model()->index(combo->count() - 1, 0);
    }
    QVERIFY(entry.isValid());
    const QPoint at = entries->visualRect(entry).center();
    const QPoint screen = entries->viewport()->mapToGlobal(at);
    // The window's widget under that screen point must be the shown control or inside it, so the
    // second press lands on it once the popup closes.
    const QWidget *hit = window.childAt(window.mapFromGlobal(screen));
    QVERIFY2(hit && (hit == beneath || beneath->isAncestorOf(hit)),
        qPrintable(QStringLiteral("the entry at %1,%2 lies over no %3")
                .arg(screen.x()).arg(screen.y()).arg(QString::fromLatin1(beneath->metaObject()->className()))));

    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // The gap between the clicks is 80 ms, inside the double-click time, or 100 ms past that time
    // in the late rows.
    QVERIFY(hand::Click(entries->viewport(), at).doubleClickOnPopup(late ? interval + 100 : 80));
    QVERIFY(waitfor::idle());

    // The first click picked the entry: 12 June, or 31 May held as 1 May in the month box, or the
    // last drop-down entry.
    if (popup == Popup::Day)
        QCOMPARE(dateBox->value(), QDate(2024, 6, 12));
    else if (popup == Popup::Month)
        QCOMPARE(dateBox->value(), QDate(2024, 5, 1));
    else
        QCOMPARE(combo->listIndex(), combo->count() - 1);
    // Within the double-click time the second press acts on nothing: no signal, the focus still in
    // the box, nothing chosen and the button not held down.
    if (!late) {
        QCOMPARE(acted, 0);
        QVERIFY(box->hasFocus());
        QVERIFY(list->selectedItems().isEmpty());
        QVERIFY(tree->selectedItems().isEmpty());
        QVERIFY(!button->isDown());
    } else {
        // A click of its own: it chooses the entry of the list it points at.
        QCOMPARE(acted, 1);
        // Late, the second click is a click of its own on the list: the row under the point is
        // chosen and the list takes the focus.
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem *> { list->itemAt(list->viewport()->mapFromGlobal(screen)) });
        QVERIFY(list->hasFocus());
    }
}

void ControlsTest::statusPanelsByNumber()
{
    // A fixed clock, so the date and time panels show known text.
    plat::Clock::setNow(QDateTime(QDate(2024, 2, 29), QTime(9, 5, 0)));
    plat::StatusPanels bar;
    // Panels are numbered from 1: the first one added returns 1.
    QCOMPARE(bar.addPanel(plat::StatusPanels::Kind::Text, "部门", 0, true), 1);
    bar.addPanel(plat::StatusPanels::Kind::Text, " 财务部");
    bar.addPanel(plat::StatusPanels::Kind::Date);
    bar.addPanel(plat::StatusPanels::Kind::Time);
    // Text set by number replaces panel 2's.
    bar.setPanelText(2, " 工程部");
    QCOMPARE(bar.panelText(1), QStringLiteral("部门"));
    QCOMPARE(bar.panelText(2), QStringLiteral(" 工程部"));
    QCOMPARE(bar.panelText(3), QStringLiteral("2024-02-29"));
    // The time panel shows hours and minutes only: 09:05.
    QCOMPARE(bar.panelText(4), QStringLiteral("09:05"));
    // Panel 2's label is named Panels(2).
    QCOMPARE(bar.findChild<QLabel *>("Panels(2)")->text(), QStringLiteral(" 工程部"));
    // There are four panels, so 5 is out of range.
    QCOMPARE(errorNumberOf([&] { bar.setPanelText(5, "x"); }), plat::err::SubscriptOutOfRange);
    // Back to the real clock for the rest of the run.
    plat::Clock::reset();
}

// Creates the application object Qt Test needs and runs every slot; the .moc include that follows
// is needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
