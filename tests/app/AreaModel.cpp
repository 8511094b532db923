/*
 * Keeps, apart from any widget, a model of the main area's child windows: the open children in
 * opening order, the stacking list from back to front and the active name. The Model's operations
 * mirror user actions and change these three together. Each Child also keeps its focus chain as
 * recorded at opening, plus the widgets its own steps have hidden, shown or disabled since; from
 * these, canStop decides whether a place can take Tab and stepFrom walks the chain. Windows are
 * found by name with a linear search. Most operations need the name to be open, since they use the
 * found pointer without a check.
 */
#include "AreaModel.h"

#include <algorithm>

namespace area {

// Lower-case text of a state; an empty text for a value outside the three enumerators.
QString stateName(State state)
{
    switch (state) {
    case State::Restored:
        return QStringLiteral("restored");
    case State::Maximised:
        return QStringLiteral("maximised");
    case State::Minimised:
        return QStringLiteral("minimised");
    }
    return {};
}

// A place takes Tab only when all of these hold: it stopped and was enabled at opening, each
// widget that hid it then has been shown since, neither it nor any widget it lies in has been
// hidden or disabled since, and the floating panel does not cover it.
bool Child::canStop(const TabPlace &p, const QStringList &covered) const
{
    // True when the list names the place itself or any widget it lies in.
    const auto any = [&](const QStringList &names) {
        return names.contains(p.name)
            || std::any_of(p.within.begin(), p.within.end(), [&](const QString &w) { return names.contains(w); });
    };
    // all_of is true on an empty hiddenBy, so a place that showed at opening passes this part.
    const bool shown = std::all_of(
        p.hiddenBy.begin(), p.hiddenBy.end(), [&](const QString &h) { return shownSince.contains(h); });
    return p.stops && p.enabled && shown && !any(hiddenSince) && !any(disabledSince) && !covered.contains(p.name);
}

QString Child::tabFrom(bool back) const { return stepFrom(kept, back); }

QString Child::stepFrom(const QString &from, bool back, const QStringList &covered) const
{
    const qsizetype n = chain.size();
    qsizetype at = -1;
    // The search stops at the first place with that name.
    for (qsizetype i = 0; i < n && at < 0; ++i) {
        if (chain.at(i).name == from)
            at = i;
    }
    // Off the chain, Tab comes in as from past its end, Shift+Tab as from before its start.
    if (at < 0)
        at = back ? 0 : n - 1;
    // k runs up to n, so every other place is tried once, round the end, and the double modulo
    // keeps the index in 0..n-1 for backward steps. With n = 4 and from off the chain, Tab starts
    // at 3 and first tries (3+1)%4 = 0; Shift+Tab starts at 0 and first tries ((0-1)%4+4)%4 = 3.
    // An empty chain skips the loop and gives an empty text.
    for (qsizetype k = 1; k <= n; ++k) {
        const TabPlace &p = chain.at(((back ? at - k : at + k) % n + n) % n);
        // from itself is skipped, so when it is the only place that can stop, the result is empty.
        if (p.name != from && canStop(p, covered))
            return p.name;
    }
    return {};
}

// A widget counts as hidden when a step has hidden it since, or when it hid some place at opening
// and no step has shown it since.
bool Child::hidden(const QString &widget) const
{
    if (hiddenSince.contains(widget))
        return true;
    return !shownSince.contains(widget)
        && std::any_of(chain.begin(), chain.end(), [&](const TabPlace &p) { return p.hiddenBy.contains(widget); });
}

void Child::toggle(const QStringList &toggled, const QStringList &disabled)
{
    for (const QString &n : toggled) {
        // Each toggled widget flips from its current visibility, and its name moves from one Since
        // list to the other.
        if (hidden(n)) {
            hiddenSince.removeAll(n);
            shownSince << n;
        } else {
            shownSince.removeAll(n);
            hiddenSince << n;
        }
    }
    // Disabling has no opposite here: a name stays in disabledSince once added, and it is added
    // only once.
    for (const QString &n : disabled) {
        if (!disabledSince.contains(n))
            disabledSince << n;
    }
}

void Child::resized() { laidOut(shownOnResize, hiddenOnResize); }

void Child::laidOut(const QStringList &shown, const QStringList &hidden)
{
    // This is decided against the incoming hidden list, before the Since lists change. The kept
    // control gives way only when it, or a widget it lies in, is hidden now and is one of the
    // panels hidden for good.
    const auto forGood = [&](const QString &w) { return hidden.contains(w) && panelsForGood.contains(w); };
    const auto inHidden = [&](const TabPlace &p) {
        return p.name == kept && (forGood(p.name) || std::any_of(p.within.begin(), p.within.end(), forGood));
    };
    const bool givesWay = std::any_of(chain.begin(), chain.end(), inHidden);
    // Unlike toggle, these set visibility outright, and a name already in a list is not added
    // twice.
    for (const QString &n : shown) {
        hiddenSince.removeAll(n);
        if (!shownSince.contains(n))
            shownSince << n;
    }
    for (const QString &n : hidden) {
        shownSince.removeAll(n);
        if (!hiddenSince.contains(n))
            hiddenSince << n;
    }
    // A kept control that can still take the focus stays. Otherwise it moves forward along the
    // chain, and it becomes empty when no place can stop.
    if (givesWay && !takes(kept))
        kept = stepFrom(kept, false);
}

bool Child::takes(const QString &name) const
{
    // No covered list is passed, so the floating panel is not taken into account.
    return std::any_of(chain.begin(), chain.end(), [&](const TabPlace &p) { return p.name == name && canStop(p); });
}

const Child *Model::find(const QString &name) const
{
    // The first child with that name, or null.
    for (const Child &c : m_children) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

Child *Model::find(const QString &name)
{
    for (Child &c : m_children) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

bool Model::anyMaximisedBut(const QString &name) const
{
    for (const Child &c : m_children) {
        if (c.name != name && c.state == State::Maximised)
            return true;
    }
    return false;
}

void Model::raise(const QString &name)
{
    // Stacking runs back to front, so moving the name to the end puts it in front; a name not yet
    // there is simply added.
    m_stacking.removeAll(name);
    m_stacking.append(name);
}

void Model::activated(const QString &name, bool afterMaximised)
{
    // The window is raised even when it is already active, but its state changes only when the
    // active window changes.
    raise(name);
    if (name == m_active)
        return;
    Child *c = find(name);
    // A minimised window comes to the front as it is; the others take the area's maximised state, and
    // one that maximises itself on activation does so.
    if (c->state != State::Minimised && (afterMaximised || c->maximisesOnActivation))
        c->state = State::Maximised;
    m_active = name;
}

void Model::open(const Child &child)
{
    // Read before the append. The new child enters Restored, and activation may then maximise it.
    const bool afterMaximised = anyMaximisedBut(child.name);
    m_children.append(child);
    m_children.last().state = State::Restored;
    activated(child.name, afterMaximised);
}

void Model::bringFromMenu(const QString &name)
{
    Child *c = find(name);
    if (c->state == State::Minimised && name == m_active) {
        // In front minimised, its activation waited: it arrives now as from behind the others, which keep
        // their states.
        c->state = anyMaximisedBut(name) || c->maximisesOnActivation ? State::Maximised : State::Restored;
        raise(name);
        return;
    }
    // This branch sees only a minimised window that is not active, so restore just sets it
    // Restored and maximises nothing back; activate then applies the area's maximised state.
    if (c->state == State::Minimised)
        restore(name);
    activate(name);
}

void Model::activate(const QString &name) { activated(name, anyMaximisedBut(name)); }

void Model::minimise(const QString &name)
{
    find(name)->state = State::Minimised;
    // The area lowers a window it minimises to the back, among the icons.
    m_stacking.removeAll(name);
    m_stacking.prepend(name);
    if (name != m_active)
        return;
    // The next one in stacking order that is not minimised, keeping its state.
    for (qsizetype i = m_stacking.size() - 1; i >= 0; --i) {
        const Child *c = find(m_stacking.at(i));
        if (c->name != name && c->state != State::Minimised) {
            activated(c->name, false);
            return;
        }
    }
    // None shows: it stays the active one, in front.
    raise(name);
}

void Model::maximise(const QString &name) { find(name)->state = State::Maximised; }

void Model::restore(const QString &name)
{
    find(name)->state = State::Restored;
    // Restoring a window behind leaves the others alone; only the active one takes the maximised
    // windows with it.
    if (name != m_active)
        return;
    for (Child &c : m_children) {
        if (c.state == State::Maximised)
            c.state = State::Restored;
    }
}

void Model::close(const QString &name)
{
    // Read before the child is removed: when the closed window was maximised, the next active one
    // takes the maximised state.
    const bool wasMaximised = find(name)->state == State::Maximised;
    const qsizetype at = m_stacking.indexOf(name);
    m_stacking.removeAt(at);
    m_children.removeIf([&](const Child &c) { return c.name == name; });
    if (name != m_active)
        return;
    m_active.clear();
    if (m_stacking.isEmpty())
        return;
    // The one right behind it that is not minimised; all minimised, the one right behind it.
    QString next;
    // After the removal, indices below at hold the windows that were behind the closed one, and
    // indices from at up hold those in front. With stacking A, B, C and C closed (at 2), B and
    // then A are tried. With A closed (at 0), this loop is empty, and the next one tries C and
    // then B from the front.
    for (qsizetype i = at - 1; i >= 0 && next.isEmpty(); --i) {
        if (find(m_stacking.at(i))->state != State::Minimised)
            next = m_stacking.at(i);
    }
    for (qsizetype i = m_stacking.size() - 1; i >= at && next.isEmpty(); --i) {
        if (find(m_stacking.at(i))->state != State::Minimised)
            next = m_stacking.at(i);
    }
    if (next.isEmpty())
        next = m_stacking.at(std::max<qsizetype>(0, at - 1));
    activated(next, wasMaximised || anyMaximisedBut(next));
}

void Model::mainResized()
{
    // With no active window, find gets an empty name and returns null unless a child has an empty
    // name; then nothing changes.
    Child *c = find(m_active);
    if (c && c->maximisesOnActivation)
        c->state = State::Maximised;
}

void Model::arrangeIcons()
{
    const auto isIcon = [&](const QString &name) {
        const Child *c = find(name);
        // A minimised window is an icon, except the active one while it is in front.
        return c && c->state == State::Minimised && !(name == m_active && m_stacking.last() == name);
    };
    // Back to front: the last opened first.
    QStringList icons;
    // Walking the children from the newest gives the order the icons take from the back.
    for (qsizetype i = m_children.size() - 1; i >= 0; --i) {
        if (m_stacking.contains(m_children.at(i).name) && isIcon(m_children.at(i).name))
            icons << m_children.at(i).name;
    }
    qsizetype next = 0;
    // The icon slots in stacking keep their places and are refilled in that order. Say X, Y and Z
    // were opened in turn and minimised, W shows and is active, and stacking is Y, X, W, Z; icons
    // is then Z, Y, X, and stacking becomes Z, Y, W, X.
    for (QString &name : m_stacking) {
        if (isIcon(name))
            name = icons.at(next++);
    }
}

QString Model::stepFromActive(int steps) const
{
    qsizetype at = -1;
    // The loop keeps the last child with the active name; with no active window the result is
    // empty.
    for (qsizetype i = 0; i < m_children.size(); ++i) {
        if (m_children.at(i).name == m_active)
            at = i;
    }
    if (at < 0 || m_children.isEmpty())
        return {};
    const qsizetype n = m_children.size();
    // The double modulo wraps either way: with 3 children, the active one at 0 and steps -1,
    // ((0-1)%3+3)%3 = 2, the newest.
    return m_children.at(((at + steps) % n + n) % n).name;
}

bool Model::activationKeepsState(const QString &name) const
{
    const Child *c = find(name);
    // An active, minimised or maximised window keeps its state on activation. A restored one keeps
    // it only if neither its own rule nor another maximised window would maximise it, as in
    // activated.
    if (name == m_active || c->state != State::Restored)
        return true;
    return !c->maximisesOnActivation && !anyMaximisedBut(name);
}

void Model::takeOver(const QString &active, const QStringList &stacking, const QList<QPair<QString, State>> &states)
{
    // Children the program no longer reports are dropped. A name in states with no child here is
    // ignored by the loop below.
    m_children.removeIf([&](const Child &c) {
        return std::none_of(states.begin(), states.end(), [&](const auto &s) { return s.first == c.name; });
    });
    m_active = active;
    m_stacking = stacking;
    for (const auto &[name, state] : states) {
        if (Child *c = find(name))
            c->state = state;
    }
}

} // namespace area
