#pragma once

#include "platform/core/Twips.h"
#include "platform/ui/MdiMainWindow.h"
#include "Wait.h"

#include <QAbstractItemView>
#include <QDir>
#include <QMdiArea>
#include <QTest>
#include <QWidget>

// A small screen's main window for the check that every control of a child window lies within reach
// (textfit::outOfReach), and what the tests of it share.
namespace reach {

// With ORV_SCREENSHOT_DIR set, the window as drawn, saved there as "name.png" to be looked at.
inline void saveShot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("ORV_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The insides of a maximised main window on an 800 × 600 and a 1024 × 600 screen.
inline QList<QSize> lowScreens() { return { QSize(800, 575), QSize(1024, 575) }; }

// The rows of a test run on each low screen: the column "inside", one row per screen.
inline void addLowScreenRows()
{
    QTest::addColumn<QSize>("inside");
    for (const QSize &inside : lowScreens())
        QTest::addRow("%d × %d", inside.width(), inside.height()) << inside;
}

// The main window of a small screen: the banner and a menu bar above the client area, the whole
// inside `inside` pixels.
struct SmallScreen
{
    explicit SmallScreen(const QSize &inside)
    {
        auto *banner = new QWidget;
        // The banner's height in the program (810 twips).
        banner->setFixedHeight(plat::Twips::toPixels(810));
        main.setTopStrip(banner);
        main.addEntry(main.addTopMenu(QStringLiteral("系统管理")), QStringLiteral("退出"));
        main.resize(inside);
        main.show();
        active = waitfor::active(&main);
    }
    QWidget *area() const { return main.mdiArea()->viewport(); }

    plat::MdiMainWindow main;
    // It came to be the active window.
    bool active = false;
};

// How many whole rows of its items a list or tree shows.
inline int wholeRows(const QAbstractItemView &list)
{
    const int row = list.model() && list.model()->rowCount() > 0 ? list.sizeHintForRow(0) : 0;
    return row > 0 ? list.viewport()->height() / row : 0;
}

} // namespace reach
