/*
 * A status bar keeps an ordered list of kind-and-label pairs, and a panel's number is its 1-based
 * position in that list. addPanel appends to the list and panel() maps numbers back to labels. One
 * shared one-second timer, made with the first date or time panel, rewrites every date and time
 * panel on each tick.
 */
#include "platform/ui/StatusPanels.h"

#include "platform/core/Clock.h"
#include "platform/core/PlatformError.h"
#include "platform/core/Twips.h"

#include <QLabel>
#include <QTimer>

namespace plat {

StatusPanels::StatusPanels(QWidget *parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

int StatusPanels::addPanel(Kind kind, const QString &text, double widthTwips, bool spring)
{
    auto *label = new QLabel(this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // Zero or negative widths set no minimum, leaving the label's text to size it.
    if (widthTwips > 0)
        label->setMinimumWidth(Twips::toPixels(widthTwips));
    switch (kind) {
    case Kind::Text:
        label->setText(text);
        break;
    case Kind::Date:
    case Kind::Time:
        // Later date or time panels reuse this timer rather than starting another.
        if (!m_clock) {
            m_clock = new QTimer(this);
            m_clock->setInterval(1000);
            connect(m_clock, &QTimer::timeout, this, &StatusPanels::refreshClockPanels);
            m_clock->start();
        }
        break;
    // Key-state panels show their names disabled, so they appear greyed.
    case Kind::CapsLock:
        label->setText(QStringLiteral("CAPS"));
        label->setEnabled(false);
        break;
    case Kind::NumLock:
        label->setText(QStringLiteral("NUM"));
        label->setEnabled(false);
        break;
    case Kind::Insert:
        label->setText(QStringLiteral("INS"));
        label->setEnabled(false);
        break;
    }
    m_panels.append(Panel { kind, label });
    // Named by its number, e.g. the third panel added becomes "Panels(3)".
    label->setObjectName(QStringLiteral("Panels(%1)").arg(m_panels.size()));
    addPermanentWidget(label, spring ? 1 : 0);
    // Fills a new date or time panel at once instead of leaving it blank until the first tick.
    refreshClockPanels();
    return int(m_panels.size());
}

QString StatusPanels::panelText(int number) const { return panel(number)->text(); }

void StatusPanels::setPanelText(int number, const QString &text) { panel(number)->setText(text); }

QLabel *StatusPanels::panel(int number) const
{
    if (number < 1 || number > panelCount())
        throw PlatformError(err::SubscriptOutOfRange, QStringLiteral("下标越界"));
    return m_panels[number - 1].label;
}

void StatusPanels::refreshClockPanels()
{
    // Read once so the date and time panels show the same moment.
    const QDateTime now = Clock::now();
    for (const Panel &p : std::as_const(m_panels)) {
        if (p.kind == Kind::Date)
            p.label->setText(now.date().toString(QStringLiteral("yyyy-MM-dd")));
        else if (p.kind == Kind::Time)
            p.label->setText(now.time().toString(QStringLiteral("HH:mm")));
    }
}

} // namespace plat
