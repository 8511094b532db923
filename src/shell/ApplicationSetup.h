#pragma once

namespace shell {

// What the program sets once the QApplication exists, before any window is made: its name, Qt's own
// texts in Chinese, the form font throughout, the product icon on every window, the screen's dots per
// inch for twips, the day the environment may set as today and the paint of a run's start. The
// program's start runs it; tests of the start run the same.
void setUpApplication();

// A run shows that it has begun before its first statement goes to the database (plat::PaintRunStarts,
// called by the database layer before each statement). Part of setUpApplication; tests of what a run
// shows as it begins install it alone.
void showRunStartsBeforeStatements();

} // namespace shell
