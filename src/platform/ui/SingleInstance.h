#pragma once

#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/ReportWindow.h"

#include <QPointer>

#include <memory>
#include <type_traits>

namespace plat {

// A window that exists at most once: the first access creates it, later accesses find the same
// window until it closes. The window itself is owned by its parent or sub-window, not by this slot.
template <class T> class SingleInstance
{
public:
    // The open window, or null.
    T *find() const
    {
        T *w = m_window.data();
        if constexpr (std::is_base_of_v<ReportWindow, T>) {
            if (w && w->isUnloaded())
                return nullptr;
        }
        return w;
    }

    // The open window, or the one `make` returns (a T * with an owner); `created` tells which.
    template <class Make> T *obtain(Make &&make, bool *created = nullptr)
    {
        T *w = find();
        if (created)
            *created = !w;
        if (!w) {
            w = make();
            m_window = w;
        }
        return w;
    }

private:
    QPointer<T> m_window;
};

// Opens a child window once: the first call makes it (`make` returns a std::unique_ptr to it) and
// adds it to the main window; a later call, while it is open, activates it.
template <class T, class Make> T *showChildOnce(MdiMainWindow &main, SingleInstance<T> &slot, Make &&make)
{
    bool created = false;
    T *w = slot.obtain([&]() -> T * { return make().release(); }, &created);
    if (!w)
        return nullptr;
    if (created)
        main.addChild(w);
    else
        main.activateChild(w);
    return slot.find();
}

} // namespace plat
