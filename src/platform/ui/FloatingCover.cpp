#include "platform/ui/FloatingCover.h"

#include "platform/ui/FocusKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QWidget>

namespace plat {

namespace {

// True when a is stacked in front of b: at the level where their parents part, a's branch was raised
// over b's (a widget's children are kept in stacking order, the front one last).
bool inFront(const QWidget *a, const QWidget *b)
{
    for (const QWidget *branchA = a; branchA; branchA = branchA->parentWidget()) {
        const QWidget *parent = branchA->parentWidget();
        if (!parent)
            break;
        for (const QWidget *branchB = b; branchB; branchB = branchB->parentWidget()) {
            if (branchB->parentWidget() != parent)
                continue;
            const QObjectList &stack = parent->children();
            return stack.indexOf(branchA) > stack.indexOf(branchB);
        }
    }
    return false;
}

// The form the control stands on: its window, or the form inside the child window of a main window
// that holds it; the controls of the main window and of the other child windows are not its own.
QWidget *formOf(QWidget *control)
{
    QWidget *form = control;
    while (!form->isWindow() && !qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        form = form->parentWidget();
    return form;
}

} // namespace

FloatingCover::FloatingCover(QWidget *cover, QWidget *home)
    : QObject(cover)
    , m_cover(cover)
    , m_home(home)
{
    cover->installEventFilter(this);
}

FloatingCover *FloatingCover::install(QWidget *cover, QWidget *home) { return new FloatingCover(cover, home); }

QList<QWidget *> FloatingCover::covered() const
{
    QList<QWidget *> out;
    for (const auto &entry : m_covered) {
        if (entry.first)
            out << entry.first;
    }
    return out;
}

bool FloatingCover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_cover) {
        // A covered button's mnemonic would press a button the user cannot see.
        return event->type() == QEvent::Shortcut;
    }
    const QList<QWidget *> before = covered();
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
        uncoverControls();
        if (m_cover->isVisible())
            coverControls();
        break;
    case QEvent::Hide:
        uncoverControls();
        // Qt moves the focus on from a hidden control only after this event, and only when it is
        // still there. Its window hiding (minimised, say) hides it too but leaves it shown in the
        // window, which takes its own focus back when it comes again.
        if (m_home && m_cover->isHidden()
            && (m_cover->hasFocus() || m_cover->isAncestorOf(QApplication::focusWidget())))
            m_home->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
    // In a child window of the main window the keys rest while the control kept for the user lies
    // under the panel, and it takes the focus back as the panel leaves it.
    if (covered() != before)
        FocusKeeper::coverChanged(formOf(m_cover));
    return false;
}

bool FloatingCover::liesOver(const QWidget *control) const
{
    const QWidget *top = formOf(m_cover);
    // Controls that only touch its edge are not under it.
    const QRect area = QRect(m_cover->mapTo(top, QPoint(0, 0)), m_cover->size()).adjusted(1, 1, -1, -1);
    const QRect place(control->mapTo(top, QPoint(0, 0)), control->size());
    return area.intersects(place) && inFront(m_cover, control);
}

void FloatingCover::coverControls()
{
    QWidget *top = formOf(m_cover);
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (w == m_cover || m_cover->isAncestorOf(w) || w->isAncestorOf(m_cover) || w->isWindow())
            continue;
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(top) || !liesOver(w))
            continue;
        m_covered.append({ w, w->focusPolicy() });
        w->setFocusPolicy(Qt::NoFocus);
        w->installEventFilter(this);
    }
    // The focus was in a control it now hides: it goes to the floating control itself.
    QWidget *focus = top->focusWidget();
    for (const auto &entry : std::as_const(m_covered)) {
        if (focus && (focus == entry.first || entry.first->isAncestorOf(focus))) {
            if (m_cover->focusPolicy() != Qt::NoFocus)
                m_cover->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

void FloatingCover::uncoverControls()
{
    for (const auto &entry : std::as_const(m_covered)) {
        if (entry.first) {
            entry.first->setFocusPolicy(entry.second);
            entry.first->removeEventFilter(this);
        }
    }
    m_covered.clear();
}

} // namespace plat
