#include "platform/ui/FloatingCover.h"

#include <QEvent>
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

} // namespace

FloatingCover::FloatingCover(QWidget *cover)
    : QObject(cover)
    , m_cover(cover)
{
    cover->installEventFilter(this);
}

FloatingCover *FloatingCover::install(QWidget *cover) { return new FloatingCover(cover); }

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
    if (watched != m_cover)
        return false;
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
        break;
    default:
        break;
    }
    return false;
}

bool FloatingCover::liesOver(const QWidget *control) const
{
    const QWidget *top = m_cover->window();
    // Controls that only touch its edge are not under it.
    const QRect area = QRect(m_cover->mapTo(top, QPoint(0, 0)), m_cover->size()).adjusted(1, 1, -1, -1);
    const QRect place(control->mapTo(top, QPoint(0, 0)), control->size());
    return area.intersects(place) && inFront(m_cover, control);
}

void FloatingCover::coverControls()
{
    QWidget *top = m_cover->window();
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (w == m_cover || m_cover->isAncestorOf(w) || w->isAncestorOf(m_cover) || w->isWindow())
            continue;
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(top) || !liesOver(w))
            continue;
        m_covered.append({ w, w->focusPolicy() });
        w->setFocusPolicy(Qt::NoFocus);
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
        if (entry.first)
            entry.first->setFocusPolicy(entry.second);
    }
    m_covered.clear();
}

} // namespace plat
