#pragma once

#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace plat {
class ReportWindow;
}

namespace shell {

using ReportFactory = std::function<std::unique_ptr<plat::ReportWindow>()>;

// An entry of the menu 物业管理报表: named like the window's class, so the permission rows can
// address it, and the factory that makes the window. The window's inner size at design, in twips,
// lets the main window open at a size that holds it (empty: not known).
struct ReportEntry
{
    QString name;
    QString caption;
    ReportFactory factory;
    QSizeF designSize;
};

// The report windows the main window offers, in the order they were registered. Registration
// happens at start-up, before the main window is made.
class ReportRegistry
{
public:
    // Adds an entry; the caption defaults to the name. A second entry of the same name, an empty
    // name or no factory is refused (false).
    static bool add(const QString &name, ReportFactory factory, const QString &caption = QString(),
        const QSizeF &designSize = QSizeF());
    static const std::vector<ReportEntry> &entries();
    static const ReportEntry *find(const QString &name);
    static void clear();
    // The widest and the highest design size of the entries, in twips.
    static QSizeF largestDesignSize();
};

// The registration function each report window's start-up line calls.
inline bool registerReportWindow(
    const QString &name, ReportFactory factory, const QString &caption = QString(), const QSizeF &designSize = QSizeF())
{
    return ReportRegistry::add(name, std::move(factory), caption, designSize);
}

} // namespace shell
