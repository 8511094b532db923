#pragma once

#include <QFontMetricsF>

#include <optional>

#include <QFont>
#include <QString>

namespace plat {

// Fonts named as the forms name them ("宋体", "黑体"), all drawn with one installed CJK family whatever
// the desktop's locale: fontconfig prefers another CJK family per locale (Noto Sans CJK under zh_CN,
// with taller lines), and the windows are laid out for one.
class Fonts
{
public:
    static QFont font(const QString &name, double pointSize, bool bold = false);
    // The installed family that stands in for a Windows face name, as the font database lists it.
    static QString family(const QString &name);
    // The font of a form that sets none: 宋体 9 pt.
    static QFont formFont();
    // Makes the form font the application's, so that message boxes, menus and windows that set no
    // font of their own draw with the same family. Called once the QApplication exists.
    static void useFormFontThroughout();
};

// Measures texts in twips. Report code takes one of these so tests can use a fixed-width fake.
class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;
    virtual double textWidth(const QString &text) const = 0;
    virtual double textHeight(const QString &text) const = 0;
    // Whether the digits measure alike, alone, in a run and beside the marks amounts and rates carry
    // (tabular figures without kerning): then "1234.56" measures as "0000.00" does.
    virtual bool digitsAlike() const;
};

// Measures with a font at the logical dpi of Twips (multi-line texts: widest line, lines × height).
class FontMeasurer final : public TextMeasurer
{
public:
    explicit FontMeasurer(const QFont &font);
    double textWidth(const QString &text) const override;
    double textHeight(const QString &text) const override;
    // Measured once per font and dpi in a run of the program.
    bool digitsAlike() const override;
    const QFont &font() const { return m_font; }

private:
    // The metrics at the dpi of the last measurement: a listing measures thousands of texts.
    const QFontMetricsF &metrics() const;

    QFont m_font;
    mutable std::optional<QFontMetricsF> m_metrics;
    mutable double m_metricsDpi = 0;
};

} // namespace plat
