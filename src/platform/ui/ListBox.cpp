#include "platform/ui/ListBox.h"

#include "platform/core/PlatformError.h"
#include "platform/ui/CutItemTip.h"

#include <QHelpEvent>

namespace plat {

namespace {
    constexpr int ItemDataRole = Qt::UserRole + 1;
    constexpr int InvalidArrayIndex = 381;
}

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

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    // Qt's search makes the item it finds current with the command of a change that has no event, in a
    // multiple-choice list a toggle: a typed letter would choose or unchoose an item.
    if (m_searching && m_multi)
        return QItemSelectionModel::NoUpdate;
    return QListWidget::selectionCommand(index, event);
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
