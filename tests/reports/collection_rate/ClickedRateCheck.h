#pragma once

#include "ControlLookup.h"
#include "TextFit.h"
#include "platform/core/Twips.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/collection_rate/CaptionedBar.h"
#include "reports/collection_rate/ChartCaption.h"

#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QWidget>

// Checks the rate a click wrote onto a bar of a collection-rate chart as a reader sees it.
namespace clicked_rate_check {

// The frame holding the bar, in twips: the rate's box, centred on the bar or moved in by an edge.
struct Placed
{
    double left = 0;
    double width = 0;
    double barCentre = 0;
    double frameWidth = 0;

    double right() const { return left + width; }
    // Centred on the bar, it would reach past the frame's right edge.
    bool crossesRight() const { return barCentre + width / 2 > frameWidth; }
};

inline Placed placed(const collection_rate::CaptionedBar *bar)
{
    using plat::TwipsPlacer;
    const QWidget *caption = bar->captionLabel();
    return { TwipsPlacer::left(caption), TwipsPlacer::width(caption),
        TwipsPlacer::left(bar) + TwipsPlacer::width(bar) / 2, TwipsPlacer::width(bar->parentWidget()) };
}

// Whether what lies under the rate's box shows through it, to be read into the rate: the box as the
// chart stands differs from the box with every other control of the frame hidden, the bar and its
// value caption (which the rate may stand on) left as they are.
inline bool showsThrough(const collection_rate::CaptionedBar *bar, const QWidget *value)
{
    QWidget *frame = bar->parentWidget();
    const QWidget *caption = bar->captionLabel();
    const QRect box = caption->geometry();
    const QImage asItStands = frame->grab(box).toImage();
    QList<QWidget *> hidden;
    for (QObject *o : frame->children()) {
        auto *other = qobject_cast<QWidget *>(o);
        if (other && other != bar && other != caption && other != value && !other->isHidden()) {
            other->hide();
            hidden << other;
        }
    }
    const QImage alone = frame->grab(box).toImage();
    for (QWidget *other : hidden)
        other->show();
    return asItStands != alone;
}

// What keeps the rate's box from reading as a label of its own where it reaches over the bars beside
// its bar; empty when nothing does. The box is drawn round, every pixel of its outline in the rate's
// colour; and each bar it reaches over keeps its one colour from its top down to the axis round the
// box: none of its pixels shows the frame's ground, as a notch cut into the bar would.
inline QStringList labelFaults(const collection_rate::CaptionedBar *bar)
{
    QStringList out;
    QWidget *frame = bar->parentWidget();
    const QWidget *caption = bar->captionLabel();
    const QImage shot = frame->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const auto at = [&shot, ratio](int x, int y) { return shot.pixelColor(int(x * ratio), int(y * ratio)).rgb(); };
    const QRect box = caption->geometry();
    const QRgb line = caption->palette().color(QPalette::WindowText).rgb();
    int offLine = 0;
    for (int x = box.left(); x <= box.right(); ++x)
        offLine += (at(x, box.top()) != line) + (at(x, box.bottom()) != line);
    for (int y = box.top() + 1; y < box.bottom(); ++y)
        offLine += (at(box.left(), y) != line) + (at(box.right(), y) != line);
    if (offLine > 0)
        out << QStringLiteral("%1: %2 pixels of its outline not in its colour").arg(caption->objectName()).arg(offLine);
    const QRgb ground = frame->palette().color(QPalette::Window).rgb();
    for (const auto *other : frame->findChildren<collection_rate::CaptionedBar *>(Qt::FindDirectChildrenOnly)) {
        if (other == bar || other->isHidden() || !other->geometry().intersects(box))
            continue;
        const QRect r = other->geometry();
        int notch = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x)
                notch += at(x, y) == ground;
        }
        if (notch > 0)
            out << QStringLiteral("%1: %2 pixels of the ground inside it beside %3")
                       .arg(other->objectName())
                       .arg(notch)
                       .arg(caption->objectName());
    }
    return out;
}

// Whether the rate written onto the bar paints nothing: the frame looks the same with it hidden.
inline bool paintsNothing(const collection_rate::CaptionedBar *bar)
{
    QWidget *frame = bar->parentWidget();
    auto *caption = const_cast<collection_rate::ChartCaption *>(bar->captionLabel());
    const QImage asItStands = frame->grab().toImage();
    caption->hide();
    const QImage without = frame->grab().toImage();
    caption->show();
    return asItStands == without;
}

// The captions the rate reaches over that still show part of their text beside it, where it would
// read as part of the rate or as another value: each is grabbed as it stands and again hidden.
inline QStringList cutNeighbours(const collection_rate::CaptionedBar *bar, const QWidget *value)
{
    QStringList out;
    QWidget *frame = bar->parentWidget();
    const QWidget *caption = bar->captionLabel();
    for (QLabel *other : frame->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (other == caption || other == value || other->isHidden() || other->text().isEmpty()
            || !other->geometry().intersects(caption->geometry()))
            continue;
        const QImage shown = frame->grab(other->geometry()).toImage();
        other->hide();
        const QImage without = frame->grab(other->geometry()).toImage();
        other->show();
        if (shown != without)
            out << other->objectName();
    }
    return out;
}

// What keeps the rate clicked onto the bar named from reading whole, one line each; empty when it
// does: it shows with the text of the click, its box holds the text at its font, no edge cuts it and
// nothing stacked above covers it (TextFit, over the bar and its rate alike), nothing under it shows
// through, no caption it reaches over shows in part, it stands as a framed label beside the bars it
// reaches over (labelFaults), and it stands centred on the bar unless it would reach past the frame's
// right edge, where it ends on that edge instead. `valueName` names the bar's value caption.
inline QStringList faults(QWidget *w, const QString &barName, const QString &valueName, const QString &rate)
{
    QStringList out;
    const QString captionName = barName + QStringLiteral(" caption");
    for (const textfit::CutText &cut : textfit::cutControlTexts(w, w->rect())) {
        if (cut.control.endsWith(barName) || cut.control.endsWith(captionName))
            out << cut.describe();
    }
    const auto *bar = qobject_cast<const collection_rate::CaptionedBar *>(control<QLabel>(w, barName));
    const QLabel *caption = bar ? bar->captionLabel() : nullptr;
    if (!caption || !caption->isVisible()) {
        out << barName + QStringLiteral(": no rate shows over the bar");
        return out;
    }
    if (caption->text() != rate)
        out << QStringLiteral("%1: \"%2\" instead of \"%3\"").arg(captionName, caption->text(), rate);
    if (showsThrough(bar, control<QWidget>(w, valueName)))
        out << QStringLiteral("%1: what lies under it shows through").arg(captionName);
    for (const QString &cut : cutNeighbours(bar, control<QWidget>(w, valueName)))
        out << QStringLiteral("%1 shows in part beside %2").arg(cut, captionName);
    out << labelFaults(bar);
    const Placed p = placed(bar);
    const double pixel = plat::Twips::perPixel();
    const bool centred = qAbs(p.left + p.width / 2 - p.barCentre) <= pixel;
    const bool onTheRightEdge = p.crossesRight() && qAbs(p.right() - p.frameWidth) <= pixel;
    if (!centred && !onTheRightEdge)
        out << QStringLiteral("%1: from %2 to %3, its bar's centre at %4 in a frame %5 wide")
                   .arg(captionName)
                   .arg(p.left)
                   .arg(p.right())
                   .arg(p.barCentre)
                   .arg(p.frameWidth);
    if (p.left < -0.5 || p.right() > p.frameWidth + 0.5)
        out << QStringLiteral("%1: outside its frame").arg(captionName);
    return out;
}

// Whether the rate's box reaches over one of the sibling controls named (neighbouring bars and
// their value captions): the case where being in front of them matters.
inline bool overAnyOf(QWidget *w, const collection_rate::CaptionedBar *bar, const QStringList &names)
{
    const QLabel *caption = bar->captionLabel();
    for (const QString &name : names) {
        const QWidget *other = w->findChild<QWidget *>(name);
        if (other && !other->isHidden() && caption->geometry().intersects(other->geometry()))
            return true;
    }
    return false;
}

} // namespace clicked_rate_check
