/*
 * Keeps a process-wide tally of warning sounds, bumped before each plays.
 */
#include "platform/ui/Beep.h"

#include <QApplication>

namespace plat {

namespace {
    int sounded = 0;
}

void Beep::sound()
{
    ++sounded;
    QApplication::beep();
}

int Beep::count() { return sounded; }

} // namespace plat
