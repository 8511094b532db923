#pragma once

#include <functional>

class QDialog;

namespace plat {

// Shows a window modally. Tests install a handler that works the dialog and returns its result,
// so no test blocks in a nested event loop.
class Modal
{
public:
    using Handler = std::function<int(QDialog &)>;

    static int exec(QDialog &dialog);
    static void setHandler(Handler handler);
};

} // namespace plat
