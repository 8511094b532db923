#pragma once

#include "ControlLookup.h"
#include "TestDatabase.h"
#include "ToolTipAt.h"
#include "Wait.h"
#include "platform/core/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/collection_rate/BillSnapshot.h"
#include "platform/ui/Fonts.h"
#include "reports/collection_rate/BarCaptions.h"
#include "reports/collection_rate/CaptionedBar.h"
#include "reports/collection_rate/ChartCaption.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStringList>

#include <functional>

// Readers the collection-rate window tests share.
namespace rate_window_test {

// The control array member name(index).
inline QLabel *label(QWidget *w, const QString &name, int index)
{
    return control<QLabel>(w, QStringLiteral("%1(%2)").arg(name).arg(index));
}

// The rate a click wrote onto a comparison bar.
inline collection_rate::CaptionedBar *bar(QWidget *w, const QString &name, int index)
{
    return control<collection_rate::CaptionedBar>(w, QStringLiteral("%1(%2)").arg(name).arg(index));
}

inline plat::Money m(const char *text) { return *plat::Money::parse(QString::fromLatin1(text)); }

inline QString status(QWidget *w) { return control<plat::StatusPanels>(w, "StatusBar1")->panelText(1); }

inline bool shown(QWidget *w, const QString &name) { return !control<QWidget>(w, name)->isHidden(); }

// The detail popup's rows as "name|value".
inline QStringList popupRows(QWidget *w)
{
    const plat::GridStore &g = control<plat::GridWidget>(w, "MSFlexGrid1")->store();
    QStringList rows;
    for (int r = 0; r < g.rows(); ++r)
        rows << g.textMatrix(r, 0) + QLatin1Char('|') + g.textMatrix(r, 1);
    return rows;
}

inline bool snapshotExists(const collection_rate::BillSnapshot &s)
{
    return db::scalarInt(db::SqlText("SELECT count(*) FROM sqlite_temp_master WHERE name = ?", { s.name() }),
               QStringLiteral("snapshot"))
        > 0;
}

// Resizes the window's width so that its bars, as `barWidth` works them out in twips from the chart
// as it now stands, come out as near `target` as a pixel of the window's width allows; returns what
// they come out at.
inline double resizeForBarWidth(QWidget *w, const std::function<double()> &barWidth, double target)
{
    const double before = barWidth();
    w->resize(w->width() + 100, w->height());
    waitfor::idleOrFail();
    const double perWindowPixel = (barWidth() - before) / 100;
    w->resize(w->width() + qRound((target - barWidth()) / perWindowPixel), w->height());
    waitfor::idleOrFail();
    return barWidth();
}

// The bars of the array named that show, "name(k)" with the width the chart gave each in twips.
inline QStringList shownBarWidths(QWidget *w, const QString &name)
{
    QStringList out;
    for (int k = 0; QWidget *b = w->findChild<QWidget *>(QStringLiteral("%1(%2)").arg(name).arg(k)); ++k) {
        if (!b->isHidden())
            out << QStringLiteral("%1(%2) %3").arg(name).arg(k).arg(plat::TwipsPlacer::width(b));
    }
    return out;
}

// The bars of the array named that show but are not a pixel wide on the screen.
inline QStringList unseenBars(QWidget *w, const QString &name)
{
    QStringList out;
    for (int k = 0; QWidget *b = w->findChild<QWidget *>(QStringLiteral("%1(%2)").arg(name).arg(k)); ++k) {
        if (!b->isHidden() && b->width() < 1)
            out << b->objectName();
    }
    return out;
}

// What keeps a comparison window's axis title Label6(0) from reading beside the first office code
// Label6(1); empty when nothing does. Its text, centred in its box, must fit the box, be the title
// whole or cut with "…" (or be left out), and end the caption gap short of where the code's text
// begins. `title` is the axis title whole.
inline QString headingFault(QWidget *w, const QString &title)
{
    using plat::TwipsPlacer;
    const QLabel *heading = label(w, "Label6", 0);
    const auto *code = dynamic_cast<const collection_rate::ChartCaption *>(label(w, "Label6", 1));
    const QString shows = heading->text();
    if (shows.isEmpty() || heading->isHidden())
        return {};
    if (shows != title && !(shows.endsWith(QStringLiteral("…")) && title.startsWith(shows.chopped(1))))
        return QStringLiteral("the title reads \"%1\"").arg(shows);
    const double width = plat::FontMeasurer(heading->font()).textWidth(shows);
    const double box = TwipsPlacer::width(heading);
    if (width > box + 0.5)
        return QStringLiteral("\"%1\" is %2 wide in a box %3 wide").arg(shows).arg(width).arg(box);
    if (!code || code->isHidden() || code->text().isEmpty())
        return {};
    const collection_rate::CaptionMetrics metrics(code->font());
    const double codeWidth
        = collection_rate::CaptionTextSize(code->text(), { code->paint(), metrics.pointSize() }, metrics).width();
    const double codeLeft = TwipsPlacer::left(code) + TwipsPlacer::width(code) / 2 - codeWidth / 2;
    const double titleRight = TwipsPlacer::left(heading) + box / 2 + width / 2;
    if (titleRight > codeLeft - collection_rate::CaptionGap + 0.5)
        return QStringLiteral("\"%1\" ends at %2, the code \"%3\" begins at %4")
            .arg(shows)
            .arg(titleRight)
            .arg(code->text())
            .arg(codeLeft);
    return {};
}

// The tip the user reads with the pointer resting on a comparison window's axis title Label6(0).
inline QString headingTip(QWidget *w)
{
    QLabel *heading = label(w, "Label6", 0);
    return hoveredToolTip(heading, heading->rect().center());
}

// Statements that give department D1 `count` more offices of a kind (商用物业 0 or 1), codes 30 up.
inline QStringList moreOfficesOfD1(int count, int commercial)
{
    QStringList out;
    for (int code = 30; code < 30 + count; ++code) {
        out << QStringLiteral("INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 商用物业) VALUES ('%1', '%1号', %2)")
                   .arg(code)
                   .arg(commercial);
        out << QStringLiteral("INSERT INTO 职能部门对应管理项目设置 (职能部门编号, 管理处代号, 终止日期) VALUES ('D1', '%1', NULL)")
                   .arg(code);
    }
    return out;
}

// Puts DbConnection back on the shared fixture after a case that opened a database of its own;
// false when that fails.
inline bool backOnFixture(TestDatabase &fixture)
{
    return db::DbConnection().database().databaseName() == fixture.path() || fixture.openAsDbConnection();
}

} // namespace rate_window_test
