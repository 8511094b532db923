#pragma once

#include "platform/ui/RunStart.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace plat {

// Shows the hourglass for its lifetime and restores the pointer on every path out.
// With a window, the hourglass is that window's, and the window shows what its run set by then before
// the next statement (RunStartMark); without one, it covers the whole screen.
class PointerGuard
{
public:
    explicit PointerGuard(QWidget *window = nullptr);
    ~PointerGuard();
    PointerGuard(const PointerGuard &) = delete;
    PointerGuard &operator=(const PointerGuard &) = delete;

    // Restores the pointer now (idempotent).
    void release();

private:
    QPointer<QWidget> m_window;
    bool m_hadCursor = false;
    QCursor m_previous;
    bool m_active = false;
    bool m_screen = false;
    std::optional<RunStartMark> m_start;
};

} // namespace plat
