#pragma once

#include "ControlLookup.h"
#include "RateWindowTestSupport.h"
#include "Wait.h"
#include "platform/core/Twips.h"
#include "platform/ui/MsgBox.h"
#include "reports/collection_rate/ClickableLabel.h"

#include <QCoreApplication>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <functional>

// Checks a collection-rate chart window whose run would draw bars above 0 but under a pixel wide.
namespace narrow_bars_check {

struct Window
{
    QWidget *window = nullptr;
    // The width in twips the chart as it now stands gives each bar of the many-bar run.
    std::function<double()> barWidth;
    // A run of a few bars, then the run of many bars.
    std::function<void()> fewBars;
    std::function<void()> manyBars;
    // What the chart shows: bars, captions, title.
    std::function<QStringList()> chart;
    QString toggle; // the label that hides and shows the query panel
    QStringList bars; // the bar arrays
    int count = 0; // the bars of each array the many-bar run draws
};

inline QStringList shownBars(const Window &c)
{
    QStringList out;
    for (const QString &name : c.bars)
        out << rate_window_test::shownBarWidths(c.window, name);
    return out;
}

inline QStringList unseenBars(const Window &c)
{
    QStringList out;
    for (const QString &name : c.bars)
        out << rate_window_test::unseenBars(c.window, name);
    return out;
}

// What goes wrong, one line each; empty when nothing does. `how` is "run": at a width where the
// many-bar run's bars would be under a pixel, the run is refused with the warning and leaves the
// chart of the run before, and a few pixels wider it draws every bar; "resize" or "panel": after the
// many-bar run at a wider size or with the query panel hidden, one layout at that narrow width (the
// window resized, or the panel shown again) leaves every bar as wide as it was.
inline QStringList faults(const Window &c, const QString &how)
{
    QStringList out;
    QWidget *w = c.window;
    const double pixel = plat::Twips::perPixel();
    const auto narrowEnough = [&c, pixel, &out](const char *when) {
        const double width = c.barWidth();
        if (width <= 0 || width >= pixel)
            out << QStringLiteral("%1: the bars would be %2 twips wide, not under a pixel").arg(when).arg(width);
        return out.isEmpty();
    };
    const auto drawnWhole = [&c, &out](const char *when) {
        for (const QString &name : c.bars) {
            const int shown = int(rate_window_test::shownBarWidths(c.window, name).size());
            if (shown != c.count)
                out << QStringLiteral("%1: %2 bars of %3 shown, not %4").arg(when).arg(shown).arg(name).arg(c.count);
        }
        for (const QString &bar : unseenBars(c))
            out << QStringLiteral("%1: %2 is not a pixel wide").arg(when, bar);
    };
    plat::MsgBoxRecorder boxes;

    if (how == QLatin1String("run")) {
        c.fewBars();
        rate_window_test::resizeForBarWidth(w, c.barWidth, 0.4 * pixel);
        if (!narrowEnough("narrow"))
            return out;
        const QStringList before = c.chart();
        const QString status = rate_window_test::status(w);
        boxes.clear();
        c.manyBars();
        if (boxes.texts() != QStringList { QStringLiteral("请缩小统计范围，否则无法显示！") })
            out << QStringLiteral("boxes: ") + boxes.texts().join(QLatin1Char('|'));
        else if (boxes.calls()[0].title != QStringLiteral("警告") || boxes.calls()[0].style != plat::mb::OkOnly)
            out << QStringLiteral("the box is titled \"%1\"").arg(boxes.calls()[0].title);
        if (c.chart() != before)
            out << QStringLiteral("the chart changed: ") + c.chart().join(QLatin1Char(' '));
        if (rate_window_test::status(w) != status)
            out << QStringLiteral("the status reads ") + rate_window_test::status(w);
        if (w->cursor().shape() != Qt::ArrowCursor)
            out << QStringLiteral("the pointer is not the default");
        // A few pixels wider, the same run draws every bar.
        rate_window_test::resizeForBarWidth(w, c.barWidth, 1.2 * pixel);
        boxes.clear();
        c.manyBars();
        if (!boxes.texts().isEmpty())
            out << QStringLiteral("wider, boxes: ") + boxes.texts().join(QLatin1Char('|'));
        drawnWhole("wider");
        return out;
    }

    rate_window_test::resizeForBarWidth(w, c.barWidth, 0.4 * pixel);
    if (!narrowEnough("narrow"))
        return out;
    const QSize narrow = w->size();
    auto *toggle = control<collection_rate::ClickableLabel>(w, c.toggle);
    if (how == QLatin1String("panel"))
        emit toggle->clicked();
    else
        rate_window_test::resizeForBarWidth(w, c.barWidth, 1.5 * pixel);
    c.manyBars();
    if (!boxes.texts().isEmpty())
        out << QStringLiteral("boxes: ") + boxes.texts().join(QLatin1Char('|'));
    drawnWhole("drawn");
    const QStringList drawn = shownBars(c);
    if (how == QLatin1String("panel")) {
        emit toggle->clicked();
    } else {
        w->resize(narrow);
        if (!waitfor::idle())
            out << QStringLiteral("narrow again, the layout never came to rest");
    }
    if (!narrowEnough("laid out"))
        return out;
    const QStringList after = shownBars(c);
    int changed = 0;
    for (qsizetype i = 0; i < std::max(drawn.size(), after.size()); ++i) {
        if (drawn.value(i) != after.value(i) && changed++ == 0)
            out << QStringLiteral("laid out: %1 instead of %2").arg(after.value(i), drawn.value(i));
    }
    if (changed > 1)
        out << QStringLiteral("laid out: %1 bars changed in all").arg(changed);
    for (const QString &bar : unseenBars(c))
        out << QStringLiteral("laid out: %1 is not a pixel wide").arg(bar);
    return out;
}

} // namespace narrow_bars_check
