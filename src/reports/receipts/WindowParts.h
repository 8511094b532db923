#pragma once

#include "platform/core/PlatformError.h"
#include "platform/ui/WindowBuilding.h"

#include <QString>

#include <exception>

class QFont;
class QFrame;
class QLabel;
class QWidget;

namespace plat {
class GridWidget;
}
namespace receipts {
class ClickLabel;
}

// Pieces both receipts windows build and trap the same way.
namespace receipts::parts {

using plat::named;

// A caption label, one line high.
QLabel *caption(QWidget *parent, const QString &name, const QString &text, double left, double top, double width);

// Reports a fault no handler expected: its number and text.
void showUnexpected(const plat::PlatformError &e);
void showUnexpected(const std::exception &e);

// A handler without a trap of its own reports what it did not expect and leaves the window usable.
template <class Fn> void guarded(Fn &&fn)
{
    try {
        fn();
    } catch (const plat::PlatformError &e) {
        showUnexpected(e);
    } catch (const std::exception &e) {
        showUnexpected(e);
    }
}

// Each layout step on its own: one the window is too small for is skipped.
template <class Fn> void step(Fn &&fn)
{
    try {
        fn();
    } catch (const std::exception &) {
    }
}

// The narrow strip at the left whose label hides and shows the condition panel.
struct HideStrip
{
    QFrame *Picture4 = nullptr;
    QFrame *Shape1 = nullptr;
    ClickLabel *Label6 = nullptr;
};
HideStrip buildHideStrip(QWidget *window, double stripWidth);

// The report's title over the grid; each window places it.
QLabel *titleLabel(QWidget *window, const QString &name, const QString &text);

// The report grid in the window's font: its columns from the format, the heading row fixed.
void setUpReportGrid(plat::GridWidget &grid, const QFont &font, const QString &format, int fixedCols);

} // namespace receipts::parts
