/*
 * Copies one widget's look to another through Qt's property system, writing only properties both
 * widgets have and whose values differ, then copying dynamic properties unfiltered; also builds
 * element names.
 */
#include "platform/ui/ControlArray.h"

#include <QIcon>
#include <QMetaProperty>
#include <QPixmap>
#include <QVariant>

namespace plat {

void copyControlLook(const QWidget *from, QWidget *to)
{
    const QMetaObject *meta = from->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        const QByteArray name = p.name();
        // The name stays the element's own, a loaded element starts hidden and unchosen, and
        // unwritable or unstored properties are left out.
        if (name == "objectName" || name == "visible" || name == "checked" || name == "down" || !p.isWritable()
            || !p.isStored())
            continue;
        if (to->metaObject()->indexOfProperty(name.constData()) < 0)
            continue;
        const QVariant value = p.read(from);
        // Writing an empty picture would wipe a caption set before it.
        if ((value.metaType() == QMetaType::fromType<QPixmap>() && value.value<QPixmap>().isNull())
            || (value.metaType() == QMetaType::fromType<QIcon>() && value.value<QIcon>().isNull()))
            continue;
        // Equal values are not written again, so setters run only where something differs.
        if (value == to->property(name.constData()))
            continue;
        to->setProperty(name.constData(), value);
    }
    for (const QByteArray &name : from->dynamicPropertyNames())
        to->setProperty(name.constData(), from->property(name.constData()));
}

QString controlArrayElementName(const QString &name, int index)
{
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

} // namespace plat
