/*
 * Keeps the keyboard focus out of hidden panels. Each panel gets a filter that reacts to its own
 * Hide event and calls MoveFocusOutOf. That function hands the case to the FocusKeeper when there
 * is one. Otherwise it walks the window's focus chain from the focused control to the first usable
 * control outside the panel, or clears the focus.
 */
#include "services/PanelFocus.h"

#include "platform/ui/FocusKeeper.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

bool inside(const QWidget &panel, const QWidget *w) { return w == &panel || panel.isAncestorOf(w); }

class PanelFocusFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the panel's own hiding: a window that closes hides its panels too.
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto *panel = static_cast<QWidget *>(watched);
            if (panel->isHidden())
                MoveFocusOutOf(*panel);
        }
        // Returning false lets the panel still handle its Hide event as usual.
        return false;
    }
};

} // namespace

void MoveFocusOutOf(QWidget &panel)
{
    // In a child window of the main window the keeper alone decides what the child keeps.
    QMdiSubWindow *sub = nullptr;
    if (plat::FocusKeeper *keeper = plat::FocusKeeper::of(&panel, &sub)) {
        keeper->panelHidden(sub, &panel);
        return;
    }
    QWidget *window = panel.window();
    QWidget *focus = window->focusWidget();
    if (!focus || !inside(panel, focus))
        return;
    // The walk stops when the chain wraps back to the focused control, so a window with no usable
    // control ends here.
    for (QWidget *w = focus->nextInFocusChain(); w && w != focus; w = w->nextInFocusChain()) {
        // This skips controls of other windows and every control inside the panel, the panel
        // included.
        if (w->window() != window || inside(panel, w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    focus->clearFocus();
}

void MoveFocusOffHiddenPanels(std::initializer_list<QWidget *> panels)
{
    for (QWidget *panel : panels)
        panel->installEventFilter(new PanelFocusFilter(panel));
}
