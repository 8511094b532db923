/*
 * Keeps its buttons in adding order by weak pointer, so a deleted button drops out of every query.
 * OptionButton calls unchooseOthers when it becomes chosen, and add keeps the same rule for a
 * button arriving already chosen.
 */
#include "platform/ui/OptionGroup.h"

#include "platform/ui/OptionButton.h"

#include <QSignalBlocker>

namespace plat {

OptionGroup::OptionGroup(QObject *parent)
    : QObject(parent)
{
}

void OptionGroup::add(OptionButton *button)
{
    if (!button || button->m_group == this)
        return;
    if (button->m_group)
        button->m_group->m_buttons.removeAll(button);
    if (button->isChecked() && chosen()) {
        // Blocked so that nothing listening to the button hears a toggle for this unchoosing.
        const QSignalBlocker blocker(button);
        button->setChecked(false);
    }
    button->m_group = this;
    m_buttons.append(button);
}

QList<OptionButton *> OptionGroup::buttons() const
{
    QList<OptionButton *> out;
    for (const QPointer<OptionButton> &b : m_buttons) {
        if (b)
            out.append(b);
    }
    return out;
}

OptionButton *OptionGroup::chosen() const
{
    for (const QPointer<OptionButton> &b : m_buttons) {
        if (b && b->isChecked())
            return b;
    }
    return nullptr;
}

int OptionGroup::chosenIndex() const
{
    // Counts live buttons only, so a deleted button shifts later indexes down: with A, B and C
    // added and A deleted, a chosen C gives 1.
    const QList<OptionButton *> all = buttons();
    for (int i = 0; i < all.size(); ++i) {
        if (all[i]->isChecked())
            return i;
    }
    return -1;
}

void OptionGroup::unchooseOthers(OptionButton *chosen)
{
    for (const QPointer<OptionButton> &b : m_buttons) {
        if (b && b != chosen && b->isChecked())
            b->setChecked(false);
    }
}

} // namespace plat
