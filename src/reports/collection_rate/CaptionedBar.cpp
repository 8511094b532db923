#include "reports/collection_rate/CaptionedBar.h"

#include "platform/ui/TwipsPlacer.h"
#include "reports/collection_rate/BarCaptions.h"
#include "reports/collection_rate/ChartCaption.h"

#include <QEvent>
#include <QPainter>

#include <limits>

namespace collection_rate {

using plat::TwipsPlacer;

namespace {

    // A rate stands as a label over the chart: its own ground inside a line in the rate's colour, so
    // that where it reaches over the bars beside its own it reads as a label and never as a notch in
    // them. A rate left out under a rate clicked later paints nothing at all.
    class BarRateCaption final : public ChartCaption
    {
    public:
        explicit BarRateCaption(QWidget *parent)
            : ChartCaption(parent)
        {
            setFrameStyle(QFrame::Box | QFrame::Plain);
            setLineWidth(RateLabelLine);
            setMargin(RateLabelPadding);
            QPalette p = palette();
            p.setColor(QPalette::Window, Qt::white);
            setPalette(p);
        }

    protected:
        void paintEvent(QPaintEvent *event) override
        {
            if (coveredByARate())
                return;
            {
                QPainter p(this);
                p.fillRect(rect(), palette().color(QPalette::Window));
            }
            ChartCaption::paintEvent(event);
        }
    };

} // namespace

CaptionedBar::CaptionedBar(QWidget *parent)
    : ClickableLabel(parent)
{
}

CaptionedBar::~CaptionedBar() { delete m_caption; }

QString CaptionedBar::caption() const { return m_caption ? m_caption->text() : QString(); }

void CaptionedBar::setCaption(const QString &text)
{
    if (!m_caption) {
        if (text.isEmpty() || !parentWidget())
            return;
        // A sibling over the bar, so that it may reach past the bar's sides; clicks go through it to
        // the bar.
        m_caption = new BarRateCaption(parentWidget());
        m_caption->setCovering(true);
        m_caption->setObjectName(objectName() + QStringLiteral(" caption"));
        m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // The rate stays inside the holder as it is resized.
        parentWidget()->installEventFilter(this);
    }
    m_caption->setText(text);
    m_caption->raise();
    follow();
}

void CaptionedBar::setValueCaption(QWidget *value)
{
    if (value == m_value)
        return;
    if (m_value)
        m_value->removeEventFilter(this);
    m_value = value;
    if (m_value)
        m_value->installEventFilter(this);
    follow();
}

void CaptionedBar::raiseCaptions(const QWidget *holder)
{
    for (CaptionedBar *bar : holder->findChildren<CaptionedBar *>(Qt::FindDirectChildrenOnly)) {
        if (bar->m_caption && !bar->m_caption->isHidden()) {
            bar->m_caption->raise();
            bar->follow();
        }
    }
}

bool CaptionedBar::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == parentWidget() && e->type() == QEvent::Resize)
        follow();
    if (watched == m_value) {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            follow();
            break;
        default:
            break;
        }
    }
    return ClickableLabel::eventFilter(watched, e);
}

bool CaptionedBar::event(QEvent *e)
{
    const bool done = ClickableLabel::event(e);
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        follow();
        break;
    case QEvent::ZOrderChange:
        // A bar raised over its neighbours takes its caption along.
        if (m_caption) {
            m_caption->raise();
            follow();
        }
        break;
    default:
        break;
    }
    return done;
}

void CaptionedBar::follow()
{
    if (!m_caption)
        return;
    m_caption->setFont(font());
    QPalette p = m_caption->palette();
    p.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    m_caption->setPalette(p);
    const TwipsRect bar { TwipsPlacer::left(this), TwipsPlacer::top(this), TwipsPlacer::width(this),
        TwipsPlacer::height(this) };
    double ceiling = std::numeric_limits<double>::infinity();
    if (m_value && !m_value->isHidden())
        ceiling = TwipsPlacer::top(m_value);
    const TwipsRect box
        = BarOwnCaptionBox(bar, m_caption->text(), CaptionMetrics(font()), ceiling, TwipsPlacer::width(parentWidget()));
    const bool shownBefore = !m_caption->isHidden();
    TwipsPlacer::setGeometryTwips(m_caption, box.left, box.top, box.width, box.height);
    // On the bar such a rate could not be seen; past its sides it must not be either.
    const bool unseen
        = autoFillBackground() && palette().color(QPalette::WindowText) == palette().color(QPalette::Window);
    m_caption->setVisible(!isHidden() && !m_caption->text().isEmpty() && !unseen);
    // A rate that comes, goes, moves or is raised changes which captions and rates are left out, also
    // beyond its own place (a rate it covers now hid captions of its own): each is painted again where
    // it lies. The frame's own update would not reach them where they stand over a bar.
    if (!shownBefore && m_caption->isHidden())
        return;
    for (ChartCaption *other : parentWidget()->findChildren<ChartCaption *>(Qt::FindDirectChildrenOnly)) {
        if (!other->isHidden())
            other->update();
    }
}

} // namespace collection_rate
