#include "platform/ui/CutItemTip.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace plat {

namespace {

    // Fills an item's option from its data (text, font, icon, check box) as the views' delegate does
    // before the style lays the item out.
    struct ItemOption : QStyledItemDelegate
    {
        using QStyledItemDelegate::initStyleOption;
    };

} // namespace

QString cutItemText(const QAbstractItemView &view, const QStyleOptionViewItem &option, const QPoint &pos)
{
    const QModelIndex index = view.indexAt(pos);
    if (!index.isValid())
        return QString();
    QStyleOptionViewItem item = option;
    ItemOption().initStyleOption(&item, index);
    if (item.text.isEmpty())
        return QString();
    // Begun out of view: cut whatever room it has.
    const QRect row = view.visualRect(index);
    if (row.left() < 0)
        return item.text;
    // The room the style gives the text in the part of the row the viewport shows, less the margins it
    // keeps either side of a text; what does not fit is shortened there, or goes past the edge.
    item.rect = row;
    item.rect.setRight(std::min(row.right(), view.viewport()->width() - 1));
    const QStyle *style = view.style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, &view).width() - 2 * margin;
    const bool fits = QFontMetrics(item.font).elidedText(item.text, Qt::ElideRight, room) == item.text;
    return fits ? QString() : item.text;
}

bool showCutItemTip(const QAbstractItemView &view, const QStyleOptionViewItem &option, const QHelpEvent &event)
{
    const QString text = cutItemText(view, option, event.pos());
    if (text.isEmpty())
        return false;
    const QRect row = view.visualRect(view.indexAt(event.pos())) & view.viewport()->rect();
    QToolTip::showText(event.globalPos(), text, view.viewport(), row);
    return true;
}

} // namespace plat
