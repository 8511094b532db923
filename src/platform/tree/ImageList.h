#pragma once

#include <QIcon>
#include <QList>
#include <QSize>

namespace plat {

// The pictures a tree shows beside its nodes, numbered from 1.
class ImageList
{
public:
    ImageList() = default;
    explicit ImageList(const QSize &imageSize);

    void add(const QIcon &icon);
    void clear();
    int count() const { return int(m_icons.size()); }
    // The picture at a 1-based index; an empty icon when there is none.
    QIcon icon(int index) const;
    QSize imageSize() const { return m_size; }

private:
    QList<QIcon> m_icons;
    QSize m_size { 16, 16 };
};

} // namespace plat
