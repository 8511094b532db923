/*
 * The setters move or resize a widget in pixels converted from twips and also store the twips as
 * dynamic properties. The getters return that stored value while it still converts to the current
 * pixel geometry, and otherwise convert the pixels back.
 */
#include "platform/ui/TwipsPlacer.h"

#include "platform/core/Twips.h"

#include <QVariant>
#include <QWidget>

namespace plat {

namespace {
    // The last value set in twips, kept on the widget beside its pixel geometry.
    constexpr const char *LeftKey = "orvTwipsLeft";
    constexpr const char *TopKey = "orvTwipsTop";
    constexpr const char *WidthKey = "orvTwipsWidth";
    constexpr const char *HeightKey = "orvTwipsHeight";

    double readBack(const QWidget *w, const char *key, int pixels)
    {
        const QVariant kept = w->property(key);
        // E.g. after setLeft(w, 1000), left(w) gives 1000 exactly while x() still equals
        // toPixels(1000); once the widget is moved elsewhere, the pixels are converted instead.
        if (kept.isValid() && Twips::toPixels(kept.toDouble()) == pixels)
            return kept.toDouble();
        return Twips::fromPixels(pixels);
    }
} // namespace

void TwipsPlacer::setLeft(QWidget *w, double left)
{
    w->move(Twips::toPixels(left), w->y());
    w->setProperty(LeftKey, left);
}

void TwipsPlacer::setTop(QWidget *w, double top)
{
    w->move(w->x(), Twips::toPixels(top));
    w->setProperty(TopKey, top);
}

bool TwipsPlacer::setWidth(QWidget *w, double width)
{
    // Checked before resizing, so a refused width leaves both the size and the kept twips as they
    // were.
    if (width < 0)
        return false;
    w->resize(Twips::toPixels(width), w->height());
    w->setProperty(WidthKey, width);
    return true;
}

bool TwipsPlacer::setHeight(QWidget *w, double height)
{
    if (height < 0)
        return false;
    w->resize(w->width(), Twips::toPixels(height));
    w->setProperty(HeightKey, height);
    return true;
}

bool TwipsPlacer::setGeometryTwips(QWidget *w, double left, double top, double width, double height)
{
    setLeft(w, left);
    setTop(w, top);
    // Each size is evaluated into its own variable, so a refused width does not stop the height
    // from being set.
    const bool widthSet = setWidth(w, width);
    const bool heightSet = setHeight(w, height);
    return widthSet && heightSet;
}

double TwipsPlacer::left(const QWidget *w) { return readBack(w, LeftKey, w->x()); }

double TwipsPlacer::top(const QWidget *w) { return readBack(w, TopKey, w->y()); }

double TwipsPlacer::width(const QWidget *w) { return readBack(w, WidthKey, w->width()); }

double TwipsPlacer::height(const QWidget *w) { return readBack(w, HeightKey, w->height()); }

} // namespace plat
