#include "platform/ui/Fonts.h"

#include "platform/core/Twips.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QRawFont>
#include <QStringList>

#include <algorithm>

namespace plat {

namespace {

// The name the font database gives an installed family, empty when it is not installed. Fontconfig
// lists a family under its name in the locale's language ("文泉驿微米黑" under zh_CN), so the English
// name is matched against the font file itself.
QString installedName(const QString &family)
{
    const QFont f(family);
    const QRawFont raw = QRawFont::fromFont(f);
    if (!raw.isValid() || raw.familyName().compare(family, Qt::CaseInsensitive) != 0)
        return {};
    return QFontInfo(f).family();
}

// WenQuanYi Micro Hei first: scripts/setup installs it, and it holds the Latin letters, digits and
// full-width punctuation the windows show, so no text falls back to another family.
// Searched once the application exists (the callers check).
QString drawingFamily()
{
    static const QStringList cjk = { QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN") };
    static const QString found = [] {
        for (const QString &f : cjk) {
            if (const QString name = installedName(f); !name.isEmpty())
                return name;
        }
        return QString();
    }();
    return found;
}

} // namespace

QString Fonts::family(const QString &name)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return name;
    const QString one = drawingFamily();
    return one.isEmpty() ? name : one;
}

QFont Fonts::font(const QString &name, double pointSize, bool bold)
{
    QFont f(family(name));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QFont Fonts::formFont()
{
    return font(QStringLiteral("宋体"), 9);
}

void Fonts::useFormFontThroughout()
{
    QApplication::setFont(formFont());
}

bool TextMeasurer::digitsAlike() const
{
    const QString marks[] = { QStringLiteral("%1"), QStringLiteral("%1%1"), QStringLiteral("%1."),
        QStringLiteral(".%1"), QStringLiteral("-%1"), QStringLiteral("%1%"), QStringLiteral("(%1"),
        QStringLiteral("%1)"), QStringLiteral("√(%1") };
    for (const QString &mark : marks) {
        const double zero = textWidth(mark.arg(QLatin1Char('0')));
        for (char d = '1'; d <= '9'; ++d) {
            if (textWidth(mark.arg(QLatin1Char(d))) != zero)
                return false;
        }
    }
    return textWidth(QStringLiteral("0123456789")) == textWidth(QStringLiteral("0000000000"));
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

bool FontMeasurer::digitsAlike() const
{
    // Every fit asks; the answer is the font's, so it is measured once for each font and dpi.
    static QHash<QString, bool> known;
    const QString key = m_font.key() + QLatin1Char('@') + QString::number(Twips::dpi());
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    const bool alike = TextMeasurer::digitsAlike();
    known.insert(key, alike);
    return alike;
}

double FontMeasurer::textHeight(const QString &text) const
{
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    return Twips::fromPixels(metrics().height() * lines);
}

} // namespace plat
