#pragma once

#include "platform/ui/TwipsPlacer.h"

#include <QString>
#include <QWidget>

namespace plat {

// Gives a control the name that handlers and tests find it by, and hands it back.
template <class T> T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// Places a control at its design position in twips (each part on its own, as TwipsPlacer does).
inline void place(QWidget *w, double left, double top, double width, double height)
{
    TwipsPlacer::setGeometryTwips(w, left, top, width, height);
}

} // namespace plat
