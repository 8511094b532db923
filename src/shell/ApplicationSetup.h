#pragma once

namespace shell {

// What the program sets once the QApplication exists, before any window is made: its name, Qt's own
// texts in Chinese, the form font throughout, the product icon on every window, the screen's dots per
// inch for twips and the day the environment may set as today. The program's start runs it; tests of
// the start run the same.
void setUpApplication();

} // namespace shell
