/*
 * One process-wide list, in registration order, backs every query; find searches it by exact name.
 */
#include "shell/ReportRegistry.h"

#include "platform/ui/ReportWindow.h"

namespace shell {

namespace {
    std::vector<ReportEntry> &registry()
    {
        // A function-local static is created on first use, so it exists whichever caller reaches
        // it first.
        static std::vector<ReportEntry> entries;
        return entries;
    }
} // namespace

bool ReportRegistry::add(const QString &name, ReportFactory factory, const QString &caption, const QSizeF &designSize)
{
    // Duplicates are caught through find. Pointers that find returns point into this vector, and a
    // later add or clear can invalidate them.
    if (name.isEmpty() || !factory || find(name))
        return false;
    registry().push_back({ name, caption.isEmpty() ? name : caption, std::move(factory), designSize });
    return true;
}

QSizeF ReportRegistry::largestDesignSize()
{
    QSizeF largest(0, 0);
    for (const ReportEntry &e : registry()) {
        // A default QSizeF is invalid and skipped. Width and height are maximised separately:
        // (9000,6000) and (7000,8000) give (9000,8000); with no sized entry the result is (0,0).
        if (e.designSize.isValid())
            largest = largest.expandedTo(e.designSize);
    }
    return largest;
}

const std::vector<ReportEntry> &ReportRegistry::entries() { return registry(); }

const ReportEntry *ReportRegistry::find(const QString &name)
{
    for (const ReportEntry &e : registry()) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

void ReportRegistry::clear() { registry().clear(); }

} // namespace shell
