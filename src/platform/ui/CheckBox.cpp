/*
 * Keeps the check box's ticked state as 0 or 1, refusing other values, and relays each toggle as
 * vbClick.
 */
#include "platform/ui/CheckBox.h"

#include "platform/core/PlatformError.h"

namespace plat {

CheckBox::CheckBox(QWidget *parent)
    : CheckBox(QString(), parent)
{
}

CheckBox::CheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
    // toggled fires only on a real change, so setValue with the current value raises no vbClick.
    connect(this, &QAbstractButton::toggled, this, [this] { emit vbClick(); });
}

void CheckBox::setValue(int value)
{
    if (value != 0 && value != 1)
        throw PlatformError(err::InvalidProperty, QStringLiteral("无效的属性值"));
    setChecked(value == 1);
}

} // namespace plat
