#include "platform/ui/ListBox.h"

#include "platform/core/PlatformError.h"
#include "platform/ui/CutItemTip.h"
#include "platform/ui/PressKeepsView.h"

#include <QHelpEvent>
#include <QMouseEvent>

namespace plat {

namespace {
    constexpr int ItemDataRole = Qt::UserRole + 1;
    constexpr int InvalidArrayIndex = 381;

    // The right and middle buttons choose nothing, move no focus frame and double-click nothing.
    bool ignoredButton(QMouseEvent *event)
    {
        if (event->button() == Qt::LeftButton)
            return false;
        event->accept();
        return true;
    }
} // namespace

ListBox::ListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    // An entry wider than the box reads whole by scrolling sideways; it is never shortened with "…".
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_silent == 0)
            emit vbClick();
    });
}

void ListBox::setMultiSelect(bool on)
{
    m_multi = on;
    ++m_silent;
    setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    --m_silent;
}

void ListBox::clear()
{
    ++m_silent;
    QListWidget::clear();
    --m_silent;
}

void ListBox::removeItem(int index)
{
    QListWidgetItem *item = itemOf(index);
    if (!item)
        throw PlatformError(InvalidArrayIndex, QStringLiteral("无效的属性数组索引"));
    // The view would move the choice to a neighbour of a removed chosen item; the list keeps the
    // choices of the other items only.
    const QList<QListWidgetItem *> keep = selectedItems();
    ++m_silent;
    delete item;
    clearSelection();
    for (QListWidgetItem *other : keep) {
        if (other != item)
            other->setSelected(true);
    }
    if (!m_multi && selectedItems().isEmpty())
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    --m_silent;
}

QString ListBox::list(int index) const
{
    const QListWidgetItem *item = itemOf(index);
    return item ? item->text() : QString();
}

qint64 ListBox::itemData(int index) const
{
    const QListWidgetItem *item = itemOf(index);
    return item ? item->data(ItemDataRole).toLongLong() : 0;
}

void ListBox::setItemData(int index, qint64 value)
{
    QListWidgetItem *item = itemOf(index);
    if (!item)
        throw PlatformError(InvalidArrayIndex, QStringLiteral("无效的属性数组索引"));
    item->setData(ItemDataRole, value);
}

int ListBox::listIndex() const
{
    if (m_multi)
        return currentRow();
    const QList<QListWidgetItem *> chosen = selectedItems();
    return chosen.isEmpty() ? -1 : row(chosen.first());
}

void ListBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw PlatformError(err::InvalidProperty, QStringLiteral("无效的属性值"));
    if (m_multi) {
        setCurrentRow(index, QItemSelectionModel::NoUpdate);
        return;
    }
    if (index == -1) {
        clearSelection();
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    } else {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
}

bool ListBox::selected(int index) const
{
    const QListWidgetItem *item = itemOf(index);
    return item && item->isSelected();
}

void ListBox::setSelected(int index, bool on)
{
    QListWidgetItem *item = itemOf(index);
    if (!item)
        throw PlatformError(InvalidArrayIndex, QStringLiteral("无效的属性数组索引"));
    if (item->isSelected() == on)
        return;
    if (!m_multi && on)
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    else
        item->setSelected(on);
}

void ListBox::keyboardSearch(const QString &search)
{
    m_searching = true;
    QListWidget::keyboardSearch(search);
    m_searching = false;
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    if (!ignoredButton(event))
        pressKeepingView(*this, [&] { QListWidget::mousePressEvent(event); });
}

void ListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!ignoredButton(event))
        QListWidget::mouseReleaseEvent(event);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!ignoredButton(event))
        QListWidget::mouseDoubleClickEvent(event);
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    // Qt's search makes the item it finds current with the command of a change that has no event, in a
    // multiple-choice list a toggle: a typed letter would choose or unchoose an item.
    if (m_searching && m_multi)
        return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    if (m_multi || !event)
        return command;
    // A single choice: Qt's clears it for a press or a release on the empty ground, a drag off the items, or
    // Ctrl on the chosen item.
    const bool pointer = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
        || event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonDblClick;
    if ((pointer && !index.isValid()) || command.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return command;
}

bool ListBox::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        if (showCutItemTip(*this, option, *static_cast<QHelpEvent *>(event)))
            return true;
    }
    return QListWidget::viewportEvent(event);
}

QListWidgetItem *ListBox::itemOf(int index) const { return index >= 0 && index < count() ? item(index) : nullptr; }

} // namespace plat
