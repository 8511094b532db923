#include "platform/ui/PressKeepsView.h"

#include <QAbstractItemView>
#include <QScopeGuard>

namespace plat {

void pressKeepingView(QAbstractItemView &view, const std::function<void()> &press)
{
    const bool scrolls = view.hasAutoScroll();
    // Connected last, after whatever else hears of the press.
    const QMetaObject::Connection told
        = QObject::connect(&view, &QAbstractItemView::pressed, &view, [&view] { view.setAutoScroll(false); });
    const auto back = qScopeGuard([&] {
        QObject::disconnect(told);
        view.setAutoScroll(scrolls);
    });
    press();
}

} // namespace plat
