#pragma once

#include "platform/ui/Fonts.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/collection_rate/BarCaptions.h"
#include "reports/collection_rate/ChartCaption.h"
#include "reports/collection_rate/ChartFrameLayout.h"

#include <QLabel>
#include <QRectF>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>

// Checks a bar chart's captions as a window placed them: every shown caption with a text shows all of
// it, painted as its row says, in its own font at no less than the smallest caption size; it lies
// inside the plot frame that holds it; and no two of them overlap.
namespace chart_caption_check {

struct Placed
{
    QString name;
    QString text;
    QRectF box; // twips, in the plot frame
    collection_rate::CaptionPaint paint = collection_rate::CaptionPaint::Level;
    QFont font;
};

// The shown captions with a text of the arrays named, from element `first` up.
inline QList<Placed> shownCaptions(QWidget *w, const QList<QPair<QString, int>> &arrays)
{
    using plat::TwipsPlacer;
    QList<Placed> out;
    for (const auto &[name, first] : arrays) {
        for (int k = first; auto *label = w->findChild<QLabel *>(QStringLiteral("%1(%2)").arg(name).arg(k)); ++k) {
            if (label->isHidden() || label->text().isEmpty())
                continue;
            const auto *caption = dynamic_cast<const collection_rate::ChartCaption *>(label);
            out << Placed { label->objectName(), label->text(),
                QRectF(TwipsPlacer::left(label), TwipsPlacer::top(label), TwipsPlacer::width(label),
                    TwipsPlacer::height(label)),
                caption ? caption->paint() : collection_rate::CaptionPaint::Level, label->font() };
        }
    }
    return out;
}

// What is wrong with the captions, one line each; empty when every one reads whole.
inline QStringList faults(const QList<Placed> &captions, const QSizeF &frame)
{
    using collection_rate::CaptionPaint;
    QStringList out;
    constexpr double Slack = 0.5; // twips lost converting the sizes set
    for (const Placed &c : captions) {
        const plat::FontMeasurer m(c.font);
        const QStringList lines = collection_rate::CaptionLines(c.text, c.paint);
        double widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, m.textWidth(line));
        const double deep = m.textHeight(QStringLiteral("0")) * double(lines.size());
        const QString at = QStringLiteral("%1 \"%2\"").arg(c.name, c.text);
        if (c.font.pointSizeF() < collection_rate::SmallestCaptionSize)
            out << at + QStringLiteral(": font %1 pt").arg(c.font.pointSizeF());
        if (c.paint == CaptionPaint::Turned) {
            if (widest > c.box.height() + Slack || deep > c.box.width() + Slack)
                out << at
                        + QStringLiteral(": turned text %1 x %2 in a box %3 x %4")
                              .arg(deep)
                              .arg(widest)
                              .arg(c.box.width())
                              .arg(c.box.height());
        } else if (widest > c.box.width() + Slack
            || (c.paint == CaptionPaint::TwoLines && deep > c.box.height() + Slack)) {
            out << at
                    + QStringLiteral(": text %1 x %2 in a box %3 x %4")
                          .arg(widest)
                          .arg(deep)
                          .arg(c.box.width())
                          .arg(c.box.height());
        }
        if (c.box.left() < -Slack || c.box.right() > frame.width() + Slack || c.box.top() < -Slack
            || (c.paint != CaptionPaint::Level && c.box.bottom() > frame.height() + Slack))
            out << at
                    + QStringLiteral(": box %1, %2, %3 x %4 outside the plot frame %5 x %6")
                          .arg(c.box.left())
                          .arg(c.box.top())
                          .arg(c.box.width())
                          .arg(c.box.height())
                          .arg(frame.width())
                          .arg(frame.height());
    }
    for (int i = 0; i < captions.size(); ++i) {
        for (int j = i + 1; j < captions.size(); ++j) {
            const QRectF overlap = captions[i].box.intersected(captions[j].box);
            if (overlap.width() > Slack && overlap.height() > Slack)
                out << QStringLiteral("%1 overlaps %2").arg(captions[i].name, captions[j].name);
        }
    }
    return out;
}

// The same for a window's captions in its plot frame Frame1.
inline QStringList windowFaults(QWidget *w, const QList<QPair<QString, int>> &arrays)
{
    const auto *frame = w->findChild<QWidget *>(QStringLiteral("Frame1"));
    const QSizeF size(plat::TwipsPlacer::width(frame), plat::TwipsPlacer::height(frame));
    return faults(shownCaptions(w, arrays), size);
}

// A run's texts for n periods: month keys from January 2000 on, and value captions as wide as they
// come ("111.11" over 100 %, a negative rate, an empty caption for a period without a base); the rates
// behind them. Index 0 of the periods and the rates is unused, as in the windows.
inline void fillRunTexts(collection_rate::PeriodBarChartInput &in, int n)
{
    static const QStringList values { "111.11", "59.98", "100", "-12.34", "0.00", "", "64.49" };
    in.periodTexts.assign(1, QString());
    in.valueTexts.clear();
    in.rates.assign(1, 0.0f);
    for (int p = 1; p <= n; ++p) {
        in.periodTexts.push_back(
            QStringLiteral("%1%2").arg(2000 + (p - 1) / 12).arg((p - 1) % 12 + 1, 2, 10, QLatin1Char('0')));
        const QString value = values[(p - 1) % values.size()];
        in.valueTexts.push_back(value);
        in.rates.push_back(value.toFloat());
    }
    in.valueTexts.push_back(QString());
    in.periodCount = n;
    in.barsShown = n > 0;
    in.captionFont = plat::Fonts::font(QStringLiteral("宋体"), 9);
}

// The captions of bars 1 to count as a layout placed them, in the fonts of their rows' styles.
inline QList<Placed> layoutCaptions(
    const collection_rate::PeriodBarChartGeometry &g, const collection_rate::PeriodBarChartInput &in, int count)
{
    QList<Placed> out;
    auto add = [&](const QString &name, const QString &text, const collection_rate::TwipsRect &r,
                   const collection_rate::CaptionStyle &style) {
        if (text.isEmpty())
            return;
        QFont f = in.captionFont;
        f.setPointSizeF(style.pointSize > 0 ? style.pointSize : f.pointSizeF());
        out << Placed { name, text, QRectF(r.left, r.top, r.width, r.height), style.paint, f };
    };
    for (int p = 1; p <= count; ++p) {
        add(QStringLiteral("Label6(%1)").arg(p), in.periodTexts[size_t(p)], g.periodCaptions[size_t(p)], g.periodStyle);
        add(QStringLiteral("text2(%1)").arg(p - 1), in.valueTexts[size_t(p - 1)], g.values[size_t(p - 1)],
            g.valueStyle);
    }
    return out;
}

// What is wrong with a value caption that keeps the box of the window's rule: it stands 200 above its
// bar from the bar's left, or, where the bar leaves no room above it, at the frame's top centred on the
// bar. Empty when it does.
inline QString ruleValueBoxFault(const collection_rate::TwipsRect &bar, const collection_rate::TwipsRect &value)
{
    const bool room = bar.top - 200 >= 0;
    const double left = room ? bar.left : bar.left + bar.width / 2 - value.width / 2;
    const double top = room ? bar.top - 200 : 0;
    if (qFuzzyCompare(value.left + 1, left + 1) && qFuzzyCompare(value.top + 1, top + 1))
        return QString();
    return QStringLiteral("value at %1, %2 over a bar at %3, %4 x %5; expected at %6, %7")
        .arg(value.left)
        .arg(value.top)
        .arg(bar.left)
        .arg(bar.top)
        .arg(bar.width)
        .arg(left)
        .arg(top);
}

// A window's client size in twips, named for the rows.
struct RangeSize
{
    const char *name;
    double width;
    double height;
};

// The rows of a check at every accepted range: each size with each period count (0: as many as the
// run accepts at that size), drawn by the run and then laid out again or not.
inline void addRangeRows(std::initializer_list<RangeSize> sizes, std::initializer_list<int> periodCounts)
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("periods"); // 0: as many as the run accepts at that size
    QTest::addColumn<bool>("laidOutAgain"); // after the run, a layout at the same size
    for (const RangeSize &size : sizes) {
        for (int periods : periodCounts) {
            for (bool again : { false, true }) {
                QTest::addRow("%s, %d periods%s", size.name, periods, again ? ", laid out again" : "")
                    << size.width << size.height << periods << again;
            }
        }
    }
}

// Where a run puts bar i of n: its bar, value caption and period caption, from the axis, the bar's
// rate, the chart's scale, and the value caption and the period template as they stand.
template <class Placement>
using PlaceBar = Placement (*)(const collection_rate::TwipsLine &xAxis, int n, int i, float rate, int scale,
    const collection_rate::TwipsRect &value, const collection_rate::TwipsRect &periodCaption);

// Draws bars 1 to n of a chart laid out for them bar by bar as the run does (placed, then the captions
// so far fitted to the run's rule), shows them, lays the chart out again when asked, and says what is
// wrong with the captions of g as it then stands. scale is the chart's scale member.
template <class Input, class Geometry, class Placement>
QStringList drawnRunFaults(Input &in, Geometry &g, int n, PlaceBar<Placement> place, int Geometry::*scale,
    const collection_rate::PeriodCaptionRule &runRule, Geometry (*layout)(const Input &, Geometry), bool layOutAgain)
{
    for (int i = 1; i <= n; ++i) {
        const Placement at
            = place(g.xAxis, n, i, in.rates[size_t(i)], g.*scale, g.values[size_t(i - 1)], g.periodCaptions[0]);
        g.bars[size_t(i - 1)] = at.bar;
        g.values[size_t(i - 1)] = at.value;
        g.periodCaptions[size_t(i)] = at.periodCaption;
        collection_rate::FitPeriodBarCaptions(in, runRule, i, g);
    }
    in.barsShown = true;
    if (layOutAgain)
        g = layout(in, g);
    return faults(layoutCaptions(g, in, n), QSizeF(g.plotFrame.width, g.plotFrame.height));
}

} // namespace chart_caption_check
