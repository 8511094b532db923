#include "reports/collection_rate/BarCaptions.h"

#include "platform/core/Twips.h"
#include "platform/ui/Fonts.h"

#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace collection_rate {

CaptionMetrics::CaptionMetrics(const QFont &font)
    : m_font(font)
{
}

double CaptionMetrics::pointSize() const { return m_font.pointSizeF() > 0 ? m_font.pointSizeF() : 9; }

QFont CaptionMetrics::fontAt(double pointSize) const
{
    QFont f = m_font;
    f.setPointSizeF(pointSize);
    return f;
}

double CaptionMetrics::textWidth(const QString &text, double pointSize) const
{
    return plat::FontMeasurer(fontAt(pointSize)).textWidth(text);
}

double CaptionMetrics::lineHeight(double pointSize) const
{
    return plat::FontMeasurer(fontAt(pointSize)).textHeight(QStringLiteral("0"));
}

QStringList CaptionLines(const QString &text, CaptionPaint paint)
{
    if (paint == CaptionPaint::TwoLines && text.size() > 4)
        return { text.left(4), text.mid(4) };
    return { text };
}

QSizeF CaptionTextSize(const QString &text, const CaptionStyle &style, const CaptionMetrics &m)
{
    const QStringList lines = CaptionLines(text, style.paint);
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, m.textWidth(line, style.pointSize));
    const double height = m.lineHeight(style.pointSize) * double(lines.size());
    if (style.paint == CaptionPaint::Turned)
        return { height, widest };
    return { widest, height };
}

namespace {

    constexpr double Unbounded = std::numeric_limits<double>::infinity();

    // A text's room in whole pixels, so that the box placed on screen is not a pixel short of it.
    double wholePixels(double twips)
    {
        const double per = plat::Twips::perPixel();
        return std::ceil(twips / per - 1e-6) * per;
    }

    // The sizes tried, the window's own first, in half points down to the smallest.
    std::vector<double> sizesDown(double from)
    {
        std::vector<double> sizes { from };
        for (double s = std::floor(from * 2) / 2; s >= SmallestCaptionSize; s -= 0.5) {
            if (s < from)
                sizes.push_back(s);
        }
        return sizes;
    }

    // The widest a caption may be: as far as the nearest neighbour's centre, less the gap.
    std::vector<double> roomAcross(const std::vector<RowCaption> &c)
    {
        std::vector<double> room(c.size(), Unbounded);
        for (size_t i = 0; i < c.size(); ++i) {
            for (size_t j = 0; j < c.size(); ++j) {
                if (i != j)
                    room[i] = std::min(room[i], std::abs(c[i].centre - c[j].centre) - CaptionGap);
            }
        }
        return room;
    }

    // Each text fits its box, stays the gap clear of its neighbours' and no two boxes overlap.
    bool partBoxesHold(
        const std::vector<RowCaption> &c, const std::vector<double> &room, const CaptionMetrics &m, double size)
    {
        std::vector<size_t> order(c.size());
        std::iota(order.begin(), order.end(), size_t(0));
        std::sort(order.begin(), order.end(), [&c](size_t a, size_t b) { return c[a].box.left < c[b].box.left; });
        for (size_t k = 0; k < order.size(); ++k) {
            const RowCaption &one = c[order[k]];
            const double width = m.textWidth(one.text, size);
            if (!one.text.isEmpty() && (width > one.box.width || width > room[order[k]]))
                return false;
            if (k + 1 < order.size() && one.box.left + one.box.width > c[order[k + 1]].box.left)
                return false;
        }
        return true;
    }

    double across(const RowCaption &c, const CaptionStyle &style, const CaptionMetrics &m)
    {
        return wholePixels(CaptionTextSize(c.text, style, m).width());
    }

    double along(const RowCaption &c, const CaptionStyle &style, const CaptionMetrics &m)
    {
        return wholePixels(CaptionTextSize(c.text, style, m).height());
    }

    // Every caption of the row fits across, and a hung row fits between the axis and the foot.
    bool rowFits(const std::vector<RowCaption> &c, const std::vector<double> &room, const CaptionRowRoom &where,
        const CaptionStyle &style, const CaptionMetrics &m)
    {
        const double depth = where.foot - where.axis - CaptionGap;
        for (size_t i = 0; i < c.size(); ++i) {
            if (c[i].text.isEmpty())
                continue;
            if (across(c[i], style, m) > room[i])
                return false;
            if (where.hanging && style.paint != CaptionPaint::Level && along(c[i], style, m) > depth)
                return false;
        }
        return true;
    }

    // Where a standing caption's text lies: across its centre, and from its top down to its foot.
    // Captions standing on bars of different heights may come closer across than those level with
    // each other.
    struct Ink
    {
        bool empty = true;
        double centre = 0;
        double across = 0;
        double top = 0;
        double bottom = 0;
    };

    Ink standingInk(const RowCaption &c, const CaptionStyle &style, const CaptionMetrics &m, bool ruleBox)
    {
        Ink k { c.text.isEmpty(), ruleBox ? c.box.left + c.box.width / 2 : c.centre, across(c, style, m) };
        if (ruleBox || style.paint == CaptionPaint::Level) {
            k.top = std::max(0.0, c.box.top);
            k.bottom = k.top + c.box.height;
        } else {
            const double length = along(c, style, m);
            k.top = std::max(0.0, c.box.top + c.box.height - length);
            k.bottom = k.top + length;
        }
        return k;
    }

    bool inksClear(const std::vector<Ink> &inks)
    {
        for (size_t i = 0; i < inks.size(); ++i) {
            for (size_t j = i + 1; j < inks.size(); ++j) {
                const Ink &a = inks[i];
                const Ink &b = inks[j];
                if (a.empty || b.empty || a.top >= b.bottom || b.top >= a.bottom)
                    continue;
                if (std::abs(a.centre - b.centre) < (a.across + b.across) / 2 + CaptionGap)
                    return false;
            }
        }
        return true;
    }

    bool standingRowFits(const std::vector<RowCaption> &c, const CaptionStyle &style, const CaptionMetrics &m)
    {
        std::vector<Ink> inks;
        for (const RowCaption &one : c)
            inks.push_back(standingInk(one, style, m, false));
        return inksClear(inks);
    }

    // The rule's box of a value standing on its bar. Where the rule puts it past the frame's top, the
    // bar reaches the top too: the value stands at the top, in front of the bar's top and centred on
    // it, so that it reads on the bar instead of running off the bar's edge onto the chart behind.
    TwipsRect standingRuleBox(const RowCaption &c)
    {
        TwipsRect r = c.box;
        if (!c.text.isEmpty() && r.top < 0) {
            r.top = 0;
            r.left = std::max(0.0, c.centre - r.width / 2);
        }
        return r;
    }

    bool standingRuleBoxesHold(const std::vector<RowCaption> &c, const CaptionMetrics &m, double size)
    {
        const CaptionStyle style { CaptionPaint::Level, size };
        std::vector<Ink> inks;
        for (const RowCaption &one : c) {
            if (!one.text.isEmpty() && m.textWidth(one.text, size) > one.box.width)
                return false;
            inks.push_back(standingInk({ one.text, one.centre, standingRuleBox(one) }, style, m, true));
        }
        return inksClear(inks);
    }

    TwipsRect boxFor(const RowCaption &c, double room, const CaptionRowRoom &where, const CaptionStyle &style,
        const CaptionMetrics &m)
    {
        const QSizeF size = CaptionTextSize(c.text, style, m);
        const QSizeF text(wholePixels(size.width()), wholePixels(size.height()));
        TwipsRect r = c.box;
        if (style.paint == CaptionPaint::Level && !where.hanging) {
            r.width = text.width();
            r.left = c.centre - r.width / 2;
            return r;
        }
        if (style.paint == CaptionPaint::Level) {
            // No wider than the rule's box where the room allows: the caption overhangs its bar only
            // as far as its text needs.
            r.width = std::max(text.width(), std::min(room, c.box.width));
            r.left = c.centre - r.width / 2;
            return r;
        }
        if (style.paint == CaptionPaint::TwoLines) {
            r.width = std::max(std::isinf(room) ? c.box.width : room, text.width());
            r.left = c.centre - r.width / 2;
            r.height = text.height();
            // Where the rule's top leaves room for both lines it stays; otherwise the key moves up.
            if (r.top + r.height > where.foot)
                r.top = std::max(where.axis + CaptionGap, where.foot - r.height);
            return r;
        }
        r.width = text.width();
        r.left = c.centre - r.width / 2;
        r.height = text.height();
        if (where.hanging) {
            r.top = where.axis + CaptionGap;
        } else {
            // Standing on its bar, reading upwards; a bar too tall for it takes it over its top.
            r.top = std::max(0.0, c.box.top + c.box.height - r.height);
        }
        return r;
    }

} // namespace

CaptionRowFit FitCaptionRow(const std::vector<RowCaption> &c, const CaptionRowRoom &where, const CaptionMetrics &m)
{
    CaptionRowFit fit;
    const double own = m.pointSize();
    fit.style = { CaptionPaint::Level, own };
    const std::vector<double> room = roomAcross(c);
    // Captions without a text need no measuring.
    const bool blank = std::all_of(c.begin(), c.end(), [](const RowCaption &one) { return one.text.isEmpty(); });
    if (blank || (where.hanging ? partBoxesHold(c, room, m, own) : standingRuleBoxesHold(c, m, own))) {
        for (const RowCaption &one : c)
            fit.boxes.push_back(where.hanging ? one.box : standingRuleBox(one));
        return fit;
    }

    const std::vector<double> sizes = sizesDown(own);
    std::vector<CaptionPaint> paints { CaptionPaint::Level };
    if (where.twoLines && where.hanging)
        paints.push_back(CaptionPaint::TwoLines);
    paints.push_back(CaptionPaint::Turned);

    CaptionStyle chosen { CaptionPaint::Turned, sizes.back() };
    bool found = false;
    for (CaptionPaint paint : paints) {
        for (double size : sizes) {
            const CaptionStyle style { paint, size };
            if (where.hanging ? rowFits(c, room, where, style, m) : standingRowFits(c, style, m)) {
                chosen = style;
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    fit.style = chosen;
    for (size_t i = 0; i < c.size(); ++i) {
        TwipsRect box = boxFor(c[i], room[i], where, chosen, m);
        if (!where.hanging && !c[i].text.isEmpty())
            box.top = std::max(0.0, box.top);
        fit.boxes.push_back(box);
    }
    return fit;
}

TwipsRect BarOwnCaptionBox(
    const TwipsRect &bar, const QString &text, const CaptionMetrics &m, double ceiling, double roomWidth)
{
    const QSizeF size = CaptionTextSize(text, { CaptionPaint::Level, m.pointSize() }, m);
    const double border = 2 * (RateLabelLine + RateLabelPadding) * plat::Twips::perPixel();
    const double width = wholePixels(size.width()) + border;
    const double height = wholePixels(size.height()) + border;
    const double top = height <= bar.height ? bar.top : std::min(ceiling, bar.top + bar.height) - height;
    const double left = std::min(bar.left + bar.width / 2 - width / 2, roomWidth - width);
    return { std::max(0.0, left), std::max(0.0, top), width, height };
}

} // namespace collection_rate
