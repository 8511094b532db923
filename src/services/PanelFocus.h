#pragma once

#include <initializer_list>

class QWidget;

// A control that is hidden never keeps the keyboard focus, or typed keys would go on into it unseen.
// When one of the given panels is hidden while the focus is inside it, the focus moves on, in tab
// order, to the next control of the window that is visible, enabled and takes the focus by tab (or
// leaves the window's controls when there is none). In a child window of the main window the panel is
// one its window hides for good, and its keeper decides (FocusKeeper::panelHidden).
void MoveFocusOffHiddenPanels(std::initializer_list<QWidget *> panels);

// The same move once, for a panel that has just been hidden.
void MoveFocusOutOf(QWidget &panel);
