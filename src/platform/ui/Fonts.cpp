#include "platform/ui/Fonts.h"

#include "platform/ui/Twips.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>

namespace plat {

QString Fonts::family(const QString &name)
{
    static const QStringList cjk = { QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                                     QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN") };
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return name;
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(name))
        return name;
    for (const QString &f : cjk) {
        if (installed.contains(f))
            return f;
    }
    return name;
}

QFont Fonts::font(const QString &name, double pointSize, bool bold)
{
    QFont f(family(name));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

FontMeasurer::FontMeasurer(const QFont &font)
    : m_font(font)
{
}

const QFontMetricsF &FontMeasurer::metrics() const
{
    // Metrics at the logical dpi the twips conversion uses, independent of any paint device.
    if (!m_metrics || m_metricsDpi != Twips::dpi()) {
        QFont f = m_font;
        if (f.pointSizeF() > 0)
            f.setPixelSize(qMax(1, int(f.pointSizeF() * Twips::dpi() / 72.0 + 0.5)));
        m_metrics.emplace(f);
        m_metricsDpi = Twips::dpi();
    }
    return *m_metrics;
}

double FontMeasurer::textWidth(const QString &text) const
{
    const QFontMetricsF &fm = metrics();
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return Twips::fromPixels(fm.horizontalAdvance(text));
    double widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(QString(line).remove(QLatin1Char('\r'))));
    return Twips::fromPixels(widest);
}

double FontMeasurer::textHeight(const QString &text) const
{
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    return Twips::fromPixels(metrics().height() * lines);
}

} // namespace plat
