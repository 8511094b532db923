#pragma once

#include <functional>

namespace shell {

// Ending the program at once, without closing the windows first: Cancel in the login dialog, a
// login dialog that cannot connect, and the main window once it has closed.
class ProgramEnd
{
public:
    // Leaves every running event loop; the start-up then tears the windows down.
    static void end();
    // True once the end has been asked for; code after a modal dialog checks it before going on.
    static bool requested();

    // Replaces what end() does (tests); an empty handler restores it. Also clears the request.
    static void setHandler(std::function<void()> handler);
};

} // namespace shell
