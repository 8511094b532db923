#include "platform/ui/OptionButton.h"

#include "platform/ui/OptionGroup.h"

namespace plat {

OptionButton::OptionButton(QWidget *parent)
    : OptionButton(QString(), parent)
{
}

OptionButton::OptionButton(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
    // The group is kept by OptionGroup, not by the parent widget, so one group may span containers
    // and may hold no chosen button.
    setAutoExclusive(false);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        if (m_group)
            m_group->unchooseOthers(this);
        emit vbClick();
    });
}

void OptionButton::nextCheckState()
{
    if (!isChecked())
        setChecked(true);
}

} // namespace plat
