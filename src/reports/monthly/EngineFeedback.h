#pragma once

#include <QString>

namespace monthly {

// What the figure engine tells the window while it works. The window wires status() to the second
// panel of its status bar, progress() to its progress bar and breathe() to its guarded DoEvents.
class EngineFeedback
{
public:
    virtual ~EngineFeedback() = default;

    virtual void status(const QString &text) = 0;
    virtual void progress(int minimum, int maximum, int value) = 0;
    // Lets the message loop run; false when the window is closing, and the engine then stops at once.
    // The engine runs the message loop through nothing else.
    virtual bool breathe() = 0;
};

} // namespace monthly
