/*
 * Records that the end was requested, then runs the test handler or asks the application to exit
 * with code 0.
 */
#include "shell/ProgramEnd.h"

#include <QCoreApplication>

namespace shell {

namespace {
    bool g_requested = false;
    std::function<void()> g_handler;
} // namespace

void ProgramEnd::end()
{
    // Set before the handler runs, so code returning from a modal dialog sees it.
    g_requested = true;
    if (g_handler)
        g_handler();
    else
        QCoreApplication::exit(0);
}

bool ProgramEnd::requested() { return g_requested; }

void ProgramEnd::setHandler(std::function<void()> handler)
{
    g_handler = std::move(handler);
    g_requested = false;
}

} // namespace shell
