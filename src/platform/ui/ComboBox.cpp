/*
 * Wraps QComboBox so that filling, clearing and setting the choice from code run with signals
 * blocked, and vbClick is raised by hand only when the user activates an item or the choice really
 * changes. Item data sits under a role of its own and reads back as a 64-bit number. The popup
 * follows the box and is widened after Qt opens it, and the wheel goes to wheelfocus before the
 * base class sees it.
 */
#include "platform/ui/ComboBox.h"

#include "platform/core/PlatformError.h"
#include "platform/ui/PopupDoubleClick.h"
#include "platform/ui/PopupFollow.h"
#include "platform/ui/WheelFollowsFocus.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

#include <algorithm>

namespace plat {

namespace {
    constexpr int ItemDataRole = Qt::UserRole + 1;
    constexpr int InvalidArrayIndex = 381;
} // namespace

ComboBox::ComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_listFollow(new PopupFollow(this))
{
    // Typed text never becomes an item.
    setInsertPolicy(QComboBox::NoInsert);
    wheelfocus::askNoWheelFocus(*this);
    PopupDoubleClick::install();
    // activated comes only from the user's choice, so changes made by code raise vbClick
    // themselves in setListIndex.
    connect(this, &QComboBox::activated, this, [this] { emit vbClick(); });
}

void ComboBox::addItem(const QString &text)
{
    const int before = currentIndex();
    const QString typed = currentText();
    const QSignalBlocker blocker(this);
    QComboBox::addItem(text);
    // QComboBox makes the first item added to a box with no choice current; that is undone, and
    // the text typed before is put back over the item's.
    if (before == -1 && currentIndex() != -1) {
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(typed);
    }
}

void ComboBox::addItems(const QStringList &texts)
{
    for (const QString &text : texts)
        addItem(text);
}

void ComboBox::clear()
{
    const QSignalBlocker blocker(this);
    QComboBox::clear();
}

QString ComboBox::list(int index) const { return index >= 0 && index < count() ? itemText(index) : QString(); }

qint64 ComboBox::itemData(int index) const
{
    // Outside the list the data reads as 0 rather than raising, unlike setItemData.
    return index >= 0 && index < count() ? QComboBox::itemData(index, ItemDataRole).toLongLong() : 0;
}

void ComboBox::setItemData(int index, qint64 value)
{
    if (index < 0 || index >= count())
        throw PlatformError(InvalidArrayIndex, QStringLiteral("无效的属性数组索引"));
    QComboBox::setItemData(index, value, ItemDataRole);
}

int ComboBox::listIndex() const
{
    const int index = currentIndex();
    // Example: "Apple" chosen, then "Apples" typed: currentIndex still points at Apple, but
    // listIndex gives -1.
    if (index >= 0 && isEditable() && currentText() != itemText(index))
        return -1;
    return index;
}

void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw PlatformError(err::InvalidProperty, QStringLiteral("无效的属性值"));
    // Compared before the change, so an editable box whose text had drifted from its item counts
    // as changed when set back to the same index.
    const bool changed = listIndex() != index;
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
        // Setting the index also replaces typed text; -1 empties it.
        if (isEditable())
            setEditText(index >= 0 ? itemText(index) : QString());
    }
    if (changed)
        emit vbClick();
}

void ComboBox::showPopup()
{
    QComboBox::showPopup();
    // Some desktop styles open the list only as wide as the box, cutting the longer entries.
    QAbstractItemView *list = view();
    QWidget *popup = list->window();
    if (!popup->isVisible())
        return;
    m_listFollow->follow(popup);
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        const QModelIndex index = model()->index(i, modelColumn(), rootModelIndex());
        widest = std::max({ widest, list->sizeHintForIndex(index).width(),
            list->fontMetrics().horizontalAdvance(itemText(i)) });
    }
    // The popup's width beyond its viewport (frame, scroll bar) is added back: widest 180, popup
    // 150, viewport 130 gives 200.
    const int needed = widest + popup->width() - list->viewport()->width();
    if (needed <= popup->width())
        return;
    const QRect screenArea = screen()->availableGeometry();
    QRect area = popup->geometry();
    // Capped at the screen's width, then moved back inside the screen from whichever edge it
    // passes.
    area.setWidth(std::min(needed, screenArea.width()));
    if (area.right() > screenArea.right())
        area.moveRight(screenArea.right());
    if (area.left() < screenArea.left())
        area.moveLeft(screenArea.left());
    popup->setGeometry(area);
}

void ComboBox::wheelEvent(QWheelEvent *event)
{
    // Where passedOn takes the event, the base class never steps the choice.
    if (!wheelfocus::passedOn(*this, event))
        QComboBox::wheelEvent(event);
}

int ComboBox::textRoom(int width) const
{
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.rect = QRect(0, 0, width, height());
    option.editable = isEditable();
    option.frame = hasFrame();
    option.subControls = QStyle::SC_All;
    // The style draws the text a pixel in from either end of the edit field.
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width() - 2;
}

} // namespace plat
