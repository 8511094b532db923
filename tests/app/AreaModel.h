#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What the main window's area should do with its child windows, kept apart from the widgets: which
// windows are open and in what order, how they stack, which one is active, the state of each and the
// control each keeps for the user. A sequence test draws its steps from this state, so that a seed
// replays the same steps whatever the program does, and checks the program against it after each.
namespace area {

enum class State { Restored, Maximised, Minimised };

// A place of a window's chain of focus, as the window was when it opened: the control by name, the
// named widgets it lies in, those of them and itself that were hidden then, and whether Tab stopped
// there and it was enabled then.
struct TabPlace
{
    QString name;
    QStringList within;
    QStringList hiddenBy;
    bool stops = false;
    bool enabled = false;
};

QString stateName(State state);

struct Child
{
    QString name; // the menu entry that opens it
    bool maximisesOnActivation = false;
    State state = State::Restored;
    // The control the user left focused in it, by name.
    QString kept;
    // What the user can click to focus (boxes, lists, trees) and the scrolling view of its conditions.
    QStringList controls;
    QString panel;
    // What opens a drop-down (date boxes, lists).
    QStringList popups;
    // Its chain of focus, as the window was when it opened, and the widgets its own steps have hidden,
    // shown and disabled since.
    QList<TabPlace> chain;
    QStringList hiddenSince;
    QStringList shownSince;
    QStringList disabledSince;
    // What its own layout shows and hides each time the window changes size.
    QStringList shownOnResize;
    QStringList hiddenOnResize;
    // The panels its window hides for good when it hides them outside a run (its condition panels it
    // swaps).
    QStringList panelsForGood;

    // Where Tab (Shift+Tab when `back`) moves the focus from the control it keeps: the next control
    // of the chain Tab stops at that shows and is enabled, round the end; from a control off the chain
    // (the window's rest point), the first (last) one. Empty when there is none.
    QString tabFrom(bool back) const;
    // The same from another control of the chain, passing over the `covered` ones (the window's floating
    // panel lies over them for the moment).
    QString stepFrom(const QString &from, bool back, const QStringList &covered = {}) const;
    // The window's own step showed the widgets of `toggled` that were hidden and hid those that showed,
    // and disabled the `disabled` ones (with all that lies in them).
    void toggle(const QStringList &toggled, const QStringList &disabled);
    // The window changed size: its layout showed and hid its own widgets (laidOut).
    void resized();
    // A step of the window's own outside a run showed and hid those widgets. A kept control in a panel it
    // hid for good gives way to the next control of the chain; one it hid otherwise, for the moment,
    // stays kept and waits, as a disabled one does.
    void laidOut(const QStringList &shown, const QStringList &hidden);
    // The control is on the chain and can take the focus now.
    bool takes(const QString &name) const;

private:
    bool canStop(const TabPlace &p, const QStringList &covered = {}) const;
    bool hidden(const QString &widget) const;
};

class Model
{
public:
    // Oldest first.
    const QList<Child> &children() const { return m_children; }
    // Back to front.
    const QStringList &stacking() const { return m_stacking; }
    const QString &active() const { return m_active; }
    bool isOpen(const QString &name) const { return find(name) != nullptr; }
    const Child *find(const QString &name) const;
    Child *find(const QString &name);

    // A new window, in front and activated.
    void open(const Child &child);
    // The menu entry of an open window: a minimised one is restored, then it is activated; the active one
    // minimised in front arrives as it would from behind.
    void bringFromMenu(const QString &name);
    // The user activates it (its title, its ground, Ctrl+Tab): a minimised one comes to the front
    // minimised.
    void activate(const QString &name);
    void minimise(const QString &name);
    void maximise(const QString &name);
    // Restored; the window in front restored restores the windows maximised behind it.
    void restore(const QString &name);
    void close(const QString &name);
    // The main window changed its size or state: the active child's activation handler runs again.
    void mainResized();

    // The minimised windows' order among themselves, as the area lays its icons out: each icon is
    // lowered in the order the windows were opened, so among the places the icons hold the one opened
    // last stands at the back; the active one in front stays there.
    void arrangeIcons();
    // The window `steps` places on from the active one in opening order, wrapping; the active one
    // when it is alone.
    QString stepFromActive(int steps) const;
    // Activating it leaves its state alone: a press on its title bar's buttons then stays on them.
    bool activationKeepsState(const QString &name) const;
    bool anyMaximisedBut(const QString &name) const;

    // A window the program has open that the model had closed, after a step that went wrong.
    void adopt(const Child &child) { m_children.append(child); }
    // The state as the program has it, after a step that went wrong, so that the steps go on from it.
    void takeOver(const QString &active, const QStringList &stacking, const QList<QPair<QString, State>> &states);

private:
    void raise(const QString &name);
    // Made the active one; `afterMaximised` when the area is in its maximised state.
    void activated(const QString &name, bool afterMaximised);

    QList<Child> m_children;
    QStringList m_stacking;
    QString m_active;
};

} // namespace area
