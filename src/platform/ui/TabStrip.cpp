#include "platform/ui/TabStrip.h"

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
            // A strip the pointer only passes over keeps its tab; its parents take the turn.
            if (!hasFocus()) {
                event->ignore();
                return;
            }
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
