/*
 * Holds icons numbered from 1 plus a display size; icon() returns an empty icon for 0 or any index
 * outside 1..count.
 */
#include "platform/tree/ImageList.h"

namespace plat {

ImageList::ImageList(const QSize &imageSize)
    : m_size(imageSize)
{
}

void ImageList::add(const QIcon &icon) { m_icons.append(icon); }

void ImageList::clear() { m_icons.clear(); }

QIcon ImageList::icon(int index) const
{
    if (index < 1 || index > count())
        return QIcon();
    return m_icons.at(index - 1);
}

} // namespace plat
