#pragma once

namespace plat {

// The desktop's warning sound for a refused keystroke. Each one is counted, so that a test can tell
// whether it sounded.
class Beep
{
public:
    static void sound();
    static int count();
};

} // namespace plat
