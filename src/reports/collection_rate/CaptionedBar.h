#pragma once

#include "reports/collection_rate/ChartCaption.h"
#include "reports/collection_rate/ClickableLabel.h"

#include <QPointer>

namespace collection_rate {

// A chart bar whose rate is written onto it at a click. The rate stands whole in a framed label of
// its own ground, in the bar's text colour, centred on the bar from its top, reaching past the bar's
// sides where the bar is narrower than the label, and kept inside the frame that holds the bar; it
// follows the bar wherever the layout puts it and shows while the bar shows, in front of the
// neighbouring bars and captions. A rate written in the bar's own fill colour is not meant to be read
// and does not show, not even where it would reach past the bar. The bar itself paints only its fill.
class CaptionedBar : public ClickableLabel
{
    Q_OBJECT

public:
    explicit CaptionedBar(QWidget *parent = nullptr);
    ~CaptionedBar() override;

    QString caption() const;
    void setCaption(const QString &text);
    // What paints the caption; none before the first caption.
    const ChartCaption *captionLabel() const { return m_caption; }
    // The caption over the bar that shows its value: a rate too tall for a low bar stands above it
    // rather than over it.
    void setValueCaption(QWidget *value);

    // Puts the shown rates of the bars in `holder` in front again, after bars or captions drawn since
    // were raised over them.
    static void raiseCaptions(const QWidget *holder);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // Places, paints and shows the caption as the bar now stands.
    void follow();

    QPointer<ChartCaption> m_caption;
    QPointer<QWidget> m_value;
};

} // namespace collection_rate
