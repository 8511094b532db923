/*
 * Replaces the tab widget's bar with one whose wheel handling asks wheelfocus first, so an
 * unfocused strip lets the turn go to its parents.
 */
#include "platform/ui/TabStrip.h"

#include "platform/ui/WheelFollowsFocus.h"

#include <QTabBar>
#include <QWheelEvent>

namespace plat {

namespace {

    class Tabs : public QTabBar
    {
    public:
        using QTabBar::QTabBar;

    protected:
        void wheelEvent(QWheelEvent *event) override
        {
            if (!wheelfocus::passedOn(*this, event))
                QTabBar::wheelEvent(event);
        }
    };

} // namespace

TabStrip::TabStrip(QWidget *parent)
    : QTabWidget(parent)
{
    setTabBar(new Tabs(this));
}

} // namespace plat
